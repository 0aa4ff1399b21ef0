/*
 * Paints a flat white button, working out the caption's lines anew at each paint, so a change of
 * text, colour or state needs only a repaint.
 */
#include "kit/cpvButton.h"

#include "kit/SkinPictures.h"
#include "storage/StoredColour.h"

#include <QPainter>
#include <QRegularExpression>

namespace kit {

cpvButton::cpvButton(QWidget* parent)
    : QAbstractButton(parent)
{
    QFont face(QStringLiteral("Arial"));
    face.setPointSize(9);
    face.setBold(true);
    setFont(face);
    setCursor(HandCursor());
    setFocusPolicy(Qt::NoFocus);
    resize(145, 47);
}

QStringList cpvButton::FaceLines(const QString& caption)
{
    static const QRegularExpression run(QStringLiteral(" {2,}"));
    // Single spaces stay inside a line: "Open  my file" gives "Open" and "my file", while a blank
    // caption gives no lines.
    return caption.trimmed().split(run, Qt::SkipEmptyParts);
}

void cpvButton::setFontColour(qint32 colour)
{
    fontColour_ = storage::StoredColour(colour);
    update();
}

QSize cpvButton::sizeHint() const
{
    return QSize(145, 47);
}

void cpvButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (underMouse() && isEnabled()) {
        painter.setPen(QColor(0xc0, 0xc0, 0xc0));
        // An outline reaches one pixel past its rectangle's width and height, so the shrinking
        // keeps the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setPen(isEnabled() ? fontColour_ : QColor(0xa0, 0xa0, 0xa0));
    painter.setFont(font());
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     FaceLines(text()).join(QLatin1Char('\n')));
}

} // namespace kit
