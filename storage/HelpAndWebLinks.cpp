#include "storage/HelpAndWebLinks.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace storage {
namespace {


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

HelpOpening OpenHelpPage(const QString& page)
{
    const QString path = platform::ResolveInFolder(ApplicationFolder(), QStringLiteral("Help/") + page);
    if (!QFileInfo(path).isFile()) {
        platform::ShowMessage(QStringLiteral("The help could not be found.\n\nThe page \"") + page
                                  + QStringLiteral("\" should be in the folder \"") + ApplicationFolder()
                                  + QStringLiteral("Help\", which is missing or incomplete."),
                              platform::MessageIcon::Warning, QStringLiteral("Help"));
        return HelpOpening::Missing;
    }
    return Shell().open(QUrl::fromLocalFile(path)) ? HelpOpening::Opened : HelpOpening::Failed;
}

void ShowHelpIndex()
{
    OpenHelpPage(QStringLiteral("index.htm"));
}

void ShowVBScriptHelp()
{
    if (OpenHelpPage(QStringLiteral("vbscript.htm")) == HelpOpening::Failed)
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
