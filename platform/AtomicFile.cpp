#include "platform/AtomicFile.h"

#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path, QStringLiteral("Saving"), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(path, QStringLiteral("Saving"), reason);
    }
    if (!file.commit())
        throw FileError(path, QStringLiteral("Saving"), file.errorString());
}

QByteArray ReadWholeFileBytes(const QString& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFileForReading(file, path, &reason))
        throw FileError(path, QStringLiteral("Reading"), reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw FileError(path, QStringLiteral("Reading"), file.errorString());
    return bytes;
}

} // namespace platform
