#include "platform/TextColour.h"

#include <QPalette>
#include <QWidget>

namespace platform {

void SetTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

} // namespace platform
