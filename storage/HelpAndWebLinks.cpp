#include "storage/HelpAndWebLinks.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"

#include <QCoreApplication>
#include <QUrl>

namespace storage {
namespace {

bool OpenHelpDocument(const QString& relativeName)
{
    const QString path = platform::ResolveInFolder(ApplicationFolder(), relativeName);
    return Shell().open(QUrl::fromLocalFile(path));
}

QString WebSite()
{
    return QString::fromUtf16(ProductWebSite);
}

} // namespace

QString ApplicationFolder()
{
    const QString& appPath = ApplicationPaths().AppPath;
    return appPath.isEmpty() ? EnsureTrailingBackslash(QCoreApplication::applicationDirPath()) : appPath;
}

void ShowHelpIndex()
{
    OpenHelpDocument(QStringLiteral("Help/index.htm"));
}

void ShowVBScriptHelp()
{
    if (!OpenHelpDocument(QStringLiteral("Help/vbscript.htm")))
        platform::ShowMessage(QStringLiteral("Error opening help file."), platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
}

bool VisitWebSite()
{
    const platform::MessageAnswer answer = platform::ShowMessage(
        QStringLiteral("The URL of the Varnholt website is: ") + WebSite()
            + QStringLiteral("\n\nTo visit it now you must be connected to the Internet.\n\nClick OK to continue..."),
        platform::MessageIcon::Information, QString(), platform::MessageButtons::OkCancel);
    if (answer == platform::AnswerCancel)
        return false;
    return Shell().open(QUrl(WebSite()));
}

void VisitPluginsWebSite()
{
    const platform::MessageAnswer answer = platform::ShowMessage(
        QStringLiteral("To visit the Plugins Website you must be connected to the Internet. Click 'OK' when ready."),
        platform::MessageIcon::Information, QString(), platform::MessageButtons::OkCancel);
    if (answer != platform::AnswerCancel)
        Shell().open(QUrl(WebSite() + QStringLiteral("plugins.htm")));
}

} // namespace storage
