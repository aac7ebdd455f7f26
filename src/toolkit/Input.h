#pragma once

namespace tk {

// The pointer a window or control shows.
enum class Pointer { Default, Arrow, Hand, NoDrop };

// Mouse buttons as the handlers see them.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
// Shift state bits.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

}  // namespace tk
