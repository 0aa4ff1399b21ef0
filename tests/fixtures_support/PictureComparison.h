#pragma once
// Pictures for tests of scaling and cropping, and how near two pictures are.
#include <QImage>
#include <cmath>

namespace picture_comparison {

// A picture whose colours change smoothly, with a few sharp marks, so scaling and cropping show.
inline QImage Gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, ((x / 97 + y / 61) % 2) ? 200 : 40));
    return picture;
}

// The peak signal-to-noise ratio of two pictures of one size in decibels (99 when equal, 0 when
// their sizes differ).
inline double Psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace picture_comparison
