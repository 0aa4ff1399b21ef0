#pragma once
// A timer with the two settings the engine's timers have: Enabled and Interval. It ticks only
// while it is enabled and its interval is above 0, so an interval of 0 means "off" (never
// "fire at once"). Changing the interval of a running timer restarts its count.
#include <QObject>
#include <QTimer>

class GameTimer : public QObject {
    Q_OBJECT
public:
    explicit GameTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    // Interval and Enabled together, as "off with interval 0" or "on with n ms".
    void set(bool enabled, int milliseconds);

    // True while the timer is counting towards a tick.
    bool isCounting() const { return timer_.isActive(); }

signals:
    void Timer();

private:
    void apply();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 0;
};
