#pragma once
// Saving a file whole: the bytes go to a temporary file beside the target, which then takes the
// target's name, so a failed save leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace platform {

// Throws FileError (step "Saving") when the file cannot be written.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a whole file; throws FileError (step "Reading") when it cannot be opened or read.
QByteArray ReadWholeFileBytes(const QString& path);

} // namespace platform
