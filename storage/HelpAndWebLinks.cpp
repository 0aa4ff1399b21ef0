/*
 * Opens the local help pages and the product's web pages through the shell service. Help requests
 * go through OpenHelpPage, whose three outcomes the callers turn into message boxes for the caller
 * to show. The web functions ask the user first, through the question function they are given.
 */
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
    // No length is passed, so the text is read up to its terminating zero.
    return QString::fromUtf16(ProductWebSite);
}

} // namespace

QString ApplicationFolder()
{
    const QString& appPath = ApplicationPaths().AppPath;
    // Callers append "Help" directly to this folder, so the fallback needs its trailing separator.
    return appPath.isEmpty() ? EnsureTrailingBackslash(QCoreApplication::applicationDirPath()) : appPath;
}

platform::MessageRequest MissingHelpBox(const QString& page)
{
    return {QStringLiteral("Help"),
            QStringLiteral("The help could not be found.\n\nThe page \"") + page
                + QStringLiteral("\" should be in the folder \"") + ApplicationFolder()
                + QStringLiteral("Help\", which is missing or incomplete."),
            platform::MessageIcon::Warning, platform::MessageButtons::Ok};
}

HelpOpening OpenHelpPage(const QString& page)
{
    const QString path = platform::ResolveInFolder(ApplicationFolder(), QStringLiteral("Help/") + page);
    // Checked before opening, so that a missing page can be told from one the shell failed to
    // open. A folder of that name also counts as missing.
    if (!QFileInfo(path).isFile())
        return HelpOpening::Missing;
    return Shell().open(QUrl::fromLocalFile(path)) ? HelpOpening::Opened : HelpOpening::Failed;
}

platform::MessageRequests OpenHelpIndex()
{
    const QString page = QStringLiteral("index.htm");
    // Only a missing page gives a box here; a failed opening returns an empty list, just as
    // success does.
    if (OpenHelpPage(page) == HelpOpening::Missing)
        return {MissingHelpBox(page)};
    return {};
}

platform::MessageRequests OpenHelpPageReportingFailure(const QString& page)
{
    switch (OpenHelpPage(page)) {
    case HelpOpening::Missing:
        return {MissingHelpBox(page)};
    case HelpOpening::Failed:
        return {{QStringLiteral("Error"), QStringLiteral("Error opening help file."), platform::MessageIcon::Warning,
                 platform::MessageButtons::Ok}};
    case HelpOpening::Opened:
        break;
    }
    return {};
}

platform::MessageRequests OpenVBScriptHelp()
{
    return OpenHelpPageReportingFailure(QStringLiteral("vbscript.htm"));
}

bool VisitWebSite(const platform::AskQuestion& ask)
{
    const platform::MessageAnswer answer = ask(
        {QString(),
         QStringLiteral("The URL of the Varnholt website is: ") + WebSite()
             + QStringLiteral("\n\nTo visit it now you must be connected to the Internet.\n\nClick OK to continue..."),
         platform::MessageIcon::Information, platform::MessageButtons::OkCancel});
    // False can mean that the user cancelled or that the shell could not open the address; the
    // caller cannot tell which.
    if (answer == platform::AnswerCancel)
        return false;
    return Shell().open(QUrl(WebSite()));
}

void VisitPluginsWebSite(const platform::AskQuestion& ask)
{
    const platform::MessageAnswer answer = ask(
        {QString(),
         QStringLiteral("To visit the Plugins Website you must be connected to the Internet. Click 'OK' when ready."),
         platform::MessageIcon::Information, platform::MessageButtons::OkCancel});
    // The page name is appended without a separator, so the site address has to end with one. The
    // result of opening is not reported.
    if (answer != platform::AnswerCancel)
        Shell().open(QUrl(WebSite() + QStringLiteral("plugins.htm")));
}

} // namespace storage
