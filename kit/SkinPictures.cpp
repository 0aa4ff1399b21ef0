#include "kit/SkinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace kit {
namespace {

QImage Blank(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The opaque gradient covers every pixel, so the picture needs no fill first.
QImage Gradient(int width, int height, QColor top, QColor bottom,
                QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(width, height, format);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage StatusStrip(int width)
{
    QImage image = Gradient(width, 28, QColor(0xf2, 0xf2, 0xf2), QColor(0xd6, 0xd6, 0xd6));
    QPainter painter(&image);
    painter.setPen(QColor(0xb0, 0xb0, 0xb0));
    painter.drawLine(0, 0, width - 1, 0);
    return image;
}

QImage Grip()
{
    QImage image = StatusStrip(22);
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j)
            painter.drawRect(16 - 4 * j, 22 - 4 * (2 - i), 1, 1);
    return image;
}

// The white frame: a soft grey rim that darkens towards the content.
QColor RimColour(int distanceFromOutside)
{
    static const int levels[] = {0xd8, 0xe2, 0xea, 0xf0, 0xf5, 0xf9, 0xfc, 0xfe};
    return distanceFromOutside < 8 ? QColor(levels[distanceFromOutside], levels[distanceFromOutside],
                                            levels[distanceFromOutside])
                                   : QColor(Qt::white);
}

QImage Edge(int width, int height, bool horizontal, bool rimAtStart)
{
    QImage image = Blank(width, height, Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int along = horizontal ? y : x;
            const int extent = horizontal ? height : width;
            image.setPixelColor(x, y, RimColour(rimAtStart ? along : extent - 1 - along));
        }
    return image;
}

QImage Corner(bool right, bool bottom)
{
    QImage image = Blank(20, 20, Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int dx = right ? x : 19 - x;
            const int dy = bottom ? y : 19 - y;
            // Distance from the outer corner's rounded edge (radius 8).
            const double cx = std::max(0, dx - 11);
            const double cy = std::max(0, dy - 11);
            const double out = (cx > 0 && cy > 0) ? std::hypot(cx, cy) : std::max(cx, cy);
            const int fromOutside = int(std::lround(8 - out));
            image.setPixelColor(x, y, RimColour(std::clamp(fromOutside, 0, 8)));
        }
    return image;
}

QImage Glyph(bool close)
{
    QImage image = Blank(16, 17, Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(QColor(0xfa, 0xfa, 0xfa));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 16), 3, 3);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    if (close) {
        painter.drawLine(QPointF(5, 5.5), QPointF(11, 11.5));
        painter.drawLine(QPointF(11, 5.5), QPointF(5, 11.5));
    } else {
        painter.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 11.5));
    }
    return image;
}

QImage Tick()
{
    QImage image = Blank(18, 18, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
    painter.drawRect(QRectF(0.5, 0.5, 17, 17));
    painter.setPen(QPen(QColor(0x2a, 0x9d, 0x3c), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(4, 9.5);
    path.lineTo(7.5, 13);
    path.lineTo(14, 5);
    painter.drawPath(path);
    return image;
}

// A shadow mask: grey level = opacity, fading over the 20 pixels outside the window. Inside the
// window (the first 20 pixels of a piece) it is clear: the window covers that part, and a hidden
// main menu, whose shadow stays, leaves no dark patch.
int ShadowLevel(int distanceOutside)
{
    if (distanceOutside <= 0)
        return 0;
    const double t = 1.0 - distanceOutside / 20.0;
    return int(std::lround(110 * t * t));
}

QImage ShadowMask(int width, int height, bool fadeStartX, bool fadeStartY)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Outside distances: beyond the window's right edge (x >= 20) for the corner and the right
            // edge, below its bottom (y >= 20) for the corner and the bottom edge; the free ends fade
            // in over their first 20 pixels.
            const int outX = width == 40 ? x - 19 : 0;
            const int outY = height == 40 ? y - 19 : 0;
            int level = ShadowLevel(std::max(outX, outY));
            if (outX > 0 && outY > 0)
                level = ShadowLevel(int(std::lround(std::hypot(outX, outY))));
            if (fadeStartX && x < 20)
                level = level * x / 20;
            if (fadeStartY && y < 20)
                level = level * y / 20;
            line[x] = uchar(level);
        }
    }
    return image;
}

// The message box's tall picture: a coloured panel 100 pixels wide with a sign on a disc, fading
// to white towards the bottom, where the box's check box may lie over it; the rest is white, so
// the text beside it keeps its margin.
QImage BoxPicture(int width, int height, QColor colour, const QString& sign)
{
    QImage image = Blank(width, height, Qt::white);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(0.55, colour);
    gradient.setColorAt(1, Qt::white);
    const int panel = 100;
    painter.fillRect(QRect(0, 0, panel, height), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    const QRectF disc(panel / 2.0 - 32, 40, 64, 64);
    painter.drawEllipse(disc);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour.darker(130));
    painter.drawText(disc, Qt::AlignCenter, sign);
    return image;
}

} // namespace

const SkinPictures& Skin()
{
    // Each picture is bound to its field by name.
    static const SkinPictures pictures{
        .imgGradientTitleBar = SkinPicture([] { return Gradient(400, 21, QColor(0xfd, 0xfd, 0xfd), QColor(0xc8, 0xd3, 0xdf)); }),
        .imgEmptyToolbar = SkinPicture([] { return Gradient(100, 21, QColor(0xfb, 0xfb, 0xfb), QColor(0xe0, 0xe0, 0xe0)); }),
        .imgEmptyStatusBar = SkinPicture([] { return StatusStrip(600); }),
        .imgResizable = SkinPicture([] { return Grip(); }),
        .imgWF_TopLeft = SkinPicture([] { return Corner(false, false); }),
        .imgWF_TopRight = SkinPicture([] { return Corner(true, false); }),
        .imgWF_BottomLeft = SkinPicture([] { return Corner(false, true); }),
        .imgWF_BottomRight = SkinPicture([] { return Corner(true, true); }),
        .imgWF_Top = SkinPicture([] { return Edge(220, 8, true, true); }),
        .imgWF_Bottom = SkinPicture([] { return Edge(220, 8, true, false); }),
        .imgWF_Left = SkinPicture([] { return Edge(8, 228, false, true); }),
        .imgWF_Right = SkinPicture([] { return Edge(8, 228, false, false); }),
        .ButtonClose = SkinPicture([] { return Glyph(true); }),
        .ButtonMinimize = SkinPicture([] { return Glyph(false); }),
        .CheckMark = SkinPicture([] { return Tick(); }),
        .picShadowBottomRight = SkinPicture([] { return ShadowMask(40, 40, false, false); }),
        .picShadowTopRight = SkinPicture([] { return ShadowMask(40, 1000, false, true); }),
        .picShadowBottomLeft = SkinPicture([] { return ShadowMask(1200, 40, true, false); }),
    };
    return pictures;
}

std::vector<QRgb> VerticalGradientRows(int height, QColor top, QColor bottom)
{
    // Along a row a vertical gradient keeps its colour, so a picture one pixel wide holds what
    // QPainter fills into every column.
    const QImage column = Gradient(1, std::max(height, 0), top, bottom, QImage::Format_RGB32);
    std::vector<QRgb> rows(size_t(column.height()));
    for (int y = 0; y < column.height(); ++y)
        rows[size_t(y)] = column.pixel(0, y);
    return rows;
}

void FillRows(QImage& image, const std::vector<QRgb>& rows)
{
    Q_ASSERT(image.depth() == 32);
    const int height = std::min(image.height(), int(rows.size()));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + image.width(), rows[size_t(y)]);
    }
}

const std::vector<QRgb>& DefaultBackgroundRows()
{
    static const std::vector<QRgb> rows =
        VerticalGradientRows(DefaultBackgroundSize.height(), QColor(0x2f, 0x4f, 0x6f), QColor(0x0d, 0x18, 0x26));
    return rows;
}

QImage DefaultBackground()
{
    QImage picture(DefaultBackgroundSize, QImage::Format_RGB32);
    FillRows(picture, DefaultBackgroundRows());
    return picture;
}

QCursor HandCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

QImage MessageBoxPicture(const QString& resourceName)
{
    if (resourceName == QLatin1String("INFORMATION"))
        return BoxPicture(115, 274, QColor(0x2e, 0x7d, 0xd1), QStringLiteral("i"));
    if (resourceName == QLatin1String("EXCLAMATION"))
        return BoxPicture(115, 274, QColor(0xe0, 0x4a, 0x3a), QStringLiteral("!"));
    if (resourceName == QLatin1String("QUESTION"))
        return BoxPicture(130, 274, QColor(0x1b, 0x99, 0xd8), QStringLiteral("?"));
    if (resourceName == QLatin1String("HAND"))
        return BoxPicture(115, 253, QColor(0x3a, 0xa8, 0x55), QStringLiteral("\u2713"));
    return QImage();
}

} // namespace kit
