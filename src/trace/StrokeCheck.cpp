#include "trace/StrokeCheck.h"

#include <algorithm>
#include <cmath>

namespace trace {

namespace {

using alpha::Pt;

// Limits as shares of the letter height, at leniency 1.
constexpr double kEndReach = 0.14;     // start and end from the model's
constexpr double kShapeReach = 0.12;   // Fréchet distance once both are centred
constexpr double kTapReach = 0.14;     // every point of a tap from the dot
constexpr double kLengthRatio = 1.5;   // longer or shorter by at most this factor
constexpr double kMinAgreement = 0.5;  // mean cosine between the two ways along
// Pointer jitter finer than this is no part of the stroke's shape.
constexpr double kGrain = 0.015;
constexpr int kSamples = 40;

double Distance(const Pt& a, const Pt& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

double Length(const std::vector<Pt>& line) {
  double sum = 0;
  for (size_t i = 1; i < line.size(); ++i) sum += Distance(line[i - 1], line[i]);
  return sum;
}

// The drawn path without the pointer's jitter: each point kept lies at least
// grain from the one kept before it, and the last point always stays.
std::vector<Pt> Path(const std::vector<Sample>& drawn, double grain) {
  std::vector<Pt> path;
  for (const Sample& s : drawn) {
    const Pt p{s.x, s.y};
    if (path.empty() || Distance(p, path.back()) >= grain) path.push_back(p);
  }
  const Pt last{drawn.back().x, drawn.back().y};
  if (path.size() > 1 && Distance(last, path.back()) > 0) {
    if (Distance(last, path.back()) < grain)
      path.back() = last;
    else
      path.push_back(last);
  }
  return path;
}

std::vector<Pt> Centred(std::vector<Pt> line, double scale) {
  Pt mean;
  for (const Pt& p : line) mean.x += p.x, mean.y += p.y;
  mean.x /= line.size(), mean.y /= line.size();
  for (Pt& p : line) p = {(p.x - mean.x) / scale, (p.y - mean.y) / scale};
  return line;
}

// How well two evenly resampled paths go the same way: the mean cosine between
// their chords over an eighth of the path, from 1 (alike) to -1 (opposed).
double Agreement(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  const size_t span = std::max<size_t>(1, a.size() / 8);
  double sum = 0;
  int count = 0;
  for (size_t i = 0; i + span < a.size(); ++i) {
    const double ax = a[i + span].x - a[i].x, ay = a[i + span].y - a[i].y;
    const double bx = b[i + span].x - b[i].x, by = b[i + span].y - b[i].y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) continue;
    sum += (ax * bx + ay * by) / (la * lb);
    ++count;
  }
  return count ? sum / count : -1;
}

}  // namespace

std::vector<Pt> Resample(const std::vector<Pt>& line, int n) {
  if (line.empty() || n < 1) return {};
  const double total = Length(line);
  if (total == 0 || n == 1) return std::vector<Pt>(n, line.front());
  std::vector<Pt> out{line.front()};
  const double step = total / (n - 1);
  double along = 0;  // length of the segments before segment i
  size_t i = 1;
  for (int k = 1; k < n - 1; ++k) {
    const double target = k * step;
    while (i + 1 < line.size() && along + Distance(line[i - 1], line[i]) < target)
      along += Distance(line[i - 1], line[i]), ++i;
    const double seg = Distance(line[i - 1], line[i]);
    const double f = seg > 0 ? std::clamp((target - along) / seg, 0.0, 1.0) : 0;
    out.push_back({line[i - 1].x + f * (line[i].x - line[i - 1].x),
                   line[i - 1].y + f * (line[i].y - line[i - 1].y)});
  }
  out.push_back(line.back());
  return out;
}

double FrechetDistance(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  if (a.empty() || b.empty()) return INFINITY;
  // One row of the coupling table at a time.
  std::vector<double> row(b.size()), prev(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) {
      const double d = Distance(a[i], b[j]);
      if (i == 0 && j == 0)
        row[j] = d;
      else if (i == 0)
        row[j] = std::max(row[j - 1], d);
      else if (j == 0)
        row[j] = std::max(prev[j], d);
      else
        row[j] = std::max(std::min({prev[j], prev[j - 1], row[j - 1]}), d);
    }
    std::swap(row, prev);
  }
  return prev.back();
}

Verdict CheckStroke(const std::vector<Pt>& model, const std::vector<Sample>& drawn,
                    const Tolerance& tolerance) {
  if (drawn.empty()) return Verdict::kNothingDrawn;
  if (model.empty()) return Verdict::kShape;
  const double h = tolerance.letterHeight * tolerance.leniency;
  const Pt start{drawn.front().x, drawn.front().y};
  if (model.size() == 1) {
    if (Distance(start, model.front()) > kTapReach * h) return Verdict::kStartFar;
    for (const Sample& s : drawn)
      if (Distance({s.x, s.y}, model.front()) > kTapReach * h) return Verdict::kNotATap;
    return Verdict::kAccepted;
  }
  const std::vector<Pt> path = Path(drawn, kGrain * tolerance.letterHeight);
  if (Distance(start, model.front()) > kEndReach * h) return Verdict::kStartFar;
  if (Distance(path.back(), model.back()) > kEndReach * h) return Verdict::kEndFar;
  const double ratio = Length(path) / Length(model);
  const double lengthLimit = std::pow(kLengthRatio, tolerance.leniency);
  if (!(ratio < lengthLimit && ratio > 1 / lengthLimit)) return Verdict::kLength;
  const std::vector<Pt> want = Resample(model, kSamples), got = Resample(path, kSamples);
  if (Agreement(want, got) < kMinAgreement) return Verdict::kWrongWay;
  const double shape =
      FrechetDistance(Centred(want, tolerance.letterHeight), Centred(got, tolerance.letterHeight));
  if (shape > kShapeReach * tolerance.leniency) return Verdict::kShape;
  return Verdict::kAccepted;
}

}  // namespace trace
