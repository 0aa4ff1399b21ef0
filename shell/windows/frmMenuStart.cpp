/*
 * Runs the main window's life from load to exit. Form_Load goes through the start as a chain of
 * guarded steps, so one failure does not stop the rest, and QuitProgram undoes it in the same
 * manner before EndProgram ends the application. The steps depend on their order: the work area is
 * read before the window is placed, and the panels are finished before the window is sized and
 * shown. Panel 9 is the screen that the load opens and that quitting and resetting go back to. The
 * flags quitting_ and ended_ keep shutdown from running twice and tell the load that the program
 * has ended meanwhile.
 */
#include "shell/windows/frmMenu.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/Version.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "shell/EditorPaths.h"
#include "shell/MainMenuRules.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/EditorPreferences.h"
#include "kit/SkinPictures.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "kit/basException.h"
#include "kit/cpvButton.h"
#include "shell/windows/MenuSideWindows.h"
#include "shell/windows/frmMenuParts.h"
#include "storage/EngineSeams.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

// The main menu's start (the load, the tutorial, the plugins' components), its place, quitting,
// resetting the program's settings and the work-area watch.

namespace shell {

using menu_parts::RunStep;

// Returns false when the program has ended, either by the answer about a second editor or while
// events ran during the load. Each RunStep overwrites lastError, so the message at the end names
// the last failure only.
bool frmMenu::Form_Load()
{
    QString lastError;
    // A second editor is asked about before anything is shown.
    instanceLock_ = std::make_unique<platform::InstanceLock>(EditorInstanceLockPath());
    if (instanceLock_->tryLock() == platform::InstanceLock::Result::HeldElsewhere) {
        if (platform::ShowMessage(SecondInstanceQuestionText(), platform::MessageIcon::Question, QString(),
                                  platform::MessageButtons::YesNo)
            == platform::AnswerNo) {
            // Nothing has been set up yet, so this goes straight to EndProgram rather than through
            // QuitProgram, which would save a position and unload windows. Answering Yes goes on
            // without holding the lock.
            EndProgram();
            return false;
        }
    }
    RunStep(lastError, [this] {
        // Set before the loop, so a panel that EnsurePanel builds from now on is fitted there,
        // while the loop takes care of those already built.
        backgroundsFitted_ = true;
        for (const Panel& panel : Menu)
            FitPanelBackground(panel);
    });
    RunStep(lastError, [] {
        platform::PushPointer(QCursor(Qt::WaitCursor));
        platform::LetEventsRun();
    });
    // InitializePosition places the window relative to this area, so it has to be read first.
    RunStep(lastError, [] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            kit::UIBackground().WorkArea = screen->availableGeometry();
    });
    RunStep(lastError, [] { kit::InstallExceptionHandler(); });
    RunStep(lastError, [this] { MainMenu().HeaderHeight = storage::PixelsToTwips(HeaderSize->height()); });
    RunStep(lastError, [] {
        const EditorPathState& paths = EditorPaths();
        // An empty path is left out; for a folder that already exists mkpath simply succeeds.
        for (const QString& folder : {paths.SchemesPath, paths.PresetsPath, paths.InventoryGraphicsPath,
                                      paths.SoftwareIconsPath, paths.MessagesPath, paths.PluginsPath, paths.SharedTempPath})
            if (!folder.isEmpty())
                QDir().mkpath(folder);
    });
    RunStep(lastError, [] {
        scripting::InitTransitionsList();
        scripting::InitSoundActionsList();
    });
    RunStep(lastError, [this] { CDialogInitDir = EditorPaths().TutorialGraphicsPath; });
    RunStep(lastError, [this] { InitializePosition(); });
    RunStep(lastError, [] { storage::ResetProjectInformation(); });
    RunStep(lastError, [this] {
        headersPrepared_ = true;
        // EnsurePanel builds a panel only from a design it has found, so the lookup by the panel's
        // number is used without a null test.
        for (const Panel& panel : Menu)
            PreparePanelHeader(panel, *FindPanelDesign(panel.n));
    });
    // The two hooks hold a plain pointer to this window, so they must not be called once it is
    // gone. The loading flag set here is cleared in the step that shows the window.
    RunStep(lastError, [this] {
        // Opening a project covers the panel while it works.
        storage::OpeningSteps().showPleaseWait = [this] { ShowPleaseWait(); };
        storage::OpeningSteps().hidePleaseWait = [this] { HidePleaseWait(); };
        kit::SetMainMenuWindow(this);
        kit::SetMainMenuHooks(this);
        kit::UIBackground().MainMenuLoading = true;
        kit::Backdrop().installEventFilter(this);
        kit::InitializeFullScreenMode();
    });
    RunStep(lastError, [this] {
        // The window takes its size from panel 9, plus the title band.
        resize(PanelWidth, Menu[9].Menu->height() + TitleBand);
        for (Panel& panel : Menu)
            panel.Menu->move(0, panel.Menu->y());
    });
    RunStep(lastError, [this] {
        VHTitleBarControl1->move(0, 0);
        VHTitleBarControl1->ResizeRedraw();
        // Raised above the panels, which are children of the same window and could otherwise cover
        // the title bar.
        VHTitleBarControl1->raise();
    });
    RunStep(lastError, [this] { AddMenuScreen(9); });
    RunStep(lastError, [] {
        platform::PopPointer();
        platform::LetEventsRun();
    });
    RunStep(lastError, [this] {
        // Cleared first, so that a failure while showing the window cannot leave the program
        // marked as still loading.
        kit::UIBackground().MainMenuLoading = false;
        kit::ShowForm(this);
        if (storage::RunningMode().FullScreenEditor)
            kit::Backdrop().show();
        kit::RenderShadows();
    });
    RunStep(lastError, [this] { StartTutorial(); });
    RunStep(lastError, [this] { RegisterOCXFiles(); });
    // Drops wait pointers that a failed step may have left on the stack, before the welcome notice
    // needs the mouse.
    RunStep(lastError, [] {
        platform::RemoveAllPointers();
    });
    RunStep(lastError, [] {
        platform::SkinnedMessageRequest welcome;
        welcome.title = WelcomeNoticeTitle();
        welcome.text = WelcomeNoticeText();
        welcome.buttons = {QStringLiteral("Continue")};
        welcome.icon = platform::SkinnedIcon::Tips;
        welcome.neverDisplayAgainOption = true;
        welcome.placement = platform::SkinnedPlacement::BelowMainTitle;
        platform::ShowMessageBox(welcome);
    });
    if (!lastError.isEmpty())
        platform::ShowMessage(QStringLiteral("An error has occurred while initializing the program.\n\n") + lastError,
                              platform::MessageIcon::Warning);
    // Steps above let events run, so the user may already have quit; ended_ then makes the result
    // false.
    return !ended_;
}

// Starts the tutorial as a separate process unless the preference is a number other than 0. A
// missing or non-numeric preference counts as 0, so the tutorial is shown by default.
void frmMenu::StartTutorial()
{
    if (kit::ReadPreference(QStringLiteral("DoNotShowTutorial")).toDouble() != 0)
        return;
    // The name is appended directly, so AppPath has to end with a separator.
    const QString program = EditorPaths().AppPath + QStringLiteral("Tutorial");
    const QFileInfo file(program);
    if (EditorPaths().AppPath.isEmpty() || !file.isFile() || !file.isExecutable())
        return;
    platform::LetEventsRun();
    qint64 pid = 0;
    // The process id is kept only when the start succeeded.
    if (QProcess::startDetached(program, {}, EditorPaths().AppPath, &pid))
        MainMenu().TutorialTaskId = double(pid);
    platform::LetEventsRun();
    // The new process may have taken the focus, so a visible menu asks for it back.
    if (isVisible())
        activateWindow();
    platform::LetEventsRun();
}

// Returns the list the registration gives; the load calls this for its effect and ignores the
// result.
QStringList frmMenu::RegisterOCXFiles()
{
    return RegisterPluginComponentFiles(EditorPaths().PluginsPath);
}

// ---- position, quitting and resetting ------------------------------------------------------------

void frmMenu::InitializePosition()
{
    // Positions are stored as text in twips and used in pixels. The defaults lie 30 pixels right
    // of and 18 below the work area's corner: an area starting at (0, 25) gives (30, 43).
    const QRect area = kit::UIBackground().WorkArea;
    // Text that is not a number, the empty one included, yields the fallback, which is already in
    // pixels.
    const auto pixels = [](const QString& value, int fallback) {
        bool ok = false;
        const double twips = value.toDouble(&ok);
        return ok ? storage::TwipsToPixels(twips) : fallback;
    };
    const int left = pixels(kit::ReadPreference(QStringLiteral("frmMenu.Left_DOESNOTEXIST"),
                                                QString::number(storage::PixelsToTwips(area.left() + 30))),
                            area.left() + 30);
    const int top = pixels(kit::ReadPreference(QStringLiteral("frmMenu.Top_DOESNOTEXIST"),
                                               QString::number(storage::PixelsToTwips(area.top() + 18))),
                           area.top() + 18);
    move(left, top);
}

void frmMenu::SavePosition()
{
    kit::SavePreference(QStringLiteral("frmMenu.Left"), QString::number(storage::PixelsToTwips(x())));
    kit::SavePreference(QStringLiteral("frmMenu.Top"), QString::number(storage::PixelsToTwips(y())));
}

// Each step runs even if the one before it failed, and the errors are dropped, because nothing may
// keep the program from ending.
void frmMenu::QuitProgram()
{
    if (quitting_)
        return;
    // Set before the first step, so a close request raised by one of the steps returns at once
    // instead of starting a second shutdown.
    quitting_ = true;
    QString ignored;
    RunStep(ignored, [] { platform::PushPointer(QCursor(Qt::WaitCursor)); });
    RunStep(ignored, [this] {
        if (seams_.CloseTutorial)
            seams_.CloseTutorial();
    });
    // Saved while the window still stands where the user left it.
    RunStep(ignored, [this] { SavePosition(); });
    RunStep(ignored, [this] { GoBackToMenuScreen(9); });
    RunStep(ignored, [this] { side_->UnloadFramesWindow(); });
    RunStep(ignored, [this] { side_->UnloadBrowser(); });
    RunStep(ignored, [this] { side_->UnloadItemsWindow(); });
    RunStep(ignored, [] { kit::RemoveExceptionHandler(); });
    // The watch stops before the lock is released; from then on another editor can take the lock
    // without being asked about this one.
    RunStep(ignored, [this] {
        TimerDetectWorkAreaChange->stop();
        instanceLock_.reset();
    });
    platform::RemoveAllPointers();
    EndProgram();
}

// Sets ended_ before anything else, so Form_Load sees it even when the exit takes effect later. A
// callback, where given, replaces the normal exit; QCoreApplication::exit itself has no effect
// until an event loop runs.
void frmMenu::EndProgram()
{
    ended_ = true;
    if (endProgram_)
        endProgram_();
    else
        QCoreApplication::exit(0);
}

// Any answer but OK leaves everything as it was. Unlike the load, the work is a single try block:
// the first error skips the rest, and settings deleted before it stay deleted.
void frmMenu::ResetProgramSettings()
{
    if (platform::ShowMessage(QStringLiteral("Warning! You are about to remove all the program settings and "
                                             "preferences (including the windows position and size and the custom "
                                             "External Programs links).\n\nClick 'OK' to continue or 'Cancel' to abort."),
                              platform::MessageIcon::Warning, QStringLiteral("Confirm Reset?"),
                              platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    try {
        side_->UnloadFramesWindow();
        platform::SettingsStore store;
        store.DeleteSetting(kit::PreferencesApplication, kit::PreferencesSection);
        store.DeleteSetting(kit::PreferencesApplication, QStringLiteral("NeverDisplayAgain"));
        store.DeleteSetting(kit::PreferencesApplication, QStringLiteral("LastProject"), platform::VersionCaptionText());
        // With the preferences gone, position and full-screen mode are set up again from what a
        // fresh read gives.
        InitializePosition();
        kit::InitializeFullScreenMode();
        GoBackToMenuScreen(9);
        platform::ShowMessage(QStringLiteral("The program settings and preferences have been successfully removed."),
                              platform::MessageIcon::Information);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to reset program settings.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error Removing Settings"));
    }
}

// Does nothing outside full-screen mode. The new area is stored before the comparison, so WorkArea
// is current even when the background need not move.
void frmMenu::DetectWorkAreaChange()
{
    if (!storage::RunningMode().FullScreenEditor)
        return;
    kit::UIBackgroundState& state = kit::UIBackground();
    // Follows the screen the backdrop is on, which may not be the primary one; Backdrop() is asked
    // only once the backdrop is known to be loaded.
    QScreen* screen = kit::BackdropIfLoaded() && kit::Backdrop().screen() ? kit::Backdrop().screen()
                                                                           : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    state.WorkArea = screen->availableGeometry();
    if (state.WorkArea == state.LastWorkArea)
        return;
    kit::PositionBackground();
}

void frmMenu::SetWorkAreaWatch(bool on)
{
    if (on)
        TimerDetectWorkAreaChange->start();
    else
        TimerDetectWorkAreaChange->stop();
}

void frmMenu::SetFullScreenButtonCaption(const QString& caption)
{
    // A panel built later takes the caption from the window manager's state.
    if (kit::cpvButton* button = Buttons.ifBuilt(QStringLiteral("cpvQuitFullScreen")))
        button->setText(caption);
}

// The hook is optional: without one, the call does nothing.
void frmMenu::MinimizeTutorial()
{
    if (seams_.MinimizeTutorial)
        seams_.MinimizeTutorial();
}

void frmMenu::RestoreTutorial()
{
    if (seams_.RestoreTutorial)
        seams_.RestoreTutorial();
}

} // namespace shell
