/*
 * Keeps the project's frame folders in two list files: one with the folder names, one with pairs
 * of frame and folder. Nothing is cached: a change loads a whole list, edits it in memory and
 * writes it back whole. A frame without a pair belongs to the default folder, so moving a frame
 * there means dropping its pairs. The functions that talk to the user get their questions as
 * callbacks, and failed saves of the pairs end up as boxes in problems.
 */
#include "storage/FrameFolders.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"

#include <QHash>
#include <algorithm>

namespace storage {
namespace {

using platform::MessageIcon;

// Frame and folder names are compared without regard to case, as in the pair (hero, Props) that
// serves the file Hero.fme.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The two built-in folders: CheckFolderName refuses their names for user folders, and assigning or
// moving a frame to one of them stores no pair.
bool IsFixedFolder(const QString& folder)
{
    return SameName(folder, AllFramesFolderName()) || SameName(folder, DefaultFolderName());
}

// Writes four items: title, a line of 15 dashes, version text and count. The parsers skip the
// first three and read the fourth, so an item added here must be matched by their skipItems(3).
void WriteHeader(platform::SequentialWriter& writer, const QString& title, qint64 count)
{
    writer.writeString(title).writeString(QString(15, u'-')).writeString(EditorVersionText()).writeInteger(count);
}

platform::MessageRequest FolderError(const QString& text)
{
    return {QStringLiteral("Error"), text, MessageIcon::Warning, platform::MessageButtons::Ok};
}

} // namespace

// Gives the first problem found, in the order quotation mark, number, name taken. The parameter
// renamed is empty for a new folder; for a rename it is the current name, which then does not
// count as taken, so "Props" can become "props".
FolderNameProblem CheckFolderName(const QString& name, const QStringList& folders, const QString& renamed)
{
    if (ContainsQuote(name))
        return FolderNameProblem::QuotationMark;
    // A name that MakeKeyFromName would change in any way is refused under this heading.
    if (MakeKeyFromName(name) != name)
        return FolderNameProblem::Number;
    const bool taken = std::any_of(folders.cbegin(), folders.cend(), [&](const QString& existing) {
        return (renamed.isEmpty() || !SameName(existing, renamed)) && SameName(existing, name);
    });
    // The built-in names are tested apart from the list, so they are refused even when the list is
    // empty.
    if (IsFixedFolder(name) || taken)
        return FolderNameProblem::AlreadyExists;
    return FolderNameProblem::None;
}

platform::MessageRequest FolderNameProblemBox(FolderNameProblem problem)
{
    switch (problem) {
    case FolderNameProblem::QuotationMark:
        return NoQuotesAllowedBox();
    case FolderNameProblem::Number:
        return {QStringLiteral("Invalid Name"), QStringLiteral("You cannot enter a number."), MessageIcon::Information};
    case FolderNameProblem::AlreadyExists:
        return {QStringLiteral("Already Exists"),
                QStringLiteral("A folder with the name you specified already exists. Please enter another name."),
                MessageIcon::Information};
    case FolderNameProblem::None:
        break;
    }
    return {};
}

// This text is compared with folder names as well as shown, so a change to it also changes what
// IsFixedFolder and ListFramesOfFolder recognise.
QString AllFramesFolderName()
{
    return QStringLiteral("Project Frames (All)");
}

// Pairs that carry this name in the file are treated by ListFramesOfFolder as if they were absent,
// so the text must keep matching what is stored.
QString DefaultFolderName()
{
    return QStringLiteral("Default Folder");
}

QString FoldersListPath()
{
    return platform::ResolveInFolder(ProjectPaths().ConfigPath, QStringLiteral("Folders"));
}

QString FramesListPath()
{
    return platform::ResolveInFolder(ProjectPaths().ConfigPath, QStringLiteral("Frames"));
}

// A missing file is no error: it gives an empty list, and the first save writes the file.
QStringList ReadFrameFolders()
{
    const QString path = FoldersListPath();
    if (!platform::FileExists(path))
        return {};
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    return ParseFrameFolders(reader);
}

QStringList ParseFrameFolders(platform::SequentialReader& reader)
{
    // Skips title, dashes and version, leaving the reader at the count.
    reader.skipItems(3);
    const qint16 count = reader.readInteger();
    QStringList folders;
    for (int i = 0; i < count; ++i)
        folders.append(reader.readString());
    return folders;
}

void SaveFrameFolders(const QStringList& folders)
{
    platform::SequentialWriter writer;
    WriteHeader(writer, QStringLiteral("LIST OF FOLDERS"), folders.size());
    for (const QString& folder : folders)
        writer.writeString(folder);
    writer.save(FoldersListPath());
}

QList<FrameAssignment> LoadFrameAssignments()
{
    const QString path = FramesListPath();
    if (!platform::FileExists(path))
        return {};
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    return ParseFrameAssignments(reader);
}

// Reads what WriteFrameAssignments wrote: the header, then frame and folder in turn. The order of
// the two reads must stay that of the two writes.
QList<FrameAssignment> ParseFrameAssignments(platform::SequentialReader& reader)
{
    reader.skipItems(3);
    const qint16 count = reader.readInteger();
    QList<FrameAssignment> assignments;
    for (int i = 0; i < count; ++i) {
        FrameAssignment assignment;
        assignment.frame = reader.readString();
        assignment.folder = reader.readString();
        assignments.append(assignment);
    }
    return assignments;
}

// Leaves a FileError to the caller; SaveFrameAssignments is the variant that turns it into a box
// and a false result.
void WriteFrameAssignments(const QList<FrameAssignment>& assignments)
{
    platform::SequentialWriter writer;
    WriteHeader(writer, QStringLiteral("LIST OF CLASSIFIED FRAMES"), assignments.size());
    for (const FrameAssignment& assignment : assignments)
        writer.writeString(assignment.frame).writeString(assignment.folder);
    writer.save(FramesListPath());
}

bool SaveFrameAssignments(const QList<FrameAssignment>& assignments, platform::MessageRequests& problems)
{
    try {
        WriteFrameAssignments(assignments);
        return true;
    } catch (const platform::FileError&) {
        problems.append(FolderError(QStringLiteral("Error saving list of frames.")));
        return false;
    }
}

// The collection holds the frame as element name and the folder as value; the saving overload
// below maps them back the same way. Its former content is dropped first.
void LoadFrameAssignments(VariablesStrCollection& collection)
{
    collection.Clear();
    for (const FrameAssignment& assignment : LoadFrameAssignments())
        collection.Add(assignment.frame, assignment.folder);
}

bool SaveFrameAssignments(const VariablesStrCollection& collection, platform::MessageRequests& problems)
{
    QList<FrameAssignment> assignments;
    for (const auto& element : collection)
        assignments.append({element->Name(), element->Value()});
    return SaveFrameAssignments(assignments, problems);
}

// Adds a pair without looking for earlier ones of the same frame; MoveFramesToFolder is the one
// that drops those first. For a built-in folder nothing is loaded or saved.
void AssignFrameToFolder(const QString& frame, const QString& folder, platform::MessageRequests& problems)
{
    if (IsFixedFolder(folder))
        return;
    QList<FrameAssignment> assignments = LoadFrameAssignments();
    assignments.append({frame, folder});
    SaveFrameAssignments(assignments, problems);
}

void RemoveFrameAssignment(const QString& frame, platform::MessageRequests& problems)
{
    QList<FrameAssignment> assignments = LoadFrameAssignments();
    // Drops each pair of the frame, not just the first, which returns the frame to the default
    // folder.
    assignments.removeIf([&](const FrameAssignment& a) { return SameName(a.frame, frame); });
    SaveFrameAssignments(assignments, problems);
}

void RenameFrameAssignment(const QString& oldFrame, const QString& newFrame, platform::MessageRequests& problems)
{
    QList<FrameAssignment> assignments = LoadFrameAssignments();
    // Names are changed in place, so the pairs keep their file order, on which ListFramesOfFolder
    // relies when a frame has several.
    for (FrameAssignment& assignment : assignments) {
        if (SameName(assignment.frame, oldFrame))
            assignment.frame = newFrame;
    }
    SaveFrameAssignments(assignments, problems);
}

// Moving A and B to Props turns the pairs (a, Old), (C, Old) into (C, Old), (A, Props), (B,
// Props). With a built-in folder as the goal only (C, Old) is left, and A and B fall back to the
// default folder. The list is saved once, after the last frame.
void MoveFramesToFolder(const QStringList& frames, const QString& folder, platform::MessageRequests& problems)
{
    QList<FrameAssignment> assignments = LoadFrameAssignments();
    for (const QString& frame : frames) {
        assignments.removeIf([&](const FrameAssignment& a) { return SameName(a.frame, frame); });
        if (!IsFixedFolder(folder))
            assignments.append({frame, folder});
    }
    SaveFrameAssignments(assignments, problems);
}

// Replaces the whole stored list with these rows. Rows with an empty or the default folder are
// left out, since having no pair already means the default folder.
bool SaveFramesListFolders(const QList<FrameAssignment>& rows, platform::MessageRequests& problems)
{
    QList<FrameAssignment> assignments;
    for (const FrameAssignment& row : rows) {
        if (!row.folder.isEmpty() && !SameName(row.folder, DefaultFolderName()))
            assignments.append(row);
    }
    return SaveFrameAssignments(assignments, problems);
}

// Builds the rows from the frame files on disk, so a pair whose file is gone gives no row. With
// the pair (hero, Props) and the file Hero.fme, both Props and the all-frames folder give the row
// (Hero, Props), and the default folder gives none. Without the pair, the all-frames and default
// folders give (Hero, Default Folder).
QList<FrameAssignment> ListFramesOfFolder(const QString& folder)
{
    const QList<FrameAssignment> assignments = LoadFrameAssignments();
    // The assignments of each frame in file order, found by the frame's case-folded name, so a
    // large project is listed without comparing every frame with every assignment.
    QHash<QString, QList<qsizetype>> byFrame;
    // With default-folder pairs left out, a frame that has only such pairs counts as unassigned
    // below.
    for (qsizetype i = 0; i < assignments.size(); ++i)
        if (!SameName(assignments[i].folder, DefaultFolderName()))
            byFrame[assignments[i].frame.toCaseFolded()].append(i);
    const bool all = SameName(folder, AllFramesFolderName());
    const bool byDefault = SameName(folder, DefaultFolderName());
    QList<FrameAssignment> rows;
    for (const QString& file : platform::VisibleFiles(ProjectPaths().FramesPath, QStringLiteral("*.fme"))) {
        // Cuts the four characters of ".fme": "Hero.fme" becomes "Hero".
        const QString frame = file.left(file.size() - 4);
        const auto found = byFrame.find(frame.toCaseFolded());
        // Kept in a variable because the loop may empty the candidates; tested again afterwards, a
        // frame just listed under its own folder would get a second row as a default one.
        const bool heldByUserFolder = found != byFrame.end() && !found->isEmpty();
        if (heldByUserFolder) {
            QList<qsizetype>& candidates = *found;
            for (qsizetype c = 0; c < candidates.size(); ++c) {
                const FrameAssignment& assignment = assignments[candidates[c]];
                if (all || SameName(assignment.folder, folder)) {
                    // The row takes the frame's spelling from the file name and the folder's from
                    // the stored pair.
                    rows.append({frame, assignment.folder});
                    // Removing inside the loop is sound only because the break follows at once;
                    // the index is not used again.
                    candidates.removeAt(c); // each assignment serves one row
                    break;
                }
            }
        }
        if (!heldByUserFolder && (all || byDefault))
            rows.append({frame, DefaultFolderName()});
    }
    return rows;
}

// Asks until a name is accepted, then returns it; the result is empty when the user cancels,
// enters nothing or a file error occurs. The folder list is read once, before the first question.
QString CreateFrameFolder(const AskForText& ask, const RefuseFolderName& refuse, platform::MessageRequests& problems)
{
    try {
        QStringList folders = ReadFrameFolders();
        QString proposed = QStringLiteral("New Folder");
        for (;;) {
            const std::optional<QString> answer =
                ask(QStringLiteral("Enter a name for the new folder."), QStringLiteral("Create New Folder"), proposed);
            // The missing answer has to be tested before it is dereferenced.
            if (!answer || answer->isEmpty())
                return QString();
            // A refused name is offered again, so the user can correct it.
            proposed = *answer;
            if (const FolderNameProblem problem = CheckFolderName(*answer, folders);
                problem != FolderNameProblem::None) {
                refuse(problem);
                continue;
            }
            folders.append(*answer);
            SaveFrameFolders(folders);
            return *answer;
        }
    } catch (const platform::FileError&) {
        problems.append(FolderError(QStringLiteral("Error creating new folder.")));
        return QString();
    }
}

// False means either that the user declined or that a file error added a box to problems.
bool RemoveFrameFolder(const QString& folder, const platform::AskQuestion& ask, platform::MessageRequests& problems)
{
    const platform::MessageAnswer answer =
        ask({QStringLiteral("Confirm?"),
             QStringLiteral("This will remove the folder named \"") + folder
                 + QStringLiteral("\". The frames that it contains will be automatically moved to the \"Default "
                                  "Folder\" (they will NOT be removed).\n\nDo you want to continue?"),
             MessageIcon::Question, platform::MessageButtons::OkCancel});
    if (answer != platform::AnswerOk)
        return false;
    try {
        QStringList folders = ReadFrameFolders();
        folders.removeAll(folder);
        // The folder list is saved before the pairs, so a false result from the second save can
        // come after the folder has already left the list.
        SaveFrameFolders(folders);
        QList<FrameAssignment> assignments = LoadFrameAssignments();
        // Dropping the pairs is what moves the frames to the default folder; the frame files are
        // not touched.
        assignments.removeIf([&](const FrameAssignment& a) { return SameName(a.folder, folder); });
        return SaveFrameAssignments(assignments, problems);
    } catch (const platform::FileError&) {
        problems.append(FolderError(QStringLiteral("Error removing selected folder.")));
        return false;
    }
}

// Works as CreateFrameFolder does, but an answer spelled exactly like the old name also counts as
// a cancel. A change of case alone goes through.
QString RenameFrameFolder(const QString& folder, const AskForText& ask, const RefuseFolderName& refuse,
                          platform::MessageRequests& problems)
{
    try {
        QStringList folders = ReadFrameFolders();
        QString proposed = folder;
        for (;;) {
            const std::optional<QString> answer =
                ask(QStringLiteral("Enter the new name for the selected folder."), QStringLiteral("Rename Folder"),
                    proposed);
            if (!answer || answer->isEmpty() || *answer == folder)
                return QString();
            proposed = *answer;
            // Passing the current name keeps the folder from clashing with itself.
            if (const FolderNameProblem problem = CheckFolderName(*answer, folders, folder);
                problem != FolderNameProblem::None) {
                refuse(problem);
                continue;
            }
            for (QString& existing : folders) {
                if (SameName(existing, folder))
                    existing = *answer;
            }
            SaveFrameFolders(folders);
            // The pairs refer to the folder by name, so each one must get the new name too, or its
            // frames would no longer be listed under the folder.
            QList<FrameAssignment> assignments = LoadFrameAssignments();
            for (FrameAssignment& assignment : assignments) {
                if (SameName(assignment.folder, folder))
                    assignment.folder = *answer;
            }
            // A failure here adds its box, and the new name is still returned because the folder
            // list already holds it.
            SaveFrameAssignments(assignments, problems);
            return *answer;
        }
    } catch (const platform::FileError&) {
        problems.append(FolderError(QStringLiteral("Error renaming selected folder.")));
        return QString();
    }
}

} // namespace storage
