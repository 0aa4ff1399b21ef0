/*
 * Composes text and its shadow in off-screen sections and copies the finished box to the target in
 * one step. The font is fixed first, since its metrics give the extent that sizes the box; the
 * backdrop is then read from the target, the shadow added to it and the text drawn last. The
 * shorter overload only supplies the screen's own twips per pixel.
 */
#include "imaging/DrawTextWithShadow.h"

#include "imaging/Rounding.h"
#include "storage/StoredColour.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace imaging {
namespace {

// The extent is measured with the same single-line and tab flags, so the rectangle fits what is
// drawn; change them together.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;

void DrawLine(DeviceContext* context, const QFont& font, ColourRef colour, int x, int y, const QSize& extent, const QString& text)
{
    ContextPainter painting(*context);
    QPainter& painter = painting.painter();
    painter.setFont(font);
    painter.setPen(storage::StoredColour(colour));
    painter.drawText(QRect(QPoint(x, y), extent), TextFlags, text);
}

} // namespace

double ScreenTwipsPerPixelY()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dots per inch gives 1440 / 96 = 15 twips per pixel, the same value that
    // the next line uses for a non-positive reading.
    double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QFont ShadowTextFont(const QString& fontName, int fontSize, bool bold, double twipsPerPixelY)
{
    QFont font(fontName.left(31));
    // Size 12 at 15 twips per pixel gives 12 x 20 / 15 = 16 pixels. Qt wants a pixel size above
    // zero, so size 0 ends up as 1.
    long height = RoundHalfEven(double(fontSize) * 20.0 / twipsPerPixelY);
    font.setPixelSize(int(std::max(1L, height)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

void DrawTextWithShadow(DeviceContext* target, const QString& text, int x, int y, ColourRef textColour,
                        ColourRef shadowColour, int shadowDepth, const QString& fontName, int fontSize, bool bold)
{
    DrawTextWithShadow(target, text, x, y, textColour, shadowColour, shadowDepth, fontName, fontSize, bold,
                       ScreenTwipsPerPixelY());
}

void DrawTextWithShadow(DeviceContext* target, const QString& text, int x, int y, ColourRef textColour,
                        ColourRef shadowColour, int shadowDepth, const QString& fontName, int fontSize, bool bold,
                        double twipsPerPixelY)
{
    if (!target)
        return;
    const QFont font = ShadowTextFont(fontName, fontSize, bold, twipsPerPixelY);
    // Empty text keeps the font's height with no width, so the box is still 10 pixels wide and the
    // remaining steps run as usual.
    const QSize extent = text.isEmpty() ? QSize(0, QFontMetrics(font).height())
                                        : QFontMetrics(font).size(Qt::TextSingleLine | Qt::TextExpandTabs, text);
    const int boxWidth = extent.width() + 10;
    const int boxHeight = extent.height() + 10;

    clsDIBSection backdrop, shadowText, shadow;
    // All three sections are made before the target is touched, so a failed creation leaves it
    // unchanged.
    if (!backdrop.Create(boxWidth, boxHeight) || !shadowText.Create(boxWidth, boxHeight) || !shadow.Create(boxWidth, boxHeight))
        return;
    backdrop.DC2Object(target, x - 5, y - 5, boxWidth, boxHeight, SourceCopy);
    DrawLine(shadowText.hDC(), font, shadowColour, 5, 5, extent, text);
    shadow.DC2Object(shadowText.hDC(), 0, 0, -1, -1, SourceCopy);
    shadowText.FX_DropShadow(shadow, shadowDepth);
    backdrop.FX_AddImage(shadow, 0, 0, 2);
    // Box origin (0, 0) lies at (x - 5, y - 5), so drawing at (4, 4) lands on (x - 1, y - 1). It
    // must follow the shadow, or the shadow would be added over the text.
    DrawLine(backdrop.hDC(), font, textColour, 4, 4, extent, text);
    backdrop.Object2DC(target, x - 5, y - 5, boxWidth, boxHeight, 0, 0, SourceCopy);
}

} // namespace imaging
