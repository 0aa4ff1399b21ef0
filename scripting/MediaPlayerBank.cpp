/*
 * Makes sound players on demand with the given factory and keeps one for each number, counting
 * creations; a first lookup and a forced re-creation share one path.
 */
#include "scripting/MediaPlayerBank.h"

#include <stdexcept>

namespace scripting {

MediaPlayerBank::MediaPlayerBank(platform::MediaPlayerFactory factory) : factory_(std::move(factory)) {}

void MediaPlayerBank::check(int i)
{
    if (i < 0 || i >= PlayerCount)
        throw std::out_of_range("Media player number " + std::to_string(i) + " is outside 0 to 7");
}

platform::MediaPlayer& MediaPlayerBank::InitializeMediaPlayerControl(int i)
{
    check(i);
    // The old player is destroyed before the factory runs, so references to it end here. If the
    // factory throws, the slot stays empty and the next lookup tries again.
    players_[size_t(i)].reset();
    players_[size_t(i)] = factory_();
    players_[size_t(i)]->setEnableContextMenu(false);
    ++creations_[size_t(i)];
    return *players_[size_t(i)];
}

platform::MediaPlayer& MediaPlayerBank::GetMediaPlayerControlRef(int i)
{
    check(i);
    if (!players_[size_t(i)])
        return InitializeMediaPlayerControl(i);
    return *players_[size_t(i)];
}

int MediaPlayerBank::creations(int i) const
{
    check(i);
    return creations_[size_t(i)];
}

QString MediaPlayerBank::controlName(int i)
{
    return QStringLiteral("MediaPlayerControl%1").arg(i);
}

} // namespace scripting
