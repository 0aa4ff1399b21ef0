#pragma once
// The game's error box: titled with interface text 29, it shows interface text 30 (which
// announces an error), a blank line, then interface text 31 (which introduces the description)
// directly followed by the failed step and, for most steps, the error description.
#include <QString>

namespace storage {

// Shows the box with the error icon; afterIntroduction follows interface text 31 directly
// (" Unable to ... " and the description). With skipWhileStopping (procedures that watch the
// stopping flag) no box is shown while the game is stopping.
void ShowGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping = false);

// The box's text, as ShowGameErrorBox shows it.
QString GameErrorBoxText(const QString& afterIntroduction);

} // namespace storage
