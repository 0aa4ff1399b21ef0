#include "platform/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock()
{
    unlock();
}

InstanceLock::Result InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return Result::Locked;
    error_.clear();
    const QByteArray name = QFile::encodeName(path_);
    // Opened without following a link at the name, so the lock file cannot be turned into a
    // way to create or touch a file elsewhere.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("Cannot open the lock file %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return Result::Failed;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        fd_ = fd;
        return Result::Locked;
    }
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK)
        return Result::HeldElsewhere;
    error_ = QStringLiteral("Cannot lock %1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(reason)));
    return Result::Failed;
}

void InstanceLock::unlock()
{
    if (fd_ < 0)
        return;
    // Closing the only descriptor of the open file lets go of the lock.
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
