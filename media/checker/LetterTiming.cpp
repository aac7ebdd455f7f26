#include "LetterTiming.h"

#include <string>

#include "alpha/RecordingSurface.h"
#include "alpha/clsAlpha.h"
#include "toolkit/Pump.h"

namespace media {
namespace {

// The alphabet's capital board: its height in twips and its writer's pen pace.
constexpr float kBoardHeight = 2655;
constexpr float kBoardSpeedMs = 5;
// The pause between the writing and the word.
constexpr double kPauseBeforeWord = 0.1;

// A clock that jumps to every deadline: the waits are counted, not sat through. The pump
// in use before it comes back afterwards.
class InstantPump : public tk::Pump {
 public:
  InstantPump() : before_(tk::CurrentPump()) { tk::SetPump(this); }
  ~InstantPump() override { tk::SetPump(&before_); }
  InstantPump(const InstantPump&) = delete;
  InstantPump& operator=(const InstantPump&) = delete;
  double Now() override { return now_; }
  void DoEvents() override {}
  void WaitEvents(double deadline) override {
    if (deadline > now_) now_ = deadline;
  }

 private:
  tk::Pump& before_;
  double now_ = 0;
};

}  // namespace

double WordStartAfterLetter(char capital) {
  InstantPump pump;
  alpha::RecordingSurface board(1695);
  clsAlpha writer;
  writer.SetPictBox(&board);
  writer.SetAHeight(kBoardHeight - 480);
  writer.SetATop(240);
  writer.SetAWidth(writer.AHeight() * 2 / 5.5f);
  writer.SetSpeed(kBoardSpeedMs);
  const double start = pump.Now();
  writer.PrintAlpha(std::string(1, capital));
  return pump.Now() - start + kPauseBeforeWord;
}

}  // namespace media
