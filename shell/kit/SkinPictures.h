#pragma once
// The skin picture set that the drawing kit and the skinned controls draw with. The pictures are
// painted once, in code, at the sizes the layouts rely on (pixels):
//   title-bar gradient 400 x 21, empty toolbar 100 x 21, empty status bar 600 x 28, resize grip
//   22 x 28, white-frame corners 20 x 20, top and bottom edges 220 x 8, side edges 8 x 228,
//   close and minimise glyphs 16 x 17, hand cursor 32 x 32, check mark 18 x 18, the backdrop's
//   shadow masks (corner 40 x 40, right edge 40 x 1000, bottom edge 1200 x 40; grey level =
//   opacity). The default backdrop picture (1280 x 1024) is a vertical gradient, kept as the colour
//   of each row and made whole only when asked for.
#include <QCursor>
#include <QImage>
#include <vector>

namespace kit {

struct SkinPictures {
    QImage imgGradientTitleBar;
    QImage imgEmptyToolbar;
    QImage imgEmptyStatusBar;
    QImage imgResizable;
    QImage imgWF_TopLeft, imgWF_TopRight, imgWF_BottomLeft, imgWF_BottomRight;
    QImage imgWF_Top, imgWF_Bottom;
    QImage imgWF_Left, imgWF_Right;
    QImage ButtonClose, ButtonMinimize;
    QImage CheckMark;
    QImage picShadowBottomRight, picShadowTopRight, picShadowBottomLeft;
};

// The one picture set of the program (made on first use; needs a QGuiApplication).
const SkinPictures& Skin();

// The colour of each row, top first, of a rectangle `height` pixels high that QPainter fills with a
// vertical linear gradient from top to bottom (opaque colours).
std::vector<QRgb> VerticalGradientRows(int height, QColor top, QColor bottom);
// Fills each row of a 32-bit image with its colour from rows; rows beyond the list stay as they are.
void FillRows(QImage& image, const std::vector<QRgb>& rows);

// The default backdrop picture: its size, the colours of its rows, and the whole picture (RGB32).
inline constexpr QSize DefaultBackgroundSize(1280, 1024);
const std::vector<QRgb>& DefaultBackgroundRows();
QImage DefaultBackground();

// The hand-shaped pointer of links, glyphs and row buttons.
QCursor HandCursor();

// The message box's tall pictures by resource name ("INFORMATION", "EXCLAMATION", "QUESTION",
// "HAND"); a null image for any other name.
QImage MessageBoxPicture(const QString& resourceName);

} // namespace kit
