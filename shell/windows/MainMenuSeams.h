#pragma once
// The windows and procedures of other subsystems that the main menu's links and buttons reach:
// the script editor, the variables and resource windows, the plugin dialog, the project dialogs,
// the frame editor's frame procedures, the frame properties, the frame operations and
// item-on-item dialogs, the installer windows, and the HTML, handheld and publishing builders. The
// windows beside the main menu (Frames, items, browser) are MenuSideWindows.
// Each subsystem fills its part of MainMenuWindows when it exists; until then the default one does
// nothing for a missing window and uses the real ones below the shell (the package compiler, the
// folder picker). The editor program installs the windows of the subsystems above the shell
// (apps/EditorWindows). Tests install RecordingMainMenuWindows.
#include "shell/FramesOperationsMode.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace shell {

class MainMenuWindows {
public:
    virtual ~MainMenuWindows() = default;

    // Script editor, variables and resources.
    // The project procedures in the script editor, modally (frmVBScript.SetType type 0).
    virtual void ShowProjectProcedures() {}
    // Plain text, read-only, in the script editor (type 2), modally.
    virtual void ShowPlainText(const QString& /*title*/, const QString& /*text*/) {}
    // The variables window as a plain variables manager, modally.
    virtual void ShowVariablesManager() {}
    virtual void ShowFileManager() {}

    // The plugin dialog, modally: a new plugin with a proposed internal name, or an installed one
    // by its file name (".pl1" included).
    virtual void ShowNewPlugin(const QString& /*internalName*/) {}
    virtual void ShowEditPlugin(const QString& /*pluginFileName*/) {}

    // Project dialogs, modally.
    virtual void ShowProjectProperties() {}
    virtual void ShowNewProject() {}
    // True when a project was opened.
    virtual bool ShowLoadProject() { return false; }

    // Frame operations dialog, modally; true when it was cancelled.
    virtual bool ShowFramesOperations(FramesOperationsMode /*mode*/) { return true; }
    // Item-on-item dialog, modally: a new event, or the event file given.
    virtual void ShowItemOnItem(const QString& /*eventFile*/) {}

    // Frame editor.
    // A new frame; resizeAnswer is read and updated (0 ask, 1 yes to all, 2 no to all, 3 skip).
    virtual void CreateNewFrame(int /*style*/, const QString& /*background*/, const QString& /*fileTitle*/,
                                bool /*tiled*/, bool /*leaveFramesWindowAlone*/, int& /*resizeAnswer*/) {}
    virtual void OpenFrameInEditor(const QString& /*frame*/) {}
    virtual void ReloadCurrentFrame() {}
    virtual void RemoveRipplingWaterEffect(const QString& /*frame*/) {}
    virtual void RemoveDialogue(const QString& /*frame*/) {}
    // Removes an item drop of the open frame ("<n>_<item>", as the events list names it) with its
    // older ".chn"; false when they could not be removed (they then stay as they were).
    virtual bool RemoveItemDrop(const QString& /*entry*/) { return false; }
    // The rippling-water wizard, modally, unloaded afterwards.
    virtual void ShowRipplingWaterWizard(const QString& /*frame*/) {}
    // The frame properties dialog on a frame, modally (SetTab, LoadFrameProperties).
    virtual void ShowFrameProperties(const QString& /*frame*/) {}

    // Distribution and publishing.
    virtual void ShowDistributionOptions() {}
    virtual void ShowInstallerBuilder() {}
    // Builds the single-file package with the package compiler window.
    virtual void CompilePackage(const QString& packagePath);
    // The folder picker of the exports ("" when cancelled).
    virtual QString BrowseForFolder(QWidget* owner, const QString& prompt);
    virtual void CompileHTML(const QString& /*folder*/) {}
    virtual void CompilePortable(const QString& /*folder*/) {}
    virtual void ShowPublishingOptions() {}
};

// The windows in use; the default ones unless another set is installed (the caller keeps it).
MainMenuWindows& LaterWindows();
void SetLaterWindows(MainMenuWindows* windows);

// For tests: every call is recorded as one line, the name and its arguments joined by '|'
// ("OpenFrameInEditor|Hall"). Answers can be set.
class RecordingMainMenuWindows : public MainMenuWindows {
public:
    RecordingMainMenuWindows() { SetLaterWindows(this); }
    ~RecordingMainMenuWindows() override { SetLaterWindows(nullptr); }

    void ShowProjectProcedures() override { record("ShowProjectProcedures"); }
    void ShowPlainText(const QString& title, const QString& text) override { record("ShowPlainText", {title, text}); }
    void ShowVariablesManager() override { record("ShowVariablesManager"); }
    void ShowFileManager() override { record("ShowFileManager"); }
    void ShowNewPlugin(const QString& internalName) override { record("ShowNewPlugin", {internalName}); }
    void ShowEditPlugin(const QString& file) override { record("ShowEditPlugin", {file}); }
    void ShowProjectProperties() override { record("ShowProjectProperties"); }
    void ShowNewProject() override { record("ShowNewProject"); }
    bool ShowLoadProject() override
    {
        record("ShowLoadProject");
        return projectOpened;
    }
    bool ShowFramesOperations(FramesOperationsMode mode) override
    {
        record("ShowFramesOperations", {QString::number(int(mode))});
        return framesOperationsCancelled;
    }
    void ShowItemOnItem(const QString& file) override { record("ShowItemOnItem", {file}); }
    void CreateNewFrame(int style, const QString& background, const QString& title, bool tiled, bool leaveAlone,
                        int& resizeAnswer) override
    {
        record("CreateNewFrame", {QString::number(style), background, title, QString::number(tiled),
                                  QString::number(leaveAlone), QString::number(resizeAnswer)});
    }
    void OpenFrameInEditor(const QString& frame) override;
    void ReloadCurrentFrame() override { record("ReloadCurrentFrame"); }
    void RemoveRipplingWaterEffect(const QString& frame) override { record("RemoveRipplingWaterEffect", {frame}); }
    void RemoveDialogue(const QString& frame) override { record("RemoveDialogue", {frame}); }
    bool RemoveItemDrop(const QString& entry) override
    {
        record("RemoveItemDrop", {entry});
        return itemDropRemoved;
    }
    void ShowRipplingWaterWizard(const QString& frame) override { record("ShowRipplingWaterWizard", {frame}); }
    void ShowFrameProperties(const QString& frame) override;
    void ShowDistributionOptions() override;
    void ShowInstallerBuilder() override { record("ShowInstallerBuilder"); }
    void CompilePackage(const QString& path) override { record("CompilePackage", {path}); }
    QString BrowseForFolder(QWidget*, const QString& prompt) override
    {
        record("BrowseForFolder", {prompt});
        return chosenFolder;
    }
    void CompileHTML(const QString& folder) override { record("CompileHTML", {folder}); }
    void CompilePortable(const QString& folder) override { record("CompilePortable", {folder}); }
    void ShowPublishingOptions() override { record("ShowPublishingOptions"); }

    void record(const QString& name, const QStringList& arguments = {})
    {
        calls << (arguments.isEmpty() ? name : name + '|' + arguments.join('|'));
    }

    QStringList calls;
    bool framesOperationsCancelled = false;
    bool projectOpened = false;
    bool itemDropRemoved = true;
    QString chosenFolder;
    // What a test wants to happen inside a call (for example the options dialog writing its file).
    std::function<void()> onDistributionOptions;
    std::function<void()> onFrameProperties;
    std::function<void()> onOpenFrameInEditor;
};

} // namespace shell
