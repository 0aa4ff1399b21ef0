#pragma once
// Frame folders of the editor's Frames window: the user folders in Config/Folders and the
// frame-to-folder assignments in Config/Frames. Every operation reads the files afresh, changes
// them and writes them back at once, each through a temporary file.
//
// Config/Folders: "LIST OF FOLDERS", 15 dashes, the editor version, N, then N folder names.
// Config/Frames: "LIST OF CLASSIFIED FRAMES", 15 dashes, the editor version, P, then P pairs
// (frame name, folder name).
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/VariableCollections.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace storage {

QString AllFramesFolderName();    // "Project Frames (All)"
QString DefaultFolderName();      // "Default Folder"

struct FrameAssignment {
    QString frame;
    QString folder;
    bool operator==(const FrameAssignment&) const = default;
};

QString FoldersListPath();
QString FramesListPath();

// The user folder names; none when the file is missing. Throws FileError.
QStringList ReadFrameFolders();
QStringList ParseFrameFolders(platform::SequentialReader& reader);
// Throws FileError.
void SaveFrameFolders(const QStringList& folders);

// The assignments in file order; none when the file is missing. Throws FileError.
QList<FrameAssignment> LoadFrameAssignments();
QList<FrameAssignment> ParseFrameAssignments(platform::SequentialReader& reader);
// The operations below that write hand the boxes of their failures to the window through
// `problems`, which shows them in order.

// Replaces Config/Frames. Throws FileError.
void WriteFrameAssignments(const QList<FrameAssignment>& assignments);
// The same; a failure adds "Error saving list of frames." and gives false.
bool SaveFrameAssignments(const QList<FrameAssignment>& assignments, platform::MessageRequests& problems);
// The same through a keyed collection: each assignment an element without a key, Name the frame,
// Value the folder. Loading empties the collection first.
void LoadFrameAssignments(VariablesStrCollection& collection);
bool SaveFrameAssignments(const VariablesStrCollection& collection, platform::MessageRequests& problems);

// A failure to read reaches the caller as FileError; a failure to save adds its box.
void AssignFrameToFolder(const QString& frame, const QString& folder, platform::MessageRequests& problems);
void RemoveFrameAssignment(const QString& frame, platform::MessageRequests& problems);
void RenameFrameAssignment(const QString& oldFrame, const QString& newFrame, platform::MessageRequests& problems);
// Moves the frames (the selected rows of the Frames window) to the folder; either fixed folder
// means "Default Folder".
void MoveFramesToFolder(const QStringList& frames, const QString& folder, platform::MessageRequests& problems);

// Writes Config/Frames from the rows of a list (frame, folder): rows of "Default Folder" or of no
// folder are left out.
bool SaveFramesListFolders(const QList<FrameAssignment>& rows, platform::MessageRequests& problems);

// The rows that listing a folder shows, in the order of the frame files (*.fme of the Frames
// folder): "Project Frames (All)" every frame with its folder, "Default Folder" the frames that no
// user folder holds, a user folder the frames assigned to it. Throws FileError.
QList<FrameAssignment> ListFramesOfFolder(const QString& folder);

// The input box that the folder operations ask with: prompt, title, proposed text; nothing when
// cancelled.
using AskForText = std::function<std::optional<QString>(const QString& prompt, const QString& title,
                                                        const QString& proposed)>;

// Why a name typed for a folder is refused, in the order the checks run: a double quote, a number,
// the name of a fixed folder or of another user folder (in any case).
enum class FolderNameProblem { None, QuotationMark, Number, AlreadyExists };
// `renamed` is the folder being renamed (its own name in another case is no clash); empty when
// a folder is created.
FolderNameProblem CheckFolderName(const QString& name, const QStringList& folders, const QString& renamed = {});
// The box of each refusal: the quotation-mark box of storage/Validation.h, "You cannot enter a
// number." (Invalid Name) or "A folder with the name you specified already exists..." (Already
// Exists). The window shows it (storage/windows/FrameFolderBoxes.h).
platform::MessageRequest FolderNameProblemBox(FolderNameProblem problem);
// Where the folder operations hand a refused name before they ask again.
using RefuseFolderName = std::function<void(FolderNameProblem)>;

// Asks for a name and appends a user folder; the new name, or empty when nothing was created.
QString CreateFrameFolder(const AskForText& ask, const RefuseFolderName& refuse, platform::MessageRequests& problems);
// After the confirmation ("Confirm?", OK and Cancel, asked through `ask`), removes the user folder;
// its frames fall back to "Default Folder".
bool RemoveFrameFolder(const QString& folder, const platform::AskQuestion& ask, platform::MessageRequests& problems);
// Asks for a new name and renames the folder and its assignments; the new name, or empty.
QString RenameFrameFolder(const QString& folder, const AskForText& ask, const RefuseFolderName& refuse,
                          platform::MessageRequests& problems);

} // namespace storage
