#pragma once
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "alpha/ModelStrokes.h"
#include "trace/StrokeCheck.h"

// Strokes as a child draws them, for letters of the given height.
namespace hand {

// Along a path: a slow sideways wobble of about 3 % of the letter height, a
// little tremor, and a pace that keeps changing.
inline std::vector<trace::Sample> Hand(const std::vector<alpha::Pt>& path, unsigned seed,
                                       double height, double wobble = 0.03) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const std::vector<alpha::Pt> dense = trace::Resample(path, 400);
  double length = 0;
  for (size_t i = 1; i < dense.size(); ++i)
    length += std::hypot(dense[i].x - dense[i - 1].x, dense[i].y - dense[i - 1].y);
  const double phase = unit(rng) * 6.3, wave = (0.3 + 0.3 * unit(rng)) * height;
  std::vector<trace::Sample> out;
  double t = 0;
  for (size_t i = 0;; i += 1 + static_cast<size_t>(unit(rng) * 6)) {
    i = std::min(i, dense.size() - 1);
    const alpha::Pt& a = dense[i > 0 ? i - 1 : 0];
    const alpha::Pt& b = dense[std::min(i + 1, dense.size() - 1)];
    const double d = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
    const double along = length * i / (dense.size() - 1);
    const double side = wobble * height * std::sin(phase + along / wave * 6.3);
    const double tremor = 0.01 * height;
    out.push_back({dense[i].x - side * (b.y - a.y) / d + tremor * (unit(rng) - 0.5),
                   dense[i].y + side * (b.x - a.x) / d + tremor * (unit(rng) - 0.5), t});
    t += 0.005 + 0.03 * unit(rng);
    if (i == dense.size() - 1) break;
  }
  return out;
}

inline std::vector<trace::Sample> Tap(const alpha::Pt& at, double height) {
  return {{at.x, at.y, 0}, {at.x + 0.01 * height, at.y, 0.08}};
}

// A model stroke traced by hand, or its dot tapped.
inline std::vector<trace::Sample> Along(const alpha::ModelStroke& stroke, unsigned seed,
                                        double height) {
  return stroke.dot() ? Tap(stroke.points.front(), height) : Hand(stroke.points, seed, height);
}

}  // namespace hand
