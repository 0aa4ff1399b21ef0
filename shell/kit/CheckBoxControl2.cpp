#include "shell/kit/CheckBoxControl2.h"

#include "platform/TextColour.h"
#include "shell/kit/DialogParts.h"
#include "shell/kit/SkinPictures.h"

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
    Picture1 = new QLabel(this);
    Picture1->setGeometry(0, 0, 21, 20);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = new QLabel(QStringLiteral("CheckBoxControl2"), this);
    Label1->move(22, 2);
    Picture1->installEventFilter(this);
    Label1->installEventFilter(this);
    setChecked(false);
    fitToCaption();
}

void CheckBoxControl2::setChecked(bool checked)
{
    if (checked)
        Picture1->setPixmap(QPixmap::fromImage(Skin().CheckMark));
    else
        Picture1->clear();
    checked_ = checked;
}

QString CheckBoxControl2::Caption() const
{
    return Label1->text();
}

void CheckBoxControl2::setCaption(const QString& caption)
{
    Label1->setText(caption);
    fitToCaption();
}

void CheckBoxControl2::fitToCaption()
{
    Label1->adjustSize();
    const int width = std::max(22 + Label1->width(), 22 + 297);
    const int height = std::max(20, 2 + Label1->height());
    setMinimumSize(width, height);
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
    if ((watched == Picture1 || watched == Label1) && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ToggleChecked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
