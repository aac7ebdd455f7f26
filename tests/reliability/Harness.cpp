/*
 * Drives the real windows through synthetic mouse and key events, and runs whole walks as child
 * processes to judge how they ended. PrepareProgram sets the media paths and handlers and has to
 * run before WalkAllWindows, which goes from the menu into each option and back, choosing the exit
 * last. Sound and time are replaced by a player that records and optionally decodes, and by a
 * clock that jumps. MakeProgramFolder and ReplaceFile build altered copies of the program folder,
 * RunWalks starts the walk program in such folders, and Clean reads its results.
 */
#include "reliability/Harness.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>

#include "info/frmBegin.h"
#include "menu/frmStart.h"
#include "shell/Media.h"
#include "shell/SectionFrame.h"
#include "toolkit/App.h"
#include "toolkit/Screen.h"

namespace rel {

void DecodingSound::Play(const std::string& path) {
  ++played;
  bool inside = false;
  for (const std::string* folder :
       {&DataPath, &WordPath, &NumberPath, &SoundPath, &CommentPath, &WavesPath}) {
    // The min keeps substr from throwing when the path is shorter than the folder. A slash in the
    // rest means a subfolder, so a file deeper than a media folder does not count as inside it.
    const std::string name = path.substr(std::min(path.size(), folder->size()));
    if (path.compare(0, folder->size(), *folder) == 0 && name.find('/') == std::string::npos)
      inside = true;
  }
  if (!inside) outside.push_back(path);
  if (decode) tk::DecodeWave(path);
}

void VirtualPump::DoEvents() {
  tk::PumpScope scope;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Pending events are handled once, then the clock jumps to the deadline, so a wait takes no real
// time. A deadline already past leaves the clock alone: it never runs backwards.
void VirtualPump::WaitEvents(double deadline) {
  tk::PumpScope scope;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (deadline > now_) now_ = deadline;
}

void PrepareProgram() {
  SetMediaPaths();  // as the program's start sets them: the library beside the binary
  // Sizes are in units of 15 to a pixel, so this screen is 15360 by 11520.
  tk::SetScreenMetrics([] { return tk::ScreenMetrics{1024 * 15.0, 768 * 15.0, 15, 15}; });
  // Message boxes are swallowed, as nobody is there to answer them.
  tk::SetMessageBoxHandler([](const std::string&, const std::string&) {});
  tk::SetOnAllUnloaded([] {});
}

std::vector<SectionFrame*> LoadedSections() {
  std::vector<SectionFrame*> out;
  for (tk::Form* f : tk::LoadedForms())
    if (auto* s = dynamic_cast<SectionFrame*>(f)) out.push_back(s);
  return out;
}

namespace {

QWindow* WindowOf(tk::Form& f) {
  // Asking for winId makes Qt create the native window; until then windowHandle may be null.
  f.Widget()->winId();
  return f.Widget()->windowHandle();
}

// QTest takes a null point for the window's centre.
QPoint NotNull(QPoint p) {
  return p.isNull() ? QPoint(1, 1) : p;
}

}  // namespace

void MoveMouse(tk::Form& f, QPoint p) {
  QTest::mouseMove(WindowOf(f), NotNull(p));
}
void Press(tk::Form& f, QPoint p) {
  QTest::mousePress(WindowOf(f), Qt::LeftButton, {}, NotNull(p));
}
void Release(tk::Form& f, QPoint p) {
  QTest::mouseRelease(WindowOf(f), Qt::LeftButton, {}, NotNull(p));
}
void KeyClick(tk::Form& f, int qtKey, int modifiers) {
  QTest::keyClick(WindowOf(f), static_cast<Qt::Key>(qtKey),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
}

void Settle(int passes) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

// Turns units into a pixel: Left 8942 and Width 720 give 9302 / 15, cut to 620.
QPoint CentreOf(const tk::Rect& r) {
  return QPoint(static_cast<int>((r.Left + r.Width / 2) / 15),
                static_cast<int>((r.Top + r.Height / 2) / 15));
}

// The move comes first because the menu opens the option last hovered when the button is released.
void ChooseOption(frmStart& menu, int k) {
  const QPoint p = CentreOf(menu.OptionRect[k]);
  MoveMouse(menu, p);
  Press(menu, p);
  Release(menu, p);
  Settle();
}

// The controls a child can reach in a window, but its close button: the
// visible ones with no visible controls inside.
std::vector<QPointer<QWidget>> Reachable(SectionFrame& s) {
  QWidget* window = s.Widget();
  // Guarded pointers, since clicking one control may destroy others in the list; those then read
  // as null.
  std::vector<QPointer<QWidget>> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w == s.picClose.Widget() || !w->isVisibleTo(window)) continue;
    const auto inside = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (std::none_of(inside.begin(), inside.end(),
                     [window](QWidget* c) { return c->isVisibleTo(window); }))
      out.emplace_back(w);
  }
  return out;
}

// A pointer moved over a control and clicked: at its middle, or on a large
// one, at the middles of a four by four grid, where a grid of pictures has
// its items.
void ClickAll(QWidget& w) {
  // A 400 pixel wide control is clicked at x = 50, 150, 250 and 350, a 60 pixel one only at 30.
  const bool large = w.width() >= 200 && w.height() >= 200;
  const int n = large ? 4 : 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const QPoint p(w.width() * (2 * j + 1) / (2 * n), w.height() * (2 * i + 1) / (2 * n));
      QTest::mouseMove(&w, p);
      QTest::mouseClick(&w, Qt::LeftButton, {}, p);
    }
}

// Asks for items the way a child would, in any section window: the next
// button where there is one; deep also clicks every control but the close
// button, each followed by the two pronunciation keys, and then types every
// letter. "" or what is wrong.
std::string PresentOne(SectionFrame& s, bool deep) {
  if (s.picNext && s.picNext->Visible()) QTest::mouseClick(s.picNext->Widget(), Qt::LeftButton);
  if (deep) {
    for (const QPointer<QWidget>& w : Reachable(s)) {
      // Checked before each control, because an earlier click may have destroyed it or unloaded
      // the window; either ends the round of clicks.
      if (!w || !s.Loaded()) break;
      ClickAll(*w);
      KeyClick(s, Qt::Key_1);
      KeyClick(s, Qt::Key_2);
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z && s.Loaded(); ++key) KeyClick(s, key);
  }
  Settle();
  // Nothing above asks for closing, as Reachable leaves out the close button, so a window gone by
  // now is an error.
  if (!s.Loaded() || !s.Visible()) return "the window closed without being asked";
  if (s.Busy()) return "the window stayed busy";
  return "";
}

}  // namespace

namespace {

// Top-level windows of the program's own kind (tool tips and the like aside).
int PlainWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (std::strcmp(w->metaObject()->className(), "QWidget") == 0) ++n;
  return n;
}

}  // namespace

// Returns "" when all went well, otherwise the first thing wrong, and stops there with the windows
// as they are.
std::string WalkAllWindows(bool deep) {
  // Counted before the menu is fetched, so the comparison at the end covers the menu as well as
  // the sections.
  const int windowsBefore = PlainWindows();
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  Settle();
  if (!menu.Loaded() || !menu.Visible()) return "menu not shown";
  // Every option in the menu's order but the exit, the viewer (shown, not slid in) last.
  using Opens = frmStart::Option::Opens;
  std::vector<int> order, shown;
  // The walk relies on the option table having a row that ends the run; its index is used after
  // the loop.
  int exit = -1;
  for (int k = 0; k < frmStart::kOptions; ++k) {
    const Opens opens = frmStart::Options(k).opens;
    if (opens == Opens::EndsRun)
      exit = k;
    else
      (opens == Opens::Show ? shown : order).push_back(k);
  }
  order.insert(order.end(), shown.begin(), shown.end());
  for (int k : order) {
    const std::string at = "option " + std::to_string(k) + ": ";
    ChooseOption(menu, k);
    if (frmStart::Options(k).opens == Opens::Show) {
      frmBegin* viewer = tk::Find<frmBegin>();
      if (!viewer || !viewer->Visible()) return at + "viewer not shown";
      KeyClick(*viewer, Qt::Key_D, Qt::AltModifier);
      // An access key shows its button pressed for a moment before the click.
      QElapsedTimer t;
      // This wait runs on real time, up to three seconds. The viewer is looked up anew each round,
      // since the old pointer may no longer be valid.
      t.start();
      while (tk::Find<frmBegin>() && t.elapsed() < 3000) QTest::qWait(10);
      if (tk::Find<frmBegin>()) return at + "Alt+D left the viewer open";
      continue;
    }
    const auto open = LoadedSections();
    if (open.size() != 1 || !open[0]->Visible()) return at + "no section window shown";
    const std::string wrong = PresentOne(*open[0], deep);
    if (!wrong.empty()) return at + wrong;
    KeyClick(*open[0], Qt::Key_Escape);
    Settle();
    if (!LoadedSections().empty()) return at + "Escape left the window open";
    tk::CollectUnloadedForms();
  }
  ChooseOption(menu, exit);
  if (!tk::LoadedForms().empty()) return "the exit option left windows loaded";
  // Unloaded windows have to be collected before counting, or they would still be among the
  // top-level widgets.
  tk::CollectUnloadedForms();
  if (PlainWindows() != windowsBefore) return "closed windows were not destroyed";
  return "";
}

QString LibraryRoot() {
  return QCoreApplication::applicationDirPath();
}

std::vector<QString> LibraryFiles(const QString& root) {
  std::vector<QString> files;
  for (const char* folder : {"Data", "Images", "Waves"}) {
    QDirIterator it(root + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files.push_back(QDir(root).relativeFilePath(it.next()));
  }
  // Directory iteration promises no order; sorting gives the same list on each run.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// A hard link costs no space but fails across file systems, where the copy takes over. Neither
// replaces an existing target.
bool LinkOrCopy(const QString& from, const QString& to) {
  if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return true;
  return QFile::copy(from, to);
}

}  // namespace

bool MakeProgramFolder(const QString& from, const QString& to) {
  QDir dest(to);
  for (const QString& rel : LibraryFiles(from)) {
    const QString target = dest.filePath(rel);
    if (!dest.mkpath(QFileInfo(target).path())) return false;
    // The canonical path resolves symbolic links, so the new entry is linked to the file itself
    // and not to a link.
    if (!LinkOrCopy(QFileInfo(from + "/" + rel).canonicalFilePath(), target)) return false;
  }
  return LinkOrCopy(from + "/zorvik-walk", dest.filePath("zorvik-walk"));
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
  // The file may be a hard link made by MakeProgramFolder. Removing it first breaks the link;
  // writing in place would change the library it came from too.
  QFile::remove(path);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Results keep the order of the jobs, whatever order they finish in. At most parallel processes
// run at once, and it must be at least 1 for anything to start.
std::vector<RunResult> RunWalks(const std::vector<WalkJob>& jobs, int parallel) {
  std::vector<RunResult> results(jobs.size());
  std::vector<std::unique_ptr<QProcess>> procs(jobs.size());
  size_t next = 0;
  int running = 0;
  QEventLoop loop;
  std::function<void()> startMore = [&] {
    while (running < parallel && next < jobs.size()) {
      const size_t i = next++;
      const WalkJob& job = jobs[i];
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("QT_QPA_PLATFORM", "offscreen");
      for (const QString& kv : job.env) {
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c". Job entries come after the
        // platform setting and can override it.
        const qsizetype eq = kv.indexOf('=');
        env.insert(kv.left(eq), kv.mid(eq + 1));
      }
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->setWorkingDirectory(job.folder);
      QStringList argv = job.prefix;
      argv << job.folder + "/zorvik-walk" << job.args;
      // With a prefix such as the one from AsNobody, its first word is the program and the walk
      // becomes an argument; without one the walk itself is started.
      const QString program = argv.takeFirst();
      QProcess* raw = p.get();
      QObject::connect(raw, &QProcess::finished, [&, i, raw](int code, QProcess::ExitStatus st) {
        results[i].exitCode = code;
        results[i].crashed = st == QProcess::CrashExit;
        results[i].output += QString::fromLocal8Bit(raw->readAll());
        --running;
        // Each finished process frees a place and starts the next job; the loop quits only when
        // none runs and none waits.
        startMore();
        if (running == 0 && next >= jobs.size()) loop.quit();
      });
      QObject::connect(raw, &QProcess::readyRead, [&, i, raw] {
        results[i].output += QString::fromLocal8Bit(raw->readAll());
      });
      // A walk that hangs is a frozen program.
      auto* timer = new QTimer(raw);
      // The timer belongs to the process object and goes with it. After 180 seconds the kill leads
      // to the finished handler, which frees the place.
      timer->setSingleShot(true);
      QObject::connect(timer, &QTimer::timeout, [&, i, raw] {
        results[i].timedOut = true;
        raw->kill();
      });
      timer->start(180000);
      ++running;
      raw->start(program, argv);
      if (!raw->waitForStarted()) {
        results[i].output = "cannot start " + program;
        --running;
        raw->disconnect();
      }
      // Processes are kept until the function returns, so none is deleted inside its own signal
      // handler.
      procs[i] = std::move(p);
    }
  };
  startMore();
  // If no process could be started, no finished signal would come to quit the loop, so it is not
  // entered.
  if (running > 0) loop.exec();
  return results;
}

bool Clean(const RunResult& r) {
  // The output is searched as well as the exit code, because a sanitizer can report an error and
  // let the program end with 0.
  return !r.crashed && !r.timedOut && r.exitCode == 0 && !r.output.contains("Sanitizer") &&
         !r.output.contains("runtime error") && !r.output.contains("WALK FAILED");
}

// Root bypasses file permission checks, so this gives a command prefix that drops to user 65534.
// It is empty when not root or when a trial run of setpriv fails; the trial is made once and
// remembered.
QStringList AsNobody() {
  if (::geteuid() != 0) return {};
  static const bool works = [] {
    QProcess p;
    p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", "true"});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  if (!works) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

}  // namespace rel
