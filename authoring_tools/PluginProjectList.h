#pragma once
// The project's plugin list: one row per installed plugin name with the plugin's details, and
// the ticks that say which plugins the project enables, read from and written to the project's
// `Config/Plugins` (one internal name an item after its header; PluginFile.h).
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace authoring {

struct ProjectPluginRow {
    QString PluginName;
    QString FileName;               // with ".pl1"
    QString InternalName;
    QString ConfigurationUtility;   // "No", or "Yes: " and the program
    QString Encrypted;              // "Yes" or "No"
    QString HasDescription;         // "Yes" or "No"
    QString LastModified;           // the date the file was saved
    QString CreatedWith;            // the editor version that saved it
    QString ComponentFiles;         // joined by ", ", or "[none]"
    bool Enabled = false;

    // The nine columns in the order of ColumnHeaders.
    QStringList Columns() const;
};

class ProjectPluginList {
public:
    static QStringList ColumnHeaders();

    // Each of the three adds its boxes (its warnings and the plugin query's) to problems in the
    // order they are met, for the window to show; those added before a throw stay.

    // Rebuilds the rows from the plugins folder, in the order of the main menu's plugin list: the
    // first file of a plugin name owns its row; two files with one internal name give a warning
    // naming both. Throws platform::FileError at a plugin file that can't be read, keeping the
    // rows added before it.
    void ListInstalledPlugins(platform::MessageRequests& problems);
    // Unticks every row, then ticks the rows of the plugins that the project's list names; a name
    // that no installed plugin has gives "Plugin Not Installed". Throws platform::FileError.
    void LoadEnabledPluginsList(platform::MessageRequests& problems);
    // Writes the project's list from the ticked rows: every installed plugin of a ticked row's
    // name. Throws platform::FileError.
    void SaveEnabledPluginsList(platform::MessageRequests& problems) const;

    QList<ProjectPluginRow>& Rows() { return rows_; }
    const QList<ProjectPluginRow>& Rows() const { return rows_; }

private:
    QList<ProjectPluginRow> rows_;
};

// The project's `Config/Plugins` path; empty without an open project.
QString EnabledPluginsListPath();

} // namespace authoring
