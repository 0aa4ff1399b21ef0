/*
 * Runs the load and the save of a game. A load parses the file first, then drives the window
 * through its target: prepare, change the resolution, reset, apply the saved state, run the load
 * script, open the frame and show the window. Each stage relies on the one before it, and the
 * pauses between them let window events run. A save captures the running state and writes it in
 * one step.
 */
#include "storage/SavedGameLoading.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/FolderConfinement.h"
#include "storage/DisplayModes.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameErrorBox.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"

namespace storage {
namespace {

void Pause(int stage)
{
    platform::LetEventsRun();
    platform::Wait(LoadPauses[stage]);
}

QString Description(const platform::FileError& error)
{
    return error.step() + QStringLiteral(": ") + error.message();
}

} // namespace

bool LoadSavedGame(const QString& entry, bool bLoadedFromTheGame, LoadGameTarget& target,
                   platform::MessageRequests& problems)
{
    // The folder isn't created for a load; a missing one falls back to the project folder.
    const QString folder = SavedGamesFolder(false);
    const QString path = SavedGameFilePath(folder, entry);
    SavedGame game;
    try {
        game = ReadSavedGame(path);
    } catch (const platform::FileError& error) {
        problems.append(GameErrorBox(QStringLiteral(" Unable to load '") + folder + entry
                                       + QStringLiteral(".sav'.\n\n") + Description(error)));
        return false;
    }

    target.PrepareGameWindow();
    Pause(0);

    const ProjectSettingsState& settings = ProjectSettings();
    // A test run that starts at a given frame, or a project that bypasses the initial screen, has
    // no title screen to hide or to take a resolution from.
    const bool titleScreenInUse = RunningMode().TestStartFrame.isEmpty() && !settings.BypassInitialScreen;
    if (!titleScreenInUse) {
        // 0 keeps the current resolution.
        if (const int resolution = target.ResolutionOnLoadGame())
            ApplyProjectResolution(resolution);
    } else if (settings.ShowChangeResolutionOption == 1 && target.TitleScreenResolutionChosen()) {
        target.HideDialogAndTitleScreen();
        // The setting is stored one below the number passed on: a stored 2 applies 3.
        ApplyProjectResolution(settings.DisplayResolution + 1);
    }
    Pause(1);

    // Must come before the saved state is applied, since a reset puts the variables back to 0 and
    // would wipe the loaded values.
    target.ResetGame(bLoadedFromTheGame);
    Pause(2);

    // Kept apart from the caller's list because these boxes are shown at once and don't make the
    // load fail.
    platform::MessageRequests applyProblems;
    const QString frame = ApplySavedGame(game, target, applyProblems);
    target.ReportSaveProblems(applyProblems);
    target.CloseLoadDialog();
    // Set before the load script runs and read again after it, so the frame opened below is
    // whatever name the state holds by then.
    CurrentFrame().CurrentFrameName = GetResumeLocation(frame);
    Pause(3);
    target.ExecuteOnLoadVBScript();

    target.ShowScene();
    Pause(4);

    const QString opening = CurrentFrame().CurrentFrameName; // opening a frame resets the current frame
    target.OpenFrame(opening);
    Pause(5);

    target.ShowGameWindow();
    // Cleared only on this path; a refused file leaves the flag as it was.
    SavedGames().LoadGameCancelled = false;
    if (titleScreenInUse)
        target.HideTitleScreen();
    Pause(6);
    target.RestorePointer();
    return true;
}

bool SaveGameAs(const QString& name, const RunningGameState& running, platform::MessageRequests& problems)
{
    const QString folder = SavedGamesFolder(true);
    const QString failure = QStringLiteral(" Unable to save '")
                            + folder + name + QStringLiteral(".sav'.\n")
                            + QStringLiteral("Verify that this file is not Read-Only and that it does not contain "
                                             "any of the following characters: \" \\ / : * ? < > | ,");
    const QString path = SavedGameFilePath(folder, name);
    // A slot that is a link is never written through, wherever it leads.
    if (const QString refusal = platform::PlainFileWriteRefusal(path, folder); !refusal.isEmpty()) {
        problems.append(GameErrorBox(failure + QStringLiteral("\n\n") + refusal));
        return false;
    }
    try {
        WriteSavedGame(path, CaptureSavedGame(running, QDate::currentDate()));
        return true;
    } catch (const platform::FileError&) {
        problems.append(GameErrorBox(failure));
        return false;
    }
}

} // namespace storage
