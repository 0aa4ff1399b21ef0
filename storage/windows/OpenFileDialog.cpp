#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace storage {
namespace {

class QtOpenFileDialog : public OpenFileDialogService {
public:
    QString chooseFile(const OpenFileRequest& request) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), request.initialFolder,
                                            request.filter);
    }
};

OpenFileDialogService* installedService = nullptr;

} // namespace

OpenFileDialogService& OpenFileDialogs()
{
    static QtOpenFileDialog standard;
    return installedService ? *installedService : standard;
}

void SetOpenFileDialogService(OpenFileDialogService* service)
{
    installedService = service;
}

QString& OpenFileDialogInitialFolder()
{
    static QString folder;
    return folder;
}

QString ToQtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        entries.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString ShowOpenFileDialog(const QString& filter, qint32 flags)
{
    OpenFileRequest request;
    request.filter = ToQtFileFilter(filter);
    request.initialFolder = OpenFileDialogInitialFolder();
    request.flags = flags | FileMustExist;
    QString chosen;
    try {
        chosen = OpenFileDialogs().chooseFile(request);
    } catch (const std::exception&) {
        chosen.clear(); // any failure of the dialog counts as no choice
    }
    OpenFileDialogInitialFolder().clear();
    return chosen;
}

} // namespace storage
