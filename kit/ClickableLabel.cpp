/*
 * Turns a left press followed by a left release inside the label into clicked(), remembering the
 * press between the two events in one flag.
 */
#include "kit/ClickableLabel.h"

#include "platform/TextColour.h"
#include "kit/SkinPictures.h"

#include <QMouseEvent>

namespace kit {

ClickableLabel::ClickableLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(HandCursor());
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    // Assigned on every press, so pressing another button while the left one is held cancels the
    // pending click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that runs long or opens a dialog starts with no press
    // pending.
    pressed_ = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}

ClickableLabel* NewStatusBarLink(QWidget* window, const QString& caption, const QString& tag, int index)
{
    auto* link = new ClickableLabel(window);
    link->setObjectName(QStringLiteral("lblStatusBarLink"));
    link->setProperty("Tag", tag);
    link->setProperty("Index", index);
    link->setText(caption);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    platform::SetTextColour(link, QColor(0, 0, 192));
    return link;
}

} // namespace kit
