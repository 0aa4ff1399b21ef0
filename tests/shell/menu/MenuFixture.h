#pragma once
// A main menu stand-in for the commands (recording what they ask of the window), the later
// windows recorded, every box and file dialog scripted, a settings store, a plugins folder and a
// project in a temporary folder.
#include "ProjectFixture.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/MainMenuState.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/MenuSideWindows.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/SpecialFolders.h"
#include "storage/windows/OpenFileDialog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace menu_test {

// The windows beside the menu: their calls go to the list given, in order with the later windows';
// the lists are filled as the editor fills them.
class RecordingSideWindows : public shell::MenuSideWindows {
public:
    explicit RecordingSideWindows(QStringList& calls) : calls_(calls) {}
    void CancelAreaResize() override { calls_ << QStringLiteral("CancelAreaResize"); }
    void UpdateRipplingWaterLink() override { calls_ << QStringLiteral("UpdateRipplingWaterLink"); }
    void UpdateDialogueLink() override { calls_ << QStringLiteral("UpdateDialogueLink"); }
    void ListInventoryItems() override { calls_ << QStringLiteral("ListInventoryItems"); }
    void ShowItemsWindow() override { calls_ << QStringLiteral("ShowItemsWindow"); }
    void ShowFramesWindow() override { calls_ << QStringLiteral("ShowFramesWindow"); }
    void HideFramesWindow() override { calls_ << QStringLiteral("HideFramesWindow"); }
    void FillEventsList(QListWidget* list) override { shell::ListFrameItemEvents(list); }
    void FillItemOnItemList(QListWidget* list) override
    {
        calls_ << QStringLiteral("FillItemOnItemList");
        shell::ListItemOnItemEvents(list);
    }
    void RefreshPluginsFileList(QListWidget* list) override { shell::RefreshPluginsFileList(list); }

private:
    QStringList& calls_;
};

class FakeMainMenu : public shell::MainMenuView {
public:
    FakeMainMenu()
    {
        window.setObjectName(QStringLiteral("frmMenu"));
        window.resize(300, 400);
        for (int i = 0; i < 4; ++i)
            buttons[i] = new QPushButton(QStringLiteral("[Customize...]"), &window);
    }
    QWidget* MenuWindow() override { return &window; }
    bool IsLinkEnabled(int index) override { return index >= 0 && index <= 101 && !disabledLinks.contains(index); }
    void GoToMenuScreen(int panel) override { calls << QStringLiteral("GoToMenuScreen|%1").arg(panel); }
    void GoBackToMenuScreen(int panel) override
    {
        calls << QStringLiteral("GoBackToMenuScreen|%1").arg(panel);
        if (onGoBack)
            onGoBack();
    }
    void QuitProgram() override { calls << QStringLiteral("QuitProgram"); }
    void ResetProgramSettings() override { calls << QStringLiteral("ResetProgramSettings"); }
    QListWidget* PluginsList() override { return &plugins; }
    QListWidget* EventsList() override { return &events; }
    QListWidget* ItemOnItemList() override { return &itemOnItem; }
    QAbstractButton* ExternalProgram(int index) override { return index >= 0 && index < 4 ? buttons[index] : nullptr; }
    shell::MenuSideWindows& SideWindows() override { return *side; }
    shell::MenuSideWindows* side = nullptr;

    QWidget window;
    QListWidget plugins;
    QListWidget events;
    QListWidget itemOnItem;
    std::array<QPushButton*, 4> buttons{};
    QSet<int> disabledLinks;
    QStringList calls;
    std::function<void()> onGoBack;
};

// The common dialog and the small standard dialogs, answered from the test.
class ScriptedDialogs : public storage::OpenFileDialogService {
public:
    ScriptedDialogs() { storage::SetOpenFileDialogService(this); }
    ~ScriptedDialogs() override { storage::SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const storage::OpenFileRequest& request) override
    {
        requests << request;
        return openChoice.isEmpty() ? QStringList() : QStringList{openChoice};
    }
    QString chooseSaveFile(const storage::OpenFileRequest& request) override
    {
        requests << request;
        return saveChoice;
    }
    std::optional<QColor> chooseColour(const QColor&) override { return colour; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return text; }
    QString chooseFolder(QWidget*, const QString&) override { return QString(); }

    QList<storage::OpenFileRequest> requests;
    QString openChoice;
    QString saveChoice;
    std::optional<QColor> colour;
    std::optional<QString> text;
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        platform::SettingsStore::SetDefaultRootFolder(temp.filePath(QStringLiteral("settings")));
        kit::ResetUIBackground();
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
        scripting::ResetLoadedPlugins();
        QDir(temp.path()).mkpath(QStringLiteral("Plugins"));
        storage::ApplicationPaths().PluginsPath = temp.filePath(QStringLiteral("Plugins")) + u'/';
        project.writeGeneral();
        project.makeCurrent();
        storage::ProjectSettings() = project.settings();
        kit::SetMainMenuWindow(&menu.window);
        shell::ResetMainMenuState();
        menu.side = &side;
    }
    void TearDown() override
    {
        kit::SetMainMenuWindow(nullptr);
        shell::ResetMainMenuState();
        kit::ResetUIBackground();
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
        scripting::ResetLoadedPlugins();
        scripting::PluginSeams().installedPluginFileName = nullptr;
        storage::ApplicationPaths() = {};
        storage::ResetProjectPaths();
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    // A plugin file in the plugins folder.
    scripting::PluginInfo writePlugin(const QString& fileName, const QString& internalName, bool encrypted = false,
                                      const QString& description = QString(), int version = scripting::SupportedPluginVersion)
    {
        scripting::PluginInfo plugin;
        plugin.FileName = QFileInfo(fileName).completeBaseName();
        plugin.Name = plugin.FileName;
        plugin.InternalName = internalName;
        plugin.Encrypted = encrypted;
        plugin.Description = description;
        QByteArray bytes = scripting::PluginFileBytes(plugin, QDate(2020, 1, 2), scripting::SupportedPluginVersion);
        if (version != scripting::SupportedPluginVersion)
            bytes.replace(0, 1, QByteArray::number(version));
        QFile file(storage::ApplicationPaths().PluginsPath + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return plugin;
    }

    // A frame settings file and the initial frame chosen, so the distribution checks pass.
    void addFrame(const QString& frame = QStringLiteral("Hall"))
    {
        project.writeFile(QStringLiteral("Frames/") + frame + QStringLiteral(".fme"), "1\r\n");
        project.settings().InitialFrame = frame;
        storage::ProjectSettings().InitialFrame = frame;
    }

    void selectPlugin(const QString& fileName)
    {
        shell::RefreshPluginsFileList(&menu.plugins);
        const QList<QListWidgetItem*> found = menu.plugins.findItems(fileName, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        menu.plugins.setCurrentItem(found.first());
    }

    QStringList skinnedTitles() const
    {
        QStringList titles;
        for (const platform::SkinnedMessageRequest& request : skinned.shown())
            titles << request.title;
        return titles;
    }

    QTemporaryDir temp;
    ProjectFixture project{temp.path()};
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
    shell::RecordingMainMenuWindows windows;
    RecordingSideWindows side{windows.calls};
    ScriptedDialogs dialogs;
    FakeMainMenu menu;
    shell::MainMenuCommands commands{menu};
};

} // namespace menu_test
