#pragma once
// The skinned title bar alone (the main menu's): the gradient strip 21 pixels high with the
// shadowed title and the close and minimise glyphs, as at the top of VHSkinControl. Dragging on
// it with the left button moves the host window. Defaults: Title "", both glyphs shown.
#include <QImage>
#include <QString>
#include <optional>
#include <QWidget>

namespace kit {

class ClickableLabel;

class VHTitleBarControl : public QWidget {
    Q_OBJECT
public:
    explicit VHTitleBarControl(QWidget* host);

    // Takes the host's width and the strip's height, repaints and places the glyphs. The host
    // calls it again when its width changes.
    void ResizeRedraw();
    // Close at (width - 17, 3), minimise at (width - 34, 3).
    void PlaceTitleBarButtons();

    QString Title() const { return title_; }
    void setTitle(const QString& title);
    bool ButtonMinimize() const;
    void setButtonMinimize(bool shown);
    bool ButtonClose() const;
    void setButtonClose(bool shown);

    const QImage& Surface() const { return surface_; }

    ClickableLabel* ButtonClose1 = nullptr;
    ClickableLabel* ButtonMinimize1 = nullptr;

signals:
    void ClickClose();
    void ClickMinimize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PaintTitleBar();

    QString title_;
    std::optional<QPoint> pressPoint_; // where the left button went down: a drag follows from there
    QImage surface_;
};

} // namespace kit
