// The buttons of the Main Menu, Project Menu, Frame Editor, Preferences, External Programs and
// About panels, and the tutorial program.
#include "shell/windows/MainMenuCommandHelpers.h"
#include "shell/windows/MainMenuCommands.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "shell/EditorPaths.h"
#include "shell/ImageEditors.h"
#include "shell/MainMenuState.h"
#include "kit/DialogHelpers.h"
#include "kit/UIBackgroundModule.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/MenuSideWindows.h"
#include "shell/windows/ShowHidePortable.h"
#include "shell/windows/TestRunBridge.h"
#include "storage/EngineStatus.h"
#include "storage/FileHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/windows/InitialFrameBox.h"
#include "storage/Pause.h"
#include "storage/ProjectFolder.h"
#include "storage/windows/FramePackingBoxes.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/ShellOpen.h"
#include "storage/SpecialFolders.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ScreenPointer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace shell {

using namespace menu_commands;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString SectionA = QStringLiteral("A");
const QString Unassigned = QStringLiteral("[Customize...]");

} // namespace

QString AuthorToolProgramName(int link)
{
    return QStringLiteral("Tools/Tool %1").arg(link - 29);
}

QString TutorialProgram()
{
    return EditorPaths().AppPath + QString::fromUtf16(TutorialProgramName);
}

void StartTutorial()
{
    const QFileInfo program(TutorialProgram());
    if (EditorPaths().AppPath.isEmpty() || !program.isFile() || !program.isExecutable())
        return;
    CloseTutorial();
    qint64 pid = 0;
    if (QProcess::startDetached(program.filePath(), {}, EditorPaths().AppPath, &pid))
        MainMenu().TutorialTaskId = double(pid);
}

void CloseTutorial()
{
    const qint64 pid = qint64(MainMenu().TutorialTaskId);
    if (pid == 0)
        return;
    // The number may have passed to another process since: only the tutorial program is ended.
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (!running.isEmpty() && running == QFileInfo(TutorialProgram()).canonicalFilePath())
        ::kill(pid_t(pid), SIGTERM);
    platform::LetEventsRun();
    MainMenu().TutorialTaskId = 0;
}

// Without a way to reach another program's window that every desktop offers, the tutorial keeps
// its window as the user left it.
void MinimizeTutorial() {}
void RestoreTutorial() {}

void MainMenuCommands::btnNewProject_Click()
{
    SetEnabled(view_.MenuWindow(), false);
    LaterWindows().ShowNewProject();
    kit::RenderShadows();
    storage::PauseSeconds(0.4);
    SetEnabled(view_.MenuWindow(), true);
}

void MainMenuCommands::cpvLoadProject_Click()
{
    SetEnabled(view_.MenuWindow(), false);
    const bool opened = LaterWindows().ShowLoadProject();
    storage::PauseSeconds(0.4);
    if (opened)
        view_.GoToMenuScreen(0);
    SetEnabled(view_.MenuWindow(), true);
}

void MainMenuCommands::btnLastProject_Click()
{
    const QString path = platform::SettingsStore().GetSetting(Settings, QStringLiteral("LastProject"),
                                                              storage::EditorVersionText());
    if (path.isEmpty())
        return;
    if (storage::OpenProjectShowingPackingProblems(path) != storage::ProjectRefused)
        view_.GoToMenuScreen(0);
}

void MainMenuCommands::cpvRunProject_Click()
{
    if (EditorTestRuns::Instance().Ending())
        return;
    try {
        if (!CountFrames()) {
            ShowNoFramesNotice(QStringLiteral("run"));
            return;
        }
        if (storage::CheckInitialFrameChosen() == 7)
            return;
        storage::SetRunningFromEditor(true);
        storage::RunningMode().TestStartFrame.clear();
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("Unable to check project integrity. A project folder or file may be missing."),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    bool started = false;
    try {
        started = EditorTestRuns::Instance().RunWholeGame();
    } catch (const std::exception&) {
        started = storage::RunningMode().GameSessionActive;
    }
    if (!started) {
        storage::SetRunningFromEditor(false);
        return;
    }
    MinimizeTutorial();
    HideEditorForTestRun();
}

void MainMenuCommands::cpvProjectProperties_Click()
{
    OpenProjectProperties();
}

void MainMenuCommands::cpvTestFrame_Click()
{
    if (EditorTestRuns::Instance().Ending())
        return;
    view_.SideWindows().CancelAreaResize();
    const bool reopenBrowser = MainMenu().ReopenBrowser;
    const QString frame = MainMenu().CurrentFrameName;
    storage::RunningMode().TestStartedFromMenu = true;
    view_.GoBackToMenuScreen(0);
    if (EditorTestRuns::Instance().TestRunProject(frame)) {
        MinimizeTutorial();
        HideEditorForTestRun();
    } else {
        storage::RunningMode().TestStartedFromMenu = false;
        storage::SetRunningFromEditor(false);
    }
    MainMenu().ReopenBrowser = reopenBrowser;
}

void MainMenuCommands::cpvFrameProperties_Click()
{
    MainMenuWindows& windows = LaterWindows();
    view_.SideWindows().CancelAreaResize();
    const bool reopenBrowser = MainMenu().ReopenBrowser;
    const QString frame = MainMenu().CurrentFrameName;
    MainMenu().KeepTempFiles = true;
    windows.ShowFrameProperties(frame);
    view_.GoBackToMenuScreen(0);
    windows.OpenFrameInEditor(frame);
    MainMenu().KeepTempFiles = false;
    MainMenu().ReopenBrowser = reopenBrowser;
}

void MainMenuCommands::cpvManageInventoryItems_Click()
{
    view_.SideWindows().CancelAreaResize();
    view_.GoToMenuScreen(11);
}

void MainMenuCommands::cpvChangeUIBackground_Click()
{
    QWidget* menu = view_.MenuWindow();
    QWidget* frames = FindFormByName(QStringLiteral("frmFrames"));
    storage::CommonDialog dialog;
    dialog.Flags = storage::FileMustExist;
    dialog.Filter = QStringLiteral("Graphic files (*.bmp;*.gif;*.jpg;*.wmf;*.emf)|*.bmp;*.gif;*.jpg;*.wmf;*.emf");
    SetEnabled(menu, false);
    SetEnabled(frames, false);
    try {
        dialog.ShowOpen();
    } catch (const std::exception&) {
        dialog.FileName.clear();
    }
    if (menu)
        kit::ZOrderForm(menu);
    if (!dialog.FileName.isEmpty()) {
        try {
            platform::SettingsStore().SaveSetting(Settings, SectionA, QStringLiteral("BackgroundPicture2"), dialog.FileName);
        } catch (const platform::FileError&) {
            // the picture shows for this session
        }
        if (!storage::RunningMode().FullScreenEditor)
            kit::EnableFullScreenMode();
        else
            kit::LoadBackgroundPicture();
        kit::RenderShadows();
    }
    storage::PauseSeconds(0.5);
    SetEnabled(menu, true);
    SetEnabled(frames, true);
}

void MainMenuCommands::cpvQuitFullScreen_Click()
{
    if (storage::RunningMode().FullScreenEditor) {
        kit::QuitFullScreenMode();
    } else {
        kit::EnableFullScreenMode();
        kit::RenderShadows();
    }
}

void MainMenuCommands::cpvMSPaint_Click()
{
    // The first image editor of this desktop that starts; without one the author is told.
    QString error;
    for (const ProgramStart& editor : ImageEditorCandidates())
        if (kit::StartProgram(editor.program, editor.arguments, &error))
            return;
    kit::ShowProgramNotRun(QStringLiteral("MS Paint"),
                           error.isEmpty() ? QStringLiteral("No image editor is installed.") : error);
}

void MainMenuCommands::cpvIconEditor_Click()
{
    kit::RunExternalProgram(EditorPaths().AppPath, QString::fromUtf16(IconEditorProgramName));
}

void MainMenuCommands::ExternalProgram_Click(int index)
{
    QAbstractButton* button = view_.ExternalProgram(index);
    if (!button)
        return;
    const QString link = button->property("Tag").toString();
    if (!link.isEmpty()) {
        QString error;
        if (!kit::StartProgram(link, {}, &error))
            platform::ShowMessage(QStringLiteral("Unable to run '") + link + QStringLiteral("'"),
                                  platform::MessageIcon::Critical);
        return;
    }
    storage::CommonDialog dialog;
    dialog.Flags = storage::FileMustExist;
    // Programs here carry no extension: every file is offered, and one that is no program says so
    // when it is started.
    dialog.Filter = QStringLiteral("Programs (*)|*");
    try {
        dialog.ShowOpen();
    } catch (const std::exception&) {
        dialog.FileName.clear();
    }
    if (QWidget* menu = view_.MenuWindow())
        kit::ZOrderForm(menu);
    if (dialog.FileName.isEmpty())
        return;
    const std::optional<QString> name =
        storage::InputBox(QStringLiteral("Give a name to the custom button:"),
                          QStringLiteral("Create Link to an External Program"), QFileInfo(dialog.FileName).fileName());
    if (!name || name->isEmpty())
        return;
    button->setText(*name);
    button->setProperty("Tag", dialog.FileName);
    SaveExternalProgramButtons();
}

void MainMenuCommands::ExternalProgram_MouseDown(int index, Qt::MouseButton mouseButton)
{
    QAbstractButton* button = view_.ExternalProgram(index);
    if (!button || mouseButton != Qt::RightButton)
        return;
    button->setText(Unassigned);
    button->setProperty("Tag", QString());
    SaveExternalProgramButtons();
}

void MainMenuCommands::LoadExternalProgramButtons()
{
    const platform::SettingsStore store;
    for (int n = 0; n < 4; ++n) {
        QAbstractButton* button = view_.ExternalProgram(n);
        if (!button)
            continue;
        const QString caption = store.GetSetting(Settings, SectionA, QStringLiteral("ExternalProgram%1_Caption").arg(n));
        if (caption.isEmpty()) {
            button->setText(Unassigned);
            button->setProperty("Tag", QString());
        } else {
            button->setText(caption);
            button->setProperty("Tag", store.GetSetting(Settings, SectionA, QStringLiteral("ExternalProgram%1_Link").arg(n)));
        }
    }
}

void MainMenuCommands::SaveExternalProgramButtons()
{
    platform::SettingsStore store;
    try {
        for (int n = 0; n < 4; ++n) {
            QAbstractButton* button = view_.ExternalProgram(n);
            if (!button)
                continue;
            store.SaveSetting(Settings, SectionA, QStringLiteral("ExternalProgram%1_Caption").arg(n), button->text());
            store.SaveSetting(Settings, SectionA, QStringLiteral("ExternalProgram%1_Link").arg(n),
                              button->property("Tag").toString());
        }
    } catch (const platform::FileError& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void MainMenuCommands::cpvVisitWebsite_Click()
{
    storage::VisitWebSite(platform::AskWithBox());
}

} // namespace shell
