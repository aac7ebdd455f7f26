/*
 * Turns text into timed dots on a surface. A print decodes the UTF-8, looks up one character's
 * script at a time, runs its items inside the current glyph box, then moves the box one cell to
 * the right. The waits between dots run events, so a handler may move the box, detach the surface
 * or ask for an end in mid-print; that is why the surface is tested again after waits. Without a
 * surface a print does nothing.
 */
#include "alpha/clsAlpha.h"

#include <cmath>

#include "alpha/Glyphs.h"
#include "toolkit/Pump.h"

namespace {

// The characters of a UTF-8 string: one cell each, whatever their byte length.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    size_t j = i + 1;
    for (; j < i + len && j < text.size(); ++j) {
      const auto cont = static_cast<unsigned char>(text[j]);
      if ((cont >> 6) != 2) break;
      c = (c << 6) | (cont & 0x3F);
    }
    // A sequence cut short becomes one U+FFFD, and decoding resumes at the byte that broke it.
    out.push_back(j == i + static_cast<size_t>(len) ? c : 0xFFFD);
    i = j;
  }
  return out;
}

// The next loop value; past the end when the step is too small to move a value
// this large, so that absurd coordinates cannot hang a stroke.
float Advance(float v, float step) {
  const float next = v + step;
  return next != v ? next : std::copysign(INFINITY, step);
}

constexpr double kPi = 3.14159265358979;

}  // namespace

void clsAlpha::SetATop(float v) {
  aTop_ = v;
  if (surface_) surface_->SetCurrentY(v);
}

void clsAlpha::SetAHeight(float v) {
  aHeight_ = v;
  CalcMetrics();
}

// Must run after each change of aHeight_. A height of 60 gives 40 for the capitals and 20 for the
// other three.
void clsAlpha::CalcMetrics() {
  capHeight_ = aHeight_ * 40 / 60;
  smallHeight_ = aHeight_ * 20 / 60;
  midLine_ = capHeight_ - smallHeight_;
  descent_ = aHeight_ - capHeight_;
}

void clsAlpha::Clear() {
  // Clearing now would move the box under the glyph being drawn.
  if (printing_) return;
  if (surface_) surface_->Cls();
  aLeft_ = aXMargin_;
  aTop_ = aYMargin_;
  stopRequested_ = false;
}

void clsAlpha::SetPictBox(tk::Surface* surface) {
  // Null detaches, which ends a running print at its next surface test; the band keeps its width.
  surface_ = surface;
  if (surface_) width_ = surface_->ScaleWidth();
}

// Size 100 gives a box 90 high and 37.5 wide. Proportion() is left as it was.
void clsAlpha::SetSize(float v) {
  size_ = v;
  aHeight_ = v * 0.9f;
  aWidth_ = aHeight_ * 25 / 60;
  CalcMetrics();
}

// Uses the height of this moment, so set the height first; a later SetAHeight does not adjust the
// width.
void clsAlpha::SetProportion(float v) {
  proportion_ = v;
  aWidth_ = v * aHeight_;
}

void clsAlpha::DrawBaseLines(tk::Color c) {
  if (!surface_) return;
  const int pen = surface_->DrawWidth();
  surface_->SetDrawWidth(1);
  for (float y : {aTop_, aTop_ + smallHeight_, aTop_ + capHeight_, aTop_ + aHeight_})
    surface_->Line(left_, y, left_ + width_, y, c);
  surface_->SetDrawWidth(pen);
}

void clsAlpha::PrintAlpha(const std::string& text) {
  Print(text, true);
}
void clsAlpha::PrintAlphaX(const std::string& text) {
  Print(text, false);
}

void clsAlpha::Print(const std::string& text, bool centred) {
  // A print started from an event handler inside one of our own waits is refused.
  if (printing_ || !surface_) return;
  // Requests made before a print are dropped here, so they act only on a print already running.
  stopRequested_ = false;
  cancelRequested_ = false;
  printing_ = true;
  surface_->SetForeColor(drawColor_);
  // The surface's pen width is put back after the print, but its fore colour stays the writer's.
  const int pen = surface_->DrawWidth();
  surface_->SetDrawWidth(drawWidth_);
  const std::u32string chars = Characters(text);
  // Three boxes 100 wide with margins of 10 in a band of 1000 start at (1000 - 360) / 2 = 320 from
  // its left.
  if (centred) aLeft_ = CentredALeft(chars.size());
  for (char32_t c : chars) {
    if (cancelRequested_) break;
    DrawChar(c);
    // A character without a script still takes up its cell, so it leaves a blank.
    aLeft_ = aLeft_ + aWidth_ + 2 * aXMargin_;
    // Handlers that ran during the glyph's waits may have detached the surface.
    if (!surface_) break;
    surface_->SetCurrentX(aLeft_);
    surface_->SetCurrentY(aTop_);
  }
  if (surface_) surface_->SetDrawWidth(pen);
  printing_ = false;
}

void clsAlpha::DrawChar(char32_t c) {
  const alpha::Script* script = alpha::FindScript(c);
  if (!script) return;
  for (const alpha::GlyphItem& item : *script) {
    // RunItem uses the surface without testing it, so this must come first for each item.
    if (!surface_) return;
    RunItem(item);
  }
}

void clsAlpha::RunItem(const alpha::GlyphItem& item) {
  using alpha::GlyphItem;
  using alpha::Radius;
  // The box is read as each item starts: handlers may move it between strokes.
  const double g = aHeight_ / 3.0;
  auto X = [&](double x) { return static_cast<float>(aLeft_ + x * aWidth_); };
  auto Y = [&](double y) { return static_cast<float>(aTop_ + y * g); };
  auto R = [&](Radius r) { return r.value * (r.unit == Radius::kW ? aWidth_ : g); };
  const auto n = static_cast<float>(item.n);
  switch (item.kind) {
    case GlyphItem::kLine: StrokeLine(X(item.a.x), Y(item.a.y), X(item.b.x), Y(item.b.y), n); break;
    case GlyphItem::kArc: {
      const double r = R(item.ry);
      // The horizontal radius travels as a ratio to the vertical one; StrokeArc multiplies it
      // back.
      StrokeArc(X(item.a.x), Y(item.a.y), static_cast<float>(r), static_cast<float>(item.a1),
                static_cast<float>(item.a2), static_cast<float>(R(item.rx) / r), n);
      break;
    }
    case GlyphItem::kDot: surface_->PSet(X(item.a.x), Y(item.a.y)); break;
    // SplitStrokes recognises a pause by these ten delays, so the two must change together.
    case GlyphItem::kPause: StrokeWait(10 * stepDelay_); break;
    case GlyphItem::kLineOn: {
      // Relies on the surface's current position being the last dot drawn.
      const float x = surface_->CurrentX(), y = surface_->CurrentY();
      StrokeLine(x, y, static_cast<float>(x + item.a.x * aWidth_), y, n);
      break;
    }
  }
}

// Steps along y, with slope as x per unit of y, except on level lines, where that would divide by
// zero. From 0 to 10 with n = 5 the dots fall at 0, then 0, 2, 4, 6, 8, 10, then 10 again;
// SplitStrokes depends on the doubled start.
void clsAlpha::StrokeLine(float x1, float y1, float x2, float y2, float n) {
  const bool horizontal = y1 == y2;
  const float slope = horizontal ? 0.0f : (x1 - x2) / (y1 - y2);
  surface_->PSet(x1, y1);
  const float from = horizontal ? x1 : y1;
  const float to = horizontal ? x2 : y2;
  const float step = (to - from) / n;
  if (step != 0) {
    for (float v = from; step > 0 ? v <= to : v >= to; v = Advance(v, step)) {
      if (cancelRequested_ || !surface_) break;
      if (horizontal)
        surface_->PSet(v, y1 + (v - x1) * slope);
      else
        surface_->PSet(x1 + (v - y1) * slope, v);
      StrokeWait(stepDelay_);
    }
  }
  // Drawn after a cancel too, and it lands exactly on the end where rounding made the loop stop
  // short.
  if (surface_) surface_->PSet(x2, y2);
}

// With y growing downwards, 0 degrees is the bottom of the arc, 90 the right, 180 the top and 270
// the left.
void clsAlpha::StrokeArc(float cx, float cy, float r, float a1, float a2, float k, float n) {
  a1 = static_cast<float>(a1 * kPi / 180);
  a2 = static_cast<float>(a2 * kPi / 180);
  const float rx = r * k;
  auto dot = [&](float t) {
    surface_->PSet(static_cast<float>(cx + rx * std::sin(double{t})),
                   static_cast<float>(cy + r * std::cos(double{t})));
  };
  dot(a1);
  const float step = (a2 - a1) / n;
  if (step != 0) {
    for (float t = a1; step > 0 ? t <= a2 : t >= a2; t = Advance(t, step)) {
      if (cancelRequested_ || !surface_) break;
      dot(t);
      StrokeWait(stepDelay_);
    }
  }
  if (surface_) dot(a2);
}

void clsAlpha::StrokeWait(float seconds) {
  tk::Pump& pump = tk::CurrentPump();
  const double t0 = pump.Now();
  // Counts the full wait even when a stop cuts it short.
  paced_ += seconds;
  // WaitEvents may return early, so the deadline is tested again. A zero wait never enters the
  // loop and so runs no events.
  while (t0 + seconds > pump.Now()) {
    if (stopRequested_) return;
    pump.WaitEvents(t0 + seconds);
  }
}
