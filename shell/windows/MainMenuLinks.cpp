// The link dispatcher and the entry points behind its links: the executable, the HTML export, the
// encrypted plugin copy and the project properties.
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
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/StoredColour.h"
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

void MainMenuCommands::lblLink_Click(int index)
{
    // Every link obeys its disabled state, the Create executable link included.
    if (!view_.IsLinkEnabled(index))
        return;
    const auto link = static_cast<MenuLink>(index);
    if (MainMenuLink_Click(link) || ProjectLink_Click(link) || FrameEditorLink_Click(link) || ItemsLink_Click(link)
        || PreferencesLink_Click(link) || PluginsLink_Click(link))
        return;
    if (link >= MenuLink::FirstAuthorTool && link <= MenuLink::LastAuthorTool)
        kit::RunExternalProgram(EditorPaths().AppPath, AuthorToolProgramName(index));
    else if (link >= MenuLink::FirstHelp && link <= MenuLink::LastHelp)
        platform::ShowMessages(storage::OpenHelpIndex());
}

bool MainMenuCommands::MainMenuLink_Click(MenuLink link)
{
    switch (link) {
    case MenuLink::Preferences:
        view_.GoToMenuScreen(menu_screen::Preferences);
        return true;
    case MenuLink::Exit:
        view_.QuitProgram();
        return true;
    case MenuLink::GettingStarted:
        StartTutorial();
        return true;
    case MenuLink::About:
        view_.GoToMenuScreen(menu_screen::About);
        return true;
    case MenuLink::VisitWebsite:
    case MenuLink::VisitGamesWebsite:
        storage::VisitWebSite(platform::AskWithBox());
        return true;
    default:
        return false;
    }
}

bool MainMenuCommands::ProjectLink_Click(MenuLink link)
{
    MainMenuWindows& windows = LaterWindows();
    switch (link) {
    case MenuLink::CreateHtml: {
        platform::SkinnedMessageRequest request = NoticeBelowTitle(
            QStringLiteral("Experimental Feature"),
            QStringLiteral("This is an experimental, unsupported feature that is provided only for test purposes. Also, "
                           "there are no guarantees that this feature will be further developed.\\\\\\\\To create "
                           "software for Windows, there are two other methods. You can either click 'Create package "
                           "for distribution' or you can click 'Create executable'."),
            {QStringLiteral("Continue"), QStringLiteral("Cancel")}, platform::SkinnedIcon::Information);
        if (Continues(request))
            ExportToHTML();
        return true;
    }
    case MenuLink::CreateExe:
        CreateExe();
        return true;
    case MenuLink::ManageResources:
        windows.ShowFileManager();
        return true;
    case MenuLink::FramesMerging:
        windows.ShowFramesOperations(MergeFramesMode);
        return true;
    case MenuLink::ResumeLocations:
        windows.ShowFramesOperations(ResumeMode);
        return true;
    case MenuLink::ExternalPrograms:
        view_.GoToMenuScreen(menu_screen::ExternalPrograms);
        return true;
    case MenuLink::ProjectVariables:
    case MenuLink::FrameVariables:
        windows.ShowVariablesManager();
        return true;
    case MenuLink::ProjectProcedures:
    case MenuLink::FrameProcedures:
        windows.ShowProjectProcedures();
        kit::RenderShadows();
        return true;
    case MenuLink::CreateBlankFrame: {
        const std::optional<QColor> colour = storage::OpenFileDialogs().chooseColour(Qt::white);
        if (!colour)
            return true;
        const qint32 number = storage::StoredColourNumber(*colour);
        int resizeAnswer = 0;
        windows.CreateNewFrame(0, QString::number(number), QString(), false, false, resizeAnswer);
        return true;
    }
    default:
        return false;
    }
}

bool MainMenuCommands::FrameEditorLink_Click(MenuLink link)
{
    MainMenuWindows& windows = LaterWindows();
    MenuSideWindows& side = view_.SideWindows();
    switch (link) {
    case MenuLink::RefreshFrame:
        windows.ReloadCurrentFrame();
        return true;
    case MenuLink::RipplingWater:
        side.CancelAreaResize();
        windows.ShowRipplingWaterWizard(MainMenu().CurrentFrameName);
        side.UpdateRipplingWaterLink();
        return true;
    case MenuLink::RemoveRipplingWater:
        side.CancelAreaResize();
        windows.RemoveRipplingWaterEffect(MainMenu().CurrentFrameName);
        side.UpdateRipplingWaterLink();
        return true;
    case MenuLink::RemoveDialogue:
        windows.RemoveDialogue(MainMenu().CurrentFrameName);
        side.UpdateDialogueLink();
        return true;
    case MenuLink::DialogueWizard:
        platform::LetEventsRun();
        windows.ShowFramesOperations(DialogueWizardMode);
        side.UpdateDialogueLink();
        return true;
    default:
        return false;
    }
}

bool MainMenuCommands::ItemsLink_Click(MenuLink link)
{
    switch (link) {
    case MenuLink::RemoveCreatedEvents:
        view_.GoToMenuScreen(menu_screen::EventsList);
        return true;
    case MenuLink::ItemsListToFront:
        view_.SideWindows().ListInventoryItems();
        view_.SideWindows().ShowItemsWindow();
        return true;
    case MenuLink::ItemsOnEachOther:
        view_.GoToMenuScreen(menu_screen::ItemOnItem);
        return true;
    default:
        return false;
    }
}

bool MainMenuCommands::PreferencesLink_Click(MenuLink link)
{
    switch (link) {
    case MenuLink::RestoreDefaultBackground:
        try {
            platform::SettingsStore().SaveSetting(QStringLiteral("Settings"), QStringLiteral("A"),
                                                  QStringLiteral("BackgroundPicture2"), QString());
        } catch (const platform::FileError&) {
            // the question still follows
        }
        if (platform::ShowMessage(QStringLiteral("You must restart the program in order for the change to take "
                                                 "effect.\n\nDo you want to quit the program now (you will need to "
                                                 "launch it again)?"),
                                  platform::MessageIcon::Question, QString(), platform::MessageButtons::YesNo) ==
            platform::AnswerYes)
            view_.QuitProgram();
        return true;
    case MenuLink::RestoreDefaultSettings:
        view_.ResetProgramSettings();
        return true;
    default:
        return false;
    }
}

bool MainMenuCommands::PluginsLink_Click(MenuLink link)
{
    MenuSideWindows& side = view_.SideWindows();
    switch (link) {
    case MenuLink::MainMenuPlugins:
    case MenuLink::ProjectMenuPlugins:
    case MenuLink::FrameEditorPlugins:
        view_.GoToMenuScreen(menu_screen::Plugins);
        return true;
    case MenuLink::ExplorePlugins:
        storage::Shell().open(QUrl::fromLocalFile(storage::ApplicationPaths().PluginsPath));
        return true;
    case MenuLink::RefreshPlugins:
        side.RefreshPluginsFileList(view_.PluginsList());
        return true;
    case MenuLink::RemovePlugin:
        RemoveSelectedPlugin();
        return true;
    case MenuLink::EncryptedPluginCopy:
        CreatePluginEncryptedCopy();
        return true;
    case MenuLink::PluginsWebsite:
        storage::VisitPluginsWebSite(platform::AskWithBox());
        return true;
    default:
        return false;
    }
}

void MainMenuCommands::RemoveSelectedPlugin()
{
    const QString file = SelectedPluginFile();
    if (file.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must select the plugin that you wish to remove."),
                              platform::MessageIcon::Information, QStringLiteral("No Plugin Selected"));
        return;
    }
    if (platform::ShowMessage(QStringLiteral("Do you really want to permanently delete the selected plugin?"),
                              platform::MessageIcon::Warning, QStringLiteral("Confirm?"),
                              platform::MessageButtons::YesNo) == platform::AnswerYes) {
        try {
            storage::DeleteFileIfExists(storage::ApplicationPaths().PluginsPath + file);
        } catch (const std::exception&) {
            // the list shows what is left
        }
    }
    view_.SideWindows().RefreshPluginsFileList(view_.PluginsList());
}

QString MainMenuCommands::SelectedPluginFile()
{
    const QString file = SelectedText(view_.PluginsList());
    // The list holds names of the plugins folder only.
    return file.contains(u'/') || file.contains(u'\\') ? QString() : file;
}

bool MainMenuCommands::CountFrames()
{
    return !FolderFiles(storage::ProjectPaths().FramesPath, QStringLiteral("*.fme")).isEmpty();
}

void MainMenuCommands::CreateExe()
{
    try {
        if (!CountFrames()) {
            ShowNoFramesToDistribute();
            return;
        }
        if (storage::CheckInitialFrameChosen() == 7)
            return;
        view_.GoToMenuScreen(menu_screen::Distribution);
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("An error has occurred. A project folder or file may be missing."),
                              platform::MessageIcon::Critical);
    }
}


void InstallPluginLookup()
{
    scripting::PluginSeams().installedPluginFileName = [](const QString& internalName) -> QString {
        for (const auto& [file, plugin] : InstalledPlugins())
            if (plugin.InternalName.compare(internalName, Qt::CaseInsensitive) == 0)
                return QFileInfo(file).completeBaseName();
        return QString();
    };
}

void MainMenuCommands::ExportToHTML()
{
    if (!CountFrames()) {
        ShowNoFramesNotice(QStringLiteral("distribute"));
        return;
    }
    if (storage::CheckInitialFrameChosen() == 7)
        return;
    if (!ConfirmScriptsAndPlugins(QStringLiteral("it")))
        return;
    if (storage::CheckTitleCharacters(storage::ProjectSettings().SoftwareTitle) == 2)
        return;
    const QString folder = LaterWindows().BrowseForFolder(
        view_.MenuWindow(), QStringLiteral("Choose the folder where you want to save the HTML files."));
    if (!folder.isEmpty())
        LaterWindows().CompileHTML(folder);
}

void MainMenuCommands::CreatePluginEncryptedCopy()
{
    try {
        const QString file = SelectedPluginFile();
        if (file.isEmpty()) {
            platform::ShowMessage(QStringLiteral("You must select the plugin that you wish to encrypt."),
                                  platform::MessageIcon::Information, QStringLiteral("No Plugin Selected"));
            return;
        }
        if (platform::ShowMessage(
                QStringLiteral("This function allows you to create plugins that people can use in their projects but "
                               "that they cannot edit. For example, you can use this function to create commercial "
                               "plugins.\n\nHowever, unless you want to create commercial plugins, it is recommended "
                               "that you keep the plugins open-source, so that everybody can improve them or slightly "
                               "modify them to make them work better with their particular projects.\n\nClick OK to "
                               "continue..."),
                platform::MessageIcon::Information, QString(), platform::MessageButtons::OkCancel) != platform::AnswerOk)
            return;
        int version = 0;
        const scripting::PluginInfo plugin = ReadPluginHead(file, &version);
        if (plugin.Compiled) {
            platform::ShowMessage(QStringLiteral("The selected plugin cannot be encrypted because it is in its compiled form."),
                                  platform::MessageIcon::Information, QStringLiteral("Plugin Is Compiled"));
            return;
        }
        if (plugin.Encrypted) {
            platform::ShowMessage(QStringLiteral("The selected plugin is already encrypted. There is no need to encrypt it again."),
                                  platform::MessageIcon::Information, QStringLiteral("Plugin Already Encrypted"));
            return;
        }
        if (version > scripting::SupportedPluginVersion) {
            platform::ShowMessage(QStringLiteral("The selected plugin cannot be encrypted because it was created with a "
                                                 "version of Varnholt that is newer than the current one."),
                                  platform::MessageIcon::Information, QStringLiteral("Plugin Already Encrypted"));
            return;
        }
        const QString folder = storage::ApplicationPaths().PluginsPath;
        storage::OpenFileRequest request;
        request.fileName = QFileInfo(file).completeBaseName() + QStringLiteral("_encrypted.pl1");
        request.flags = storage::OverwritePrompt;
        request.filter = storage::ToQtFileFilter(QStringLiteral("Varnholt Plugins (*.pl1)|*.pl1"));
        request.title = QStringLiteral("Save Encrypted Plugin As...");
        request.initialFolder = folder;
        const QString destination = storage::OpenFileDialogs().chooseSaveFile(request);
        if (destination.isEmpty())
            return;
        CompilePlugin(folder + file, destination, false);
        view_.SideWindows().RefreshPluginsFileList(view_.PluginsList());
    } catch (const std::exception&) {
        // ends without a message
    }
}

void MainMenuCommands::OpenProjectProperties()
{
    LaterWindows().ShowProjectProperties();
    ShowHidePortable(view_.MenuWindow(), storage::IsPortableTarget());
    kit::RenderShadows();
}

} // namespace shell
