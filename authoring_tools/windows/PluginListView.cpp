#include "authoring_tools/windows/PluginListView.h"

#include "kit/DialogHelpers.h"
#include "platform/MessageBox.h"
#include "storage/PathHelpers.h"

#include <QHeaderView>

namespace authoring {

PluginListView::PluginListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("PluginsList"));
    setRootIsDecorated(false);
    setHeaderLabels(ProjectPluginList::ColumnHeaders());
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(QHeaderView::Interactive);
}

void PluginListView::ShowRows()
{
    clear();
    for (const ProjectPluginRow& row : model_.Rows()) {
        auto* item = new QTreeWidgetItem(this, row.Columns());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    for (int column = 0; column < columnCount(); ++column)
        resizeColumnToContents(column);
    kit::DeselectAllListItems(this);
}

void PluginListView::TakeTicks()
{
    for (int i = 0; i < topLevelItemCount() && i < model_.Rows().size(); ++i)
        model_.Rows()[i].Enabled = topLevelItem(i)->checkState(0) == Qt::Checked;
}

namespace {

// Runs a step of the model and shows its boxes in the order it met them, also those met before it
// stopped with a throw (which goes on to the dialog).
template <typename Step>
void ShowingBoxes(Step step)
{
    platform::MessageRequests problems;
    try {
        step(problems);
    } catch (...) {
        platform::ShowMessages(problems);
        throw;
    }
    platform::ShowMessages(problems);
}

} // namespace

void PluginListView::ListInstalledPlugins()
{
    try {
        ShowingBoxes([this](platform::MessageRequests& problems) { model_.ListInstalledPlugins(problems); });
    } catch (...) {
        ShowRows();   // the rows read before the damaged file
        throw;
    }
    ShowRows();
}

void PluginListView::LoadEnabledPluginsList()
{
    ShowingBoxes([this](platform::MessageRequests& problems) { model_.LoadEnabledPluginsList(problems); });
    for (int i = 0; i < topLevelItemCount() && i < model_.Rows().size(); ++i)
        topLevelItem(i)->setCheckState(0, model_.Rows()[i].Enabled ? Qt::Checked : Qt::Unchecked);
}

void PluginListView::SaveEnabledPluginsList()
{
    TakeTicks();
    ShowingBoxes([this](platform::MessageRequests& problems) { model_.SaveEnabledPluginsList(problems); });
}

QString PluginListView::SelectedPluginFileName() const
{
    const QTreeWidgetItem* item = kit::GetSelectedListItem(this);
    return item ? storage::RemoveExtension(item->text(1)) : QString();
}

} // namespace authoring
