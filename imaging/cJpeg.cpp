/*
 * Turns a rectangle of pixels into quantised DCT coefficients, the first half of writing a JPEG.
 * The sampling factors decide how many components there are and how far each is reduced, and the
 * quality fills the quantisation tables together with multipliers matched to the transform.
 * SampleHDC then takes each component through resizing, padding to whole 8 x 8 blocks, colour
 * weighting, ForwardDCT and QuantizeBlock. Quality and sampling must be set before sampling:
 * coefficients keep the multipliers they were made with, and new sampling factors discard them.
 */
#include "imaging/cJpeg.h"

#include "imaging/AreaAverage.h"
#include "imaging/StatusDisplay.h"
#include "imaging/ImagingError.h"
#include "imaging/Rounding.h"

#include <cmath>
#include <limits>
#include <new>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace imaging {
namespace {

// T.81 Annex K, Tables K.1 and K.2, in natural order (row x 8 + column).
constexpr std::array<int, 64> LuminanceNatural = {
    16, 11, 10, 16, 24, 40, 51, 61,     12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,     14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,   24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> ChrominanceNatural = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// s0 = 1/(2 sqrt 2), sk = 1/(4 cos(k pi/16)).
constexpr std::array<double, 8> AanScale = {
    0.353553390593273, 0.25489778955208, 0.270598050073098, 0.300672443467523,
    0.353553390593273, 0.449988111568207, 0.653281482438186, 1.28145772387074};

// Maps a natural index, row x 8 + column, to its place in the zigzag sequence, by walking the
// diagonals from the top left corner. The walk goes (0,0), (0,1), (1,0), (2,0), so entries 0, 1, 8
// and 16 receive 0, 1, 2 and 3.
std::array<int, 64> MakeZigZag()
{
    std::array<int, 64> zigzag{};
    int row = 0, column = 0;
    for (int index = 0; index < 64; ++index) {
        zigzag[std::size_t(row * 8 + column)] = index;
        if ((row + column) % 2 == 0) {          // moving up and to the right
            if (column == 7) ++row;
            else if (row == 0) ++column;
            else { --row; ++column; }
        } else {                                // moving down and to the left
            // Row 7 must be tested before column 0: in the bottom left corner both hold, and
            // stepping down from there would leave the block.
            if (row == 7) ++column;
            else if (column == 0) ++row;
            else { ++row; --column; }
        }
    }
    return zigzag;
}

// Scatters by the map instead of gathering: natural entry 8, the first of the second row, goes to
// position 2.
std::array<int, 64> ToZigZag(const std::array<int, 64>& natural)
{
    std::array<int, 64> zigzagOrder{};
    for (int p = 0; p < 64; ++p)
        zigzagOrder[std::size_t(cJpeg::ZigZag()[std::size_t(p)])] = natural[std::size_t(p)];
    return zigzagOrder;
}

// Expects a non-negative a and a positive b. The long long parameters let callers multiply a size
// by a sampling factor without overflowing int.
int CeilDiv(long long a, long long b) { return int((a + b - 1) / b); }
int RoundUp8(int value) { return (value + 7) & ~7; }

} // namespace

const std::array<int, 64>& cJpeg::ZigZag()
{
    // Built on first use, so the map is ready whenever a caller first asks for it.
    static const std::array<int, 64> zigzag = MakeZigZag();
    return zigzag;
}

cJpeg::cJpeg()
{
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    SetQuality(75);
}

void cJpeg::SetQuality(int quality)
{
    if (quality < 1 || quality > 100)
        return;
    quality_ = quality;
    // Quality 50 gives a scale of 100, the base tables unchanged; 25 gives 200 and 75 gives 50. At
    // 100 the scale is 0, and the lower clamp below turns each entry into 1.
    long scale = quality < 50 ? RoundHalfEven(5000.0 / quality) : 200 - 2 * quality;
    static const std::array<int, 64> luminance = ToZigZag(LuminanceNatural);
    static const std::array<int, 64> chrominance = ToZigZag(ChrominanceNatural);
    for (int id = 0; id < 2; ++id) {
        const std::array<int, 64>& base = id == 0 ? luminance : chrominance;
        for (std::size_t i = 0; i < 64; ++i) {
            long entry = RoundHalfEven((double(base[i]) * double(scale) + 50.0) / 100.0);
            // An entry of 0 would make the divisor computation divide by zero, and one above 255
            // would not fit the single byte it gets in the file. At quality 75 a base entry of 11
            // becomes (11 x 50 + 50) / 100 = 6.
            quantTables_[std::size_t(id)].Qk[i] = std::uint16_t(entry < 1 ? 1 : (entry > 255 ? 255 : entry));
        }
        PrepareQuantDivisors(id);
    }
}

// ForwardDCT leaves its results unscaled, so the missing row and column factors are folded into
// the reciprocal of the table entry, and quantising costs one multiplication. A flat block of
// value 10 has a first result of 640; with an entry of 8 the multiplier is 0.125 / 8, which gives
// 10. This must run again whenever Qk changes.
void cJpeg::PrepareQuantDivisors(int id)
{
    QuantTable& table = quantTables_[std::size_t(id)];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            std::size_t z = std::size_t(ZigZag()[std::size_t(r * 8 + c)]);
            table.divisors[z] = float(AanScale[std::size_t(r)] * AanScale[std::size_t(c)] / double(table.Qk[z]));
        }
}

void cJpeg::SetSamplingFrequencies(int H1, int V1, int H2, int V2, int H3, int V3)
{
    auto check = [](int factor) {
        if (factor < 1 || factor > 4)
            throw ImagingError(ErrorInvalidArgument, QStringLiteral("Invalid Sampling Value"));
    };
    check(H1);
    check(V1);
    std::vector<JpegComponent> components;
    // Four zeros ask for a single-component, grey picture. Its own factors stay 1 x 1, whatever
    // valid H1 and V1 were passed.
    if (H2 == 0 && V2 == 0 && H3 == 0 && V3 == 0) {
        components.push_back(JpegComponent{});
    } else {
        check(H2);
        check(H3);
        check(V2);
        check(V3);
        components.resize(3);
        components[0].H = H1; components[0].V = V1; components[0].Tq = 0;
        components[1].H = H2; components[1].V = V2; components[1].Tq = 1;
        components[2].H = H3; components[2].V = V3; components[2].Tq = 1;
    }
    // Nothing is stored until the checks have passed, so a throw leaves the former setup whole.
    // The new components start without coefficients, and a picture must be sampled again before it
    // can be encoded.
    components_ = std::move(components);
    hMax_ = vMax_ = 1;
    for (const JpegComponent& component : components_) {
        hMax_ = std::max(hMax_, component.H);
        vMax_ = std::max(vMax_, component.V);
    }
}

void cJpeg::SetComment(const QString& comment)
{
    // A segment length is 16 bits and counts its own two bytes, which leaves 65535 - 2 for the
    // text.
    if (comment.size() > 65533)
        throw ImagingError(ErrorInvalidArgument, QStringLiteral("Illegal Comment Length"));
    comment_ = comment;
}

int cJpeg::SampleHDC(const DeviceContext* context, int width, int height, int left, int top)
{
    samplePrecision_ = 8;
    sampledWidth_ = width;
    sampledHeight_ = height;
    if (!context || width < 1 || height < 1)
        return 1;
    const int width8 = RoundUp8(width);
    const int height8 = RoundUp8(height);
    const std::size_t stride = std::size_t(width8) * 3;
    // The working bitmap is a 24-bit bitmap, whose image size must fit 32 bits.
    if (std::int64_t(stride) * height8 > std::numeric_limits<int>::max())
        return 1;

    // One working bitmap of the padded size serves every component in turn (red, green, blue bytes).
    std::vector<std::uint8_t> bitmap;
    // Coefficients collect here and move into the components only after the last one is done, so
    // an overflow thrown while quantising does not leave half-filled coefficient arrays behind.
    std::vector<std::vector<std::int16_t>> stores(components_.size());
    try {
        bitmap.assign(stride * std::size_t(height8), 0);
        for (std::size_t c = 0; c < components_.size(); ++c) {
            // The reduced size rounds up: a width of 101 with H 1 and hMax_ 2 gives 51, padded to
            // 56. Since H never exceeds hMax_, the reduced picture fits the working bitmap.
            int cw = CeilDiv((long long)components_[c].H * width, hMax_);
            int ch = CeilDiv((long long)components_[c].V * height, vMax_);
            stores[c].assign(std::size_t(RoundUp8(cw)) * std::size_t(RoundUp8(ch)), 0);
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }

    static const float weights[3][3] = {
        {0.299f, 0.587f, 0.114f}, {-0.16874f, -0.33126f, 0.5f}, {0.5f, -0.41869f, -0.08131f}};
    const int componentCount = int(components_.size());
    int previousWidth = -1, previousHeight = -1;
    std::vector<std::uint8_t> source;
    alignas(32) float block[64];

    for (int c = 0; c < componentCount; ++c) {
        JpegComponent& component = components_[std::size_t(c)];
        component.Ci = c + 1;
        const int cw = CeilDiv((long long)component.H * width, hMax_);
        const int ch = CeilDiv((long long)component.V * height, vMax_);
        const int cw8 = RoundUp8(cw);
        const int ch8 = RoundUp8(ch);

        // With equal sizes the bitmap still holds the right padded pixels, so the third component
        // usually reuses the work done for the second.
        if (cw != previousWidth || ch != previousHeight) {
            if (cw == width && ch == height) {
                for (int y = 0; y < height; ++y)
                    context->ReadRowRgb(top + y, left, width, bitmap.data() + std::size_t(y) * stride);
            } else {
                // The full-size pixels are read once and kept apart from the bitmap, since a
                // second resize must start from the original and not from an already reduced
                // picture.
                if (source.empty()) {
                    source.resize(std::size_t(width) * 3 * std::size_t(height));
                    for (int y = 0; y < height; ++y)
                        context->ReadRowRgb(top + y, left, width, source.data() + std::size_t(y) * std::size_t(width) * 3);
                }
                AreaAverageResize(source.data(), width, height, std::size_t(width) * 3, bitmap.data(), cw, ch, stride);
            }
            // Pad to whole blocks by repeating the last column and the last row.
            for (int y = 0; y < ch; ++y) {
                std::uint8_t* row = bitmap.data() + std::size_t(y) * stride;
                // Each step copies the pixel just before it, so the last real column spreads to
                // the block edge. Columns come before rows, so the copied rows carry their padding
                // and the corner is filled too.
                for (int x = cw; x < cw8; ++x)
                    std::copy(row + 3 * std::size_t(x - 1), row + 3 * std::size_t(x), row + 3 * std::size_t(x));
            }
            for (int y = ch; y < ch8; ++y)
                std::copy(bitmap.data() + std::size_t(y - 1) * stride, bitmap.data() + std::size_t(y) * stride,
                          bitmap.data() + std::size_t(y) * stride);
            previousWidth = cw;
            previousHeight = ch;
        }

        // The weights as tables of the same single-precision products.
        float tableR[256], tableG[256], tableB[256];
        for (int v = 0; v < 256; ++v) {
            tableR[v] = weights[c][0] * float(v);
            tableG[v] = weights[c][1] * float(v);
            tableB[v] = weights[c][2] * float(v);
        }
        // The first row of weights sums to 1 and gives 0..255, which the offset centres on zero.
        // The other two rows sum to 0 and are already centred.
        const float offset = c == 0 ? 128.0f : 0.0f;
        const QuantTable& table = quantTables_[std::size_t(component.Tq)];
        std::int16_t* out = stores[std::size_t(c)].data();
        const int strips = ch8 / 8;
        for (int strip = 0; strip < strips; ++strip) {
            for (int bx = 0; bx < cw8; bx += 8) {
                for (int r = 0; r < 8; ++r) {
                    const std::uint8_t* p = bitmap.data() + std::size_t(strip * 8 + r) * stride + 3 * std::size_t(bx);
                    for (int k = 0; k < 8; ++k, p += 3)
                        block[r * 8 + k] = tableR[p[0]] + tableG[p[1]] + tableB[p[2]] - offset;
                }
                ForwardDCT(block);
                QuantizeBlock(block, table, out);
                out += 64;
            }
            // Sampling takes the first 50 percent of the progress range, shared equally among the
            // components; EncodeFile reports the rest.
            StatusWindow().UpdateWindow(50.0 * (c + double(strip + 1) / strips) / componentCount);
        }
        component.width = cw;
        component.height = ch;
        component.paddedWidth = cw8;
        component.paddedHeight = ch8;
    }
    for (std::size_t c = 0; c < components_.size(); ++c)
        components_[c].coefficients = std::move(stores[c]);
    return 0;
}

// Works in place on 64 values in natural order. The results lack the AanScale factors, which
// PrepareQuantDivisors supplies, so they are not true DCT coefficients until quantised.
void cJpeg::ForwardDCT(float* data)
{
    // Arai, Agui and Nakajima: columns first, then rows, single precision.
    auto pass = [](float* d, int step) {
        // The sums and differences of mirrored samples are taken before anything is stored,
        // because the outputs overwrite the inputs. A step of 8 walks down a column and a step of
        // 1 along a row.
        float t0 = d[0] + d[7 * step], t7 = d[0] - d[7 * step];
        float t1 = d[step] + d[6 * step], t6 = d[step] - d[6 * step];
        float t2 = d[2 * step] + d[5 * step], t5 = d[2 * step] - d[5 * step];
        float t3 = d[3 * step] + d[4 * step], t4 = d[3 * step] - d[4 * step];

        float e10 = t0 + t3, e13 = t0 - t3, e11 = t1 + t2, e12 = t1 - t2;
        d[0] = e10 + e11;
        d[4 * step] = e10 - e11;
        float z1 = (e12 + e13) * 0.707106781186548f;
        d[2 * step] = e13 + z1;
        d[6 * step] = e13 - z1;

        // The differences yield the odd outputs, as the sums yielded the even ones. The shared
        // term z5 saves a multiplication, which makes five for a pass.
        float o10 = t4 + t5, o11 = t5 + t6, o12 = t6 + t7;
        float z5 = (o10 - o12) * 0.382683432365091f;
        float z2 = 0.541196100146196f * o10 + z5;
        float z4 = 1.30656296487638f * o12 + z5;
        float z3 = o11 * 0.707106781186548f;
        float z11 = t7 + z3, z13 = t7 - z3;
        d[5 * step] = z13 + z2;
        d[3 * step] = z13 - z2;
        d[step] = z11 + z4;
        d[7 * step] = z11 - z4;
    };
    for (int column = 0; column < 8; ++column)
        pass(data + column, 8);
    for (int row = 0; row < 8; ++row)
        pass(data + row * 8, 1);
}

void cJpeg::QuantizeBlock(const float* block, const QuantTable& table, std::int16_t* out) const
{
    const std::array<int, 64>& zigzag = ZigZag();
    for (int p = 0; p < 64; ++p) {
        // The block is in natural order while the multipliers and the output are in zigzag order,
        // so z indexes both of those and p only the block.
        int z = zigzag[std::size_t(p)];
#if defined(__SSE__)
        // The SSE conversion rounds to nearest with halves to even, as lrintf does, without a call.
        long value = _mm_cvtss_si32(_mm_set_ss(block[p] * table.divisors[std::size_t(z)]));
#else
        long value = RoundHalfEvenF(block[p] * table.divisors[std::size_t(z)]);
#endif
        // The SSE conversion answers the lowest 32-bit integer for a value it cannot represent,
        // which this test catches as well.
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            throw ImagingError(ErrorOverflow, QStringLiteral("Overflow"), QString(), QStringLiteral("Quantising"));
        out[z] = std::int16_t(value);
    }
}

} // namespace imaging
