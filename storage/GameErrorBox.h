#pragma once
// The game's error box: titled with interface text 29, it shows interface text 30 (which
// announces an error), a blank line, then interface text 31 (which introduces the description)
// directly followed by the failed step and, for most steps, the error description.
//
// The game's windows show the box themselves (storage/windows/GameErrorBoxes.h). Code without
// windows that meets an error deep inside play hands the box to the game's box host, which the
// game's window code installs (the game window, `run`'s main and the editor's test run).
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// The box's text: afterIntroduction follows interface text 31 directly (" Unable to ... " and the
// description).
QString GameErrorBoxText(const QString& afterIntroduction);
// The box itself: that text with the error icon and OK, titled with interface text 29.
platform::MessageRequest GameErrorBox(const QString& afterIntroduction);

// True when the box of a procedure that watches the stopping flag (skipWhileStopping) is left
// out because the game is stopping.
bool SkipGameErrorBox(bool skipWhileStopping);

// Where the game's boxes go in the middle of play.
class GameBoxHost {
public:
    virtual ~GameBoxHost() = default;
    // Shows the box (modally, as a message box is shown).
    virtual void ShowGameBox(const platform::MessageRequest& box) = 0;
};

// The host until one is installed: it keeps every box it is given, unshown, and writes it to the
// log, so a box handed over while no window can show it is not lost without a trace.
class HeldGameBoxes : public GameBoxHost {
public:
    void ShowGameBox(const platform::MessageRequest& box) override;
    platform::MessageRequests held;
};

// The host in use; the held boxes unless another was installed. The setter takes a host the
// caller keeps; nullptr goes back to the held boxes.
GameBoxHost& GameBoxes();
void SetGameBoxHost(GameBoxHost* host);
// The installed host; nullptr when none is.
GameBoxHost* InstalledGameBoxHost();
// The boxes given while no host was installed, oldest first.
HeldGameBoxes& HeldGameBoxesWithoutHost();

// Hands the game's error box to the host; with skipWhileStopping (procedures that watch the
// stopping flag) nothing is handed over while the game is stopping.
void ReportGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping = false);

} // namespace storage
