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
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <memory>

#include "info/frmBegin.h"
#include "info/frmOz.h"
#include "menu/frmStart.h"
#include "sections/abc/frmAbc.h"
#include "sections/colours/frmClr.h"
#include "sections/counting/frmNum.h"
#include "sections/numbers/frm123.h"
#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "toolkit/App.h"
#include "toolkit/Screen.h"

namespace rel {

void DecodingSound::Play(const std::string& path) {
  ++played;
  bool inside = false;
  for (const std::string* folder :
       {&DataPath, &WordPath, &NumberPath, &SoundPath, &CommentPath, &WavesPath}) {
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

void VirtualPump::WaitEvents(double deadline) {
  tk::PumpScope scope;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (deadline > now_) now_ = deadline;
}

void PrepareProgram() {
  tk::SetScreenMetrics([] { return tk::ScreenMetrics{1024 * 15.0, 768 * 15.0, 15, 15}; });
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

QPoint CentreOf(const frmStart::Rect& r) {
  return QPoint(static_cast<int>((r.Left + r.Width / 2) / 15),
                static_cast<int>((r.Top + r.Height / 2) / 15));
}

void ChooseOption(frmStart& menu, int k) {
  const QPoint p = CentreOf(menu.OptionRect[k]);
  MoveMouse(menu, p);
  Press(menu, p);
  Release(menu, p);
  Settle();
}

// Presents an item the way a child would ask for one; "" or what is wrong.
std::string PresentOne(SectionFrame& s, bool deep) {
  if (auto* abc = dynamic_cast<frmAbc*>(&s)) {
    abc->picNext_Click();
    if (abc->CurLetter() != "A") return "alphabet: A not presented";
    if (deep) {
      for (int i = 0; i < 5; ++i) abc->picIcon_Click(i);
      abc->picMain_Click();
      abc->Picture1_Click();
      abc->Picture2_Click();
    }
  } else if (auto* n = dynamic_cast<frm123*>(&s)) {
    n->picNext_Click();
    if (n->CurNum() != 1) return "numbers: 1 not presented";
  } else if (auto* c = dynamic_cast<frmNum*>(&s)) {
    c->picNext_Click();
    if (c->CurNum() != 1) return "counting: 1 not presented";
  } else if (auto* w = dynamic_cast<frmFtV*>(&s)) {
    w->picDown_Click();
    if (w->CurTile() != 1) return "words: no tile selected";
    if (deep) {
      for (int i = 0; i < frmFtV::kTiles; ++i) {
        w->Form_KeyPress('1');
        w->Form_KeyPress('2');
        w->picSpk_Click();
        w->picEng_Click();
        w->picDown_Click();
      }
      for (char ch = 'A'; ch <= 'Z'; ++ch) w->SeekAlpha(std::string(1, ch));
    }
  } else if (auto* clr = dynamic_cast<frmClr*>(&s)) {
    const frmClr::Rect& r = clr->SwatchRect[0];
    const float x = r.Left + r.Width / 2, y = r.Top + r.Height / 2;
    clr->Pic_MouseMove(0, 0, x, y);
    clr->Pic_MouseDown(1, 0, x, y);
    clr->Pic_MouseUp(1, 0, x, y);
    if (clr->HoverSwatch != 0) return "colours: swatch not raised";
  } else if (!dynamic_cast<frmOz*>(&s)) {
    return "unknown section window";
  }
  Settle();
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

std::string WalkAllWindows(bool deep) {
  const int windowsBefore = PlainWindows();
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  Settle();
  if (!menu.Loaded() || !menu.Visible()) return "menu not shown";
  // Every option but the exit, the viewer last.
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9}) {
    const std::string at = "option " + std::to_string(k) + ": ";
    ChooseOption(menu, k);
    if (k == 9) {
      frmBegin* viewer = tk::Find<frmBegin>();
      if (!viewer || !viewer->Visible()) return at + "viewer not shown";
      KeyClick(*viewer, Qt::Key_D, Qt::AltModifier);
      // An access key shows its button pressed for a moment before the click.
      QElapsedTimer t;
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
  ChooseOption(menu, 10);
  if (!tk::LoadedForms().empty()) return "the exit option left windows loaded";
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
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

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
    if (!LinkOrCopy(QFileInfo(from + "/" + rel).canonicalFilePath(), target)) return false;
  }
  return LinkOrCopy(from + "/zorvik-walk", dest.filePath("zorvik-walk"));
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
  QFile::remove(path);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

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
        const qsizetype eq = kv.indexOf('=');
        env.insert(kv.left(eq), kv.mid(eq + 1));
      }
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      p->setWorkingDirectory(job.folder);
      QStringList argv = job.prefix;
      argv << job.folder + "/zorvik-walk" << job.args;
      const QString program = argv.takeFirst();
      QProcess* raw = p.get();
      QObject::connect(raw, &QProcess::finished, [&, i, raw](int code, QProcess::ExitStatus st) {
        results[i].exitCode = code;
        results[i].crashed = st == QProcess::CrashExit;
        results[i].output += QString::fromLocal8Bit(raw->readAll());
        --running;
        startMore();
        if (running == 0 && next >= jobs.size()) loop.quit();
      });
      QObject::connect(raw, &QProcess::readyRead, [&, i, raw] {
        results[i].output += QString::fromLocal8Bit(raw->readAll());
      });
      // A walk that hangs is a frozen program.
      auto* timer = new QTimer(raw);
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
      procs[i] = std::move(p);
    }
  };
  startMore();
  if (running > 0) loop.exec();
  return results;
}

bool Clean(const RunResult& r) {
  return !r.crashed && !r.timedOut && r.exitCode == 0 && !r.output.contains("Sanitizer") &&
         !r.output.contains("runtime error") && !r.output.contains("WALK FAILED");
}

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
