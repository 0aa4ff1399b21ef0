#pragma once
// The "Plugins" tab's list of the project properties dialog: a report view with a check box per
// installed plugin name (ticked: enabled for the project) over ProjectPluginList. The dialog calls
// ListInstalledPlugins and LoadEnabledPluginsList when it loads a project (ListInstalledPlugins
// alone for a new one) and SaveEnabledPluginsList first when the author confirms it; the three
// throw platform::FileError as the model does, for the dialog to report.
#include "authoring_tools/PluginProjectList.h"

#include <QTreeWidget>

namespace authoring {

class PluginListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit PluginListView(QWidget* parent = nullptr);

    void ListInstalledPlugins();
    void LoadEnabledPluginsList();
    void SaveEnabledPluginsList();

    // The selected row's plugin file name without ".pl1" (for the configure and description
    // links); empty without a selection.
    QString SelectedPluginFileName() const;

    const ProjectPluginList& Model() const { return model_; }

private:
    void ShowRows();
    void TakeTicks();

    ProjectPluginList model_;
};

} // namespace authoring
