#include <algorithm>
#include <vector>

#include "Writer.h"

// Reaches the writer's private stroke primitives.
class AlphaStrokeProbe {
 public:
  static void Line(clsAlpha& a, float x1, float y1, float x2, float y2, float n) {
    a.StrokeLine(x1, y1, x2, y2, n);
  }
  static void Arc(clsAlpha& a, float cx, float cy, float r, float a1, float a2, float k, float n) {
    a.StrokeArc(cx, cy, r, a1, a2, k, n);
  }
};

namespace {

struct Pt {
  float x, y;
};

struct StrokeCase {
  const char* name;
  bool arc;
  // Line: x1 y1 x2 y2 n. Arc: cx cy r a1 a2 k n.
  std::vector<float> args;
  std::vector<Pt> dots;  // every dot; each but the first and the last is followed by one step delay
};

const StrokeCase kStrokes[] = {
    {"diagonal",
     false,
     {0, 0, 30, 60, 3},
     {{0, 0}, {0, 0}, {10, 20}, {20, 40}, {30, 60}, {30, 60}}},
    {"vertical",
     false,
     {5, 0, 5, 10, 4},
     {{5, 0}, {5, 0}, {5, 2.5}, {5, 5}, {5, 7.5}, {5, 10}, {5, 10}}},
    {"horizontal runs along x",
     false,
     {0, 7, 10, 7, 4},
     {{0, 7}, {0, 7}, {2.5, 7}, {5, 7}, {7.5, 7}, {10, 7}, {10, 7}}},
    {"nearly horizontal runs along y",
     false,
     {0, 0, 100, 1, 4},
     {{0, 0}, {0, 0}, {25, 0.25}, {50, 0.5}, {75, 0.75}, {100, 1}, {100, 1}}},
    // Ten additions of 0.1f overshoot 1, so the pass for the end value never runs.
    {"float steps lose the end pass",
     false,
     {0, 0, 0, 1, 10},
     {{0, 0},
      {0, 0},
      {0, .1f},
      {0, .2f},
      {0, .3f},
      {0, .4f},
      {0, .5f},
      {0, .6f},
      {0, .7f},
      {0, .8f},
      {0, .9f},
      {0, 1}}},
    {"a point", false, {3, 4, 3, 4, 5}, {{3, 4}, {3, 4}}},
    {"full turn counter-clockwise from the top",
     true,
     {0, 0, 10, 180, 540, 1, 4},
     {{0, -10}, {0, -10}, {-10, 0}, {0, 10}, {10, 0}, {0, -10}, {0, -10}}},
    {"half turn clockwise from the top",
     true,
     {0, 0, 10, 180, 0, 1, 2},
     {{0, -10}, {0, -10}, {10, 0}, {0, 10}, {0, 10}}},
    {"stretched across",
     true,
     {100, 100, 10, 90, 270, 2, 2},
     {{120, 100}, {120, 100}, {100, 90}, {80, 100}, {80, 100}}},
    {"no angle", true, {0, 0, 10, 90, 90, 1, 6}, {{10, 0}, {10, 0}}},
};

using Strokes = WriterTest;

TEST_F(Strokes, DotsAndWaits) {
  writer.SetSpeed(2);
  for (const StrokeCase& c : kStrokes) {
    SCOPED_TRACE(c.name);
    surface.dots.clear();
    const double start = pump.Now();
    const std::vector<float>& a = c.args;
    if (c.arc)
      AlphaStrokeProbe::Arc(writer, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    else
      AlphaStrokeProbe::Line(writer, a[0], a[1], a[2], a[3], a[4]);
    ASSERT_EQ(surface.dots.size(), c.dots.size());
    for (size_t i = 0; i < c.dots.size(); ++i) {
      EXPECT_NEAR(surface.dots[i].x, c.dots[i].x, 1e-4) << "dot " << i;
      EXPECT_NEAR(surface.dots[i].y, c.dots[i].y, 1e-4) << "dot " << i;
      const double delaysBefore = i == 0 ? 0 : i - 1.0;
      EXPECT_NEAR(surface.dots[i].time - start, delaysBefore * 0.002, 1e-9) << "dot " << i;
    }
    if (!c.arc) {  // the end dot is exact, whatever the loop reached
      EXPECT_EQ(surface.dots.back().x, c.dots.back().x);
      EXPECT_EQ(surface.dots.back().y, c.dots.back().y);
    }
  }
}

}  // namespace

namespace {

// Drawing a dot takes a millisecond of the clock.
struct SlowSurface : alpha::RecordingSurface {
  SlowSurface(FakePump& p) : alpha::RecordingSurface(12000), pump(p) {}
  void PSet(float x, float y) override {
    alpha::RecordingSurface::PSet(x, y);
    pump.Advance(0.001);
  }
  FakePump& pump;
};

// The pen keeps its pace however long a dot takes to draw, and a stall (a
// handler running 50 ms inside a wait) is not made up by a burst of dots.
TEST(StrokePace, DrawingTimeIsAbsorbedAndStallsAreNotMadeUp) {
  FakePump pump;
  SlowSurface surface(pump);
  clsAlpha writer;
  writer.SetPictBox(&surface);
  writer.SetSpeed(5);
  AlphaStrokeProbe::Line(writer, 0, 0, 0, 100, 10);
  const auto& d = surface.dots;
  ASSERT_EQ(d.size(), 13u);
  for (size_t i = 3; i < d.size() - 1; ++i)
    EXPECT_NEAR(d[i].time - d[i - 1].time, 0.005, 1e-9) << "dot " << i;
  EXPECT_NEAR(writer.PacedSeconds(), 11 * 0.005, 1e-6);  // a wait after each inner dot

  surface.dots.clear();
  pump.Advance(1.0);  // a later print
  pump.At(pump.Now() + 0.020, [&] { pump.Advance(0.050); });
  AlphaStrokeProbe::Line(writer, 0, 0, 0, 100, 10);
  ASSERT_EQ(d.size(), 13u);
  double longest = 0;
  for (size_t i = 2; i < d.size() - 1; ++i) {
    const double gap = d[i].time - d[i - 1].time;
    EXPECT_GE(gap, 0.005 - 1e-9) << "dot " << i;
    longest = std::max(longest, gap);
  }
  EXPECT_GT(longest, 0.050);
}

}  // namespace
