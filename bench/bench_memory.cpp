// Resident memory of the program's windows on a real display (run under
// Xvfb): the menu at rest after its intro, then rounds in which every menu
// option but the exit is chosen, as a click would, and its window closed
// again. Peak and resting memory after the first round, and the growth from
// the first round to the last (a leak shows there). Run one benchmark per
// process: the peak is the process's.
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "info/frmBegin.h"
#include "menu/frmStart.h"
#include "shell/SectionFrame.h"
#include "toolkit/emf/EmfPicture.h"

namespace {

constexpr int kExit = 10;
// Long enough for the menu's own waits: the intro after a close (0.21 s).
constexpr double kSettle = 0.4;

// Chooses option k as the mouse does: a move onto it, then the release.
void Choose(frmStart& menu, int k) {
  const tk::Rect& r = menu.OptionRect[k];
  const double x = r.Left + r.Width / 2, y = r.Top + r.Height / 2;
  menu.Form_MouseMove(0, 0, x, y);
  menu.Form_MouseDown(tk::kLeftButton, 0, x, y);
  menu.Form_MouseUp(tk::kLeftButton, 0, x, y);
}

// Closes the window the option opened, with its own close button; counts
// the windows closed.
int CloseOpened(frmStart& menu) {
  int closed = 0;
  for (tk::Form* f : tk::LoadedForms()) {
    if (f == &menu || !f->Visible()) continue;
    ++closed;
    if (auto* s = dynamic_cast<SectionFrame*>(f))
      s->picClose_Click();
    else if (auto* v = dynamic_cast<frmBegin*>(f))
      v->cmdClose_Click();
  }
  return closed;
}

int Round(frmStart& menu) {
  int opened = 0;
  for (int k = 0; k < frmStart::kOptions; ++k) {
    if (k == kExit) continue;
    Choose(menu, k);
    bench::RunMainLoop(0.1);
    opened += CloseOpened(menu);
    bench::RunMainLoop(kSettle);
  }
  return opened;
}

void BM_SectionRounds(benchmark::State& state) {
  const auto rounds = static_cast<int>(state.range(0));
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  bench::RunMainLoop(1.0);
  const double start = bench::StatusMB("VmRSS");
  double peak = 0, rest = 0, last = 0;
  int opened = 0;
  for (auto _ : state) {
    for (int i = 1; i <= rounds; ++i) {
      opened += Round(menu);
      last = bench::StatusMB("VmRSS");
      if (i == 1) {
        peak = bench::StatusMB("VmHWM");
        rest = last;
      }
    }
  }
  state.counters["windows_opened"] = opened;
  state.counters["start_MB"] = start;
  state.counters["peak_MB"] = peak;
  state.counters["rest_MB"] = rest;
  state.counters["last_rest_MB"] = last;
  state.counters["growth_MB"] = last - rest;
  state.counters["last_peak_MB"] = bench::StatusMB("VmHWM");
  // The metafile renderings the pictures keep, within all of that.
  state.counters["emf_cache_MB"] = tk::emf::RenderCacheBytes() / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  bench::App app(argc, argv);
  benchmark::RegisterBenchmark("BM_SectionRounds", BM_SectionRounds)
      ->Arg(1)
      ->Arg(10)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  return 0;
}
