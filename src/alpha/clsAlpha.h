#pragma once
#include <cstdint>
#include <string>

#include "toolkit/Color.h"
#include "toolkit/Surface.h"

namespace alpha {
struct GlyphItem;
}

// Writes letters, digits and a few signs on one surface, stroke by stroke, the
// way a child is taught to write them: each stroke is a row of dots with a
// short wait after each, and the waits let events run.
//
// The surface is not owned: the window that owns both keeps the surface alive
// for as long as its writer.
class clsAlpha {
 public:
  // Pen width in pixels while printing.
  int16_t DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int16_t pixels) { drawWidth_ = pixels; }
  // Pen colour while printing.
  tk::Color DrawColor() const { return drawColor_; }
  void SetDrawColor(tk::Color c) { drawColor_ = c; }
  // The writing band: strings are centred in it and the guides span it.
  float Left() const { return left_; }
  void SetLeft(float v) { left_ = v; }
  float Width() const { return width_; }
  void SetWidth(float v) { width_ = v; }

  // The glyph box of the character being drawn.
  float ATop() const { return aTop_; }
  float ALeft() const { return aLeft_; }
  float AXMargin() const { return aXMargin_; }
  float AYMargin() const { return aYMargin_; }
  float AHeight() const { return aHeight_; }
  float AWidth() const { return aWidth_; }
  // Also moves the surface's current vertical position.
  void SetATop(float v);
  void SetALeft(float v) { aLeft_ = v; }
  // Half the gap between neighbouring boxes; also where Clear starts a line.
  void SetAXMargin(float v) { aXMargin_ = v; }
  // The top that Clear returns to.
  void SetAYMargin(float v) { aYMargin_ = v; }
  void SetAWidth(float v) { aWidth_ = v; }
  void SetAHeight(float v);

  // Clears the surface and puts the pen back at the margins (not while printing).
  void Clear();

  // Attaching a surface makes the band as wide as the surface is now.
  tk::Surface* PictBox() const { return surface_; }
  void SetPictBox(tk::Surface* surface);

  // Milliseconds to wait after each dot.
  float Speed() const { return stepDelay_ * 1000.0f; }
  void SetSpeed(float ms) { stepDelay_ = ms / 1000.0f; }
  // Abandons the running print: the current glyph keeps only its stroke ends.
  void CancelDraw() { cancelRequested_ = true; }
  // Finishes the running print at once, without further waits.
  void ForceStop() { stopRequested_ = true; }
  // The sum of the step delays and pauses this writer has waited, in seconds:
  // the pace its prints should take, whatever drawing costs.
  double PacedSeconds() const { return paced_; }

  // A font-like size: the box gets 0.9 of it in height and 25/60 of that in width.
  float Size() const { return size_; }
  void SetSize(float v);
  // Box width as a share of the current box height.
  float Proportion() const { return proportion_; }
  void SetProportion(float v);

  // Writes text centred in the band.
  void PrintAlpha(const std::string& text);
  // Writes text from where the pen stands.
  void PrintAlphaX(const std::string& text);
  // Where PrintAlpha puts the first of that many glyphs' boxes.
  float CentredALeft(size_t glyphs) const {
    return (width_ - glyphs * (aWidth_ + 2 * aXMargin_)) / 2 + left_;
  }

  // The four writing guides across the band, one pixel wide.
  void DrawBaseLines(tk::Color c);

  bool Printing() const { return printing_; }
  // Distances below the top guide: base line, middle guide; and the body and
  // descender heights. Follow AHeight.
  float CapHeight() const { return capHeight_; }
  float SmallHeight() const { return smallHeight_; }
  float MidLine() const { return midLine_; }
  float Descent() const { return descent_; }

 private:
  // Tests drive the stroke primitives directly.
  friend class AlphaStrokeProbe;

  void CalcMetrics();
  void Print(const std::string& text, bool centred);
  void DrawChar(char32_t c);
  void RunItem(const alpha::GlyphItem& item);
  void StrokeLine(float x1, float y1, float x2, float y2, float n);
  void StrokeArc(float cx, float cy, float r, float a1, float a2, float k, float n);
  void StrokeWait(float seconds);

  tk::Surface* surface_ = nullptr;
  int16_t drawWidth_ = 4;
  tk::Color drawColor_ = tk::kYellow;
  float left_ = 0;
  float width_ = 0;
  float aLeft_ = 0;
  float aTop_ = 0;
  float aWidth_ = 0;
  float aHeight_ = 0;
  float aXMargin_ = 0;
  float aYMargin_ = 0;
  float size_ = 0;
  float proportion_ = 0;
  float stepDelay_ = 0;  // seconds
  float capHeight_ = 0;
  float smallHeight_ = 0;
  float midLine_ = 0;
  float descent_ = 0;
  bool printing_ = false;
  bool stopRequested_ = false;
  bool cancelRequested_ = false;
  double paced_ = 0;
};
