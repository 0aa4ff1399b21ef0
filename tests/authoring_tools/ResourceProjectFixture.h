#pragma once
// A project folder and the editor's shared folders made for one test, with the path variables,
// the settings store and the message boxes pointed at them.

#include "TempFolder.h"
#include "authoring_tools/MediaPreviewRules.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/EditorPaths.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QFileInfo>

class ResourceProjectFixture {
public:
    ResourceProjectFixture()
    {
        for (const char* folder : {"Project/Areas", "Project/Frames", "Project/Icons", "Project/External", "Project/Root",
                                   "Project/Components", "Shared/Messages", "Shared/Inventory", "Shared/SoftwareIcons",
                                   "Shared/Plugins", "Outside", "Settings"})
            temp.mkdir(QString::fromLatin1(folder));
        storage::SetProjectPaths(temp.path() + "Project/");
        auto& application = storage::ApplicationPaths();
        application.MessagesPath = temp.path() + "Shared/Messages/";
        application.InventoryGraphicsPath = temp.path() + "Shared/Inventory/";
        application.SoftwareIconsPath = temp.path() + "Shared/SoftwareIcons/";
        application.PluginsPath = temp.path() + "Shared/Plugins/";
        shell::EditorPaths().SharedPath = temp.path() + "Shared/";
        platform::SettingsStore::SetDefaultRootFolder(temp.path() + "Settings/");
        storage::ProjectSettings().TargetPlatform = 0;
    }
    ~ResourceProjectFixture()
    {
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        shell::ResetEditorPaths();
        platform::SettingsStore::SetDefaultRootFolder(QString());
        storage::ProjectSettings().TargetPlatform = 0;
    }
    // Writes a file of the project ("Areas/door.wav") or of anywhere under the temporary folder;
    // without bytes, a sound's name gets the start of a wave file (the preview takes it for a
    // sound) and any other name one byte.
    QString project(const QString& relative) const { return project(relative, FillerFor(relative)); }
    QString project(const QString& relative, const QByteArray& bytes) const { return temp.write("Project/" + relative, bytes); }
    QString outside(const QString& relative) const { return outside(relative, FillerFor(relative)); }
    QString outside(const QString& relative, const QByteArray& bytes) const { return temp.write("Outside/" + relative, bytes); }
    static QByteArray FillerFor(const QString& relative)
    {
        if (authoring::PreviewKindOf(relative) != authoring::PreviewKind::Sound)
            return "x";
        QByteArray wave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
        return wave;
    }
    bool projectHas(const QString& relative) const { return QFileInfo::exists(temp.file("Project/" + relative)); }
    QString folder(const QString& relative) const { return temp.path() + relative; }

    TempFolder temp;
    platform::ScopedRecordingMessageBox boxes;
};
