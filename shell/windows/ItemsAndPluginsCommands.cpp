// The lists behind the items window and the Events List and Item On Item panels, and the buttons
// of those panels and of the Plugins panel.
#include "shell/windows/MainMenuCommandHelpers.h"
#include "shell/windows/MainMenuCommands.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "scripting/plugins/PluginCompiler.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "kit/DialogHelpers.h"
#include "kit/UIBackgroundModule.h"
#include "shell/MainMenuState.h"
#include "shell/EditorPaths.h"
#include "shell/ItemsWindowPlace.h"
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
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <memory>

#include <csignal>
#include <sys/types.h>

namespace shell {

using namespace menu_commands;

void ListInventoryItems(QListWidget* ObjectsList)
{
    FillWithShortenedNames(ObjectsList, storage::ProjectPaths().AreasPath, QStringLiteral("*.obj"));
}

void ListFrameItemEvents(QListWidget* EventsList)
{
    FillWithShortenedNames(EventsList, storage::ProjectPaths().ProjectTempPath, QStringLiteral("*.drg"));
}

void ListItemOnItemEvents(QListWidget* ItemOnItemList)
{
    FillWithShortenedNames(ItemOnItemList, storage::ProjectPaths().AreasPath, QStringLiteral("*.drg"));
}

void ShowItemsWindow(QWidget* items, QWidget* menu, QWidget* frameEditor)
{
    if (!items || !menu)
        return;
    const bool editorShown = frameEditor && frameEditor->isVisible();
    const QRect editorFrame = editorShown ? frameEditor->frameGeometry() : QRect();
    const QRect screen = menu->screen() ? menu->screen()->availableGeometry() : QRect();
    const ItemsWindowPlacement place = PlaceItemsWindow(menu->frameGeometry(), items->frameGeometry().size(), editorFrame, screen);
    items->move(place.items);
    if (editorShown && place.frameEditor != editorFrame) {
        const QSize border = editorFrame.size() - frameEditor->size();
        frameEditor->move(place.frameEditor.topLeft());
        frameEditor->resize(place.frameEditor.size() - border);
    }
    kit::ShowForm(items);
}

void RefreshPluginsFileList(QListWidget* PluginsList)
{
    if (!PluginsList)
        return;
    PluginsList->clear();
    try {
        PluginsList->addItems(FolderFiles(storage::ApplicationPaths().PluginsPath, QStringLiteral("*.pl1")));
    } catch (const std::exception&) {
        // the list stays empty
    }
}

void CompilePlugin(const QString& source, const QString& destination, bool compiled)
{
    scripting::CompilePlugin(source, destination, compiled);
}

void MainMenuCommands::cpvRemoveHotspotEvent_Click()
{
    const QString entry = SelectedText(view_.EventsList());
    if (entry.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Please select the event you want to remove."),
                              platform::MessageIcon::Information);
        return;
    }
    // The open frame's document removes the ".drg" and its older ".chn" together.
    if (!LaterWindows().RemoveItemDrop(entry)) {
        platform::ShowMessage(QStringLiteral("Unable to remove the selected event."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    view_.SideWindows().FillEventsList(view_.EventsList());
}

void MainMenuCommands::cpvCreateNewEvent_Click()
{
    LaterWindows().ShowItemOnItem(QString());
    view_.SideWindows().FillItemOnItemList(view_.ItemOnItemList());
}

void MainMenuCommands::cpvEditSelectedEvent_Click()
{
    const QString entry = SelectedText(view_.ItemOnItemList());
    if (entry.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Please select the event you want to edit."),
                              platform::MessageIcon::Information);
        return;
    }
    LaterWindows().ShowItemOnItem(storage::ProjectPaths().AreasPath + entry + QStringLiteral(".drg"));
    view_.SideWindows().FillItemOnItemList(view_.ItemOnItemList());
}

void MainMenuCommands::cpvRemoveItemOnItemEvent_Click()
{
    const QString entry = SelectedText(view_.ItemOnItemList());
    if (entry.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Please select the event you want to remove."),
                              platform::MessageIcon::Information);
        return;
    }
    try {
        storage::DeleteFileIfExists(storage::ProjectPaths().AreasPath + entry + QStringLiteral(".drg"));
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("Unable to remove selected event."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    view_.SideWindows().FillItemOnItemList(view_.ItemOnItemList());
}

QString MainMenuCommands::ProposeNewPluginName(const std::function<int()>& draw)
{
    QStringList installed;
    for (const auto& [file, plugin] : InstalledPlugins())
        installed << plugin.InternalName.toLower();
    QString name;
    // Drawn again while an installed plugin already has the name (20000 names to draw from).
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const int number = draw ? draw() : QRandomGenerator::global()->bounded(10000, 30000);
        name = QStringLiteral("plugin") + QString::number(number);
        if (!installed.contains(name.toLower()))
            break;
    }
    return name;
}

void MainMenuCommands::cpvCreateNewPlugin_Click()
{
    LaterWindows().ShowNewPlugin(ProposeNewPluginName());
    kit::RenderShadows();
    view_.SideWindows().RefreshPluginsFileList(view_.PluginsList());
}

void MainMenuCommands::cpvEditPlugin_Click()
{
    const QString file = SelectedPluginFile();
    if (file.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must select the plugin that you wish to edit."),
                              platform::MessageIcon::Information, QStringLiteral("No Plugin Selected"));
        return;
    }
    scripting::PluginInfo plugin;
    try {
        plugin = ReadPluginHead(file, nullptr);
    } catch (const platform::FileError& error) {
        platform::ShowMessage(platform::ErrorText(error), platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    if (plugin.Compiled) {
        platform::ShowMessage(QStringLiteral("The selected plugin cannot be edited because it is in its compiled form."),
                              platform::MessageIcon::Information, QStringLiteral("Plugin Is Compiled"));
        return;
    }
    if (plugin.Encrypted) {
        const QString description = PluginDescription(file);
        const QString refusal = QStringLiteral("The selected plugin cannot be edited because it is encrypted.");
        if (description.isEmpty()) {
            platform::ShowMessage(refusal, platform::MessageIcon::Information, QStringLiteral("Plugin Is Encrypted"));
            return;
        }
        if (platform::ShowMessage(refusal + QStringLiteral("\n\nDo you wish to view the plugin description?"),
                                  platform::MessageIcon::Question, QStringLiteral("Plugin Is Encrypted"),
                                  platform::MessageButtons::YesNo) != platform::AnswerYes)
            return;
        LaterWindows().ShowPlainText(QStringLiteral("Plugin Description"), description);
        kit::RenderShadows();
        return;
    }
    LaterWindows().ShowEditPlugin(file);
    kit::RenderShadows();
    view_.SideWindows().RefreshPluginsFileList(view_.PluginsList());
}

} // namespace shell
