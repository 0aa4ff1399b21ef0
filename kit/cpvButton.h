#pragma once
// The two-line button of the menu panels: a white face with a bold caption whose inner runs of
// two or more spaces break the line; a line still too wide for the face wraps at its words.
// Defaults: 145 x 47 pixels (2175 x 705 twips), "Arial" 9 points bold, the hand pointer.
#include <QAbstractButton>
#include <QColor>
#include <QStringList>

namespace kit {

class cpvButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit cpvButton(QWidget* parent = nullptr);

    // The caption's lines on the face (before wrapping): split at inner runs of spaces.
    static QStringList FaceLines(const QString& caption);

    // The colour of the caption (the panels use 42934, 32768 or 20608, red in the low byte).
    void setFontColour(qint32 colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fontColour_ = QColor(0, 0x80, 0);
};

} // namespace kit
