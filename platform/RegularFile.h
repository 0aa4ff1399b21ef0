#pragma once
// Opening only regular files. A game folder may hold a named pipe, a device, a socket or a folder
// under a file's name; opening such a name could block the program for good (a pipe without a
// writer) or read without end (a device). The check below never blocks, and a name that fails it
// counts as a missing file.
#include <QString>

class QFile;

namespace platform {

// True when path leads (through links) to a regular file. Asks the file system for the entry's
// kind only; nothing is opened.
bool IsRegularFile(const QString& path);

// Opens file for reading from path, only when path is a regular file: the name is opened without
// waiting and the opened entry is checked again, so a pipe put in place between the check and
// the open is refused as well. On failure, false with the reason in *reason (when given).
bool OpenRegularFileForReading(QFile& file, const QString& path, QString* reason = nullptr);

// The reason the opening gives for an entry that is no regular file.
QString NotRegularFileReason();

} // namespace platform
