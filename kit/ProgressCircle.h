#pragma once
// The pie progress indicator: a wedge from twelve o'clock growing counter-clockwise with the
// value, a round hole in the middle, optional ten radial cuts (Chunk) and the percentage printed
// in the centre. Only setting Value redraws; the other settings take effect at the next Value.
// Defaults: BackColor the button face, ForeColor the highlighted text, FillColor the highlight,
// BorderStyle 1, Value 0, Caption "%", Min 0, Max 100, Chunk false.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace kit {

class ProgressCircle : public QWidget {
    Q_OBJECT
public:
    explicit ProgressCircle(QWidget* parent = nullptr);

    QColor BackColor;
    QColor ForeColor;
    QColor FillColor;
    int BorderStyle = 1; // 0 none, 1 single line
    QString Caption = QStringLiteral("%");
    qint32 Min = 0;
    qint32 Max = 100;
    bool Chunk = false;

    qint32 Value() const { return value_; }
    // Stores the value and redraws; the value is clamped into Min..Max when Min < Max.
    void setValue(qint32 value);

    // The percentage the last drawing showed, and the text it printed ("" when none).
    int Percent() const { return percent_; }
    QString PrintedText() const { return printed_; }
    const QImage& Surface() const { return surface_; }

    // The percentage of a value: (value - min) / (max - min) x 100, halves to even.
    static int PercentOf(qint32 value, qint32 minimum, qint32 maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawPie();

    qint32 value_ = 0;
    int percent_ = 0;
    QString printed_;
    QImage surface_;
};

} // namespace kit
