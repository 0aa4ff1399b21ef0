#pragma once
// Packs a folder tree into one folder archive, optionally compressed into the Huffman container,
// and unpacks such an archive into a folder again. What it does is reported through the events
// below, which the package windows turn into their step rows and progress; AbortNow() stops a
// running operation at its next check, and every later one at its first.
#include "distribution/clsHuffman.h"
#include "distribution/DistributionError.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace distribution {

// State codes of StatusChange.
enum ArchiveState : int {
    StateCompressionStarts = 1, StateCompressionDone = 2, StateArchiveOpening = 3, StateArchiveWritten = 4,
    StateEntriesCounted = 5, StateArchiveExtracted = 6, StateListingFolder = 7, StateFileListMade = 8,
    StateSaveStarts = 9, StateExtractStarts = 10, StateArchiveOpened = 11, StateDecompressionStarts = 12,
    StateDecompressionDone = 13, StateSaveEnds = 14,
};

struct CompressionEvents {
    std::function<void(int State)> StatusChange;
    std::function<void(int Percent)> BuildArchiveProgress;
    std::function<void(int Percent)> ExtractArchiveProgress;
    std::function<void(int Percent)> CompressArchiveProgress;
    std::function<void(int Percent)> DeCompressArchiveProgress;
    // name, folder (with its trailing separator), size in bytes
    std::function<void(const QString&, const QString&, qint64)> AddingFile;
    std::function<void(const QString&, const QString&, qint64)> ExtractingFileFromArchive;
    std::function<void(qint64 NormalArchiveSize, qint64 CompressedArchiveSize)> CompressionDone;
};

class CompressionControl {
public:
    void setEvents(CompressionEvents events) { events_ = std::move(events); }

    // Writes the archive of every file below sPath (hidden files and folders left out) to
    // sArchiv, compressed when CompressFile is true; the archive replaces sArchiv only once it
    // is complete. Returns the number of files, or 0 when aborted during the file loop (an abort
    // during the compression returns the number of files); an aborted operation leaves no
    // sArchiv. Throws DistributionError for a file that cannot be read, a name the archive cannot
    // hold, or an archive that cannot be written; sArchiv is then removed.
    qint32 SaveFilesToArchiv(const QString& sPath, const QString& sArchiv, bool CompressFile);

    // Recreates the archived files below sDestDir (created when missing). Every entry is checked
    // before the first file is written; links found in the destination are never followed.
    // Returns the number of files, 0 when the archive is missing (after adding the box "The archive
    // does not exist!" to problems) or when aborted (files already written stay). Throws
    // DistributionError for a damaged archive, a refused entry or a file that cannot be written.
    qint32 ExtractFilesFromArchiv(const QString& sArchiv, const QString& sDestDir, bool Decompress,
                                  platform::MessageRequests& problems);

    void AbortNow() { abort_ = true; }
    bool isAborted() const { return abort_; }

private:
    void raiseStatus(int state);
    // Relays the coder's progress and hands on an abort; the events run between reports.
    void connectCoder(clsHuffman& coder, bool compressing);

    CompressionEvents events_;
    bool abort_ = false;
};

// The full paths of the files below a folder: the folder's own files first (in name order), then
// the whole tree of each subfolder in turn. Hidden files and folders, and links to folders, are
// left out; folders that cannot be read are passed over.
QStringList GetAllFilesInFolder(const QString& path, bool recursive);

} // namespace distribution
