// Children's hands against the stroke checker: attempts generated for every
// glyph the windows let a child trace, under error models of a real hand, and
// wrong attempts of every kind. Prints a Markdown table of acceptance rates.
// Not a timed benchmark: the figures are shares, the same at every run.
//
//   trace_hands [--seeds N] [--worst TEXT] [--glyphs CHARS]
//
// --worst prints, under each row whose name holds TEXT, the glyph strokes
// that fare worst in it, with the checker's most frequent verdict; --glyphs
// tries only the glyphs named (as wanted strokes; others' strokes still come
// from all).
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "alpha/Glyphs.h"
#include "alpha/clsAlpha.h"
#include "sections/abc/frmAbc.h"
#include "sections/numbers/frm123.h"
#include "shell/Media.h"
#include "toolkit/App.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "trace/StrokeCheck.h"
#include "trace/TraceLayout.h"
#include "trace/TraceSession.h"

namespace {

using alpha::Pt;
using trace::Sample;

constexpr double kPx = tk::kTwipsPerPixel;
constexpr double kEventGap = 0.008;  // a mouse's 125 events a second

enum Group { kCapitals, kSmall, kDigits, kSigns, kGroups };
const char* const kGroupNames[] = {"capitals", "small", "digits", "signs"};

struct Glyph {
  char32_t ch;
  Group group;
  trace::TraceGlyph traced;
};

// How a hand departs from the model. Shares are of the glyph box height.
struct Error {
  const char* name;
  double jitter = 0;     // each pointer event off by up to half this, either way on each axis
  double wobble = 0;     // a slow sideways wave
  double size = 0;       // the letter this much smaller or larger
  double offsetPx = 0;   // the whole letter shifted
  double overshoot = 0;  // past both ends, as a share of the stroke's length
  double startOff = 0;   // the start this far off, the stroke finding the model after
  double speedPx = 200;  // pointer speed in pixels a second
  double tremorPx = 0;   // an 8 Hz sideways tremor
  double stepPx = 0;     // one event every so many pixels instead of every 8 ms
};

// The mean distance between two polylines' evenly spaced points, in order.
double Apart(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  const std::vector<Pt> ra = trace::Resample(a, 32), rb = trace::Resample(b, 32);
  double s = 0;
  for (size_t i = 0; i < ra.size(); ++i) s += trace::Distance(ra[i], rb[i]);
  return s / ra.size();
}

// The way the stroke goes at one end, over a twentieth of its length.
Pt Tangent(const std::vector<Pt>& dense, bool atEnd) {
  const size_t n = dense.size(), k = std::max<size_t>(1, n / 20);
  const Pt a = atEnd ? dense[n - 1 - k] : dense[0], b = atEnd ? dense[n - 1] : dense[k];
  const double d = std::max(trace::Distance(a, b), 1e-9);
  return {(b.x - a.x) / d, (b.y - a.y) / d};
}

// A stroke drawn along path by a hand with the error e.
std::vector<Sample> Draw(std::vector<Pt> path, const alpha::GlyphBox& box, const Error& e,
                         std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double h = box.height;
  if (path.size() == 1) {
    // A dot: a tap, a few events within a pixel or two.
    Pt p = path.front();
    const double angle = unit(rng) * 6.2832;
    p.x += std::cos(angle) * e.offsetPx * kPx + (unit(rng) - 0.5) * e.jitter * h;
    p.y += std::sin(angle) * e.offsetPx * kPx + (unit(rng) - 0.5) * e.jitter * h;
    return {{p.x, p.y, 0}, {p.x + kPx, p.y, 0.05}, {p.x + kPx, p.y + kPx, 0.09}};
  }
  std::vector<Pt> dense = trace::Resample(path, 400);
  const double length = trace::Length(dense);
  if (e.overshoot > 0) {
    const Pt a = Tangent(dense, false), b = Tangent(dense, true);
    const double o = e.overshoot * length;
    dense.insert(dense.begin(), {dense.front().x - a.x * o, dense.front().y - a.y * o});
    dense.push_back({dense.back().x + b.x * o, dense.back().y + b.y * o});
    dense = trace::Resample(dense, 400);
  }
  // Size and place: about the box's centre, the same for the whole letter.
  const double cx = box.left + box.width / 2, cy = box.top + box.height / 2;
  const double scale = e.size > 0 ? (unit(rng) < 0.5 ? 1 - e.size : 1 + e.size) : 1;
  const double angle = unit(rng) * 6.2832;
  const double ox = std::cos(angle) * e.offsetPx * kPx, oy = std::sin(angle) * e.offsetPx * kPx;
  for (Pt& p : dense) p = {cx + (p.x - cx) * scale + ox, cy + (p.y - cy) * scale + oy};
  // A start off the model, the hand finding the model over the first third.
  if (e.startOff > 0) {
    const double a = unit(rng) * 6.2832;
    const double dx = std::cos(a) * e.startOff * h, dy = std::sin(a) * e.startOff * h;
    for (size_t i = 0; i < dense.size(); ++i) {
      const double f = std::max(0.0, 1 - 3.0 * i / (dense.size() - 1));
      dense[i].x += dx * f, dense[i].y += dy * f;
    }
  }
  const double total = trace::Length(dense);
  const double phase = unit(rng) * 6.3, wave = (0.3 + 0.3 * unit(rng)) * h;
  const double step = e.stepPx > 0 ? e.stepPx * kPx : e.speedPx * kPx * kEventGap;
  const double dt = e.stepPx > 0 ? e.stepPx / e.speedPx : kEventGap;
  std::vector<Sample> out;
  double along = 0, t = 0;
  size_t i = 1;
  double segStart = 0;
  for (;;) {
    while (i + 1 < dense.size() && segStart + trace::Distance(dense[i - 1], dense[i]) < along)
      segStart += trace::Distance(dense[i - 1], dense[i]), ++i;
    const Pt &a = dense[i - 1], &b = dense[i];
    const double seg = std::max(trace::Distance(a, b), 1e-9);
    const double f = std::clamp((along - segStart) / seg, 0.0, 1.0);
    const double nx = -(b.y - a.y) / seg, ny = (b.x - a.x) / seg;
    const double side = e.wobble * h * std::sin(phase + along / wave * 6.3) +
                        e.tremorPx * kPx * std::sin(6.2832 * 8 * t);
    out.push_back({a.x + f * (b.x - a.x) + side * nx + (unit(rng) - 0.5) * e.jitter * h,
                   a.y + f * (b.y - a.y) + side * ny + (unit(rng) - 0.5) * e.jitter * h, t});
    if (along >= total) break;
    along = std::min(total, along + step);
    t += dt;
  }
  return out;
}

// How far a line bends away from the straight line between its ends.
double Bend(const std::vector<Pt>& l) {
  const Pt a = l.front(), b = l.back();
  const double d = trace::Distance(a, b);
  double most = 0;
  for (const Pt& p : l)
    most =
        std::max(most, d > 0 ? std::abs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / d
                             : trace::Distance(a, p));
  return most;
}

struct Rate {
  long tried = 0, passed = 0;
  void Add(bool ok) { ++tried, passed += ok; }
  std::string Text() const {
    if (!tried) return "-";
    char s[32];
    std::snprintf(s, sizeof s, "%.1f %%", 100.0 * passed / tried);
    return s;
  }
};

const char* const kVerdictNames[] = {"accepted", "nothing drawn", "start far",
                                     "end far",  "wrong way",     "length",
                                     "shape",    "not a tap",     "tap"};

// The glyph strokes that fare worst in one row: refused when genuine,
// accepted when wrong.
struct Worst {
  struct Entry {
    long tried = 0, bad = 0;
    std::map<std::string, long> why;
  };
  std::map<std::string, Entry> entries;
  void Add(const std::string& key, bool bad, const std::string& why) {
    Entry& e = entries[key];
    ++e.tried;
    if (bad) ++e.bad, ++e.why[why];
  }
  void Print() const {
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [key, e] : entries)
      if (e.bad) order.push_back({-static_cast<double>(e.bad) / e.tried, key});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() && i < 15; ++i) {
      const Entry& e = entries.at(order[i].second);
      std::string why;
      for (const auto& [w, n] : e.why) why += " " + w + " " + std::to_string(n);
      std::printf("    %-16s %3ld of %3ld:%s\n", order[i].second.c_str(), e.bad, e.tried,
                  why.c_str());
    }
  }
};

std::string Key(const Glyph& g, size_t k) {
  char s[32];
  std::snprintf(s, sizeof s, "%c stroke %zu", static_cast<char>(g.ch), k + 1);
  return s;
}

trace::Verdict Judge(const trace::TraceGlyph& g, size_t k, const std::vector<Sample>& drawn) {
  return trace::CheckStroke(g.strokes[k].points, drawn,
                            trace::StrokeTolerance(g.strokes, k, g.box.height));
}

bool Accepted(const trace::TraceGlyph& g, size_t k, const std::vector<Sample>& drawn) {
  return Judge(g, k, drawn) == trace::Verdict::kAccepted;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 12;
  const char* worstOf = nullptr;
  const char* only = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--seeds")) seeds = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--worst")) worstOf = argv[i + 1];
    if (!std::strcmp(argv[i], "--glyphs")) only = argv[i + 1];
  }
  auto wanted = [&](const char* name) { return worstOf && std::strstr(name, worstOf); };
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  SetMediaPaths();

  // Every glyph where the windows ask for it: letters on the alphabet's big
  // picture, digits and signs on the number board.
  frmAbc& abc = tk::Get<frmAbc>();
  abc.Show();
  clsAlpha row;
  trace::SetTraceRow(row, abc.picMain.ScaleWidth(), abc.picMain.ScaleHeight());
  frm123& numbers = tk::Get<frm123>();
  numbers.Show();
  std::vector<Glyph> glyphs;
  for (const alpha::Glyph& g : alpha::Glyphs()) {
    if (g.ch > 0x7f) continue;
    const char c = static_cast<char>(g.ch);
    const Group group = std::isupper(c)   ? kCapitals
                        : std::islower(c) ? kSmall
                        : std::isdigit(c) ? kDigits
                                          : kSigns;
    const clsAlpha& writer = group <= kSmall ? row : *numbers.DigitWriter();
    std::vector<trace::TraceGlyph> t = trace::TraceGlyphs(writer, std::string(1, c));
    if (t.empty()) continue;
    glyphs.push_back({g.ch, group, t.front()});
  }

  std::vector<Glyph> tried;
  for (const Glyph& g : glyphs)
    if (!only || std::strchr(only, static_cast<char>(g.ch))) tried.push_back(g);

  const Error genuine[] = {
      {"jitter 2 % at an event every 1.6 px", 0.02, 0, 0, 0, 0, 0, 200, 0, 1.6},
      {"jitter 4 % at an event every 1.6 px", 0.04, 0, 0, 0, 0, 0, 200, 0, 1.6},
      {"tremor 2 px at 40 px/s", 0, 0, 0, 0, 0, 0, 40, 2},
      {"tremor 3 px at 80 px/s", 0, 0, 0, 0, 0, 0, 80, 3},
      {"overshoot 20 % at both ends", 0.005, 0, 0, 0, 0.2, 0, 200},
      {"size 30 % off", 0.005, 0, 0.3, 0, 0, 0, 200},
      {"start 15 % off", 0.005, 0, 0, 0, 0, 0.15, 200},
      {"mild mix (wobble 4, jitter 1, size 10, offset 6 px, overshoot 5)", 0.01, 0.04, 0.1, 6, 0.05,
       0, 200},
      {"child-like mix (wobble 7, jitter 2, size 15, offset 10 px, overshoot 8)", 0.02, 0.07, 0.15,
       10, 0.08, 0, 120},
  };
  const Error& childLike = genuine[std::size(genuine) - 1];
  const Error mild{"mild", 0.01, 0.02, 0, 0, 0, 0, 200};

  std::printf("| genuine attempt, first try | capitals | small | digits | signs |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const Error& e : genuine) {
    Rate rate[kGroups];
    Worst worst;
    for (const Glyph& g : tried)
      for (size_t k = 0; k < g.traced.strokes.size(); ++k)
        for (int s = 0; s < seeds; ++s) {
          std::mt19937 rng(static_cast<unsigned>(g.ch * 7919 + k * 131 + s));
          const trace::Verdict v =
              Judge(g.traced, k, Draw(g.traced.strokes[k].points, g.traced.box, e, rng));
          rate[g.group].Add(v == trace::Verdict::kAccepted);
          worst.Add(Key(g, k), v != trace::Verdict::kAccepted, kVerdictNames[static_cast<int>(v)]);
        }
    std::printf("| %s | %s | %s | %s | %s |\n", e.name, rate[0].Text().c_str(),
                rate[1].Text().c_str(), rate[2].Text().c_str(), rate[3].Text().c_str());
    if (wanted(e.name)) worst.Print();
  }

  // Wrong attempts, each drawn by a mild hand.
  using Maker = std::function<bool(const Glyph&, size_t, std::vector<Pt>&)>;
  const double kSame = 0.1;  // closer than this on average is the same stroke
  const std::pair<const char*, Maker> wrong[] = {
      {"reversed",
       [](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& p = g.traced.strokes[k].points;
         if (p.size() < 2 || trace::Distance(p.front(), p.back()) < 0.1 * g.traced.box.height)
           return false;
         out.assign(p.rbegin(), p.rend());
         return true;
       }},
      {"wrong order (the next stroke first)",
       [&](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& s = g.traced.strokes;
         if (k + 1 >= s.size() || s[k].dot() != s[k + 1].dot()) return false;
         if (Apart(s[k].points, s[k + 1].points) < kSame * g.traced.box.height) return false;
         out = s[k + 1].points;
         return true;
       }},
      {"mirror image",
       [&](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& p = g.traced.strokes[k].points;
         if (p.size() < 2) return false;
         const double cx = g.traced.box.left + g.traced.box.width / 2;
         out = p;
         for (Pt& q : out) q.x = 2 * cx - q.x;
         return Apart(out, p) >= kSame * g.traced.box.height;
       }},
      {"scribble from the start",
       [](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& p = g.traced.strokes[k].points;
         if (p.size() < 2) return false;
         std::mt19937 rng(static_cast<unsigned>(g.ch * 31 + k));
         std::uniform_real_distribution<double> unit(0, 1);
         const alpha::GlyphBox& b = g.traced.box;
         out = {p.front()};
         for (int i = 0; i < 8; ++i)
           out.push_back(
               {b.left + unit(rng) * b.width, b.top + (0.2 + 0.6 * unit(rng)) * b.height});
         return true;
       }},
      {"straight line for a curve",
       [](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& p = g.traced.strokes[k].points;
         if (p.size() < 2 || trace::Distance(p.front(), p.back()) < 0.15 * g.traced.box.height ||
             Bend(p) < 0.1 * g.traced.box.height)
           return false;
         out = {p.front(), p.back()};
         return true;
       }},
      {"start 20 % of the height away",
       [](const Glyph& g, size_t k, std::vector<Pt>& out) {
         const auto& p = g.traced.strokes[k].points;
         const double h = g.traced.box.height;
         std::mt19937 rng(static_cast<unsigned>(g.ch * 17 + k));
         std::uniform_real_distribution<double> unit(0, 1);
         if (p.size() == 1) {
           const double a = unit(rng) * 6.2832;
           out = {{p[0].x + std::cos(a) * 0.2 * h, p[0].y + std::sin(a) * 0.2 * h}};
           return true;
         }
         // Off to a side of the way the stroke starts, not behind it: a start
         // behind it on the same line is an overshoot.
         std::vector<Pt> dense = trace::Resample(p, 200);
         const Pt t = Tangent(dense, false);
         const double turn = (unit(rng) < 0.5 ? -1 : 1) * (0.35 + 0.4 * unit(rng)) * 3.14159;
         const double dx = -(t.x * std::cos(turn) - t.y * std::sin(turn)) * 0.2 * h;
         const double dy = -(t.x * std::sin(turn) + t.y * std::cos(turn)) * 0.2 * h;
         for (size_t i = 0; i < dense.size(); ++i) {
           const double f = std::max(0.0, 1 - 3.0 * i / (dense.size() - 1));
           dense[i].x += dx * f, dense[i].y += dy * f;
         }
         out = dense;
         return true;
       }},
  };
  std::printf("\n| wrong attempt, accepted | capitals | small | digits | signs |\n");
  std::printf("|---|---|---|---|---|\n");
  for (const auto& [name, make] : wrong) {
    Rate rate[kGroups];
    Worst worst;
    for (const Glyph& g : tried)
      for (size_t k = 0; k < g.traced.strokes.size(); ++k) {
        std::vector<Pt> path;
        if (!make(g, k, path)) continue;
        for (int s = 0; s < seeds; ++s) {
          std::mt19937 rng(static_cast<unsigned>(g.ch * 104729 + k * 17 + s));
          const bool ok = Accepted(g.traced, k, Draw(path, g.traced.box, mild, rng));
          rate[g.group].Add(ok);
          worst.Add(Key(g, k), ok, "accepted");
        }
      }
    std::printf("| %s | %s | %s | %s | %s |\n", name, rate[0].Text().c_str(),
                rate[1].Text().c_str(), rate[2].Text().c_str(), rate[3].Text().c_str());
    if (wanted(name)) worst.Print();
  }
  {
    // Another glyph's stroke in the same place, near duplicates left out.
    const char* const name = "another glyph's stroke (near duplicates left out)";
    Rate rate[kGroups];
    Worst worst;
    for (const Glyph& g : tried)
      for (size_t k = 0; k < g.traced.strokes.size(); ++k) {
        const auto& want = g.traced.strokes[k].points;
        for (const Glyph& other : glyphs) {
          if (other.ch == g.ch || (other.group <= kSmall) != (g.group <= kSmall)) continue;
          for (const alpha::ModelStroke& s : other.traced.strokes) {
            if (s.dot() != (want.size() == 1)) continue;
            std::vector<Pt> path = s.points;
            const double dx = g.traced.box.left - other.traced.box.left;
            for (Pt& p : path) p.x += dx;
            if (Apart(path, want) < kSame * g.traced.box.height) continue;
            std::mt19937 rng(static_cast<unsigned>(g.ch * 7 + other.ch * 131 + k));
            const bool ok = Accepted(g.traced, k, Draw(path, g.traced.box, mild, rng));
            rate[g.group].Add(ok);
            worst.Add(Key(g, k), ok, std::string("by ") + static_cast<char>(other.ch));
          }
        }
      }
    std::printf("| %s | %s | %s | %s | %s |\n", name, rate[0].Text().c_str(),
                rate[1].Text().c_str(), rate[2].Text().c_str(), rate[3].Text().c_str());
    if (wanted(name)) worst.Print();
  }

  // Whole glyphs through the trace session, every stroke by the child-like
  // hand, a fresh attempt at each try.
  Rate within[kGroups];
  for (const Glyph& g : tried)
    for (int s = 0; s < seeds * 4; ++s) {
      std::mt19937 rng(static_cast<unsigned>(g.ch * 613 + s));
      trace::TraceSession session({g.traced});
      bool ok = true;
      while (ok && !session.Done()) {
        const size_t k = session.Stroke();
        int tries = 0;
        bool accepted = false;
        while (!accepted && tries < 3) {
          ++tries;
          const auto outcome =
              session.Submit(Draw(g.traced.strokes[k].points, g.traced.box, childLike, rng));
          accepted = outcome == trace::TraceSession::Outcome::kAccepted ||
                     outcome == trace::TraceSession::Outcome::kDone;
          if (!accepted && session.Stroke() != k) break;  // drawn for the child
        }
        ok = accepted;
      }
      within[g.group].Add(ok);
    }
  std::printf("\n| child-like hand | capitals | small | digits | signs |\n|---|---|---|---|---|\n");
  std::printf("| glyph completed, every stroke within three tries | %s | %s | %s | %s |\n",
              within[0].Text().c_str(), within[1].Text().c_str(), within[2].Text().c_str(),
              within[3].Text().c_str());
  std::printf(
      "\n%zu glyphs, %d seeds; glyph box height %.0f px on the alphabet, %.0f px on the "
      "number board\n",
      glyphs.size(), seeds, tk::ToPixels(row.AHeight()),
      tk::ToPixels(numbers.DigitWriter()->AHeight()));
  tk::DestroyAllForms();
  return 0;
}
