#include "player/GameTimer.h"

GameTimer::GameTimer(QObject* parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameTimer::Timer);
}

void GameTimer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    apply();
}

void GameTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    apply();
}

void GameTimer::set(bool enabled, int milliseconds)
{
    enabled_ = enabled;
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    apply();
}

void GameTimer::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}
