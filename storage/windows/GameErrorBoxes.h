#pragma once
// The game's error box shown by the game's windows, and the game's box host that shows the boxes
// that code without windows hands over in the middle of play (storage/GameErrorBox.h).
#include "storage/GameErrorBox.h"

namespace storage {

// Shows the game's error box; with skipWhileStopping (procedures that watch the stopping flag) no
// box is shown while the game is stopping.
void ShowGameErrorBox(const QString& afterIntroduction, bool skipWhileStopping = false);

// The host that shows each box with the message box in use.
class WindowGameBoxes : public GameBoxHost {
public:
    void ShowGameBox(const platform::MessageRequest& box) override;
};

// Installs the window host while at least one of these objects lives, then puts back the host
// that was installed before the first: the game window, `run`'s main and the editor's test runs
// each keep one, in whatever order they come and go.
class ScopedGameBoxHost {
public:
    ScopedGameBoxHost();
    ~ScopedGameBoxHost();
    ScopedGameBoxHost(const ScopedGameBoxHost&) = delete;
    ScopedGameBoxHost& operator=(const ScopedGameBoxHost&) = delete;
};

} // namespace storage
