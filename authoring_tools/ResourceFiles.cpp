#include "authoring_tools/ResourceFiles.h"

#include "authoring_tools/ResourceCategories.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "shell/EditorPaths.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ShellOpen.h"
#include "storage/Validation.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace authoring {

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

platform::MessageRequest FailureBox(const QString& firstLine, const QString& description)
{
    return {QStringLiteral("Error"), firstLine + QStringLiteral("\n\n") + description, MessageIcon::Critical};
}

// A name that stays one entry of its folder.
bool IsSingleComponent(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(u'\\');
}

bool SameFile(const QString& first, const QString& second)
{
    if (first.compare(second, Qt::CaseInsensitive) == 0)
        return true;
    const QString a = QFileInfo(first).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(second).canonicalFilePath();
}

bool SameBytes(const QString& first, const QString& second)
{
    try {
        return platform::ReadWholeFileBytes(first) == platform::ReadWholeFileBytes(second);
    } catch (const platform::FileError&) {
        return false;
    }
}

// Copies source over target (which must stay in folder); an empty text when it worked, else why not.
QString CopyInto(const QString& source, const QString& target, const QString& folder)
{
    if (!platform::IsRegularFile(source))
        return source + QStringLiteral(": ") + platform::NotRegularFileReason();
    const QString refusal = platform::PlainFileWriteRefusal(target, folder);
    if (!refusal.isEmpty())
        return target + QStringLiteral(": ") + refusal;
    try {
        platform::WriteFileAtomically(target, platform::ReadWholeFileBytes(source));
    } catch (const platform::FileError& error) {
        return error.message().isEmpty() ? platform::ErrorText(error) : error.file() + QStringLiteral(": ") + error.message();
    }
    return QString();
}

MessageAnswer AskAlreadyListed(const platform::AskQuestion& ask, const QString& name, MessageButtons buttons)
{
    return ask({QStringLiteral("File Already Listed"),
                QStringLiteral("The project folder already contains a file titled '") + name
                    + QStringLiteral("'. Do you want to replace it with the one that you have specified?"),
                MessageIcon::Question, buttons});
}

} // namespace

QString ImportFilterFor(int category)
{
    return CategoryFilter(category) + u'|' + AllSupportedFilter + QStringLiteral("|All Files (*.*)|*.*");
}

ImportResult ImportIntoCategory(const QString& chosenPath, int category, bool picker, const platform::AskQuestion& ask,
                                platform::MessageRequests& problems)
{
    const QString sourcePath = platform::ResolvePath(chosenPath);
    const QString name = storage::GetFileNameOnly(sourcePath);
    if (!IsSingleComponent(name) || !platform::IsRegularFile(sourcePath)) {
        problems.append(FailureBox(QStringLiteral("Error importing file."), sourcePath + QStringLiteral(": ") + platform::NotRegularFileReason()));
        return {};
    }
    if (!IsExtensionValid(name, category, problems))
        return {};
    const QString folder = CategoryFolder(category);
    if (folder.isEmpty() || !platform::FolderExists(folder)) {
        problems.append(FailureBox(QStringLiteral("Error importing file."), QStringLiteral("Path not found: ") + folder));
        return {};
    }
    // The file already in the folder under that name in any case, or where a new one goes.
    const QString destination = platform::ResolvePath(folder + name);
    const QString storedName = storage::GetFileNameOnly(destination);
    const bool exists = QFileInfo::exists(destination) || QFileInfo(destination).isSymLink();

    auto copy = [&]() {
        const QString failure = CopyInto(sourcePath, destination, folder);
        if (!failure.isEmpty())
            problems.append(FailureBox(QStringLiteral("Error importing file."), failure));
        return failure.isEmpty();
    };

    if (!exists) {
        if (!copy())
            return {};
        return {picker ? ImportOutcome::Chosen : ImportOutcome::Listed, storedName};
    }
    if (SameFile(sourcePath, destination))
        return picker ? ImportResult{ImportOutcome::Chosen, storedName} : ImportResult{};
    const MessageAnswer answer = AskAlreadyListed(ask, name, picker ? MessageButtons::YesNoCancel : MessageButtons::YesNo);
    if (answer == platform::AnswerYes) {
        if (!copy())
            return {};
        return {picker ? ImportOutcome::Chosen : ImportOutcome::Listed, storedName};
    }
    if (answer == platform::AnswerNo && picker)
        return {ImportOutcome::Chosen, storedName};
    return {};
}

std::optional<QString> ChooseListedFile(const QString& folder, const QString& name, int category,
                                        const platform::AskQuestion& ask, platform::MessageRequests& problems)
{
    if (!IsExtensionValid(name, category, problems))
        return std::nullopt;
    const QString categoryFolder = CategoryFolder(category);
    if (folder == categoryFolder)
        return name;
    const QString source = folder + name;
    const QString destination = platform::ResolvePath(categoryFolder + name);
    const QString storedName = storage::GetFileNameOnly(destination);
    if (platform::FileExists(destination)) {
        if (SameFile(source, destination) || SameBytes(source, destination))
            return storedName;
        const MessageAnswer answer = AskAlreadyListed(ask, name, MessageButtons::YesNoCancel);
        if (answer == platform::AnswerNo)
            return storedName;
        if (answer != platform::AnswerYes)
            return std::nullopt;
    } else {
        const MessageAnswer answer = ask({QString(),
                                          QStringLiteral("The selected file will be copied to the following folder: \n") + categoryFolder
                                              + QStringLiteral("\n\nClick 'OK' to continue."),
                                          MessageIcon::Information, MessageButtons::OkCancel});
        if (answer != platform::AnswerOk)
            return std::nullopt;
    }
    const QString failure = CopyInto(source, destination, categoryFolder);
    if (!failure.isEmpty()) {
        problems.append(FailureBox(QStringLiteral("Error selecting file."), failure));
        return std::nullopt;
    }
    return storedName;
}

bool DeleteResourceFile(const QString& path, bool multiple, const std::function<void()>& release,
                        const platform::AskQuestion& ask, platform::MessageRequests& problems)
{
    const QString existing = platform::ResolvePath(path);
    if (!platform::FileExists(existing) && !platform::IsSymbolicLink(existing)) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("File Not Found:\n\n") + path + QStringLiteral("\n\nPress F5 to refresh the window."),
                         MessageIcon::Critical});
        return false;
    }
    if (!multiple) {
        const MessageAnswer answer = ask({QString(), QStringLiteral("Do you really want to remove '") + path + QStringLiteral("' ?"),
                                          MessageIcon::Question, MessageButtons::YesNo});
        if (answer != platform::AnswerYes)
            return false;
    }
    if (release)
        release();
    QFile file(existing);
    if (!file.remove()) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("Unable to remove '") + path + QStringLiteral("'.\n\nPress F5 to refresh the window."),
                         MessageIcon::Critical});
        return false;
    }
    return true;
}

ResourceNameProblem CheckResourceName(const QString& folder, const QString& oldName, const QString& newName)
{
    if (newName == oldName)
        return ResourceNameProblem::Unchanged;
    if (storage::HasInvalidFileNameChars(newName) != 0)
        return ResourceNameProblem::InvalidCharacters;
    const QString heldBy = platform::ResolvePath(folder + newName);
    if (!IsSingleComponent(newName) || QFileInfo::exists(heldBy) || QFileInfo(heldBy).isSymLink())
        return ResourceNameProblem::AlreadyExists;
    return ResourceNameProblem::None;
}

platform::MessageRequest ResourceNameProblemBox(ResourceNameProblem problem, const QString& oldName)
{
    switch (problem) {
    case ResourceNameProblem::InvalidCharacters:
        return storage::InvalidFileNameCharsBox();
    case ResourceNameProblem::AlreadyExists:
        return {QStringLiteral("Error Renaming File"),
                QStringLiteral("Cannot rename '") + oldName
                    + QStringLiteral("': A file with the name you specified already exists. Specify a different name."),
                MessageIcon::Critical};
    case ResourceNameProblem::None:
    case ResourceNameProblem::Unchanged:
        break;
    }
    return {};
}

bool RenameResourceFile(const QString& folder, const QString& oldName, const QString& newName,
                        const std::function<void()>& release, platform::MessageRequests& problems)
{
    if (CheckResourceName(folder, oldName, newName) != ResourceNameProblem::None)
        return false;
    const QString oldPath = platform::ResolvePath(folder + oldName);
    const QString newPath = folder + newName;
    if (release)
        release();
    if (storage::IsPortableTarget() && storage::GetLowerCaseExtension(oldName) == QLatin1String("ico")) {
        const QString oldPicture = platform::ResolvePath(storage::RemoveExtension(oldPath) + QStringLiteral(".png"));
        const QString newPicture = storage::RemoveExtension(newPath) + QStringLiteral(".png");
        if (platform::FileExists(oldPicture) && !QFileInfo::exists(platform::ResolvePath(newPicture)))
            QFile::rename(oldPicture, newPicture);
    }
    QFile file(oldPath);
    if (!file.rename(newPath)) {
        problems.append(FailureBox(QStringLiteral("Unable to rename the selected file."), file.errorString()));
        return false;
    }
    return true;
}

void OpenWithAssociatedProgram(const QString& path, const platform::AskQuestion& ask, platform::MessageRequests& problems)
{
    const QString existing = platform::ResolvePath(path);
    const QFileInfo info(existing);
    const QString type = storage::GetLowerCaseExtension(info.fileName());
    const bool program = info.isExecutable() || type == QLatin1String("exe") || type == QLatin1String("com")
        || type == QLatin1String("bat") || info.suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0;
    if (program) {
        const MessageAnswer answer = ask({QStringLiteral("Run Program?"),
                                          QStringLiteral("'") + info.fileName()
                                              + QStringLiteral("' is a program: opening it runs it.\n\nDo you want to run it?"),
                                          MessageIcon::Warning, MessageButtons::YesNo});
        if (answer != platform::AnswerYes)
            return;
    }
    if (!storage::Shell().open(QUrl::fromLocalFile(existing)))
        problems.append(FailureBox(QStringLiteral("Unable to open the selected file with the associated application."),
                                   QStringLiteral("No program could be started for ") + existing));
}

void OpenCategoryFolder(int category, platform::MessageRequests& problems)
{
    QString folder;
    if (category == ProjectRootCategory)
        folder = storage::ProjectPaths().ProjectPath;
    else if (category == SharedRootCategory)
        folder = shell::EditorPaths().SharedPath;
    else
        folder = CategoryFolder(category);
    if (folder.isEmpty() || !storage::Shell().open(QUrl::fromLocalFile(platform::ResolvePath(folder))))
        problems.append(FailureBox(QStringLiteral("An error has occurred while trying to open the selected folder with the file manager."),
                                   QStringLiteral("The folder could not be opened: ") + folder));
}

} // namespace authoring
