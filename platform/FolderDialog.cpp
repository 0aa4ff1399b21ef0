#include "platform/FolderDialog.h"
#include "platform/InstalledService.h"

#include <QFileDialog>

namespace platform {
namespace {

class SystemFolderDialog : public FolderDialogService {
public:
    QString chooseFolder(QWidget* owner, const FolderRequest& request) override
    {
        return QFileDialog::getExistingDirectory(owner, request.title, request.start);
    }
};

platform::InstalledService<FolderDialogService, SystemFolderDialog> installed;

} // namespace

FolderDialogService& FolderDialogs()
{
    return installed.get();
}

void SetFolderDialogService(FolderDialogService* service)
{
    installed.install(service);
}

QString ChooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    return FolderDialogs().chooseFolder(owner, FolderRequest{title, start});
}

QString ScopedScriptedFolderDialog::chooseFolder(QWidget*, const FolderRequest& request)
{
    asked_.append(request);
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

} // namespace platform
