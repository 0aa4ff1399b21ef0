#include "authoring_tools/windows/PluginListView.h"

#include "kit/DialogHelpers.h"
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

void PluginListView::ListInstalledPlugins()
{
    try {
        model_.ListInstalledPlugins();
    } catch (...) {
        ShowRows();   // the rows read before the damaged file
        throw;
    }
    ShowRows();
}

void PluginListView::LoadEnabledPluginsList()
{
    model_.LoadEnabledPluginsList();
    for (int i = 0; i < topLevelItemCount() && i < model_.Rows().size(); ++i)
        topLevelItem(i)->setCheckState(0, model_.Rows()[i].Enabled ? Qt::Checked : Qt::Unchecked);
}

void PluginListView::SaveEnabledPluginsList()
{
    TakeTicks();
    model_.SaveEnabledPluginsList();
}

QString PluginListView::SelectedPluginFileName() const
{
    const QTreeWidgetItem* item = kit::GetSelectedListItem(this);
    return item ? storage::RemoveExtension(item->text(1)) : QString();
}

} // namespace authoring
