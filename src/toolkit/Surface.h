#pragma once
#include "toolkit/Color.h"

namespace tk {

// What the letter-drawing engine needs of a drawing surface. Positions are in
// the surface's scale units (twips for windows and picture boxes); the pen
// width is in pixels.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual double ScaleWidth() const = 0;
  virtual void Cls() = 0;
  virtual void SetForeColor(Color c) = 0;
  virtual int DrawWidth() const = 0;
  virtual void SetDrawWidth(int pixels) = 0;
  virtual double CurrentX() const = 0;
  virtual double CurrentY() const = 0;
  virtual void SetCurrentX(double x) = 0;
  virtual void SetCurrentY(double y) = 0;
  // A filled round dot DrawWidth pixels across in the fore colour; the dot
  // becomes the current position.
  virtual void PSet(double x, double y) = 0;
  // A straight line in the given colour at the current pen width.
  virtual void Line(double x1, double y1, double x2, double y2, Color c) = 0;
};

}  // namespace tk
