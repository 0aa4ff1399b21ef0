#include "publishing/windows/ExportBoxes.h"

#include "imaging/windows/ProbeFailureBox.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/windows/CloseBox.h"
#include "storage/TextHelpers.h"

namespace publishing {

namespace {

QString Ask(const QString& title, const QString& text, const QStringList& buttons, platform::SkinnedIcon icon)
{
    platform::SkinnedMessageRequest request;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.placement = platform::SkinnedPlacement::ScreenCentre;
    return platform::ShowMessageBox(request);
}

} // namespace

bool ExportBoxes::continueDespiteWarnings(const QStringList& problems)
{
    if (problems.isEmpty())
        return true;
    int count = 5;
    const QString answer = Ask(QStringLiteral("The project has some warnings:"),
                               storage::CollectionToText(problems, count) + QStringLiteral("\r\n\r\nDo you wish to continue anyway?"),
                               {QStringLiteral("Continue anyway"), QStringLiteral("Cancel")}, platform::SkinnedIcon::Warning);
    return answer != u"close" && answer != u"cancel";
}

bool ExportBoxes::createOutputFolder(const QString& name, const QString& output)
{
    const QString contents = kind_ == ExportKind::WebPages
                                 ? QStringLiteral("\r\n\r\nThe new folder will contain all the HTML files.")
                                 : QStringLiteral("\r\n\r\nThe new folder will contain all the files required to deploy "
                                                  "your software.");
    const QString answer =
        Ask(QStringLiteral("A new folder will be created"),
            QStringLiteral("A new folder named \"") + name +
                QStringLiteral("\" will be created inside the folder that you have just selected, at the following "
                               "location:\r\n\r\n") +
                output + contents,
            {QStringLiteral("Continue"), QStringLiteral("Cancel")}, platform::SkinnedIcon::Information);
    return answer == u"continue";
}

bool ExportBoxes::openOutputFolder(const QString& name)
{
    if (kind_ == ExportKind::WebPages) {
        return Ask(QStringLiteral("HTML Files Successfully Generated"),
                   QStringLiteral("The \"") + name +
                       QStringLiteral("\" folder has been successfully created. You should upload the files to a website if "
                                      "you want to make your software available online.\\\\Note: To preview the result, "
                                      "serve the folder from a local web server (for example, run \"python3 -m "
                                      "http.server\" in the folder and open http://localhost:8000/ in a browser). Opened "
                                      "directly from the disk, \"index.html\" cannot play."),
                   {QStringLiteral("Open output folder    "), QStringLiteral("Close")},
                   platform::SkinnedIcon::Success) == u"open output folder";
    }
    return Ask(QStringLiteral("Compilation Successfully Completed"),
               QStringLiteral("The \"") + name +
                   QStringLiteral("\" folder has been successfully created. The files that it contains can be "
                                  "redistributed freely. You are not allowed to modify them.\r\n\r\nClick \"Open with "
                                  "explorer\" to open the ouput folder now."),
               {QStringLiteral("Open with explorer   "), QStringLiteral("Close")},
               platform::SkinnedIcon::Success) == u"open with explorer";
}

void ExportBoxes::showBoxes(const platform::MessageRequests& boxes)
{
    platform::ShowMessages(boxes);
}

void ExportBoxes::failed(const ExportFailure& failure)
{
    const bool web = kind_ == ExportKind::WebPages;
    const QString command = web ? QStringLiteral("CompileHTML") : QStringLiteral("CompilePortable");
    switch (failure.kind()) {
    case ExportFailure::FolderNotFound:
        ShowCloseBox(QStringLiteral("Folder Not Found"),
                     web ? QStringLiteral("The folder \"") + failure.file() + QStringLiteral("\" was not found. Please try again.")
                         : QStringLiteral("The folder that you selected was not found. Please try again."),
                     5);
        return;
    case ExportFailure::ConsistencyCheck:
        ShowCloseBox(QStringLiteral("Unable to check consistency"),
                     QStringLiteral("Error in CheckProjectIntegrity(). One of the hyperlinks or references in the "
                                    "project may be broken, or a file may be missing. ") +
                         failure.words());
        return;
    case ExportFailure::FolderNotCreated:
        ShowCloseBox(QStringLiteral("Unable to create folder"),
                     QStringLiteral("Varnholt is unable to create the following folder:\\\\") + failure.file() +
                         (web ? QStringLiteral("\\\\Please make sure that the parent folder is not read-only.")
                              : QStringLiteral("\\\\Please make sure that the folder you selected is not read-only.")));
        return;
    case ExportFailure::PagesNotGenerated:
        ShowCloseBox(QStringLiteral("Unable to generate HTML files"),
                     QStringLiteral("Error in ") + failure.item() + QStringLiteral("(...). ") + failure.words());
        return;
    case ExportFailure::BadDestination:
        ShowCloseBox(failure.words(),
                     web ? QStringLiteral("Error in CompileHTML(). Please make sure that the destination folder is valid. "
                                          "Such an error usually occurs when the destination drive is not connected.")
                         : QStringLiteral("Error in CompilePortable(). Please make sure that the destination folder that you "
                                          "have chosen is valid. Such an error usually occurs when you have chosen a drive "
                                          "that is not connected."));
        return;
    case ExportFailure::ProjectNotRead: {
        const QString& builder = failure.item();
        const QString title = builder == u"CreateCollectionWithFiles"       ? QStringLiteral("Unable to list project files")
                              : builder == u"CreateCollectionWithVariables" ? QStringLiteral("Unable to read integer variables")
                              : builder == u"CreateCollectionWithFrames"    ? QStringLiteral("Unable to read the project frames")
                                                                            : QStringLiteral("Unable to read the frame hotspots");
        const QString arguments = builder == u"CreateCollectionWithFrames" ? QStringLiteral("(). ") : QStringLiteral("(...). ");
        ShowCloseBox(title, QStringLiteral("Error in ") + builder + arguments + failure.words());
        return;
    }
    case ExportFailure::PictureNotProbed:
        imaging::ShowProbeFailure(failure.words());
        return;
    case ExportFailure::CompileFailed:
        ShowCloseBox(QStringLiteral("Unable to compile the project"),
                     QStringLiteral("Error in ") + command + QStringLiteral("(...). ") + failure.words());
        return;
    }
}

bool CompileHTMLWithBoxes(const QString& location, bool publishing)
{
    ExportBoxes boxes(ExportKind::WebPages);
    return CompileHTML(location, publishing, boxes);
}

void CompilePortableWithBoxes(const QString& folder)
{
    ExportBoxes boxes(ExportKind::Portable);
    CompilePortable(folder, boxes);
}

} // namespace publishing
