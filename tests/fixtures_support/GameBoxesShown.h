#pragma once
// For tests of the game's code without windows: while it lives, the game's box host shows each
// box it is given with the message box in use, as the game's windows do, so a recording message
// box sees those boxes in order with the boxes shown directly.
#include "platform/MessageBox.h"
#include "storage/GameErrorBox.h"

class ScopedGameBoxesShown : public storage::GameBoxHost {
public:
    ScopedGameBoxesShown() : previous_(storage::InstalledGameBoxHost()) { storage::SetGameBoxHost(this); }
    ~ScopedGameBoxesShown() override { storage::SetGameBoxHost(previous_); }
    ScopedGameBoxesShown(const ScopedGameBoxesShown&) = delete;
    ScopedGameBoxesShown& operator=(const ScopedGameBoxesShown&) = delete;
    void ShowGameBox(const platform::MessageRequest& box) override { platform::ShowMessages({box}); }

private:
    storage::GameBoxHost* previous_;
};
