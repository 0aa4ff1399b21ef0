#pragma once
// What a player's thread last told of its player: written there, read on the window thread.
// The player is asked before the lock is taken, so a player that waits in a query never holds the
// lock that the window thread takes to read.
#include "platform/MediaPlayer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSize>
#include <QtGlobal>

#include <optional>

namespace platform::media {

class PlayerReport {
public:
    // On the player's thread: asks the player its state and position, then stores them.
    template <typename AskState, typename AskPosition>
    void take(AskState askState, AskPosition askPosition)
    {
        const MediaPlayState now = askState();
        const qint64 at = askPosition();
        const QMutexLocker lock(&mutex_);
        state_ = now;
        position_ = at;
    }

    void storePosition(qint64 milliseconds)
    {
        const QMutexLocker lock(&mutex_);
        position_ = milliseconds;
    }

    void storeResolution(const QSize& resolution)
    {
        const QMutexLocker lock(&mutex_);
        resolution_ = resolution;
    }

    MediaPlayState state() const
    {
        const QMutexLocker lock(&mutex_);
        return state_;
    }

    qint64 position() const
    {
        const QMutexLocker lock(&mutex_);
        return position_;
    }

    // The video's size, once one is known.
    std::optional<QSize> resolution() const
    {
        const QMutexLocker lock(&mutex_);
        if (resolution_.isValid() && !resolution_.isEmpty())
            return resolution_;
        return std::nullopt;
    }

private:
    mutable QMutex mutex_;
    MediaPlayState state_ = PlayStateStopped;
    qint64 position_ = 0;
    QSize resolution_;
};

} // namespace platform::media
