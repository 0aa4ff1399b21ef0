/*
 * Opens a project folder in the editor. OpenProject saves the current paths and settings, runs
 * OpenProjectSteps on the shared state and puts the saved copies back on a refusal. The steps go
 * from checks and questions to changes on disk: folder, links, version, settings, signature,
 * conversion of old data, missing folders, MIDI files and finally the new version text. Questions
 * go through ask and are answered at once, while boxes that need no answer are collected in
 * problems for the caller. The order matters, since later steps overwrite what earlier ones read.
 */
#include "storage/ProjectOpening.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/FramePacking.h"
#include "storage/GameFolderConfinement.h"
#include "storage/LoadErrorWords.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSignature.h"

#include <QDir>
#include <QFile>

namespace storage {
namespace {

using platform::AnswerCancel;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageRequests;

const QString WarningTitle = QStringLiteral("Warning!");

// An OK/Cancel question of the opening; true when the author cancels.
bool Cancelled(const platform::AskQuestion& ask, const QString& text, MessageIcon icon = MessageIcon::Warning,
               const QString& title = WarningTitle)
{
    // Only Cancel stops the opening; every other answer lets it go on.
    return ask({title, text, icon, MessageButtons::OkCancel}) == AnswerCancel;
}

// A box of the opening that needs no answer: the program's own title unless one is given.
platform::MessageRequest Notice(const QString& text, MessageIcon icon, const QString& title = QString())
{
    return {title, text, icon, MessageButtons::Ok};
}

// backupSentence follows the version number directly, so it has to bring its own full stop and
// space at the front.
QString OlderVersionText(const QString& version, const QString& backupSentence)
{
    return QStringLiteral("The selected project was created with Varnholt ") + version
        + QStringLiteral(", which is older than the current one.\n\nIf you decide to continue loading it, it may become "
                         "unreadable by previous versions of Varnholt, including ")
        + version + backupSentence + QStringLiteral("\n\nDo you want to load the selected project anyway?");
}

// Serves both the question that announces the move and the later test that starts it. It reads the
// shared FramesPath, so the paths must already be those of the folder being opened.
bool FramesHoldMidiFiles()
{
    return !platform::VisibleFiles(ProjectPaths().FramesPath, QStringLiteral("*.mid")).isEmpty();
}

// The questions about the editor version that made the project. False when the author (or the
// first row, which always refuses) stops the opening.
bool AcceptProjectVersion(const QString& version, const platform::AskQuestion& ask, MessageRequests& problems)
{
    // "Version 4.7" has exactly 11 characters and passes without a question; "Version 4.7.1" has
    // 13 and goes on to the rows below.
    if (version.size() <= 11)
        return true; // also a project without Config/Version
    // "Version 4.7.1" gives "version 4." and "version 4.7". The shorter cut matches a whole major
    // version, the longer one a single minor version, and lower case makes the comparison ignore
    // case.
    const QString ten = version.left(10).toLower();
    const QString eleven = version.left(11).toLower();
    // Compares the 11-character cut, so the entries have to be written in lower case and be 11
    // characters long.
    const auto isOneOf = [&](std::initializer_list<const char*> versions) {
        for (const char* candidate : versions)
            if (eleven == QLatin1String(candidate))
                return true;
        return false;
    };

    // The one row that asks nothing: it leaves a box in problems. The other refusals follow a
    // Cancel and add no box, as the author already knows. The point in the text matters: "Version
    // 10.2" is cut to "version 10" and does not match.
    if (ten == u"version 1.") {
        problems.append(Notice(QStringLiteral("The selected project was created with Varnholt ") + version
                                   + QStringLiteral(", which is not compatible with the current one.\n\nVarnholt is "
                                                    "unable to edit the selected project."),
                               MessageIcon::Information));
        return false;
    }
    // Up to three questions follow one another, and the first Cancel ends the opening.
    if (ten == u"version 2." || eleven == u"version 3.0") {
        if (Cancelled(ask, OlderVersionText(version, QStringLiteral(". It is recommended to make a backup copy of it before "
                                                               "opening it with the current version."))))
            return false;
        if (Cancelled(ask, QStringLiteral(
                "WARNING! The sound system used in the selected project is different from that of the current one. "
                "It is likely that some sounds will not play properly.\n\nOnly the first five audio channels of the "
                "old sound system will be preserved. When converting the old sound system to the new one, WAV files "
                "are moved to channel5, MIDI files are moved to channel6 and MP3 files are moved to Channel7.\n\nIt is "
                "very recommended that you check the properties of all the hotspots that have at least one sound "
                "command enabled. It is also recommended that you resave the properties of all those hotspots by "
                "opening the properties window and then clicking 'OK'.\n\nDo you want to load the selected project "
                "anyway?")))
            return false;
        // Asked only when there are such files. Nothing is moved here; OpenProjectSteps does that
        // after the remaining checks have passed.
        if (FramesHoldMidiFiles()
            && Cancelled(ask, QStringLiteral("Because of the new sound system, all the MIDI files that are in the 'Frames' "
                                        "subfolder will be moved to the 'Areas' subfolder.\n\nClick 'OK' to continue."),
                         MessageIcon::Information, QStringLiteral("MIDI files")))
            return false;
        return true;
    }
    if (isOneOf({"version 3.1", "version 3.2", "version 3.3", "version 3.4", "version 3.5"}))
        return !Cancelled(ask, OlderVersionText(version, QStringLiteral(". It is recommended that you make a backup copy of "
                                                                   "it before opening it with the current version.")));
    if (isOneOf({"version 4.0", "version 4.1", "version 4.2", "version 4.3", "version 4.4", "version 4.5"}))
        return !Cancelled(ask, QStringLiteral("WARNING! The selected project was created with Varnholt ") + version
                          + QStringLiteral(", which is older than the current one.\n\nSome features are no longer "
                                           "supported, such as the ability to change the volume of sound/video files, "
                                           "to fade sound files, and to stretch videos to a size bigger than the "
                                           "original size.\n\nIt is strongly recommended that you make a backup copy "
                                           "of the project before continuing.\n\nDo you want to continue anyway?"));
    // These two are opened without any question.
    if (isOneOf({"version 4.6", "version 4.7"}))
        return true;
    // Reached by every text that no row above matched, for example "Version 4.8.0" or "Version
    // 10.2".
    return !Cancelled(ask, QStringLiteral("The selected project was created with Varnholt ") + version
                      + QStringLiteral(", which appears to be newer than the current one. If you decide to continue "
                                       "loading the selected project, it is very likely that Varnholt will not work "
                                       "properly, and that the project will get damaged.\n\nIt is STRONGLY recommended "
                                       "to make a backup copy of the project before opening it with the current "
                                       "version.\n\nDo you want to load the selected project anyway?"));
}

// True when Areas directly holds at least one folder, which OpenProjectSteps takes as the sign of
// data that must be converted. A missing Areas folder counts as holding none.
bool AreasHoldSubfolders()
{
    const QString areas = ProjectPaths().AreasPath;
    if (!platform::FolderExists(areas))
        return false;
    return !QDir(areas).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

// The opening runs on the folder's paths and settings; a refusal puts back those of the project
// that was open before, so nothing points at a folder that was not opened.
class OpeningState {
public:
    // Copies both states by value, so the object has to be made before SetProjectPaths changes
    // them.
    OpeningState() : paths_(ProjectPaths()), settings_(ProjectSettings()) {}
    void restore() const
    {
        // Both are put back together, so that the paths and the settings belong to the same
        // project again.
        ProjectPaths() = paths_;
        ProjectSettings() = settings_;
    }

private:
    ProjectPathState paths_;
    ProjectSettingsState settings_;
};

// Returns ProjectRefused at the first check that fails or question that is cancelled, leaving the
// shared paths and settings on the refused folder; OpenProject restores them. The packing problems
// have a list of their own, apart from the boxes in problems.
qint16 OpenProjectSteps(const QString& folder, const platform::AskQuestion& ask, MessageRequests& problems,
                        FramePackingProblems& packingProblems)
{
    // Everything below, including the helpers without a folder argument, reads the paths set here.
    SetProjectPaths(folder);
    const ProjectPathState& paths = ProjectPaths();

    // Tested before anything else is read, since a folder without Config/General is no project.
    if (IsValidProjectFolder(paths.ProjectPath) != platform::AnswerYes) {
        problems.append(Notice(QStringLiteral("The folder you have chosen does not contain a valid project.\n\n"
                                              "Double-click the folder where your project is stored."),
                               MessageIcon::Information));
        return ProjectRefused;
    }
    // The editor writes, moves and deletes in these folders: through a link it would change files
    // that belong elsewhere.
    if (const QString outside = SubfolderLeadingOutside(paths.ProjectPath); !outside.isEmpty()) {
        // The box names the folder that SubfolderLeadingOutside returned; an empty result means
        // that none was found.
        problems.append(Notice(QStringLiteral("The project cannot be opened: its folder \"") + outside
                                   + QStringLiteral("\" is a link that leads outside the project folder, and Varnholt "
                                                    "changes files only inside the project folder.\n\nReplace the link "
                                                    "with a folder of its own (a copy of what it holds) and open the "
                                                    "project again."),
                               MessageIcon::Warning, QStringLiteral("Project Not Opened")));
        return ProjectRefused;
    }
    // Must run before SaveProjectVersion, which replaces the recorded text with this editor's own
    // version.
    if (!AcceptProjectVersion(ReadProjectVersion(paths.ProjectPath), ask, problems))
        return ProjectRefused;

    // A damaged settings file is told at once, before the questions that may follow.
    MessageRequests settingsProblems;
    // Collected in a list of their own because problems reaches the caller only after the opening,
    // too late for a box that has to come before the questions.
    LoadProjectInformation(settingsProblems, LoadErrorWords::Editor);
    // The answers are ignored: these boxes only inform, and the opening goes on.
    for (const platform::MessageRequest& box : settingsProblems)
        ask(box);

    const ProjectOpeningSteps& steps = OpeningSteps();
    if (!CheckProjectSignature()) {
        problems.append(Notice(QStringLiteral("The selected project appears to be write-protected and cannot be "
                                              "edited. If you have troubles loading the project that you have created "
                                              "with Varnholt, please contact the authors."),
                               MessageIcon::Information));
        return ProjectRefused;
    }
    // The file is tested first, so the question appears only for a project that has it.
    if (platform::FileExists(platform::ResolveInFolder(paths.ProjectPath, "RunFromCD.dat"))
        && Cancelled(ask, QStringLiteral("The selected project was made to be run from CD/DVD. Some files or folders may be "
                                    "missing and the editor may not work properly. To run it from the hard-disk, delete "
                                    "the file 'RunFromCD.dat' that is in the project folder.\n\nClick OK to continue."),
                     MessageIcon::Information))
        return ProjectRefused;
    // The conversion starts only after an OK; a Cancel here leaves the data in Areas unconverted.
    if (AreasHoldSubfolders()) {
        if (Cancelled(ask, QStringLiteral(
                "WARNING! The selected project contains data in a format that must be converted in order to be opened "
                "with the current version of Varnholt. Clicking 'OK' will cause that data to be automatically "
                "converted. The operation may take several seconds.\n\nSince the operation may cause serious damages "
                "to your project, it is STRONGLY recommended that you create a backup copy of your project before "
                "continuing.\n\nDo you want to continue anyway?")))
            return ProjectRefused;
        // Shown after the question has been answered and taken down once the packing is done.
        // Either step may be unset and is then left out.
        if (steps.showPleaseWait)
            steps.showPleaseWait();
        // What goes wrong here is collected in packingProblems and does not by itself refuse the
        // project.
        PackAllFrames(true, packingProblems);
        if (steps.hidePleaseWait)
            steps.hidePleaseWait();
    }

    // ProjectPath and ConfigPath are not in the list because Config/General was found earlier, so
    // both exist. AreasPath has to be there before the MIDI files are moved into it.
    for (const QString* path : {&paths.FramesPath, &paths.FramesDataPath, &paths.AreasPath, &paths.IconsPath,
                                &paths.ExternalPath, &paths.ThumbnailsPath, &paths.RootPath, &paths.ComponentsPath})
        MakeFolder(*path);
    // Depends on the files alone, so it also runs for versions whose questions did not mention the
    // move.
    if (FramesHoldMidiFiles())
        MoveMidiFilesToAreas(problems);

    // From here on a failing step is passed over.
    DeleteFileIfExists(platform::ResolveInFolder(paths.IconsPath, "default.ico"));
    // An unset step is skipped.
    if (steps.removeOrphanEffectFiles) {
        try {
            steps.removeOrphanEffectFiles();
        } catch (const std::exception&) {
            // the clean-up is skipped; the project opens without it
        }
    }
    // Comes after every question, so a refused project keeps the version text it had. A failed
    // write adds its box to problems, and the project still opens.
    SaveProjectVersion(problems);
    try {
        // Only an opening that was not refused gets here, so a refused folder does not become the
        // last project.
        platform::SettingsStore().SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastProject"),
                                              EditorVersionText(), folder);
    } catch (const platform::FileError&) {
        // the last project is not remembered; the project is open all the same
    }
    return ProjectOpened;
}

} // namespace

ProjectOpeningSteps& OpeningSteps()
{
    // Made at the first call and shared from then on; the caller sets its functions through the
    // returned reference.
    static ProjectOpeningSteps steps;
    return steps;
}

qint16 OpenProject(const QString& folder, const platform::AskQuestion& ask, MessageRequests& problems,
                   FramePackingProblems* packingProblems)
{
    // Has to come before OpenProjectSteps, whose first act is to replace the shared paths.
    const OpeningState before;
    FramePackingProblems packing;
    const qint16 result = OpenProjectSteps(folder, ask, problems, packing);
    // Handed over after a refusal too, and added behind what the caller's list already holds. With
    // a null pointer they are dropped.
    if (packingProblems)
        packingProblems->insert(packingProblems->end(), packing.begin(), packing.end());
    // ConfineWritesTo is called only for a project that has opened, with the path that
    // SetProjectPaths stored; a refusal does not call it.
    if (result != ProjectOpened)
        before.restore();
    else
        platform::ConfineWritesTo(ProjectPaths().ProjectPath);
    return result;
}

qint16 IsValidProjectFolder(const QString& folder)
{
    if (folder.isEmpty())
        return platform::AnswerNo;
    // The presence of Config/General is the whole test; its contents are not read here.
    return platform::FileExists(platform::ResolveInFolder(folder, "Config/General")) ? platform::AnswerYes
                                                                                      : platform::AnswerNo;
}

// Moves the visible .mid files of Frames to Areas, where the folder must already exist.
void MoveMidiFilesToAreas(MessageRequests& problems)
{
    const ProjectPathState& paths = ProjectPaths();
    const QStringList files = platform::VisibleFiles(paths.FramesPath, QStringLiteral("*.mid"));
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString& name = files[i];
        // A file of the same name in Areas is kept, and the one in Frames then stays where it is,
        // without a box.
        if (platform::FileExists(platform::ResolveInFolder(paths.AreasPath, name)))
            continue;
        // Plain joining: both folder paths must end in a separator.
        QFile file(paths.FramesPath + name);
        // The first failure adds one box and ends the move. Files moved before it stay in Areas,
        // and the rest remain in Frames.
        if (!file.rename(paths.AreasPath + name)) {
            problems.append(Notice(QStringLiteral("Error moving MIDI files.\n\n") + file.errorString(),
                                   MessageIcon::Critical, QStringLiteral("Error")));
            return;
        }
    }
}

} // namespace storage
