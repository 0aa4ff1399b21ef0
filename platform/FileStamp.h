#pragma once
// What tells one state of a regular file from another without reading it: its size, the times of
// its last modification and last change, its device and its inode. A file replaced by a rename
// gets a new inode; the change time cannot be set back by a program.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;   // nanoseconds since the epoch, like the change time
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at path (through links); nothing for a missing entry or one of
// another kind.
std::optional<FileStamp> RegularFileStamp(const QString& path);

// The wall-clock time in nanoseconds since the epoch, the clock of the stamps' times.
qint64 WallClockNs();

} // namespace platform
