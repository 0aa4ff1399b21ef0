/*
 * Builds a check box from two labels and handles the mouse in an event filter placed on both. A
 * left press on either label runs ToggleChecked, which flips the state through setChecked and then
 * raises ButtonClicked with the new value. Calling setChecked from code goes through the same
 * picture change but stops before the signal.
 */
#include "kit/CheckBoxControl2.h"

#include "platform/TextColour.h"
#include "kit/DialogParts.h"
#include "kit/SkinPictures.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace kit {

CheckBoxControl2::CheckBoxControl2(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CheckBoxControl2"));
    PaintWindowWhite(this);
    platform::SetTextColour(this, QColor(0x80, 0x80, 0x80));
    imgCheckMark = new QLabel(this);
    imgCheckMark->setGeometry(0, 0, 21, 20);
    imgCheckMark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCaption = new QLabel(QStringLiteral("CheckBoxControl2"), this);
    lblCaption->move(22, 2);
    imgCheckMark->installEventFilter(this);
    lblCaption->installEventFilter(this);
    setChecked(false);
    fitToCaption();
}

void CheckBoxControl2::setChecked(bool checked)
{
    if (checked)
        imgCheckMark->setPixmap(QPixmap::fromImage(Skin().CheckMark));
    else
        imgCheckMark->clear();
    checked_ = checked;
}

QString CheckBoxControl2::Caption() const
{
    return lblCaption->text();
}

void CheckBoxControl2::setCaption(const QString& caption)
{
    lblCaption->setText(caption);
    fitToCaption();
}

void CheckBoxControl2::fitToCaption()
{
    lblCaption->adjustSize();
    // The caption starts at x 22, and the width never falls below 319: a caption 100 pixels wide
    // gives 319, one of 400 gives 422.
    const int width = std::max(22 + lblCaption->width(), 22 + 297);
    const int height = std::max(20, 2 + lblCaption->height());
    setMinimumSize(width, height);
    // A control already wider than needed keeps its width, while the height is set afresh from the
    // caption.
    resize(std::max(this->width(), width), height);
}

void CheckBoxControl2::ToggleChecked()
{
    if (!enabled_)
        return;
    setChecked(!checked_);
    bool state = checked_;
    emit ButtonClicked(state);
}

bool CheckBoxControl2::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == imgCheckMark || watched == lblCaption) && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ToggleChecked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
