#pragma once
// The resource window's operations on files: bringing a file from anywhere into a category's
// folder, choosing a listed file of another folder, deleting, renaming, opening a file with its
// program and opening a category's folder. Nothing here writes outside the category's folder:
// names are single path components, and a name held by a link or a non-file is refused.
//
// The operations ask their questions through the `ask` callback the window supplies and hand
// their problems back in `problems`, the boxes the window shows in order after the call; `release`
// callbacks let the window's media preview let go of a file before it is deleted or renamed.

#include "platform/MessageBox.h"

#include <QString>

#include <functional>

namespace authoring {

// The open dialog's filter for an import into a category: its own entry, the all-supported
// entry and "All Files (*.*)|*.*".
QString ImportFilterFor(int category);

enum class ImportOutcome {
    Nothing,  // refused, cancelled or failed (the box in the problems); a picker stays open
    Chosen,   // the picker answers `name`
    Listed,   // the manager lists the category again
};
struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Nothing;
    QString name;
};
// Brings the chosen file into the category's folder. In a picker an existing file of the same
// name asks "File Already Listed" with Yes, No and Cancel (No answers the file already there);
// the manager asks Yes or No and ignores the file when it already is the one in the folder.
ImportResult ImportIntoCategory(const QString& sourcePath, int category, bool picker, const platform::AskQuestion& ask,
                                platform::MessageRequests& problems);

// The picker's choice of a listed file (`folder` + `name`) for its category: a file of another
// folder is copied into the category's folder after "Click 'OK' to continue."; a file of that
// name already there is chosen silently when it holds the same bytes, else "File Already Listed"
// asks. The answer is the name to return, or nothing while the picker should stay open.
std::optional<QString> ChooseListedFile(const QString& folder, const QString& name, int category,
                                        const platform::AskQuestion& ask, platform::MessageRequests& problems);

// Deletes one listed file. A missing file gives "File Not Found:"; unless `multiple`, the author
// is asked first. True when the file was deleted.
bool DeleteResourceFile(const QString& path, bool multiple, const std::function<void()>& release,
                        const platform::AskQuestion& ask, platform::MessageRequests& problems);

// Why `newName` cannot replace `oldName` in `folder`, in the order of the checks: it is unchanged,
// it holds a forbidden character, or an entry of the folder holds it in any letter case (the
// empty name holds the folder itself) or it is no single name.
enum class ResourceNameProblem { None, Unchanged, InvalidCharacters, AlreadyExists };
ResourceNameProblem CheckResourceName(const QString& folder, const QString& oldName, const QString& newName);
// The box of a refused name: the invalid-characters box of storage/Validation.h, or "Cannot rename
// '<old>': A file with the name you specified already exists..." (Error Renaming File). An
// unchanged name has none (an empty request). The resource window shows it
// (authoring_tools/windows/ResourceNameBox.h).
platform::MessageRequest ResourceNameProblemBox(ResourceNameProblem problem, const QString& oldName);

// Renames `oldName` in `folder` to `newName`; a name that CheckResourceName refuses is left
// alone without a word (the window has shown why). On a handheld project an icon's PNG companion
// follows it. True when the file was renamed.
bool RenameResourceFile(const QString& folder, const QString& oldName, const QString& newName,
                        const std::function<void()>& release, platform::MessageRequests& problems);

// Opens a file with the desktop's program for its type; a program file asks first.
void OpenWithAssociatedProgram(const QString& path, const platform::AskQuestion& ask, platform::MessageRequests& problems);

// Opens a category's folder in the desktop's file manager (the project folder for 0, the shared
// folder for 10).
void OpenCategoryFolder(int category, platform::MessageRequests& problems);

} // namespace authoring
