#include "platform/SoundFileCheck.h"

#include "platform/MidiSequence.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QIODevice>

namespace platform {

namespace {

// Up to count bytes from the device's start.
QByteArray ReadStart(QIODevice& file, qint64 count)
{
    QByteArray bytes;
    if (!file.seek(0))
        return bytes;
    while (bytes.size() < count) {
        const QByteArray block = file.read(count - bytes.size());
        if (block.isEmpty())
            break;
        bytes += block;
    }
    return bytes;
}

} // namespace

bool IsMidiFile(const QString& path)
{
    QFile file;
    return OpenRegularFileForReading(file, path) && IsMidiStart(ReadStart(file, MidiStartBytes));
}

QString SoundFileDamage(QIODevice& file)
{
    if (!IsMidiStart(ReadStart(file, MidiStartBytes)))
        return QString();
    return ReadMidiSequence(ReadStart(file, MidiFileLimitBytes + 1)).error;
}

QString SoundFileDamage(const QString& path)
{
    QFile file;
    if (!OpenRegularFileForReading(file, path))
        return QString();
    return SoundFileDamage(file);
}

} // namespace platform
