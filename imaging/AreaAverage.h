#pragma once
// Halftone resizing: every destination pixel is the mean of the part of the source that it
// covers, each source pixel weighted by the share of it that lies under the destination pixel.
#include <cstddef>
#include <cstdint>

namespace imaging {

// Resizes a picture of 3-byte pixels (any channel order, kept as it is), rows top-down with the
// given strides. Sizes below 1 do nothing.
void AreaAverageResize(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::size_t sourceStride,
                       std::uint8_t* destination, int destinationWidth, int destinationHeight, std::size_t destinationStride);

} // namespace imaging
