#include "shell/windows/MainMenuCommandHelpers.h"
#include "shell/windows/MainMenuCommands.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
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
#include "storage/InitialFrameCheck.h"
#include "storage/Pause.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectScripts.h"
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
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace shell::menu_commands {

QString SelectedText(QListWidget* list)
{
    if (!list)
        return QString();
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The file names of a folder that fit the pattern, in listing order.
QStringList FolderFiles(const QString& folder, const QString& pattern)
{
    platform::MessageRequests problems;
    QStringList names = storage::ListFiles(folder, pattern, problems);
    platform::ShowMessages(problems);
    if (!names.isEmpty())
        names.removeFirst();
    return names;
}

void FillWithShortenedNames(QListWidget* list, const QString& folder, const QString& pattern)
{
    if (!list)
        return;
    QStringList names;
    try {
        names = FolderFiles(folder, pattern);
    } catch (const std::exception&) {
        // the list stays empty
    }
    list->clear();
    for (const QString& name : names)
        if (name.size() > 4)
            list->addItem(name.left(name.size() - 4));
}

platform::SkinnedMessageRequest NoticeBelowTitle(const QString& title, const QString& text, const QStringList& buttons,
                                                 platform::SkinnedIcon icon)
{
    platform::SkinnedMessageRequest request;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.placement = platform::SkinnedPlacement::BelowMainTitle;
    return request;
}

bool Continues(const platform::SkinnedMessageRequest& request)
{
    return platform::ShowMessageBox(request).compare(QStringLiteral("continue"), Qt::CaseInsensitive) == 0;
}

void ShowNoFramesNotice(const QString& what)
{
    platform::ShowMessageBox(NoticeBelowTitle(
        QStringLiteral("The project contains no frames."),
        QStringLiteral("Before being able to ") + what +
            QStringLiteral(" your software, you must first create at least one frame.\\\\\\\\To do so, simply click "
                           "\"Create New Frames...\" and select a picture from your hard disk."),
        {QStringLiteral("Close")}, platform::SkinnedIcon::Information));
}

void ShowNoFramesToDistribute()
{
    platform::ShowMessage(QStringLiteral("To distribute your program (or game) you must create at least one frame.\n\n"
                                         "To create a new frame, click 'Create New Frames...'."),
                          platform::MessageIcon::Information);
}

// The installed plugin file's head; throws platform::FileError.
scripting::PluginInfo ReadPluginHead(const QString& fileName, int* version)
{
    return scripting::ReadPluginFile(storage::ApplicationPaths().PluginsPath + fileName, version,
                                     scripting::PluginFileReach::Head);
}

// A plugin's description, deciphered; empty when the file can't be read.
QString PluginDescription(const QString& fileName)
{
    try {
        return scripting::ReadPluginFile(storage::ApplicationPaths().PluginsPath + fileName).Description;
    } catch (const std::exception&) {
        return QString();
    }
}

// The installed ".pl1" plugins that can be read, with their file names; damaged ones are left out.
QList<std::pair<QString, scripting::PluginInfo>> InstalledPlugins()
{
    QList<std::pair<QString, scripting::PluginInfo>> plugins;
    const QString folder = storage::ApplicationPaths().PluginsPath;
    QStringList files;
    try {
        files = FolderFiles(folder, QStringLiteral("*.pl1"));
    } catch (const std::exception&) {
        return plugins;
    }
    for (const QString& file : files) {
        try {
            plugins.append({file, scripting::ReadPluginFile(folder + file)});
        } catch (const std::exception&) {
            // a damaged plugin file names nothing
        }
    }
    return plugins;
}

// A window of the editor by its name: one the window manager lists, else a top-level one.
QWidget* FindFormByName(const QString& name)
{
    const kit::UIBackgroundState& state = kit::UIBackground();
    for (qsizetype i = 0; i < state.RegisteredFormNames.size(); ++i)
        if (state.RegisteredFormNames[i] == name && state.RegisteredFormHandles.value(i))
            return state.RegisteredFormHandles[i];
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

void SetEnabled(QWidget* window, bool enabled)
{
    if (window)
        window->setEnabled(enabled);
}

namespace {

const QString ScriptingWarning = QStringLiteral(
    "The project that you are about to compile makes use of scripting, which is not supported by the compilation "
    "method that you have chosen (only the \"create executable\" command for the Windows platform currently supports "
    "it).\\\\\\\\If you decide to continue anyway, the produced software will probably not work as expected.");

QString PluginsWarning(const QString& supports)
{
    return QStringLiteral("The project that you are about to compile makes use of plugins, which are not supported by "
                          "the compilation method that you have chosen (only the \"create executable\" command for the "
                          "Windows platform currently supports ") +
           supports +
           QStringLiteral(").\\\\\\\\If you decide to continue anyway, the produced software will probably not work "
                          "as expected.");
}

} // namespace

bool ConfirmScriptsAndPlugins(const QString& pluginsSupportWord)
{
    platform::MessageRequests problems;
    const bool usesScripting = storage::ProjectUsesScripting(problems);
    platform::ShowMessages(problems);
    if (usesScripting) {
        if (!Continues(NoticeBelowTitle(QStringLiteral("Warning! The project uses scripting."), ScriptingWarning,
                                        {QStringLiteral("Continue"), QStringLiteral("Cancel")},
                                        platform::SkinnedIcon::Warning)))
            return false;
    }
    if (!scripting::PluginSeams().installedPluginFileName)
        InstallPluginLookup();
    scripting::LoadPlugins();
    if (scripting::LoadedPlugins().PluginsCount() > 0) {
        if (!Continues(NoticeBelowTitle(QStringLiteral("Warning! The project uses plugins."),
                                        PluginsWarning(pluginsSupportWord),
                                        {QStringLiteral("Continue"), QStringLiteral("Cancel")},
                                        platform::SkinnedIcon::Warning)))
            return false;
    }
    return true;
}

} // namespace shell::menu_commands
