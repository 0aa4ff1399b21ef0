#pragma once
// A picture box of the transitions: a background colour, a background picture and a drawing that
// is kept between repaints, painted in that order from the top-left corner.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace scripting {

class TransitionBox : public QWidget {
    Q_OBJECT
public:
    TransitionBox(QWidget* parent, QColor background, const QString& name);

    QImage Picture; // the background picture
    QImage Drawing; // what was drawn on the box

    // The drawing as large as the box, cleared to transparent.
    void clearDrawing();
    // No drawing: the box shows what a cleared drawing shows, without a picture's worth of memory
    // to fill and to paint over the rest.
    void dropDrawing() { Drawing = QImage(); }
    // Background colour, picture and drawing together, at the box's size.
    QImage composed() const;
    // Shows over the picture another picture at alpha 0 to 255 (the drawing goes on top); a null
    // picture shows none. The mix is drawn straight on the screen when the box paints.
    void setBlend(const QImage& over, int alpha);
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QImage blend_;
    int blendAlpha_ = 0;
};

} // namespace scripting
