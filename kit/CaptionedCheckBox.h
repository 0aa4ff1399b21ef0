#pragma once
// A check box whose caption wraps over several lines. The box and its words are one control: a
// click on either toggles it alike (clicked and toggled, nothing while it is disabled), the box
// shows the state, and the control grows as high as its wrapped words.
#include <QCheckBox>

namespace kit {

class CaptionedCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CaptionedCheckBox(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Where the box and the words are drawn, in the control's coordinates.
    QRect boxRect() const;
    QRect captionRect(int width) const;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    int captionLeft() const;
};

} // namespace kit
