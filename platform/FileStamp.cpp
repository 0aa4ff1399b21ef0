/*
 * Stamps a file from one stat call and reads the wall clock through the same nanosecond
 * conversion.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <ctime>
#include <sys/stat.h>

namespace platform {
namespace {

qint64 Nanoseconds(const timespec& time)
{
    // Seconds are widened before multiplying, keeping the product 64-bit: 2 s and 5 ns give
    // 2000000005.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> RegularFileStamp(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QString normal = path;
    normal.replace(u'\\', u'/');
    struct stat status {};
    // stat follows links, so the type checked and the values stored are the target's.
    if (::stat(QFile::encodeName(normal).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileStamp{qint64(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim),
                     quint64(status.st_dev), quint64(status.st_ino)};
}

qint64 WallClockNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

} // namespace platform
