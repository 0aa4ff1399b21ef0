// The distribution and publishing commands: the installer, the package for the target platform
// and the web pages.
#include "shell/windows/MainMenuCommandHelpers.h"
#include "shell/windows/MainMenuCommands.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "kit/DialogHelpers.h"
#include "kit/UIBackgroundModule.h"
#include "shell/MainMenuState.h"
#include "shell/EditorPaths.h"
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
#include "storage/windows/ValidationBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace shell {

using namespace menu_commands;

void MainMenuCommands::cpvStartExeCompilation_Click()
{
    if (!CountFrames()) {
        ShowNoFramesToDistribute();
        return;
    }
    if (storage::CheckInitialFrameChosen() == 7)
        return;
    const QString options = storage::ProjectPaths().ConfigPath + QStringLiteral("Distribution");
    if (!QFileInfo::exists(options)) {
        LaterWindows().ShowDistributionOptions();
        kit::RenderShadows();
        if (!QFileInfo::exists(options))
            return;
    }
    LaterWindows().ShowInstallerBuilder();
    kit::RenderShadows();
}

void MainMenuCommands::cpvDistributionOptions_Click()
{
    LaterWindows().ShowDistributionOptions();
    kit::RenderShadows();
}

void MainMenuCommands::cpvCreatePackage_Click()
{
    if (!CountFrames()) {
        ShowNoFramesNotice(QStringLiteral("distribute"));
        return;
    }
    if (storage::CheckInitialFrameChosen() == 7)
        return;
    if (!ConfirmScriptsAndPlugins(QStringLiteral("plugins")))
        return;
    MainMenuWindows& windows = LaterWindows();
    switch (storage::ProjectSettings().TargetPlatform) {
    case 0: {
        storage::OpenFileRequest request;
        request.fileName = storage::ProjectSettings().SoftwareTitle + QStringLiteral(".vh1");
        request.flags = storage::OverwritePrompt;
        request.filter = storage::ToQtFileFilter(QStringLiteral("Varnholt compiled projects (*.vh1)|*.vh1"));
        request.title = QStringLiteral("Save Compiled Project As...");
        request.initialFolder = storage::GetSpecialFolder(storage::SpecialFolderDesktop);
        try {
            const QString file = storage::OpenFileDialogs().chooseSaveFile(request);
            if (!file.isEmpty())
                windows.CompilePackage(file);
        } catch (const std::exception&) {
            // the pointer goes back below
        }
        storage::SetScreenMousePointer(storage::ScreenPointer::Default);
        break;
    }
    case 1: {
        if (storage::CheckTitleCharacters(storage::ProjectSettings().SoftwareTitle) == 2)
            return;
        const QString folder = windows.BrowseForFolder(
            view_.MenuWindow(), QStringLiteral("Choose the folder where you want to save the compiled files."));
        if (!folder.isEmpty())
            windows.CompilePortable(folder);
        break;
    }
    case 2:
    case 3:
        view_.GoToMenuScreen(13);
        break;
    default:
        platform::ShowMessage(QStringLiteral("Error in frmMenu.cpvCreatePackage_Click() when applying the target "
                                             "platform. Please report this bug to the authors."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        break;
    }
}

void MainMenuCommands::cpvGenerateHtmlFiles_Click()
{
    ExportToHTML();
}

void MainMenuCommands::cpvPublishToWexla_Click()
{
    LaterWindows().ShowPublishingOptions();
    kit::RenderShadows();
}

} // namespace shell
