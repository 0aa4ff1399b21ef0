#pragma once
// The colour of a control's text (a label's, a link's): the one way the windows set it.
#include <QColor>

class QWidget;

namespace platform {

// Sets the text colour in the control's own palette; the rest of the palette stays as it is.
void SetTextColour(QWidget* control, const QColor& colour);

} // namespace platform
