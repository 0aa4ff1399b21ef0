#pragma once
// The game window's eight sound players, numbered 0 to 7 ("MediaPlayerControl0" to
// "MediaPlayerControl7"). Players 1 to 7 serve the sound channels; player 0 is created like the
// others and no sound code uses it. A player is re-created only through
// InitializeMediaPlayerControl; the bank makes players with the factory it was given.
#include "platform/MediaPlayer.h"

#include <array>
#include <memory>

namespace scripting {

class MediaPlayerBank {
public:
    static constexpr int PlayerCount = 8;

    explicit MediaPlayerBank(platform::MediaPlayerFactory factory);

    // Creates (or re-creates, dropping the old one) player i with its context menu off.
    // Throws std::out_of_range for a number outside 0 to 7.
    platform::MediaPlayer& InitializeMediaPlayerControl(int i);
    // Player i, created on first use. Throws std::out_of_range outside 0 to 7.
    platform::MediaPlayer& GetMediaPlayerControlRef(int i);
    // How many times player i was created.
    int creations(int i) const;
    // The name of player i's control.
    static QString controlName(int i);

private:
    static void check(int i);

    platform::MediaPlayerFactory factory_;
    std::array<std::unique_ptr<platform::MediaPlayer>, PlayerCount> players_;
    std::array<int, PlayerCount> creations_{};
};

} // namespace scripting
