/*
 * Darkens a picture towards black with soft edges. DrawDropShadow builds a gradient the size of
 * its rectangle through FillShadowAlpha, then scales each colour channel by the gradient's alpha
 * and the constant alpha together.
 */
#include "launchers/DropShadowGradient.h"

#include "launchers/DropShadowConstants.h"

#include <cmath>

namespace launchers {
namespace {

// The curve rounded to the nearest whole number, halves to the even neighbour.
int CurveAlpha(int t)
{
    return int(std::nearbyint(ShadowCurve(t)));
}

void SetAlpha(QImage& image, int x, int y, int alpha)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return; // a band that does not fit a small picture is skipped
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(0, 0, 0, alpha);
}

} // namespace

QImage DropShadowGradient::FillShadowAlpha(int bandWidth, int width, int height)
{
    QImage image(qMax(width, 0), qMax(height, 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    if (image.isNull() || bandWidth <= 0)
        return image;
    const int S = bandWidth, W = width, H = height;
    auto fade = [&](int x) { // the horizontal fade of the top and bottom bands
        // With S = 15, x = 5 gives 85, which the curve turns into alpha 36.
        if (x < S)
            return 255 * x / S;
        if (x >= W - S)
            return 255 * (W - x) / S;
        return 255;
    };
    // In the corners both fades multiply: x = 5 and r = 5 give 85 * 5 / 15 = 28, hence alpha 4.
    for (int r = 0; r <= S; ++r)
        for (int x = 0; x < W; ++x)
            SetAlpha(image, x, r, CurveAlpha(fade(x) * r / S));
    for (int r = H - S; r <= H - 1; ++r)
        for (int x = 0; x < W; ++x)
            SetAlpha(image, x, r, CurveAlpha(fade(x) * (H - 1 - r) / S));
    // Only the side bands are written, so the middle of these rows keeps alpha 0.
    for (int r = S; r <= H - 1 - S; ++r) {
        for (int x = 0; x <= S; ++x)
            SetAlpha(image, x, r, CurveAlpha(255 * x / S));
        for (int x = W - S; x <= W - 1; ++x)
            SetAlpha(image, x, r, CurveAlpha(255 * (W - x) / S));
    }
    return image;
}

void DropShadowGradient::DrawDropShadow(QImage& image, int left, int top, int right, int bottom, int bandWidth,
                                        int alpha) const
{
    // The rows are read as QRgb below, which needs four bytes a pixel.
    if (image.depth() != 32 || right <= left || bottom <= top)
        return;
    const QImage gradient = FillShadowAlpha(bandWidth, right - left, bottom - top);
    constexpr int Full = 255 * 255;
    for (int y = qMax(top, 0); y < qMin(bottom, image.height()); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Offsetting by top and left keeps the gradient aligned when the rectangle starts outside
        // the picture.
        const QRgb* source = reinterpret_cast<const QRgb*>(gradient.constScanLine(y - top));
        for (int x = qMax(left, 0); x < qMin(right, image.width()); ++x) {
            // Alpha 255 with a constant alpha of 128 leaves 32385 of 65025, so a channel of 200
            // becomes 100.
            const int keep = Full - qAlpha(source[x - left]) * alpha;
            auto scale = [&](int channel) { return (channel * keep + Full / 2) / Full; };
            const QRgb pixel = row[x];
            row[x] = qRgba(scale(qRed(pixel)), scale(qGreen(pixel)), scale(qBlue(pixel)), qAlpha(pixel));
        }
    }
}

} // namespace launchers
