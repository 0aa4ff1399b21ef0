#pragma once
// The files of one frame as a whole, as the Frames window renames, copies and removes them: the
// settings file "<frame>.fme" and the rest of the set (hotspot count, sound channels, rippling
// water, thumbnail, dialogue, data packs and merged packs). Names are found without regard to
// letter case. The working files of the frame open in the editor (Temp) are never touched.
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <functional>

namespace frame_editor {

// One file of a frame's set: its folder (a project path) and its extension with the dot.
struct FrameFile {
    enum Folder { Frames, Thumbnails, FramesData };
    Folder folder;
    QString extension;
};

// The set without the settings file, in the order removal deletes them: ".lks", ".chn", the
// thumbnail ".bmp", ".rwe", ".rwm", ".dlg", ".fm0" to ".fm5", ".mr1" to ".mr3".
const QList<FrameFile>& FrameFileSet();
// Where the file of the set lies for the frame, in the current project.
QString FrameFilePath(const FrameFile& file, const QString& frame);
QString FrameSettingsPath(const QString& frame);
// True when the frame's settings file exists (any letter case).
bool FrameExists(const QString& frame);

// The clone name that duplicating proposes: the name split into a head and a trailing number of
// one or two digits (not zero; names shorter than three characters are never split), then the
// first free name head + k for k = number + 1, ..., the number written with at least as many
// digits ("Room05" gives "Room06", "Kitchen" "Kitchen01", "Room9" "Room10", "Room00"
// "Room0001", "A5" "A501"). Throws platform::Error when k would pass 32767.
QString ProposeCloneName(const QString& frame, const std::function<bool(const QString&)>& taken);

// Why a typed frame name cannot be used as a file name: it holds a character that file names may
// not hold, or it starts with a dot (such files are hidden, and the frame would vanish from the
// project). The character check comes first.
enum class FrameNameProblem { None, InvalidCharacters, StartsWithDot };
FrameNameProblem CheckFrameName(const QString& name);
// The box of each problem: the invalid-characters box of storage/Validation.h, or "A frame name
// cannot start with a dot." (Invalid Name). The Frames window shows it
// (frame_editor/windows/FrameNameBox.h).
platform::MessageRequest FrameNameProblemBox(FrameNameProblem problem);

// Gives every file of the frame the new name, settings file first. All or nothing: files that
// already carry a new name (stale leftovers) are moved to a new folder under "TempBackup" first,
// and a failure renames back what was renamed, returns the leftovers and throws platform::Error.
// The caller has refused a new name whose settings file exists.
void RenameFrameFiles(const QString& oldName, const QString& newName);

// Copies every file of the frame present to the clone's name; a file of the clone's name is never
// overwritten. Throws platform::Error when the clone has no settings file afterwards.
void DuplicateFrameFiles(const QString& frame, const QString& clone);

// Deletes the set, then the settings file; a missing or undeletable settings file throws
// platform::Error (the rest stays deleted).
void RemoveFrameFiles(const QString& frame);

} // namespace frame_editor
