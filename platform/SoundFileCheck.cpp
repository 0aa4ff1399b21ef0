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

// Enough for each container's mark, an Ogg stream's first packet included.
constexpr qint64 SoundOnlyStartBytes = 36;

bool IsSoundOnlyStart(const QByteArray& start)
{
    const auto at = [&start](qsizetype offset, const char* mark) { return start.mid(offset, qsizetype(qstrlen(mark))) == mark; };
    if (at(0, "RIFF") && at(8, "WAVE"))
        return true;
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC")))
        return true;
    if (at(0, "ID3") || at(0, "fLaC") || at(0, ".snd"))
        return true;
    if (at(0, "OggS"))
        return at(28, "\x01vorbis") || at(28, "OpusHead") || at(28, "\x7f" "FLAC");
    // An MPEG audio frame's sync word.
    return start.size() >= 2 && uchar(start[0]) == 0xFF && (uchar(start[1]) & 0xE0) == 0xE0;
}

} // namespace

bool IsSoundOnlyFile(const QString& path)
{
    QFile file;
    return OpenRegularFileForReading(file, path) && IsSoundOnlyStart(ReadStart(file, SoundOnlyStartBytes));
}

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
