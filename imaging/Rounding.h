#pragma once
// Whole numbers from fractions: to the nearest, halves to the even neighbour (229.5 gives 230,
// 164.5 gives 164), as every conversion of this subsystem rounds unless it says otherwise.
#include <cmath>

namespace imaging {

// nearbyint rounds in the current mode, which is round-to-nearest-even unless someone changed it.
inline long RoundHalfEven(double value) { return std::lrint(value); }
inline long RoundHalfEvenF(float value) { return std::lrintf(value); }

inline int ClampByte(long value) { return value < 0 ? 0 : (value > 255 ? 255 : static_cast<int>(value)); }

} // namespace imaging
