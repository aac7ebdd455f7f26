#pragma once

namespace tk {

// A rectangle in twips.
struct Rect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  // Strictly inside the edges: a point on an edge is in neither neighbour.
  bool Contains(double x, double y) const {
    return Left < x && x < Left + Width && Top < y && y < Top + Height;
  }
};

}  // namespace tk
