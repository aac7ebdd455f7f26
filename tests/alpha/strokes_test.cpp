/*
 * Runs the writer's line and arc primitives over a table of cases and compares each dot's place
 * and time with the expected list. A stroke is a start dot, a loop whose passes each draw a dot
 * and then wait one step, and an end dot with no wait after it. The probe passes the arguments on,
 * the surface records each dot with its time, and the pump's clock gives the start of each case.
 */
#include <vector>

#include "Writer.h"

// Reaches the writer's private stroke primitives.
class AlphaStrokeProbe {
 public:
  static void Line(clsAlpha& a, float x1, float y1, float x2, float y2, float n) {
    a.StrokeLine(x1, y1, x2, y2, n);
  }
  // The dots expected below put an angle a at (cx + k * r * sin a, cy + r * cos a), in degrees,
  // with 0 at the bottom and y growing downwards: 90 with centre 100, r 10 and k 2 gives (120,
  // 100).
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

// With n steps the loop normally passes n + 1 times, so start and end appear twice and a case
// lists n + 3 dots: n = 3 gives 6. A stroke without length skips the loop, whatever n is, and
// leaves 2.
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
    // PacedSeconds runs on across the cases, so only its growth counts.
    const double start = pump.Now(), paced = writer.PacedSeconds();
    const std::vector<float>& a = c.args;
    if (c.arc)
      AlphaStrokeProbe::Arc(writer, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    else
      AlphaStrokeProbe::Line(writer, a[0], a[1], a[2], a[3], a[4]);
    ASSERT_EQ(surface.dots.size(), c.dots.size());
    for (size_t i = 0; i < c.dots.size(); ++i) {
      EXPECT_NEAR(surface.dots[i].x, c.dots[i].x, 1e-4) << "dot " << i;
      EXPECT_NEAR(surface.dots[i].y, c.dots[i].y, 1e-4) << "dot " << i;
      // Dots 0 and 1 both come before the first wait; dot 3 has two waits behind it, 4 ms at this
      // speed.
      const double delaysBefore = i == 0 ? 0 : i - 1.0;
      EXPECT_NEAR(surface.dots[i].time - start, delaysBefore * 0.002, 1e-9) << "dot " << i;
    }
    const double waits = c.dots.size() > 2 ? c.dots.size() - 2.0 : 0.0;
    EXPECT_NEAR(writer.PacedSeconds() - paced, waits * 0.002, 1e-6);
    if (!c.arc) {  // the end dot is exact, whatever the loop reached
      EXPECT_EQ(surface.dots.back().x, c.dots.back().x);
      EXPECT_EQ(surface.dots.back().y, c.dots.back().y);
    }
  }
}

}  // namespace
