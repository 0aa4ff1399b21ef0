#pragma once
// Moving a frame's working files between the working folder (Temp) and its data packs: packing
// when the author leaves the frame editor, unpacking when the frame editor opens a frame, and the
// one-time packing of projects that kept working files in sub-folders of Areas. Editor only.
#include "platform/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace storage {

// A problem met while moving working files, in the words the editor's box shows; the kind tells
// which box shows it (storage/windows/FramePackingBoxes.h).
class FramePackingProblem : public platform::Error {
public:
    enum class Kind {
        Failure,         // the box "Error": the step was not done
        Warning,         // the box "Warning": the step went on
        DamagedRecords,  // the box "Damaged Frame Data": the frame opens with what its records hold
        FoldersRemained, // the box "Unable To Delete Folders"
    };
    FramePackingProblem(Kind kind, QString words) : platform::Error(std::move(words)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The problems of one call, in the order they were met.
using FramePackingProblems = std::vector<FramePackingProblem>;

// Packs the working files of folder into the frame's packs. The new packs are written beside the
// old ones and replace them only once all of them are written, so a failure leaves the old packs
// as they were. True when packing ran to its end (also when emptying the folder failed). Each
// problem met is added to problems.
bool PackFrameData(const QString& frame, const QString& folder, bool emptyFolder, FramePackingProblems& problems);

// The working files unpacked, by file name, with their bytes: the frame editor builds the frame
// from them instead of reading them back.
using UnpackedWorkingFiles = QHash<QString, QByteArray>;

// Unpacks the frame's packs into the working folder. Files already in the folder are moved to a
// new folder under the project's "TempBackup" folder with a warning, never deleted. With
// unpacked, each file written is also kept there. Each problem met is added to problems.
bool ExtractFrameData(const QString& frame, FramePackingProblems& problems, UnpackedWorkingFiles* unpacked = nullptr);

// Packs every sub-folder of Areas that belongs to a frame; with removeSubfolders they are removed.
// Each problem met is added to problems.
bool PackAllFrames(bool removeSubfolders, FramePackingProblems& problems);

// The folder that ExtractFrameData moved leftover working files into last; empty when none.
QString LastWorkingFilesBackup();

// Makes a new folder under the project's "TempBackup" folder, named by the time; its path with
// '/', or empty when it could not be made.
QString MakeTempBackupFolder();

} // namespace storage
