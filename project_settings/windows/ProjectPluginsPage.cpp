/*
 * Gives the dialog its plugin list behind one interface, so that the page works the same with or
 * without a real list. MakeProjectPluginsList asks the installed factory first and falls back to a
 * label with a notice. The real list passes its calls on to a PluginListView.
 */
#include "project_settings/windows/ProjectPluginsPage.h"

#include "authoring_tools/windows/PluginListView.h"
#include "kit/DialogHelpers.h"

#include <QLabel>

namespace project_settings {
namespace {

ProjectPluginsListFactory& Factory()
{
    static ProjectPluginsListFactory factory;
    return factory;
}

// The label takes the list's place, and the empty methods let the page load and save as usual:
// saving through this class writes nothing.
class NoPluginsList : public ProjectPluginsList {
public:
    explicit NoPluginsList(QWidget* parent)
        : label_(new QLabel(QStringLiteral("The plugin list is not available in this build."), parent))
    {
        label_->setObjectName(QStringLiteral("PluginsList"));
        label_->setWordWrap(true);
    }
    QWidget* widget() override { return label_; }
    void ListInstalledPlugins() override {}
    void LoadEnabledPluginsList() override {}
    void SaveEnabledPluginsList() override {}

private:
    QLabel* label_;
};

class InstalledPluginsList : public ProjectPluginsList {
public:
    explicit InstalledPluginsList(QWidget* parent) : list_(new authoring::PluginListView(parent)) {}
    QWidget* widget() override { return list_; }
    void ListInstalledPlugins() override { list_->ListInstalledPlugins(); }
    void LoadEnabledPluginsList() override { list_->LoadEnabledPluginsList(); }
    void SaveEnabledPluginsList() override { list_->SaveEnabledPluginsList(); }
    void Activated() override
    {
        kit::SaveListViewHeaderStyle(list_);
        kit::ToggleListViewHeaderStyle(list_);
    }
    QString SelectedPluginFileName() const override { return list_->SelectedPluginFileName(); }
    void SetDoubleClickHandler(std::function<void()> handler) override
    {
        // The connection belongs to the view and owns the handler, so it does not depend on this
        // wrapper. Setting a second handler adds to the first, and a double click then runs both.
        QObject::connect(list_, &QTreeWidget::itemDoubleClicked, list_,
                         [handler = std::move(handler)](QTreeWidgetItem*, int) { handler(); });
    }

private:
    authoring::PluginListView* list_; // owned by the page
};

} // namespace

// Not a default: unless the installed factory calls this, MakeProjectPluginsList makes the label.
std::unique_ptr<ProjectPluginsList> MakeInstalledPluginsList(QWidget* parent)
{
    return std::make_unique<InstalledPluginsList>(parent);
}

void SetProjectPluginsListFactory(ProjectPluginsListFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<ProjectPluginsList> MakeProjectPluginsList(QWidget* parent)
{
    // An unset factory and one that returns null end alike, with the label, so the caller gets a
    // list object in either case.
    if (Factory())
        if (std::unique_ptr<ProjectPluginsList> list = Factory()(parent))
            return list;
    return std::make_unique<NoPluginsList>(parent);
}

} // namespace project_settings
