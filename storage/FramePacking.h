#pragma once
// Moving a frame's working files between the working folder (Temp) and its data packs: packing
// when the author leaves the frame editor, unpacking when the frame editor opens a frame, and the
// one-time packing of projects that kept working files in sub-folders of Areas. Editor only.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace storage {

// Packs the working files of folder into the frame's packs. The new packs are written beside the
// old ones and replace them only once all of them are written, so a failure leaves the old packs
// as they were. True when packing ran to its end (also when emptying the folder failed).
bool PackFrameData(const QString& frame, const QString& folder, bool emptyFolder);

// The working files unpacked, by file name, with their bytes: the frame editor builds the frame
// from them instead of reading them back.
using UnpackedWorkingFiles = QHash<QString, QByteArray>;

// Unpacks the frame's packs into the working folder. Files already in the folder are moved to a
// new folder under the project's "TempBackup" folder after the warning, never deleted. With
// unpacked, each file written is also kept there.
bool ExtractFrameData(const QString& frame, UnpackedWorkingFiles* unpacked = nullptr);

// Packs every sub-folder of Areas that belongs to a frame; with removeSubfolders they are removed.
bool PackAllFrames(bool removeSubfolders);

// The folder that ExtractFrameData moved leftover working files into last; empty when none.
QString LastWorkingFilesBackup();

// Makes a new folder under the project's "TempBackup" folder, named by the time; its path with
// '/', or empty when it could not be made.
QString MakeTempBackupFolder();

} // namespace storage
