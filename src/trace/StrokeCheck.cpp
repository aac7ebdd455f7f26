#include "trace/StrokeCheck.h"

#include <algorithm>
#include <cmath>

namespace trace {

namespace {

using alpha::Pt;

// Limits as shares of the letter height, at leniency 1.
constexpr double kTapSize = 0.035;  // a press that moves less is a click, not a stroke
constexpr double kDotReach = 0.14;  // a tap this near the dot is on it
constexpr double kStrayTap = 0.35;  // a tap farther than this from the dot is no try at it
constexpr double kDotStroke = 0.1;  // a press that moves this far is a line, not a tap
// A stroke begins within kStartReach of the model's start, or anywhere within
// kStartFar when the letter's place and size account for all but kStartOwn:
// the whole letter drawn a little aside or smaller moves every start.
constexpr double kStartReach = 0.175;
constexpr double kStartFar = 0.25;
constexpr double kStartOwn = 0.05;
constexpr double kMeanReach = 0.13;  // the mean distance between the stroke and the model...
constexpr double kSizeSlack =
    0.1;                         // ...and this share of the stroke's way from the letter's middle
constexpr double kAlike = 0.05;  // strokes this near once moved onto each other are twins
constexpr double kNearStart = 0.75;   // a twin's reach, as a share of the way to the other's start
constexpr double kLeastReach = 0.12;  // but never less
constexpr double kSizeFloor = 0.25;   // a short bar's shape is judged at this size
constexpr double kSmoothing = 0.04;   // the pointer's jitter and tremor finer than this go
constexpr double kSoften = 0.08;      // both shapes averaged over this either way
constexpr double kAside = 0.1;        // an overshoot off the model's way strays this far at most
constexpr double kWaySpan = 0.1;      // the model's way at an end, over this much of it
// Shares of the model's own size or length, and angles.
constexpr double kShapeMean = 0.24;  // mean distance of the two shapes at the model's size
constexpr double kShapeMost = 0.6;   // the farthest they may part anywhere
constexpr double kMaxLength = 2.2;   // a smoothed stroke longer than this went to and fro
constexpr double kMinLength = 0.6;   // shorter than this share of the model stops short
constexpr double kOvershoot = 0.45;  // an overshoot at one end is at most this long
constexpr double kMinSize = 0.55, kMaxSize = 1.8;  // the stroke's size to the model's
constexpr double kTurn = 0.26;                     // the shape may be turned this far (15 degrees)
constexpr double kOvershootWay = 0.85;  // cosine: an overshoot runs on the model's way...
constexpr double kOvershootNear = 0.5;  // ...or about it, kAside at most to its side...
constexpr double kThrough = 0.6;        // ...and passes this near its end, a share of the reach
constexpr double kCurve = 0.1;          // a model bending this far from its chord is a curve...
constexpr double kStraight = 0.35;      // ...and a stroke bending less than this share of it a line
constexpr double kLineWay = 0.6;  // cosine: a line for a line goes within 53 degrees of its way
constexpr double kArched = 0.45;  // a stroke bending this share of its chord is no line
constexpr double kMinAgreement = 0.3;  // mean cosine between the two ways along
constexpr int kSamples = 48;

double ToSegment(const Pt& p, const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double f = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return Distance(p, {a.x + f * dx, a.y + f * dy});
}

double ToLine(const Pt& p, const std::vector<Pt>& line) {
  double best = INFINITY;
  for (size_t i = 1; i < line.size(); ++i)
    best = std::min(best, ToSegment(p, line[i - 1], line[i]));
  return line.size() == 1 ? Distance(p, line.front()) : best;
}

// Each point averaged with w neighbours either way, fewer towards the ends,
// so that an end is not pulled inwards.
std::vector<Pt> Averaged(const std::vector<Pt>& line, int w) {
  const int n = static_cast<int>(line.size());
  std::vector<Pt> out(line.size());
  for (int i = 0; i < n; ++i) {
    const int r = std::min({w, i, n - 1 - i});
    Pt sum;
    for (int k = i - r; k <= i + r; ++k) sum.x += line[k].x, sum.y += line[k].y;
    out[i] = {sum.x / (2 * r + 1), sum.y / (2 * r + 1)};
  }
  return out;
}

// The path the child meant: each pointer event averaged with its neighbours
// over about kSmoothing of the height, so that tremor and a slow, shaky pace
// neither lengthen the stroke nor bend it. The ends stay where they were.
std::vector<Pt> Smoothed(const std::vector<Sample>& drawn, double h) {
  std::vector<Pt> raw;
  for (const Sample& s : drawn)
    if (raw.empty() || s.x != raw.back().x || s.y != raw.back().y) raw.push_back({s.x, s.y});
  if (raw.size() < 3) return raw;
  std::vector<double> steps;
  for (size_t i = 1; i < raw.size(); ++i) steps.push_back(Distance(raw[i - 1], raw[i]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  const double step = std::max(steps[steps.size() / 2], 1e-9);
  return Averaged(raw, static_cast<int>(std::clamp(std::lround(kSmoothing * h / step), 0L, 30L)));
}

// The line averaged along itself over radius either way, its ends kept.
std::vector<Pt> Softened(const std::vector<Pt>& line, double radius) {
  const double length = Length(line);
  if (length <= 0) return line;
  const int n = 4 * kSamples;
  return Averaged(Resample(line, n), static_cast<int>(std::lround(radius / (length / (n - 1)))));
}

// The unit vector the line goes at its start (or, backwards, at its end),
// over span of its length: an overshoot runs on along the model's last bit,
// not along a long curve's chord.
Pt Way(const std::vector<Pt>& line, bool atEnd, double span) {
  const std::vector<Pt> even = Resample(line, 4 * kSamples);
  const size_t n = even.size();
  const double step = Length(line) / (n - 1);
  const size_t k = std::clamp<size_t>(step > 0 ? std::lround(span / step) : 1, 1, n / 10);
  const Pt a = atEnd ? even[n - 1 - k] : even[0], b = atEnd ? even[n - 1] : even[k];
  const double d = Distance(a, b);
  return d > 0 ? Pt{(b.x - a.x) / d, (b.y - a.y) / d} : Pt{};
}

// How far a line bends away from the chord between its ends.
double Bend(const std::vector<Pt>& line) {
  double most = 0;
  for (const Pt& p : line) most = std::max(most, ToSegment(p, line.front(), line.back()));
  return most;
}

struct Centred {
  std::vector<Pt> points;
  double size = 0;  // root mean square distance from the centroid
};

Centred Centre(std::vector<Pt> line) {
  Pt mean;
  for (const Pt& p : line) mean.x += p.x, mean.y += p.y;
  mean.x /= line.size(), mean.y /= line.size();
  double sum = 0;
  for (Pt& p : line) {
    p = {p.x - mean.x, p.y - mean.y};
    sum += p.x * p.x + p.y * p.y;
  }
  return {line, std::sqrt(sum / line.size())};
}

// How far the path's start (or end) lies from the model's once the rest of
// the path is brought to the rest of the model's place and size: a whole
// letter drawn a little aside or smaller moves every start, a stroke begun
// elsewhere only its own.
double EndOff(const std::vector<Pt>& model, const std::vector<Pt>& path, bool atEnd = false) {
  std::vector<Pt> want = Resample(model, kSamples), got = Resample(path, kSamples);
  if (atEnd) std::reverse(want.begin(), want.end()), std::reverse(got.begin(), got.end());
  const Centred m = Centre({want.begin() + kSamples / 3, want.end()});
  const Centred d = Centre({got.begin() + kSamples / 3, got.end()});
  if (d.size <= 0) return INFINITY;
  // The rests' centroids, where Centre moved them from.
  const Pt mc{want.back().x - m.points.back().x, want.back().y - m.points.back().y};
  const Pt dc{got.back().x - d.points.back().x, got.back().y - d.points.back().y};
  const double scale = m.size / d.size;
  return Distance({(got.front().x - dc.x) * scale, (got.front().y - dc.y) * scale},
                  {want.front().x - mc.x, want.front().y - mc.y});
}

// Cuts an overshoot off one end of the path: the part past the point nearest
// the model's end, when it runs on along the model's way there and passes
// near the end.
void Trim(std::vector<Pt>& path, const std::vector<Pt>& model, bool atEnd, double through, double h,
          double modelLength) {
  std::vector<Pt> even = Resample(path, 4 * kSamples);
  if (atEnd) std::reverse(even.begin(), even.end());
  const Pt end = atEnd ? model.back() : model.front();
  size_t best = 0;
  for (size_t i = 1; i < even.size() * 2 / 5; ++i)
    if (Distance(even[i], end) < Distance(even[best], end)) best = i;
  if (best == 0 || Length({even.begin(), even.begin() + best + 1}) > kOvershoot * modelLength)
    return;
  // The model's way outwards at this end, and the cut part's.
  const Pt in = Way(model, atEnd, kWaySpan * h);
  const Pt way = atEnd ? in : Pt{-in.x, -in.y};
  const Pt out{even[0].x - even[best].x, even[0].y - even[best].y};
  const double d = std::hypot(out.x, out.y);
  if (d <= 0) return;
  const double along = (out.x * way.x + out.y * way.y) / d;
  const double aside = std::abs(out.x * way.y - out.y * way.x);
  const double near = Distance(even[best], end);
  if (along < kOvershootWay && (along < kOvershootNear || aside > kAside * h)) return;
  even.erase(even.begin(), even.begin() + best);
  if (atEnd) std::reverse(even.begin(), even.end());
  // Near the end as drawn, or where the rest of the stroke puts it once the
  // cut is made (a whole letter drawn aside or larger moves its strokes'
  // ends), and not there before.
  const double own = kStartOwn * h;
  if (near <= through || (EndOff(model, even, atEnd) <= own && EndOff(model, path, atEnd) > own))
    path = even;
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

// The two lines' points matched in order, each with one or more of the
// other's, so that the matched distances add up the least (dynamic time
// warping): their mean and their largest along the match.
void Warp(const std::vector<Pt>& a, const std::vector<Pt>& b, double& mean, double& most) {
  const size_t n = a.size(), m = b.size();
  struct Cell {
    double sum = INFINITY, most = 0;
    int steps = 0;
  };
  std::vector<Cell> table(n * m);
  auto at = [&](size_t i, size_t j) -> Cell& { return table[i * m + j]; };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < m; ++j) {
      const double d = Distance(a[i], b[j]);
      Cell best{0, 0, 0};
      if (i > 0 || j > 0) {
        best.sum = INFINITY;
        for (const Cell* c : {i > 0 ? &at(i - 1, j) : nullptr, j > 0 ? &at(i, j - 1) : nullptr,
                              i > 0 && j > 0 ? &at(i - 1, j - 1) : nullptr})
          if (c && c->sum < best.sum) best = *c;
      }
      at(i, j) = {best.sum + d, std::max(best.most, d), best.steps + 1};
    }
  const Cell& end = at(n - 1, m - 1);
  mean = end.sum / end.steps;
  most = end.most;
}

// Positive one way round, negative the other.
double SignedArea(const std::vector<Pt>& line) {
  double sum = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const Pt &a = line[i], &b = line[(i + 1) % line.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

// Whether the path, its start already judged, has the model's shape and lies
// on it.
bool Fits(const std::vector<Pt>& model, const std::vector<Pt>& path, double h, double leniency,
          double startReach, bool twin, double fromMiddle) {
  if (Distance(path.front(), model.front()) > startReach &&
      (twin || EndOff(model, path) > kStartOwn * h * leniency))
    return false;
  const std::vector<Pt> want = Resample(model, kSamples), got = Resample(path, kSamples);
  double apart = 0;
  for (const Pt& p : got) apart += ToLine(p, model);
  for (const Pt& p : want) apart += ToLine(p, path);
  if (apart / (2 * kSamples) > (kMeanReach * h + kSizeSlack * fromMiddle) * leniency) return false;
  if (Bend(model) >= kCurve * h && Bend(path) < kStraight * Bend(model)) return false;
  // And a curve for a straight line (an arch of "m" for its stem).
  const double chord = Distance(path.front(), path.back());
  const Pt mv{model.back().x - model.front().x, model.back().y - model.front().y};
  if (Bend(model) < kCurve * std::hypot(mv.x, mv.y)) {
    if (Bend(path) > kArched * chord) return false;
    // A line goes the model's way: a short bar's shape, judged at a floor
    // size, would let its mirror image pass.
    const Pt dv{path.back().x - path.front().x, path.back().y - path.front().y};
    if (mv.x * dv.x + mv.y * dv.y < kLineWay * std::hypot(mv.x, mv.y) * chord) return false;
  }
  // The shapes are compared softened alike, so that a hand's slow wobble
  // about the line weighs less than a shape of its own.
  const Centred m = Centre(Resample(Softened(model, kSoften * h), kSamples)),
                d = Centre(Resample(Softened(path, kSoften * h), kSamples));
  if (d.size <= 0 || m.size <= 0) return false;
  const double ratio = d.size / m.size;
  // The size as drawn, before the softening folds a zigzag onto itself.
  const double drawnSize = Centre(got).size / Centre(want).size;
  if (drawnSize < kMinSize / leniency || drawnSize > kMaxSize * leniency) return false;
  // The drawn shape at the model's size, turned onto it as far as allowed.
  double dot = 0, cross = 0;
  for (size_t i = 0; i < d.points.size(); ++i) {
    dot += m.points[i].x * d.points[i].x + m.points[i].y * d.points[i].y;
    cross += m.points[i].x * d.points[i].y - m.points[i].y * d.points[i].x;
  }
  const double turn = std::clamp(std::atan2(cross, dot), -kTurn, kTurn);
  const double c = std::cos(-turn) / ratio, s = std::sin(-turn) / ratio;
  const double unit = std::max(m.size, kSizeFloor * h);
  std::vector<Pt> fitted;
  for (const Pt& p : d.points) fitted.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
  // Matched in order, each point with the one it lies nearest along the
  // other: a wobble shifts where along the stroke a point lies.
  double mean = 0, most = 0;
  Warp(m.points, fitted, mean, most);
  mean /= unit, most /= unit;
  if (mean > kShapeMean * leniency || most > kShapeMost * leniency) return false;
  return Agreement(m.points, fitted) >= kMinAgreement;
}

// The model's first share of its length.
std::vector<Pt> Prefix(const std::vector<Pt>& model, double share) {
  const std::vector<Pt> even = Resample(model, 4 * kSamples);
  const size_t n = std::max<size_t>(2, static_cast<size_t>(share * (even.size() - 1)) + 1);
  return {even.begin(), even.begin() + std::min(n, even.size())};
}

}  // namespace

double Distance(const Pt& a, const Pt& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

double Length(const std::vector<Pt>& line) {
  double sum = 0;
  for (size_t i = 1; i < line.size(); ++i) sum += Distance(line[i - 1], line[i]);
  return sum;
}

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

Tolerance StrokeTolerance(const std::vector<alpha::ModelStroke>& strokes, size_t k, double height,
                          double leniency) {
  Tolerance t{height, leniency};
  const std::vector<Pt>& want = strokes[k].points;
  if (want.size() < 2) return t;
  // The letter's middle, the middle of its strokes' extent.
  double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  for (const alpha::ModelStroke& s : strokes)
    for (const Pt& p : s.points) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
  const std::vector<Pt> even = Resample(want, kSamples);
  Pt own;
  for (const Pt& p : even) own.x += p.x / even.size(), own.y += p.y / even.size();
  t.fromMiddle = Distance(own, {(left + right) / 2, (top + bottom) / 2});
  for (size_t i = 0; i < strokes.size(); ++i) {
    const std::vector<Pt>& other = strokes[i].points;
    if (i == k || other.size() < 2) continue;
    // Another stroke of this shape, begun elsewhere (the arches of "m"): only
    // where the stroke begins tells them apart.
    const double dx = want.front().x - other.front().x, dy = want.front().y - other.front().y;
    const double apart = std::hypot(dx, dy);
    if (apart <= kTapSize * height) continue;
    const std::vector<Pt> moved = Resample(other, kSamples);
    double sum = 0;
    for (size_t j = 0; j < even.size(); ++j)
      sum += Distance(even[j], {moved[j].x + dx, moved[j].y + dy});
    if (sum / even.size() >= kAlike * height) continue;
    if (t.startReach == 0 || apart < Distance(want.front(), t.twin)) t.twin = other.front();
    t.startReach = std::max(
        kLeastReach * height,
        std::min(t.startReach > 0 ? t.startReach : kStartReach * height, kNearStart * apart));
  }
  return t;
}

Verdict CheckStroke(const std::vector<Pt>& model, const std::vector<Sample>& drawn,
                    const Tolerance& tolerance) {
  if (drawn.empty()) return Verdict::kNothingDrawn;
  if (model.empty()) return Verdict::kShape;
  const double h = tolerance.letterHeight;
  // The start's reach grows more slowly with the leniency than the shape's:
  // a stroke begun elsewhere stays a miss.
  const double lenient = tolerance.leniency;
  bool twin = tolerance.startReach > 0;
  double reach = (twin ? tolerance.startReach : kStartReach * h) * (2 + lenient) / 3;
  const Pt start{drawn.front().x, drawn.front().y};
  double extent = 0;
  for (const Sample& s : drawn) extent = std::max(extent, Distance({s.x, s.y}, start));
  // A dot, or a stroke as small as one (the full stop's ring): a tap on it
  // will do.
  double modelExtent = 0;
  Pt middle;
  for (const Pt& p : model) {
    modelExtent = std::max(modelExtent, Distance(p, model.front()));
    middle.x += p.x / model.size(), middle.y += p.y / model.size();
  }
  if (modelExtent < kDotStroke * h) {
    const double from = Distance(start, middle);
    if (extent >= kDotStroke * h) return from <= reach ? Verdict::kNotATap : Verdict::kStartFar;
    if (from <= kDotReach * h * (2 + lenient) / 3) return Verdict::kAccepted;
    return from <= kStrayTap * h ? Verdict::kStartFar : Verdict::kTap;
  }
  if (extent < kTapSize * h) return Verdict::kTap;
  std::vector<Pt> path = Smoothed(drawn, h);
  const double modelLength = Length(model);
  const bool closed = Distance(model.front(), model.back()) < 0.3 * h;
  // Begun at the model's end and ended at its start: the other way round.
  if (!closed && Distance(path.front(), model.back()) < Distance(path.front(), model.front()) &&
      Distance(path.back(), model.front()) < Distance(path.back(), model.back()) &&
      Distance(path.front(), model.back()) <= 2 * reach &&
      Agreement(Resample(model, kSamples), Resample(path, kSamples)) < 0)
    return Verdict::kWrongWay;
  const double through = kThrough * kStartReach * h;
  Trim(path, model, false, through, h, modelLength);
  Trim(path, model, true, through, h, modelLength);
  if (Distance(path.front(), model.front()) > kStartFar * h * (2 + lenient) / 3)
    return Verdict::kStartFar;
  if (closed) {
    // A round stroke's way round; a figure eight's lobes cancel, so its way along.
    const std::vector<Pt> want = Resample(model, kSamples), got = Resample(path, kSamples);
    const double area = SignedArea(want);
    if (std::abs(area) > 0.02 * h * h ? area * SignedArea(got) < 0
                                      : Agreement(want, got) < kMinAgreement)
      return Verdict::kWrongWay;
  }
  // A start well nearer its own than its twin's cannot be taken for the twin.
  if (twin &&
      Distance(path.front(), model.front()) <= kNearStart * Distance(path.front(), tolerance.twin))
    twin = false, reach = kStartReach * h * (2 + lenient) / 3;
  const double length = Length(path);
  // Smoothed, a stroke much longer than the model went to and fro.
  if (length > kMaxLength * lenient * modelLength) return Verdict::kShape;
  if (length >= kMinLength * modelLength &&
      Fits(model, path, h, lenient, reach, twin, tolerance.fromMiddle))
    return Verdict::kAccepted;
  // Fits the model's beginning: the child stopped short, or lifted the pen.
  if (length < 0.9 * modelLength)
    for (double share = 0.15; share <= 0.9; share += 0.05) {
      const std::vector<Pt> part = Prefix(model, share);
      const double ratio = length / Length(part);
      if (ratio > 0.7 && ratio < 1.4 &&
          Fits(part, path, h, lenient, reach, twin, tolerance.fromMiddle))
        return Verdict::kLength;
    }
  if (Distance(path.front(), model.front()) > reach) return Verdict::kStartFar;
  if (Distance(path.back(), model.back()) > reach) return Verdict::kEndFar;
  return Verdict::kShape;
}

}  // namespace trace
