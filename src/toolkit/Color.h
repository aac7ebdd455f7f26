#pragma once
#include <cstdint>

namespace tk {

// A red-green-blue colour, 0 to 255 each.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color& o) const { return !(*this == o); }
};

constexpr Color RGB(int r, int g, int b) {
  return Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// The plain colours every window uses.
constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kYellow = RGB(255, 255, 0);
constexpr Color kCyan = RGB(0, 255, 255);

}  // namespace tk
