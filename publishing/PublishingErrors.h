#pragma once
// The words of the error being handled, for the exports' error boxes, and the box itself.
#include <QString>

namespace publishing {

// Call inside a catch block: the description of the exception in flight.
QString CurrentErrorDescription();

// The exports' error box: the title, the text, one "Close" button, the given icon kind (6 Error
// unless told), centre of the screen.
void ShowCloseBox(const QString& title, const QString& text, int iconKind = 6);

} // namespace publishing
