#pragma once
#include <vector>

#include "toolkit/Surface.h"

namespace alpha {

struct RecordedDot {
  float x = 0, y = 0;
  tk::Color color;
  int width = 0;
  double time = 0;  // pump clock when drawn
};

struct RecordedLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  tk::Color color;
  int width = 0;
};

// A surface that draws nothing and keeps everything: for tests and for the
// developer tool that lists a writer's dots.
class RecordingSurface : public tk::Surface {
 public:
  explicit RecordingSurface(double scaleWidth = 12000) : scaleWidth_(scaleWidth) {}
  double ScaleWidth() const override { return scaleWidth_; }
  void Cls() override;
  void SetForeColor(tk::Color c) override { fore_ = c; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(int pixels) override { drawWidth_ = pixels; }
  double CurrentX() const override { return curX_; }
  double CurrentY() const override { return curY_; }
  void SetCurrentX(double x) override { curX_ = x; }
  void SetCurrentY(double y) override { curY_ = y; }
  void PSet(double x, double y) override;
  void Line(double x1, double y1, double x2, double y2, tk::Color c) override;

  tk::Color ForeColor() const { return fore_; }
  int clears = 0;
  std::vector<RecordedDot> dots;
  std::vector<RecordedLine> lines;

 private:
  double scaleWidth_;
  tk::Color fore_;
  int drawWidth_ = 1;
  double curX_ = 0, curY_ = 0;
};

// One stroke of a print, or a single dot.
struct TracedStroke {
  std::vector<RecordedDot> dots;  // start, the steps, end; or the single dot
  bool single = false;
  bool pauseAfter = false;  // a pause of ten step delays follows
  const RecordedDot& start() const { return dots.front(); }
  const RecordedDot& end() const { return dots.back(); }
};

// Splits the dots of a print made with a step delay above zero into its
// strokes, by the times they were drawn at: every step of a stroke is
// followed by one step delay, while its start and end dots follow their
// neighbours at once.
std::vector<TracedStroke> SplitStrokes(const std::vector<RecordedDot>& dots, double stepDelay);

}  // namespace alpha
