/*
 * Turns a folder tree into one archive file and back, with the whole archive held in memory in
 * both directions. Saving lists the files, appends each one to a byte array, optionally runs that
 * array through the coder and writes the result in one go. Extracting reads the file, decodes it
 * if asked, parses all entries and then writes them one by one. Both directions let events run
 * between steps, which gives a handler the chance to call AbortNow(); the shared abort_ flag is
 * tested after those pauses.
 */
#include "distribution/CompressionControl.h"

#include "distribution/FolderArchive.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SafeFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace distribution {
namespace {

const QString SaveSource = QStringLiteral("CompressionControl.SaveFilesToArchiv()");
const QString ExtractSource = QStringLiteral("CompressionControl.ExtractFilesFromArchiv()");

// Rounds down, so 2 of 3 gives 66 and 100 appears only when done reaches total. The total must not
// be zero; both callers sit inside loops that run only when there is at least one file.
int WholePercent(qint64 done, qint64 total)
{
    return static_cast<int>(std::floor(static_cast<double>(done) / static_cast<double>(total) * 100.0));
}

// Appends to the caller's list, so one list grows through the whole recursion. Links to folders
// are filtered out, which keeps a link to a parent folder from making the recursion endless.
void AppendFolderFiles(const QString& folder, bool recursive, QStringList& files)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : entries)
        files.append(file.absoluteFilePath());
    if (!recursive)
        return;
    // The subfolders are collected first and listed after, so each folder's own files come first.
    const QFileInfoList subfolders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& subfolder : subfolders)
        AppendFolderFiles(subfolder.absoluteFilePath(), true, files);
}

// Accepts at most 2147483647 bytes, because the sizes are cast to qint32 further on. The overflow
// error thrown inside the try is not a FileError, so it leaves with its own kind instead of being
// turned into ErrorKind::File.
QByteArray ReadArchiveFile(const QString& path, const QString& source)
{
    try {
        QByteArray bytes = platform::ReadWholeFileBytes(path);
        if (bytes.size() > std::numeric_limits<qint32>::max())
            throw DistributionError(ErrorKind::Overflow, source, QStringLiteral("Overflow: the file is larger than 2 GB"), path);
        return bytes;
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, source, error.message(), path);
    }
}

} // namespace

QStringList GetAllFilesInFolder(const QString& path, bool recursive)
{
    QStringList files;
    AppendFolderFiles(QDir(path).absolutePath(), recursive, files);
    return files;
}

void CompressionControl::raiseStatus(int state)
{
    if (events_.StatusChange)
        events_.StatusChange(state);
}

// The listener refers to both this object and the coder, so neither may go away while the coder
// works; both operations keep the coder as a local for that reason. The flag is tested after the
// events have run, so an abort raised by a handler in that pause reaches the coder at the same
// report.
void CompressionControl::connectCoder(clsHuffman& coder, bool compressing)
{
    coder.setProgressListener([this, &coder, compressing](int percent) {
        const auto& relay = compressing ? events_.CompressArchiveProgress : events_.DeCompressArchiveProgress;
        if (relay)
            relay(percent);
        platform::LetEventsRun();
        if (abort_)
            coder.AbortNow();
    });
}

qint32 CompressionControl::SaveFilesToArchiv(const QString& sPath, const QString& sArchiv, bool CompressFile)
{
    clsHuffman coder;
    connectCoder(coder, true);
    raiseStatus(StateSaveStarts);
    raiseStatus(StateListingFolder);
    const QString root = QDir(sPath).absolutePath();
    const QStringList files = GetAllFilesInFolder(root, true);
    if (files.size() > std::numeric_limits<qint32>::max())
        throw DistributionError(ErrorKind::Overflow, SaveSource, QStringLiteral("Overflow: too many files"), sPath);
    const qint32 count = static_cast<qint32>(files.size());
    raiseStatus(StateFileListMade);
    raiseStatus(StateArchiveOpening);

    // The archive is built in memory, sized from the listing so that it grows only once.
    qint64 expected = 4;
    // With the root "/a/b" and a single 100-byte file "/a/b/c.txt" this gives 4 + 6 + (10 - 4) +
    // 100 = 116. It only guides the reservation; a file that changes size after the listing does
    // no harm.
    for (const QString& file : files)
        expected += 6 + (file.size() - root.size()) + QFileInfo(file).size();
    QByteArray archive;
    archive.reserve(static_cast<qsizetype>(std::min<qint64>(expected, std::numeric_limits<qint32>::max())));
    AppendArchiveCount(archive, count);
    for (qint32 j = 0; j < count; ++j) {
        const QString& file = files[j];
        // Cuts off the root and its separator: "/a/b/c.txt" below "/a/b" becomes "c.txt". A root
        // such as "/" already ends in the separator, so nothing extra is skipped there.
        const QString relative = file.mid(root.size() + (root.endsWith(QLatin1Char('/')) ? 0 : 1));
        const QByteArray content = ReadArchiveFile(file, SaveSource);
        AppendArchiveEntry(archive, relative, content);
        // Tested after every entry, so the cast of the archive size to qint32 for the coder cannot
        // overflow.
        if (archive.size() > std::numeric_limits<qint32>::max())
            throw DistributionError(ErrorKind::Overflow, SaveSource, QStringLiteral("Overflow: the archive would be larger than 2 GB"), sPath);
        platform::LetEventsRun();
        const QFileInfo info(file);
        if (events_.AddingFile)
            events_.AddingFile(info.fileName(), info.absolutePath() + QLatin1Char('/'), content.size());
        if (events_.BuildArchiveProgress)
            events_.BuildArchiveProgress(WholePercent(j + 1, count));
        // Up to this point the archive exists only in memory, so leaving here has written nothing
        // to sArchiv.
        if (abort_)
            return 0;
    }

    // Taken before EncodeByte replaces the contents of archive, so that CompressionDone can report
    // both sizes.
    const qint64 normalSize = archive.size();
    if (!CompressFile) {
        try {
            platform::WriteFileAtomically(sArchiv, archive);
        } catch (const platform::FileError& error) {
            throw DistributionError(ErrorKind::File, SaveSource, error.message(), sArchiv);
        }
        raiseStatus(StateArchiveWritten);
        raiseStatus(StateSaveEnds);
        platform::LetEventsRun();
        raiseStatus(StateSaveEnds);
        return count;
    }
    // On this path the state means that the archive is complete in memory; the file is written
    // only after the compression.
    raiseStatus(StateArchiveWritten);
    raiseStatus(StateCompressionStarts);
    platform::LetEventsRun();
    const bool completed = coder.EncodeByte(archive, static_cast<qint32>(archive.size()));
    platform::LetEventsRun();
    // The count is the same as on success, so a caller has to ask isAborted() to tell the two
    // apart.
    if (!completed || abort_)
        return count;
    try {
        platform::WriteFileAtomically(sArchiv, archive);
    } catch (const platform::FileError& error) {
        throw DistributionError(ErrorKind::File, SaveSource, error.message(), sArchiv);
    }
    if (events_.CompressionDone)
        events_.CompressionDone(normalSize, archive.size());
    raiseStatus(StateCompressionDone);
    platform::LetEventsRun();
    raiseStatus(StateSaveEnds);
    return count;
}

qint32 CompressionControl::ExtractFilesFromArchiv(const QString& sArchiv, const QString& sDestDir, bool Decompress,
                                                  platform::MessageRequests& problems)
{
    raiseStatus(StateExtractStarts);
    clsHuffman coder;
    connectCoder(coder, false);
    // A folder at this path fails the test too. Since an archive without entries also returns 0,
    // only the added box tells a missing archive from an empty one.
    if (!QFileInfo(sArchiv).isFile()) {
        problems.append({QString(), QStringLiteral("The archive does not exist!"), platform::MessageIcon::Critical,
                         platform::MessageButtons::Ok});
        return 0;
    }
    QByteArray archive = ReadArchiveFile(sArchiv, ExtractSource);
    if (Decompress) {
        raiseStatus(StateDecompressionStarts);
        bool completed = false;
        try {
            completed = coder.DecodeByte(archive, static_cast<qint32>(archive.size()));
        } catch (const DistributionError& error) {
            // The decoder receives bytes only, so the archive's path is added to its error here.
            throw error.withFile(sArchiv);
        }
        platform::LetEventsRun();
        if (!completed || abort_)
            return 0;
        raiseStatus(StateDecompressionDone);
    }
    raiseStatus(StateArchiveOpened);
    std::vector<ArchiveEntry> entries;
    try {
        // Each entry holds an offset and a size into archive, not its own content, so archive must
        // stay unchanged until the last file is written. Parsing everything before the writer is
        // created means a damaged archive is refused before the destination is touched.
        entries = ReadFolderArchive(archive);
    } catch (const DistributionError& error) {
        throw error.withFile(sArchiv);
    }
    raiseStatus(StateEntriesCounted);

    const qint32 count = static_cast<qint32>(entries.size());
    try {
        platform::SafeFolderWriter writer(sDestDir);
        for (qint32 i = 0; i < count; ++i) {
            const ArchiveEntry& entry = entries[static_cast<std::size_t>(i)];
            const QString target = writer.prepareFile(entry.relativePath);
            const QFileInfo info(target);
            // Raised before the file is written, whereas AddingFile in the save loop comes after
            // its file has been read.
            if (events_.ExtractingFileFromArchive)
                events_.ExtractingFileFromArchive(info.fileName(), info.absolutePath() + QLatin1Char('/'), entry.contentSize);
            writer.writeFile(entry.relativePath, QByteArrayView(archive.constData() + entry.contentOffset, entry.contentSize));
            platform::LetEventsRun();
            if (events_.ExtractArchiveProgress)
                events_.ExtractArchiveProgress(WholePercent(i + 1, count));
            if (abort_)
                return 0;
        }
    } catch (const platform::FileError& error) {
        // Names the file the writer failed on, not the archive, since the trouble lies in the
        // destination.
        throw DistributionError(ErrorKind::File, QStringLiteral("CompressionControl.ExtractFilesFromArchiv()"), error.message(), error.file());
    }
    raiseStatus(StateArchiveExtracted);
    return count;
}

} // namespace distribution
