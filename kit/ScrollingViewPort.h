#pragma once
// A viewport that shows one picture box larger than itself with a vertical and a horizontal
// scroll bar. The host puts exactly one widget into it (the first child that is not one of the
// viewport's own parts is the controlled picture box) and calls FormatControl after changing its
// size; the viewport shows the bars by their modes, sets their ranges and moves the picture box
// as they move.
//
// Bar modes (ScrollBarVerticle / ScrollBarHorizontal): 0 left/top always, 1 right/bottom always,
// 2 left/top when needed, 3 right/bottom when needed, 4 never. A bar is needed when the picture
// is taller (wider) than the viewport plus one pixel. Defaults: both 1, white background.
// Lengths are pixels; the bars are 17 pixels thick and the corner box 25 x 25.
#include <QWidget>

class QScrollBar;

namespace kit {

class ScrollingViewPort : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingViewPort(QWidget* parent = nullptr);

    int ScrollBarHorizontal() const { return horizontalMode_; }
    void setScrollBarHorizontal(int mode);
    int ScrollBarVerticle() const { return verticalMode_; }
    void setScrollBarVerticle(int mode);

    // The picture box found by the last layout (none when the viewport holds none).
    QWidget* ControledPictureBox() const { return picture_; }
    // Lays out the bars and the picture; a layout that fails shows "Error: The image is too big".
    void FormatControl();
    // Scrolls back to the picture's origin.
    void ResetXY();

    QScrollBar* HScroll = nullptr;
    QScrollBar* VScroll = nullptr;
    QWidget* Corner = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* FindPictureBox();
    void PositionPicture();

    int horizontalMode_ = 1;
    int verticalMode_ = 1;
    QWidget* picture_ = nullptr;
    QSize laidOutSize_;
    bool verticalShown_ = false;
    bool horizontalShown_ = false;
};

} // namespace kit
