#include "alpha/ModelStrokes.h"

#include <cmath>
#include <string>

#include "alpha/InstantPump.h"
#include "alpha/RecordingSurface.h"
#include "alpha/clsAlpha.h"

namespace alpha {

namespace {

constexpr double kStepDelay = 0.001;

double Distance(const RecordedDot& a, const RecordedDot& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

std::vector<ModelStroke> ModelStrokes(char32_t c, const GlyphBox& box) {
  if (c >= 0x80 || !FindScript(c)) return {};
  InstantPump pump;
  RecordingSurface record;
  clsAlpha writer;
  writer.SetPictBox(&record);
  writer.SetAHeight(static_cast<float>(box.height));
  writer.SetAWidth(static_cast<float>(box.width));
  writer.SetATop(static_cast<float>(box.top));
  writer.SetALeft(static_cast<float>(box.left));
  writer.SetSpeed(static_cast<float>(kStepDelay * 1000));
  // Every character with a script is ASCII, so one byte is its UTF-8.
  writer.PrintAlphaX(std::string(1, static_cast<char>(c)));
  const std::vector<TracedStroke> traced = SplitStrokes(record.dots, kStepDelay);
  // Some scripts start the next stroke a hair from where the last one ended.
  const double joined = box.height * 0.05;
  // Dots closer than this are the same point: each stroke repeats its ends.
  const double same = box.height * 1e-5;
  std::vector<ModelStroke> out;
  for (size_t k = 0; k < traced.size(); ++k) {
    const bool runsOn = k > 0 && !traced[k - 1].pauseAfter && !traced[k - 1].single &&
                        !traced[k].single &&
                        Distance(traced[k - 1].end(), traced[k].start()) < joined;
    if (!runsOn) out.emplace_back();
    std::vector<Pt>& points = out.back().points;
    for (const RecordedDot& d : traced[k].dots) {
      const Pt p{d.x, d.y};
      if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > same)
        points.push_back(p);
    }
  }
  return out;
}

}  // namespace alpha
