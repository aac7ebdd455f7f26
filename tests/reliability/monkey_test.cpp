#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <typeinfo>

#include "info/frmBegin.h"
#include "menu/frmStart.h"
#include "reliability/Harness.h"
#include "sections/abc/frmAbc.h"
#include "sections/colours/frmClr.h"
#include "sections/numbers/frm123.h"
#include "shell/SectionFrame.h"
#include "support/SoundServer.h"
#include "toolkit/App.h"
#include "toolkit/Pump.h"
#include "toolkit/Stage.h"

namespace {

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : fallback;
}

// A child at the mouse and keyboard: seeded random input through the
// platform to whichever window is on top at the pointer, sent from timers so
// that it arrives in the middle of the program's own waits, slides and
// drawings. Checks after every step that at most one section window is
// loaded and that a posted event is still handled within a second.
class Monkey : public QObject {
 public:
  Monkey(unsigned seed, int events) : rng_(seed), target_(events) { clock_.start(); }

  void Start() {
    watchdog_ = std::thread([this] { Watch(); });
    QTimer::singleShot(0, [this] { Tick(); });
  }
  void Stop() {
    stopWatch_ = true;
    if (watchdog_.joinable()) watchdog_.join();
  }

  // The child lets go of the mouse button at last.
  void LetGo() {
    const auto stack = Stack();
    if (!stack.empty()) rel::Release(*stack[0], QPoint(1, 1));
    buttonDown_ = false;
  }

  bool done = false;
  int events = 0;
  // Called after every thousandth event.
  std::function<void()> everyThousand;
  std::string failure;
  double worstLatency = 0;
  int lateProbes = 0;
  std::map<std::string, int> counts;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    const double latency = Seconds() - probeAt_;
    worstLatency = std::max(worstLatency, latency);
    if (latency > 1.0) ++lateProbes;
    probeOut_ = false;
    progress_ = Seconds();
    return true;
  }

 private:
  double Seconds() const { return clock_.nsecsElapsed() / 1e9; }
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void Tick() {
    progress_ = Seconds();
    if (done) return;
    if (events >= target_ || !failure.empty()) {
      done = true;
      return;
    }
    // The next tick is due before this one acts, so it can fire inside the
    // waits this one's input starts.
    int pause = Roll(3);
    if (Roll(250) == 0) {
      pause = 100 + Roll(1600);  // long enough for the auto and help timers
      ++counts["pause"];
    }
    QTimer::singleShot(pause, [this] { Tick(); });
    if (!probeOut_) {
      probeOut_ = true;
      probeAt_ = Seconds();
      QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    } else if (Seconds() - probeAt_ > 1.0 && failure.empty()) {
      failure = "a posted event waited more than a second at event " + std::to_string(events);
    }
    if (tk::LoadedForms().empty()) {
      // The run has ended: start the program again, once no handler of the
      // old run is still on the stack.
      if (tk::PumpDepth() == 0) {
        ++counts["relaunch"];
        Log("relaunch");
        tk::Get<frmStart>().Show();
      }
      return;
    }
    // QTest runs pending events itself: count that as a wait, so that no
    // window is destroyed under this driver's feet.
    tk::PumpScope scope;
    for (int n = 1 + Roll(3); n > 0 && failure.empty(); --n) {
      Note();
      Act();
      ++events;
      if (events % 1000 == 0 && everyThousand) everyThousand();
      const size_t sections = rel::LoadedSections().size();
      if (sections > 1)
        failure =
            std::to_string(sections) + " section windows loaded at event " + std::to_string(events);
    }
  }

  // What the input lands in the middle of, and which windows it reached.
  void Note() {
    if (frmStart* menu = tk::Find<frmStart>(); menu && menu->Growing) ++counts["during grow"];
    for (SectionFrame* s : rel::LoadedSections()) {
      if (s->Busy()) ++counts["during presentation"];
      if (s->AutoOn()) ++counts["during auto play"];
      if (seen_.insert(s).second) {
        ++counts[std::string("opened ") + typeid(*s).name()];
        Log(std::string("opened, owner ") +
                (s->Owner() == tk::Find<frmStart>() ? "the menu" : "another menu"),
            s);
      }
    }
    if (frmBegin* v = tk::Find<frmBegin>(); v && seen_.insert(v).second) ++counts["opened viewer"];
  }

  // Topmost first: the active window, sections, the viewer, the menu.
  std::vector<tk::Form*> Stack() const {
    std::vector<tk::Form*> forms;
    auto add = [&](tk::Form* f) {
      if (f && f->Loaded() && f->Visible() &&
          std::find(forms.begin(), forms.end(), f) == forms.end())
        forms.push_back(f);
    };
    add(tk::ActiveForm());
    for (SectionFrame* s : rel::LoadedSections()) add(s);
    add(tk::Find<frmBegin>());
    for (tk::Form* f : tk::LoadedForms()) add(f);
    return forms;
  }

  static QRect ScreenRect(tk::Form& f) { return f.Widget()->geometry(); }

  // A point worth aiming at: on one of the window's controls or menu options
  // most of the time, anywhere on the screen now and then.
  QPoint AimAt(tk::Form& f) {
    const QRect win = ScreenRect(f);
    std::vector<QRect> targets;
    for (QWidget* w : f.Widget()->findChildren<QWidget*>())
      if (w->isVisible()) targets.push_back(QRect(w->mapTo(f.Widget(), QPoint(0, 0)), w->size()));
    if (auto* menu = dynamic_cast<frmStart*>(&f))
      for (const auto& r : menu->OptionRect)
        targets.push_back(QRect(static_cast<int>(r.Left / 15), static_cast<int>(r.Top / 15),
                                static_cast<int>(r.Width / 15), static_cast<int>(r.Height / 15)));
    if (Roll(10) == 0) return QPoint(Roll(1024), Roll(768));
    if (targets.empty() || Roll(4) == 0)
      return win.topLeft() + QPoint(Roll(win.width()), Roll(win.height()));
    const QRect t = targets[Roll(static_cast<int>(targets.size()))];
    return win.topLeft() + t.topLeft() +
           QPoint(Roll(std::max(1, t.width())), Roll(std::max(1, t.height())));
  }

  void Act() {
    const std::vector<tk::Form*> stack = Stack();
    if (stack.empty()) return;
    const int what = Roll(1000);
    if (what < 4) return CloseFromWindowManager();
    if (what < 40 && Trace(*stack[0])) return;
    tk::Form& aim = *stack[Roll(5) == 0 ? Roll(static_cast<int>(stack.size())) : 0];
    if (what < 300) return Key(tk::ActiveForm() ? *tk::ActiveForm() : aim);
    const QPoint global = AimAt(aim);
    tk::Form* under = nullptr;
    for (tk::Form* f : stack)
      if (ScreenRect(*f).contains(global)) {
        under = f;
        break;
      }
    if (!under) {
      ++counts["desktop"];
      return;
    }
    const QPoint local = global - ScreenRect(*under).topLeft();
    if (what < 550) {
      rel::MoveMouse(*under, local);
      ++counts["move"];
    } else if (what < 750 && !buttonDown_) {
      rel::MoveMouse(*under, local);
      rel::Press(*under, local);
      // Let go even if the press closed the window: a hand always does.
      rel::Release(*under, local);
      ++counts["click"];
      Log("click", under);
    } else if (!buttonDown_) {
      rel::Press(*under, local);
      buttonDown_ = true;
      ++counts["press"];
      Log("press", under);
    } else {
      rel::Release(*under, local);
      buttonDown_ = false;
      ++counts["release"];
      Log("release", under);
    }
  }

  // Trace mode in the windows that have it: the pencil now and then, else a
  // drag over the trace surface, half of them along the stroke asked for.
  bool Trace(tk::Form& f) {
    TracePad* pad = nullptr;
    tk::PictureBox* surface = nullptr;
    if (auto* abc = dynamic_cast<frmAbc*>(&f))
      pad = abc->TraceMode.get(), surface = &abc->picMain;
    else if (auto* numbers = dynamic_cast<frm123*>(&f))
      pad = numbers->TraceMode.get(), surface = &numbers->Picture1;
    if (!pad || buttonDown_) return false;
    if (!pad->On() || Roll(8) == 0) {
      QWidget* pencil = pad->picTrace.Widget();
      const QPoint c = pencil->mapTo(f.Widget(), pencil->rect().center());
      rel::MoveMouse(f, c);
      rel::Press(f, c);
      rel::Release(f, c);
      ++counts["pencil"];
      Log("pencil", &f);
      return true;
    }
    const QPoint origin = surface->Widget()->mapTo(f.Widget(), QPoint(0, 0));
    const QSize size = surface->Widget()->size();
    std::vector<QPoint> path;
    if (const alpha::ModelStroke* s = pad->Expected(); s && Roll(2) == 0) {
      const size_t step = std::max<size_t>(1, s->points.size() / 24);
      for (size_t i = 0; i < s->points.size(); i += step)
        path.push_back(origin + QPoint(static_cast<int>(s->points[i].x / 15) + Roll(3) - 1,
                                       static_cast<int>(s->points[i].y / 15) + Roll(3) - 1));
      path.push_back(origin + QPoint(static_cast<int>(s->points.back().x / 15),
                                     static_cast<int>(s->points.back().y / 15)));
      ++counts["trace along"];
    } else {
      for (int n = 1 + Roll(20); n > 0; --n)
        path.push_back(origin + QPoint(Roll(size.width()), Roll(size.height())));
      ++counts["trace scribble"];
    }
    Log("trace drag", &f);
    // Held down for the drag: input that arrives meanwhile presses nothing else.
    buttonDown_ = true;
    rel::MoveMouse(f, path[0]);
    rel::Press(f, path[0]);
    for (const QPoint& p : path) rel::MoveMouse(f, p);
    rel::Release(f, path.back());
    buttonDown_ = false;
    return true;
  }

  void Key(tk::Form& f) {
    static const int kKeys[] = {Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,
                                Qt::Key_Escape,    Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab,
                                Qt::Key_Backspace, Qt::Key_F1,     Qt::Key_Home,  Qt::Key_F11};
    int key;
    int mods = 0;
    const int kind = Roll(10);
    if (kind < 4) {
      key = Qt::Key_A + Roll(26);
      if (Roll(4) == 0) mods = Qt::ShiftModifier;
    } else if (kind < 6) {
      key = Qt::Key_0 + Roll(10);
      if (Roll(2) == 0) mods = Qt::KeypadModifier;
    } else if (kind < 7) {
      key = Qt::Key_D;
      mods = Qt::AltModifier;
      ++counts["alt+d"];
    } else {
      key = kKeys[Roll(static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0])))];
      // Full screen on and off: every window drawn anew at another scale.
      if (key == Qt::Key_F11) ++counts["full screen key"];
    }
    QWidget* w = f.Widget();
    w->winId();
    const auto k = static_cast<Qt::Key>(key);
    const auto m = static_cast<Qt::KeyboardModifiers>(mods);
    // Sometimes only half of a key stroke: keys are held and let go too.
    switch (Roll(4)) {
      case 0: QTest::keyPress(w->windowHandle(), k, m); break;
      case 1: QTest::keyRelease(w->windowHandle(), k, m); break;
      default: QTest::keyClick(w->windowHandle(), k, m);
    }
    ++counts["key"];
    Log("key " + std::to_string(key), &f);
  }

  // The window manager's close button, in the middle of whatever runs.
  void CloseFromWindowManager() {
    std::vector<tk::Form*> closable;
    for (SectionFrame* s : rel::LoadedSections()) closable.push_back(s);
    if (frmBegin* v = tk::Find<frmBegin>()) closable.push_back(v);
    // The menu has no frame, but a window manager's close key reaches it too.
    if (frmStart* menu = tk::Find<frmStart>(); menu && Roll(8) == 0) closable.push_back(menu);
    if (closable.empty()) return;
    tk::Form* f = closable[Roll(static_cast<int>(closable.size()))];
    Log("window manager close", f);
    f->Widget()->close();
    ++counts["wm-close"];
  }

  // Aborts with a message when the program stops handling events at all.
  void Watch() {
    while (!stopWatch_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (Seconds() - progress_ > 30) {
        std::fprintf(stderr, "monkey: no event handled for 30 s after event %d: frozen\n", events);
        std::abort();
      }
    }
  }

  std::mt19937 rng_;
  const int target_;
  QElapsedTimer clock_;
  std::atomic<double> progress_{0};
  std::atomic<bool> stopWatch_{false};
  std::thread watchdog_;
  bool probeOut_ = false;
  double probeAt_ = 0;
  bool buttonDown_ = false;
  std::set<const void*> seen_;

 public:
  // The last steps, for the report of a failure.
  std::deque<std::string> recent;

 private:
  void Log(const std::string& what, const tk::Form* f = nullptr) {
    std::string line =
        std::to_string(events) + " depth " + std::to_string(tk::PumpDepth()) + ": " + what;
    if (f) line += std::string(" in ") + typeid(*f).name();
    recent.push_back(line);
    if (recent.size() > 60) recent.pop_front();
  }
};

void WaitFor(const std::function<bool()>& ready, int ms) {
  QElapsedTimer t;
  t.start();
  while (!ready() && t.elapsed() < ms) QTest::qWait(10);
}

// ZORVIK_MONKEY_SEED and ZORVIK_MONKEY_EVENTS choose another run.
// ZORVIK_MONKEY_SOUND=pulseaudio or pipewire plays every sound with the real
// player into the null sink of a private server of that kind, and counts the
// sink's streams during the run and after it.
TEST(Monkey, RandomInputInEveryWindowLeavesAWorkingMenu) {
  rel::PrepareProgram();
  const QString real = qEnvironmentVariable("ZORVIK_MONKEY_SOUND").toLower();
  std::unique_ptr<testsupport::PrivateSoundServer> server;
  std::unique_ptr<rel::DecodingSound> sound;
  if (real.isEmpty()) {
    sound = std::make_unique<rel::DecodingSound>();
    sound->decode = false;
  } else {
    server = std::make_unique<testsupport::PrivateSoundServer>(
        real == "pipewire" ? testsupport::ServerKind::PipeWire
                           : testsupport::ServerKind::PulseAudio);
    ASSERT_TRUE(server->Start()) << server->why();
  }
  const unsigned seed = static_cast<unsigned>(EnvInt("ZORVIK_MONKEY_SEED", 20240611));
  const int target = EnvInt("ZORVIK_MONKEY_EVENTS", 20000);
  Monkey monkey(seed, target);
  int mostStreams = 0;
  if (server) {
    monkey.everyThousand = [&] { mostStreams = std::max(mostStreams, server->SinkInputs()); };
  }
  QElapsedTimer wall;
  wall.start();
  tk::Get<frmStart>().Show();
  monkey.Start();
  while (!monkey.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  monkey.Stop();
  monkey.LetGo();
  std::printf("monkey: seed %u, %d events in %.1f s, worst event latency %.3f s, sounds %d\n", seed,
              monkey.events, wall.elapsed() / 1000.0, monkey.worstLatency,
              sound ? sound->played : -1);
  for (const auto& [what, n] : monkey.counts) std::printf("  %s %d\n", what.c_str(), n);
  EXPECT_EQ(monkey.failure, "");
  if (!monkey.failure.empty())
    for (const std::string& line : monkey.recent) std::printf("  %s\n", line.c_str());
  EXPECT_GE(monkey.events, target);
  EXPECT_EQ(monkey.lateProbes, 0) << "worst " << monkey.worstLatency << " s";
  if (sound) {
    EXPECT_EQ(sound->outside, std::vector<std::string>{});
  }
  if (server) {
    std::printf("monkey: at most %d streams on the sink during the run\n", mostStreams);
    EXPECT_LE(mostStreams, 32);
  }

  // Whatever is left open closes, and the menu then opens a window and
  // closes it again as on the first day, at the scale it started with.
  if (tk::FullScreen()) tk::SetFullScreen(false);
  for (SectionFrame* s : rel::LoadedSections()) {
    WaitFor([s] { return !s->Busy(); }, 20000);
    s->picClose_Click();
  }
  if (frmBegin* viewer = tk::Find<frmBegin>()) viewer->Unload();
  WaitFor([] { return rel::LoadedSections().empty(); }, 20000);
  ASSERT_TRUE(rel::LoadedSections().empty());
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  QTest::qWait(50);
  const auto& r = menu.OptionRect[4];
  const QPoint colours(static_cast<int>((r.Left + r.Width / 2) / 15),
                       static_cast<int>((r.Top + r.Height / 2) / 15));
  // Through another point first: a move to where the pointer already is
  // is no move.
  rel::MoveMouse(menu, colours / 2);
  rel::MoveMouse(menu, colours);
  ASSERT_EQ(menu.HoverIndex, 4) << "buttons held " << QGuiApplication::mouseButtons();
  rel::Press(menu, colours);
  rel::Release(menu, colours);
  frmClr* clr = tk::Find<frmClr>();
  std::string loaded;
  for (tk::Form* f : tk::LoadedForms())
    loaded += std::string(typeid(*f).name()) + (f->Visible() ? "(shown) " : "(hidden) ");
  ASSERT_NE(clr, nullptr) << "hover " << menu.HoverIndex << " loaded " << loaded << " active "
                          << (tk::ActiveForm() ? typeid(*tk::ActiveForm()).name() : "none");
  EXPECT_TRUE(clr->Visible());
  rel::KeyClick(*clr, Qt::Key_Escape);
  WaitFor([] { return !tk::Find<frmClr>(); }, 5000);
  EXPECT_EQ(tk::Find<frmClr>(), nullptr);
  menu.Unload();
  QTest::qWait(20);
  tk::CollectUnloadedForms();
  if (server) {
    WaitFor([] { return !tk::SoundPlaying(); }, 5000);
    int left = server->SinkInputs();
    for (int i = 0; i < 100 && left != 0; ++i) {
      QTest::qWait(50);
      left = server->SinkInputs();
    }
    std::printf("monkey: %d streams left on the sink after the run\n", left);
    EXPECT_EQ(left, 0);
  }
}

}  // namespace
