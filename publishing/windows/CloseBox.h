#pragma once
// The publishing windows' box of a problem or a notice.
#include <QString>

namespace publishing {

// The box with the title, the text, one "Close" button, the given icon kind (6 Error unless
// told), centre of the screen.
void ShowCloseBox(const QString& title, const QString& text, int iconKind = 6);

} // namespace publishing
