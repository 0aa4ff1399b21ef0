/*
 * Passes the request to the one picker installed for the whole process and tidies the path it
 * returns.
 */
#include "publishing/BrowseForFolder.h"

namespace publishing {

namespace {
FolderPickerService* installedPicker = nullptr;
}

FolderPickerService* FolderPicker()
{
    return installedPicker;
}

void SetFolderPickerService(FolderPickerService* service)
{
    installedPicker = service;
}

QString BrowseForFolder(QWidget* owner, const QString& title)
{
    if (!installedPicker)
        return QString();
    QString folder = installedPicker->chooseFolder(owner, title).trimmed();
    // The size test spares the last character, so "///" ends as "/" and "/a//" as "/a".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace publishing
