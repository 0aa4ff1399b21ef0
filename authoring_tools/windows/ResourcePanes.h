#pragma once
// The resource window's own controls: the preview pane, which paints a picture where the preview
// rules place it, and the splitter bars, which hand their drop to the window.
#include <QImage>
#include <QWidget>

class QRubberBand;

namespace authoring {

// The preview pane: paints a picture at the place the preview rules give.
class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    void clearPicture();
    bool hasPicture() const { return !picture_.isNull(); }
    // Where the picture is painted (pixels); empty when nothing is.
    QRect paintedRect() const;
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QImage picture_;
};

// A splitter bar of the window: dragging it shows an outline, dropping it hands the drop to the
// window's drop handler of the control under the pointer.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    SplitterBar(const QString& name, Qt::Orientation orientation, QWidget* parent);
signals:
    void dropped(SplitterBar* bar, QPoint globalPosition);
protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
private:
    Qt::Orientation orientation_;
    QRubberBand* outline_ = nullptr;
    bool dragging_ = false;
};

} // namespace authoring
