/*
 * Finds the saved-game folder, lists its saves, and moves state between the running game and a
 * SavedGame. Capturing copies the project's variables, removed hotspots and frame together with
 * the inventory and visited frames handed in. Applying puts them back through the variable
 * functions and the target, and returns the saved frame for the caller to open. The resume list
 * then decides whether a load opens that frame or another one in its place.
 */
#include "storage/SavedGames.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/NameReportBatch.h"
#include "platform/Registry.h"
#include "platform/SequentialFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FolderHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/LoadFailures.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/SafeNames.h"
#include "storage/SavedVariantValue.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace storage {
namespace {

// An installed provider takes precedence over the registry, even when it returns an empty path.
QString DocumentsFolder()
{
    if (SavedGameFolderSeams().documentsFolder)
        return SavedGameFolderSeams().documentsFolder();
    return platform::RegReadString(platform::HKEY_CURRENT_USER,
                                   QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                   QStringLiteral("Personal"));
}

} // namespace

SavedGameState& SavedGames()
{
    static SavedGameState state;
    return state;
}

SavedGameSeams& SavedGameFolderSeams()
{
    static SavedGameSeams seams;
    return seams;
}

// Builds the documents folder, then "Savegames", then the game's title. The title becomes a folder
// name, so one that isn't a plain name sends the saves to the project folder, as does an unknown
// documents folder.
QString SavedGamesFolder(bool create)
{
    const QString documents = DocumentsFolder();
    const QString& title = ProjectSettings().SoftwareTitle;
    if (documents.isEmpty() || !IsPlainName(title))
        return ProjectPaths().ProjectPath;
    const QString documentsFolder = EnsureTrailingBackslash(platform::ToNativeSeparators(documents));
    const QString savegames = platform::ResolveInFolder(documentsFolder, QStringLiteral("Savegames")) + u'/';
    const QString folder = platform::ResolveInFolder(savegames, title) + u'/';
    if (create) {
        // Made from the outside in, because each folder lies inside the one before.
        MakeFolder(documentsFolder);
        MakeFolder(savegames);
        MakeFolder(folder);
        return folder;
    }
    // When only reading, a folder that doesn't exist yet gives way to the project folder, so the
    // result can differ from the one a save would create.
    return platform::FolderExists(folder) ? folder : ProjectPaths().ProjectPath;
}

QStringList ListSavedGames()
{
    const QString folder = SavedGamesFolder(false);
    struct Entry {
        QString name;
        QDateTime modified;
    };
    // Kept sorted by insertion, oldest first. With saves from 10:00 and 12:00 in the list, one
    // from 11:00 goes between them; files with equal times stay in the order they were found.
    QList<Entry> list;
    if (folder.isEmpty())
        return {};
    for (const QString& file : platform::VisibleFiles(folder, QStringLiteral("*.sav"))) {
        // The extension alone takes 4 characters, so a file named just ".sav" has no save name to
        // show.
        if (file.size() <= 4)
            continue;
        const QDateTime modified = QFileInfo(folder + file).lastModified();
        // Before the first entry modified later than this file, else at the end.
        auto later = std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.modified > modified; });
        list.insert(later, Entry{file.left(file.size() - 4), modified});
    }
    QStringList names;
    for (const Entry& entry : list)
        names.append(entry.name);
    return names;
}

SaveNameCheck CheckSaveName(const QString& name)
{
    for (QChar c : name) {
        if (InvalidSaveNameCharacters.contains(c) || c.unicode() < 32)
            return SaveNameCheck::InvalidCharacter;
    }
    // Also rules out "." and "..". An empty name passes this test and the loop above, and so gets
    // its own answer below.
    if (name.startsWith(u'.'))
        return SaveNameCheck::InvalidCharacter;
    if (name.isEmpty())
        return SaveNameCheck::Empty;
    return SaveNameCheck::Valid;
}

QString SavedGameFilePath(const QString& folder, const QString& name)
{
    return platform::ResolveInFolder(folder, name + QStringLiteral(".sav"));
}

SavedGame CaptureSavedGame(const RunningGameState& running, const QDate& today)
{
    SavedGame game;
    const DialogueWizardState& dialogue = Dialogue();
    // While a dialogue runs, the save resumes at the dialogue's frame if it has one; otherwise at
    // the current frame.
    game.frame = dialogue.DialogueRunning && !dialogue.DialogueFrame.isEmpty() ? dialogue.DialogueFrame
                                                                               : CurrentFrame().CurrentFrameName;
    const ProjectVariableState& variables = ProjectVariables();
    for (const auto& variable : variables.Variables)
        game.variables.append({variable->Name(), variable->Value()});
    // In this collection the name holds the frame and the value holds the hotspot number.
    for (const auto& hotspot : variables.Disappear)
        game.removedHotspots.append({hotspot->Name(), hotspot->Value()});
    game.inventory = running.inventory;
    game.visitedFrames = running.visitedFrames;
    SavedGameInformation information;
    information.projectName = ProjectSettings().ProjectName;
    information.softwareTitle = ProjectSettings().SoftwareTitle;
    information.savedOn = today.toString(QStringLiteral("MM/dd/yyyy"));
    information.version = EditorVersionText();
    // The information and the variants are set even when there is nothing in them, since a missing
    // block would keep the writer from storing those after it.
    game.information = information;
    QList<SavedVariantVariable> variants;
    for (const auto& variable : variables.VariablesVariant)
        variants.append({variable->Name(), SavedVariantItem(variable->Value())});
    game.variants = variants;
    return game;
}

// Expects a game that has just been reset: it sets the variables the file names and leaves the
// others as they are. Unknown names are reported but don't stop the rest from being applied.
QString ApplySavedGame(const SavedGame& game, SavedGameApplyTarget& target, platform::MessageRequests& problems)
{
    platform::NameReportBatch unknownNames(problems); // one box for every name the game does not have
    for (const SavedIntegerVariable& variable : game.variables)
        ChangeVariableValue(variable.name, variable.value, true, problems);
    // Nothing here empties the list first, so hotspots already in it stay.
    for (const SavedRemovedHotspot& hotspot : game.removedHotspots)
        ProjectVariables().Disappear.Add(hotspot.frame, hotspot.hotspot);
    for (const QString& item : game.inventory)
        target.AddPickedObject(item);
    // A file without this block leaves the target's visited frames alone, while an empty block
    // sets an empty list.
    if (game.visitedFrames)
        target.SetVisitedFrames(*game.visitedFrames);
    if (game.variants) {
        for (const SavedVariantVariable& variable : *game.variants) {
            // The parse has already checked that every value reads.
            if (const std::optional<QVariant> value = VariantFromSavedItem(variable.value, QString()))
                ChangeVariableVariantValue(variable.name, *value, problems);
        }
    }
    return game.frame;
}

// An error is returned beside the pairs read before it, so the caller decides whether a partial
// list is of use.
ResumeList ReadResumeList(const QString& path)
{
    ResumeList list;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        // Steps over the heading that WriteResumeList puts first: title, dashes, version, 0 and
        // two empty texts, six items in all.
        reader.skipItems(6);
        while (!reader.atEnd()) {
            QString frame = reader.readString();
            QString resume = reader.readString();
            list.pairs.append({frame, resume});
        }
    } catch (const platform::FileError& error) {
        list.problem = error;
    }
    return list;
}

void WriteResumeList(const QString& path, const QList<std::pair<QString, QString>>& pairs)
{
    platform::SequentialWriter writer;
    writer.writeString(QStringLiteral("RESUME LOCATIONS"))
        .writeString(QString(19, u'-'))
        .writeString(EditorVersionText())
        .writeInteger(0)
        .writeString(QString())
        .writeString(QString());
    for (const auto& [frame, resume] : pairs) {
        // Frames that resume at themselves aren't stored; a lookup that finds no pair returns the
        // frame itself, which gives the same result.
        if (resume.isEmpty() || resume == u"-- Same Frame --")
            continue;
        writer.writeString(frame).writeString(resume);
    }
    SaveProjectFile(path, writer.bytes());
}

QString GetResumeLocation(const QString& sFrameName)
{
    const QString path = platform::ResolveInFolder(ProjectPaths().ConfigPath, QStringLiteral("Resume"));
    if (sFrameName.isEmpty() || ProjectPaths().ConfigPath.isEmpty() || !platform::FileExists(path))
        return sFrameName;
    const ResumeList list = ReadResumeList(path);
    // A partly read list isn't used, as the missing pairs could include the one wanted.
    if (list.problem)
        return sFrameName;
    QString result = sFrameName;
    // Runs through the whole list, so the last match wins: with Hall to Attic and then HALL to
    // Cellar, "hall" gives Cellar. The result isn't looked up again, so pairs don't chain.
    for (const auto& [frame, resume] : list.pairs) {
        if (frame.compare(sFrameName, Qt::CaseInsensitive) == 0 && !resume.isEmpty())
            result = resume;
    }
    return result;
}

} // namespace storage
