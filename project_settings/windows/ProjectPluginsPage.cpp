#include "project_settings/windows/ProjectPluginsPage.h"

#include <QLabel>

namespace project_settings {
namespace {

ProjectPluginsListFactory& Factory()
{
    static ProjectPluginsListFactory factory;
    return factory;
}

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

} // namespace

void SetProjectPluginsListFactory(ProjectPluginsListFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<ProjectPluginsList> MakeProjectPluginsList(QWidget* parent)
{
    if (Factory())
        if (std::unique_ptr<ProjectPluginsList> list = Factory()(parent))
            return list;
    return std::make_unique<NoPluginsList>(parent);
}

} // namespace project_settings
