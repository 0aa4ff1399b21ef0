/*
 * Writes and reads a whole folder as one block of bytes. A writer appends the count first and then
 * one entry for each file. The reader makes a single pass that moves a position forward only after
 * the length at hand has been checked against the bytes left, and it records where each content
 * lies instead of copying it. Failures on both sides leave as DistributionError, with the source
 * text telling reader from writer.
 */
#include "distribution/FolderArchive.h"

#include "platform/SafeFolderWriter.h"
#include "platform/TextCodec.h"

#include <QSet>
#include <QtEndian>
#include <limits>

namespace distribution {
namespace {

const QString ReaderSource = QStringLiteral("CompressionControl.ExtractFilesFromArchiv()");
const QString WriterSource = QStringLiteral("CompressionControl.SaveFilesToArchiv()");

[[noreturn]] void ThrowCorrupt(const QString& what)
{
    throw DistributionError(ErrorKind::Corrupt, ReaderSource, QStringLiteral("The archive is damaged: %1").arg(what));
}

[[noreturn]] void ThrowUnsafe(const QString& path, const QString& why)
{
    throw DistributionError(ErrorKind::UnsafeEntry, ReaderSource,
                            QStringLiteral("The archive entry \"%1\" was refused: %2").arg(path, why));
}

// Letters, digits and the like are shown as they are; control characters as \xNN.
QString Printable(const QString& path)
{
    // A line feed in a name, for example, shows as \x0a, so a refused name cannot break up the
    // message that quotes it.
    QString shown;
    for (QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

// The count is not tied to the entries that follow: the caller must append exactly this many,
// because the reader takes its number of rounds from here.
void AppendArchiveCount(QByteArray& archive, qint32 count)
{
    char bytes[4];
    qToLittleEndian<qint32>(count, bytes);
    archive.append(bytes, 4);
}

QString ToStoredArchivePath(const QString& relativePath)
{
    QString stored = relativePath;
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return stored;
}

void AppendArchiveEntry(QByteArray& archive, const QString& relativePath, QByteArrayView content)
{
    const QString stored = ToStoredArchivePath(relativePath);
    // Tested before encoding, since the encoded bytes must stand for the same name when read back.
    // All three checks come before the first append, so a refused file leaves the archive as it
    // was.
    if (!platform::IsWindows1252(stored))
        throw DistributionError(ErrorKind::File, WriterSource,
                                QStringLiteral("The file name holds characters that a package cannot store"), relativePath);
    const QByteArray path = platform::EncodeWindows1252(stored);
    if (path.size() > std::numeric_limits<qint16>::max())
        throw DistributionError(ErrorKind::Overflow, WriterSource, QStringLiteral("Overflow: the file's path is longer than 32,767 characters"), relativePath);
    if (content.size() > std::numeric_limits<qint32>::max())
        throw DistributionError(ErrorKind::Overflow, WriterSource, QStringLiteral("Overflow: the file is larger than 2 GB"), relativePath);
    // One buffer serves both lengths; the path length uses only its first two bytes. The path
    // a\b.txt with 5 bytes of content takes 2 + 7 + 4 + 5 = 18 bytes.
    char length[4];
    qToLittleEndian<qint16>(static_cast<qint16>(path.size()), length);
    archive.append(length, 2);
    archive.append(path);
    qToLittleEndian<qint32>(static_cast<qint32>(content.size()), length);
    archive.append(length, 4);
    archive.append(content.data(), content.size());
}

QString CheckedArchivePath(const QString& storedPath)
{
    QString refusal;
    // An empty result is the sign of refusal, and the reason then stands in refusal.
    const QString path = platform::ConfinedRelativePath(storedPath, &refusal);
    if (path.isEmpty())
        ThrowUnsafe(Printable(storedPath), refusal);
    return path;
}

std::vector<ArchiveEntry> ReadFolderArchive(QByteArrayView archive)
{
    const qsizetype size = archive.size();
    const auto* data = reinterpret_cast<const uchar*>(archive.data());
    if (size < 4)
        ThrowCorrupt(QStringLiteral("the entry count is missing"));
    const qint32 count = qFromLittleEndian<qint32>(data);
    if (count < 0)
        ThrowCorrupt(QStringLiteral("the entry count %1 is negative").arg(count));
    // Each entry takes at least 6 bytes, so the count can be checked before anything is kept.
    if (qint64(count) * 6 > size - 4)
        ThrowCorrupt(QStringLiteral("%1 entries do not fit in %2 bytes").arg(count).arg(size));

    std::vector<ArchiveEntry> entries;
    // The check above bounds this reservation: an archive of 100 bytes can claim at most 16
    // entries, as 17 * 6 = 102 exceeds the 96 bytes after the count. A damaged count therefore
    // cannot ask for a huge block of memory.
    entries.reserve(static_cast<std::size_t>(count));
    QSet<QString> files;
    QSet<QString> folders;
    qsizetype position = 4;
    for (qint32 i = 0; i < count; ++i) {
        if (size - position < 2)
            ThrowCorrupt(QStringLiteral("entry %1 is cut short").arg(i + 1));
        const qint16 pathLength = qFromLittleEndian<qint16>(data + position);
        position += 2;
        // The length is signed, so stored bytes FF FF read as -1 and are refused. A length of 0
        // passes here and is left to CheckedArchivePath.
        if (pathLength < 0 || size - position < pathLength)
            ThrowCorrupt(QStringLiteral("the name of entry %1 does not fit").arg(i + 1));
        ArchiveEntry entry;
        entry.storedPath = platform::DecodeWindows1252(QByteArray(archive.data() + position, pathLength));
        position += pathLength;
        entry.relativePath = CheckedArchivePath(entry.storedPath);
        if (size - position < 4)
            ThrowCorrupt(QStringLiteral("entry %1 is cut short").arg(i + 1));
        entry.contentSize = qFromLittleEndian<qint32>(data + position);
        position += 4;
        if (entry.contentSize < 0 || size - position < entry.contentSize)
            ThrowCorrupt(QStringLiteral("the content of \"%1\" does not fit").arg(entry.storedPath));
        // Counted from the start of the archive, so an entry is of use only together with the same
        // archive bytes.
        entry.contentOffset = position;
        position += entry.contentSize;

        // A file may be written twice (the later one wins), but never be a folder as well.
        if (folders.contains(entry.relativePath))
            ThrowUnsafe(entry.storedPath, QStringLiteral("a folder of that name is in the archive too"));
        // Visits each leading folder: a/b/c.txt checks and records "a", then "a/b". Together with
        // the test above this catches a clash in either order, whether the file "a" comes before
        // "a/b" or after it.
        for (qsizetype slash = entry.relativePath.indexOf(QLatin1Char('/')); slash != -1;
             slash = entry.relativePath.indexOf(QLatin1Char('/'), slash + 1)) {
            const QString folder = entry.relativePath.left(slash);
            if (files.contains(folder))
                ThrowUnsafe(entry.storedPath, QStringLiteral("a file of that folder's name is in the archive too"));
            folders.insert(folder);
        }
        files.insert(entry.relativePath);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace distribution
