#pragma once
// Copying a folder tree the way the editor's start-up copies its shared folders: with a simple
// progress window (no file names) and a question before a file is replaced. The copy is done
// here; what the user sees goes through FolderCopyFeedback, which the editor installs.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

enum class ReplaceAnswer { Replace, Skip, Cancel };

class FolderCopyFeedback {
public:
    virtual ~FolderCopyFeedback() = default;
    virtual void begin(int fileCount) = 0;
    // Called after each file; false when the user aborted the copy.
    virtual bool fileCopied(int filesDone) = 0;
    // Asked before a file of the target is replaced; Cancel aborts the copy.
    virtual ReplaceAnswer askReplace(const QString& targetFile) = 0;
    virtual void end() = 0;
    // Shows the box of a copy that could not start ("Error while copying ...") or was aborted
    // ("The file copy operation has failed").
    virtual void tell(const platform::MessageRequest& box) = 0;
};

// The feedback in use; none (no window, files replaced without asking, no box) unless one is
// installed.
FolderCopyFeedback* CurrentFolderCopyFeedback();
// Installs a feedback (the caller keeps ownership); nullptr removes it.
void SetFolderCopyFeedback(FolderCopyFeedback* feedback);

enum class CopyFolderResult { Copied, Failed, Aborted, NotStarted };

// How the copied files reach the disk.
enum class CopySync {
    // Each file is written beside its target, synced and renamed into place, so a file it
    // replaces is never left torn whatever happens.
    EachFile,
    // For a staging folder that nothing uses until it is complete and renamed into place: new
    // files are written straight under their names and nothing is synced; the caller makes the
    // staged tree durable once (platform::SyncFileSystemsOf) before it renames it. An existing
    // file is still replaced as with EachFile.
    Deferred,
};

// Copies the source folder with everything under it (hidden files too) to the target. When the
// target is an existing folder, the source becomes a subfolder of it; otherwise the target is
// created with the source's content. Symbolic links are copied as links, never followed.
// - user aborted: error box "Operation Aborted" / "The file copy operation has failed";
// - cannot start (no source folder, target inside the source): error box "Error" with
//   "Error while copying '<source>' to '<target>'." and the reason;
// - a file that cannot be written ends the copy without a box (Failed).
CopyFolderResult CopyFolder(const QString& source, const QString& target, CopySync sync = CopySync::EachFile);

} // namespace storage
