#pragma once
// A lock that one running program holds at a time: an advisory lock (flock) on a file that stays
// where it is. The system lets go of it however the program ends, so a program that was killed
// leaves nothing to detect or clear, and taking it writes nothing to the disk.
#include <QString>

namespace platform {

class InstanceLock {
public:
    explicit InstanceLock(QString path);
    // Lets go of the lock when this holds it.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Locked,         // this object holds the lock (again, when it already did)
        HeldElsewhere,  // another program, or another lock object, holds it
        Failed,         // the file cannot be opened or locked: see error()
    };
    // Does not wait.
    Result tryLock();
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    // Why the last tryLock failed, naming the file.
    const QString& error() const { return error_; }

private:
    QString path_;
    QString error_;
    int fd_ = -1;
};

} // namespace platform
