/*
 * Resizes an image of three bytes a pixel by averaging the source area under each destination
 * pixel. Coverage() works out the weights of each axis once; the columns are then combined first
 * and the rows second. Values stay doubles between the two passes, so rounding happens only at the
 * end.
 */
#include "imaging/AreaAverage.h"

#include "imaging/Rounding.h"

#include <algorithm>
#include <vector>

namespace imaging {
namespace {

struct Tap {
    int index;
    double weight;
};

// For each destination position, the source positions under it and their shares, adding up to 1.
std::vector<std::vector<Tap>> Coverage(int sourceSize, int destinationSize)
{
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(destinationSize));
    double scale = double(sourceSize) / double(destinationSize);
    for (int d = 0; d < destinationSize; ++d) {
        double start = d * scale;
        double end = (d + 1) * scale;
        int first = int(start);
        // The small subtraction keeps an end that falls exactly on a boundary from reaching into
        // the next position, and the minimum keeps the index inside the source.
        int last = std::min(sourceSize - 1, int(end - 1e-9));
        for (int s = first; s <= last; ++s) {
            // The overlap of the two spans. From 3 to 2 positions the scale is 1.5: destination 0
            // covers all of source 0 and half of source 1, giving weights 2/3 and 1/3.
            double share = std::min(end, double(s + 1)) - std::max(start, double(s));
            if (share > 0)
                taps[std::size_t(d)].push_back({s, share / scale});
        }
    }
    return taps;
}

} // namespace

void AreaAverageResize(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::size_t sourceStride,
                       std::uint8_t* destination, int destinationWidth, int destinationHeight, std::size_t destinationStride)
{
    // With an empty size the destination is left untouched.
    if (sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1)
        return;
    const auto columns = Coverage(sourceWidth, destinationWidth);
    const auto rows = Coverage(sourceHeight, destinationHeight);

    // Horizontal pass into a buffer of source rows, then the vertical pass.
    const std::size_t rowValues = std::size_t(destinationWidth) * 3;
    std::vector<double> horizontal(rowValues * std::size_t(sourceHeight));
    for (int y = 0; y < sourceHeight; ++y) {
        // Strides count bytes, so rows may have padding after their pixels.
        const std::uint8_t* in = source + std::size_t(y) * sourceStride;
        double* out = horizontal.data() + std::size_t(y) * rowValues;
        for (int x = 0; x < destinationWidth; ++x) {
            double sum[3] = {0, 0, 0};
            for (const Tap& tap : columns[std::size_t(x)])
                for (int c = 0; c < 3; ++c)
                    sum[c] += tap.weight * in[3 * std::size_t(tap.index) + std::size_t(c)];
            for (int c = 0; c < 3; ++c)
                out[3 * std::size_t(x) + std::size_t(c)] = sum[c];
        }
    }
    std::vector<double> sums(rowValues);
    for (int y = 0; y < destinationHeight; ++y) {
        // The buffer is reused for each row, so the last row's sums must be cleared.
        std::fill(sums.begin(), sums.end(), 0.0);
        for (const Tap& tap : rows[std::size_t(y)]) {
            const double* in = horizontal.data() + std::size_t(tap.index) * rowValues;
            for (std::size_t i = 0; i < rowValues; ++i)
                sums[i] += tap.weight * in[i];
        }
        std::uint8_t* out = destination + std::size_t(y) * destinationStride;
        for (std::size_t i = 0; i < rowValues; ++i)
            out[i] = std::uint8_t(ClampByte(RoundHalfEven(sums[i])));
    }
}

} // namespace imaging
