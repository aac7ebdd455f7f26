#pragma once
#include "toolkit/Color.h"

namespace tk {

// What the letter-drawing engine needs of a drawing surface. Positions are in
// the surface's scale units (twips for windows and picture boxes); the pen
// width is in pixels.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual float ScaleWidth() const = 0;
  virtual void Cls() = 0;
  virtual void SetForeColor(Color c) = 0;
  virtual int DrawWidth() const = 0;
  virtual void SetDrawWidth(int pixels) = 0;
  virtual float CurrentX() const = 0;
  virtual float CurrentY() const = 0;
  virtual void SetCurrentX(float x) = 0;
  virtual void SetCurrentY(float y) = 0;
  // A filled round dot DrawWidth pixels across in the fore colour; the dot
  // becomes the current position.
  virtual void PSet(float x, float y) = 0;
  // A straight line in the given colour at the current pen width.
  virtual void Line(float x1, float y1, float x2, float y2, Color c) = 0;
};

}  // namespace tk
