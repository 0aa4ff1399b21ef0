#pragma once
// The skin's title bar. SkinTitleBar is what every skinned title bar is: the gradient strip 21
// pixels high with the shadowed title at (10, 4) on a retained surface, the close and minimise
// glyphs ButtonClose1 and ButtonMinimize1 (16 x 17) at (width - 17, 3) and (width - 34, 3), and
// dragging the host window with the left button on the strip. VHTitleBarControl is the title bar
// alone (the main menu's); VHSkinControl draws it at the top of its frame. Defaults: Title "",
// both glyphs shown.
#include <QImage>
#include <QString>
#include <optional>
#include <QWidget>

namespace kit {

class ClickableLabel;

class SkinTitleBar : public QWidget {
    Q_OBJECT
public:
    // Close at (width - 17, 3), minimise at (width - 34, 3).
    void PlaceTitleBarButtons();

    QString Title() const { return title_; }
    bool ButtonMinimize() const;
    void setButtonMinimize(bool shown);
    bool ButtonClose() const;
    void setButtonClose(bool shown);

    // The drawing (the retained picture).
    const QImage& Surface() const { return surface_; }

    ClickableLabel* ButtonClose1 = nullptr;
    ClickableLabel* ButtonMinimize1 = nullptr;

signals:
    void ClickClose();
    void ClickMinimize();

protected:
    SkinTitleBar(QWidget* host, const QString& name);

    // The gradient stretched to the width and the title over it, on the surface.
    void PaintTitleBar();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QString title_;
    QImage surface_;

private:
    std::optional<QPoint> pressPoint_; // where the left button went down: a drag follows from there
};

class VHTitleBarControl : public SkinTitleBar {
    Q_OBJECT
public:
    explicit VHTitleBarControl(QWidget* host);

    // Takes the host's width and the strip's height, repaints and places the glyphs. The host
    // calls it again when its width changes.
    void ResizeRedraw();
    void setTitle(const QString& title);

private:
    void Redraw();
};

} // namespace kit
