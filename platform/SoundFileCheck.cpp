#include "platform/SoundFileCheck.h"

#include "platform/MidiSequence.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace platform {

namespace {

// Up to count bytes of the device from offset.
QByteArray ReadAt(QIODevice& file, qint64 offset, qint64 count)
{
    QByteArray bytes;
    if (!file.seek(offset))
        return bytes;
    while (bytes.size() < count) {
        const QByteArray block = file.read(count - bytes.size());
        if (block.isEmpty())
            break;
        bytes += block;
    }
    return bytes;
}

// Up to count bytes from the device's start.
QByteArray ReadStart(QIODevice& file, qint64 count)
{
    return ReadAt(file, 0, count);
}

// Enough for each container's mark.
constexpr qint64 SoundOnlyStartBytes = 12;

// An Ogg page: "OggS", the version (0), the flags, the granule position, the stream's serial and
// the page's number, the checksum, then the count of segments, their lengths (one byte each) and
// the data. The first page of each stream holds the start of the stream's first packet alone,
// which names its codec; the first pages of every stream come before any other page.
constexpr qint64 OggPageHeaderBytes = 27;
constexpr char OggFirstPageOfStream = 0x02;
// More streams than a file of sound and pictures has: a head of more is not read to its end.
constexpr int OggStreamLimit = 16;

bool IsSoundPacketStart(const QByteArray& packet)
{
    return packet.startsWith("\x01vorbis") || packet.startsWith("OpusHead") || packet.startsWith("\x7f" "FLAC");
}

// Whether every stream of the Ogg file is of sound: the first page of each is read, and the first
// page of a stream's data ends the head. A head that is cut, garbled or longer than
// OggStreamLimit streams is no file of sound only (the video player, which also plays sound,
// takes it). Reads a few kilobytes at most, however large its pages say they are.
bool IsSoundOnlyOgg(QIODevice& file)
{
    const qint64 size = file.size();
    int streams = 0;
    for (qint64 at = 0; at < size;) {
        const QByteArray header = ReadAt(file, at, OggPageHeaderBytes);
        if (header.size() < 6 || !header.startsWith("OggS") || header[4] != 0)
            return false;
        if (!(header[5] & OggFirstPageOfStream))
            return streams > 0;
        if (header.size() < OggPageHeaderBytes || ++streams > OggStreamLimit)
            return false;
        const int segments = uchar(header[OggPageHeaderBytes - 1]);
        const QByteArray lengths = file.read(segments);
        if (lengths.size() < segments)
            return false;
        qint64 body = 0;
        for (const char length : lengths)
            body += uchar(length);
        if (!IsSoundPacketStart(file.read(std::min<qint64>(body, 8))))
            return false;
        at += OggPageHeaderBytes + segments + body;
        // A page that claims more than the file holds is cut.
        if (at > size)
            return false;
    }
    return streams > 0;
}

bool IsSoundOnlyStart(const QByteArray& start)
{
    const auto at = [&start](qsizetype offset, const char* mark) { return start.mid(offset, qsizetype(qstrlen(mark))) == mark; };
    if (at(0, "RIFF") && at(8, "WAVE"))
        return true;
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC")))
        return true;
    if (at(0, "ID3") || at(0, "fLaC") || at(0, ".snd"))
        return true;
    // An MPEG audio frame's sync word.
    return start.size() >= 2 && uchar(start[0]) == 0xFF && (uchar(start[1]) & 0xE0) == 0xE0;
}

} // namespace

bool IsSoundOnlyFile(QIODevice& file)
{
    const QByteArray start = ReadStart(file, SoundOnlyStartBytes);
    return start.startsWith("OggS") ? IsSoundOnlyOgg(file) : IsSoundOnlyStart(start);
}

bool IsSoundOnlyFile(const QString& path)
{
    QFile file;
    return OpenRegularFileForReading(file, path) && IsSoundOnlyFile(file);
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
