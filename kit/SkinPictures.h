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
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

// One picture of the set, painted when it is first used: a window shows only the few it draws
// with. It stands for the picture wherever a QImage is taken.
class SkinPicture {
public:
    explicit SkinPicture(QImage (*paint)()) : paint_(paint) {}
    SkinPicture(const SkinPicture&) = delete;
    SkinPicture& operator=(const SkinPicture&) = delete;

    const QImage& image() const
    {
        std::call_once(painted_, [this] { image_ = paint_(); });
        return image_;
    }
    operator const QImage&() const { return image(); }
    int width() const { return image().width(); }
    int height() const { return image().height(); }
    QSize size() const { return image().size(); }
    QRgb pixel(int x, int y) const { return image().pixel(x, y); }
    template <typename... Arguments>
    QImage scaled(Arguments&&... arguments) const
    {
        return image().scaled(std::forward<Arguments>(arguments)...);
    }

private:
    QImage (*paint_)();
    mutable std::once_flag painted_;
    mutable QImage image_;
};

struct SkinPictures {
    SkinPicture imgGradientTitleBar;
    SkinPicture imgEmptyToolbar;
    SkinPicture imgEmptyStatusBar;
    SkinPicture imgResizable;
    SkinPicture imgWF_TopLeft, imgWF_TopRight, imgWF_BottomLeft, imgWF_BottomRight;
    SkinPicture imgWF_Top, imgWF_Bottom;
    SkinPicture imgWF_Left, imgWF_Right;
    SkinPicture ButtonClose, ButtonMinimize;
    SkinPicture CheckMark;
    SkinPicture picShadowBottomRight, picShadowTopRight, picShadowBottomLeft;
};

// The one picture set of the program (each picture painted on first use; needs a QGuiApplication).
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
