#include "publishing/HTMLExport.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SkinnedMessageBox.h"
#include "platform/TextCodec.h"
#include "publishing/ExportCommon.h"
#include "publishing/FramePage.h"
#include "publishing/PortableUtilities.h"
#include "publishing/ProjectIntegrity.h"
#include "publishing/PublishingErrors.h"
#include "storage/FolderHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "storage/ShellOpen.h"
#include "vbscript/VbError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cmath>

namespace publishing {

namespace {

void WritePageHead(QIODevice& page)
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    PrintLineToFile(page, QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'>"));
    PrintLineToFile(page, QStringLiteral("<head>"));
    PrintLineToFile(page, QStringLiteral("<title>") + TitleMarkup(settings.SoftwareTitle) + QStringLiteral("</title>"));
    PrintLineToFile(page, QStringLiteral("<meta name='viewport' id='viewport' content='width=") +
                              QString::number(settings.ProjectWidth) +
                              QStringLiteral(";initial-scale=1.0;minimum-scale=1.0;maximum-scale=1.0;user-scalable=false;'>"));
    PrintLineToFile(page, QStringLiteral("<meta name='GENERATOR' content='Varnholt ") + storage::EditorVersionText().toLower() +
                              QStringLiteral("'>"));
    PrintLineToFile(page, QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'/>"));
    PrintLineToFile(page, QStringLiteral("<!--[if lt IE 7.]>"));
    PrintLineToFile(page, QStringLiteral("<script defer type=\"text/javascript\" src=\"pngfix.js\"></script>"));
    PrintLineToFile(page, QStringLiteral("<![endif]-->"));
    PrintLineToFile(page, QStringLiteral("<script>"));
}

// The web pages' frames: the project's scene size, the text band along the bottom and the
// hourglass in the middle, pictures counted while they load.
FramePageForm WebFramePageForm()
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    const int height = settings.ProjectHeight;
    const int width = settings.ProjectWidth;
    FramePageForm form;
    form.pageSuffix = QStringLiteral(".htm");
    form.writeHead = WritePageHead;
    form.countsLoadedElements = true;
    form.textBackgroundPicture = QStringLiteral("textbackground.png");
    form.hourglassPicture = QStringLiteral("hourglass.png");
    form.sceneWidth = width;
    form.sceneHeight = height;
    form.textBackgroundTop = storage::AtLeastOnePixel(height - 27, false);
    form.messageTop = storage::AtLeastOnePixel(height - 20, false);
    form.hourglassLeft = storage::AtLeastOnePixel(RoundHalfEven(width / 2.0 - 16), false);
    form.hourglassTop = storage::AtLeastOnePixel(RoundHalfEven(height / 2.0 - 32), false);
    return form;
}

void WriteIndexPage(QIODevice& page, const QByteArray& engineTemplate, const ProjectCollection& frames,
                    const ProjectCollection& variables)
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    WritePageHead(page);
    for (const auto& member : variables) {
        const ProjectRecord& variable = member->Value();
        if (variable.text(QStringLiteral("type")).compare(u"integer", Qt::CaseInsensitive) == 0)
            PrintLineToFile(page, QStringLiteral("var ") + variable.text(QStringLiteral("id")) + QStringLiteral(" = 0;"));
    }
    PrintLineToFile(page, QStringLiteral("var iFrm = '") + RecordOf(frames, settings.InitialFrame).text(QStringLiteral("id")) +
                              QStringLiteral(".htm';"));
    QString engine = platform::DecodeWindows1252(engineTemplate);
    engine.replace(QStringLiteral("PROJECT_WIDTH"), QString::number(settings.ProjectWidth));
    engine.replace(QStringLiteral("PROJECT_HEIGHT"), QString::number(settings.ProjectHeight));
    PrintLineToFile(page, engine);
}

} // namespace

QStringList ShippedExportFiles()
{
    return {QStringLiteral("export.a"),      QStringLiteral("portablehrglss.a"), QStringLiteral("portabletxtbck.a"),
            QStringLiteral("portableblk.a"), QStringLiteral("pngfix.js"),        QStringLiteral("transparent.gif")};
}

QString PercentEncode(const QString& text)
{
    QString result;
    for (const char byte : platform::EncodeWindows1252(text))
        result += u'%' + QString::number(quint8(byte), 16).toUpper();
    return result;
}

void NumberProjectData(ProjectData& data)
{
    const int fileCount = data.files.Count();
    for (int i = 1; i <= fileCount; ++i)
        RecordAt(data.files, i).add(QStringLiteral("id"), FiveDigits(4 + i));
    for (int i = 1; i <= data.frames.Count(); ++i)
        RecordAt(data.frames, i).add(QStringLiteral("id"), FiveDigits(fileCount + 5 + i));
    for (int i = 1; i <= data.variables.Count(); ++i)
        RecordAt(data.variables, i).add(QStringLiteral("id"), u'v' + FiveDigits(i));
}

int GenerateHTMLFilesNotPortable(const QString& folder, const ProjectCollection& frames,
                                 const ProjectCollection& variables, const ProjectCollection& files)
{
    return GeneratePages(
        folder, QStringLiteral("index.html"), QStringLiteral(".htm"), ShippedExportFiles(), QStringLiteral("export.a"),
        [&](QIODevice& page, const QByteArray& engine) { WriteIndexPage(page, engine, frames, variables); },
        [&, form = WebFramePageForm()](QIODevice& page, const ProjectRecord& frame) {
            WriteFramePage(page, form, frame, frames, variables, files);
        },
        frames, QStringLiteral("GenerateHTMLFilesNotPortable"));
}

bool CompileHTML(const QString& location, bool publishing)
{
    const QString chosen = storage::EnsureTrailingBackslash(location);
    if (!publishing && !QFileInfo(chosen).isDir()) {
        ShowCloseBox(QStringLiteral("Folder Not Found"),
                     QStringLiteral("The folder \"") + chosen + QStringLiteral("\" was not found. Please try again."), 5);
        return false;
    }
    QString output = chosen;
    bool createdFolder = false;
    try {
        ProjectData data = ReadProjectData(true);
        const QStringList problems = CheckProjectIntegrity(data.frames, data.files, data.variables, true, true);
        if (!ContinueDespiteWarnings(problems))
            return false;

        if (!publishing) {
            const QString name = ChooseOutputFolderName(chosen);
            if (IsRefusedFolderName(storage::ProjectSettings().SoftwareTitle))
                throw BadDestination();
            output = chosen + name + u'/';
            const QString answer = SkinnedAsk(
                QStringLiteral("A new folder will be created"),
                QStringLiteral("A new folder named \"") + name +
                    QStringLiteral("\" will be created inside the folder that you have just selected, at the following "
                                   "location:\r\n\r\n") +
                    output + QStringLiteral("\r\n\r\nThe new folder will contain all the HTML files."),
                {QStringLiteral("Continue"), QStringLiteral("Cancel")}, platform::SkinnedIcon::Information);
            if (answer != u"continue")
                return false;
        }

        NumberProjectData(data);

        const bool existed = QFileInfo(output).isDir();
        storage::MakeFolder(output);
        if (!QFileInfo(output).isDir()) {
            if (!QFileInfo(chosen).isDir())
                throw BadDestination();
            ShowCloseBox(QStringLiteral("Unable to create folder"),
                         QStringLiteral("Varnholt is unable to create the following folder:\\\\") + output +
                             QStringLiteral("\\\\Please make sure that the parent folder is not read-only."));
            return false;
        }
        createdFolder = !existed;

        if (GenerateHTMLFilesNotPortable(output, data.frames, data.variables, data.files) == 2) {
            if (createdFolder)
                storage::RemoveFolderTree(output);
            return false;
        }
        CopyExportFiles(output, data.files,
                        {{QStringLiteral("portablehrglss.a"), QStringLiteral("hourglass.png")},
                         {QStringLiteral("portabletxtbck.a"), QStringLiteral("textbackground.png")},
                         {QStringLiteral("portableblk.a"), QStringLiteral("blackscreen.png")},
                         {QStringLiteral("pngfix.js"), QStringLiteral("pngfix.js")},
                         {QStringLiteral("transparent.gif"), QStringLiteral("transparent.gif")}});
    } catch (const BadDestination&) {
        if (createdFolder)
            storage::RemoveFolderTree(output);
        ShowCloseBox(QString::fromStdU16String(vb::StandardErrorText(BadFileNameOrNumber)),
                     QStringLiteral("Error in CompileHTML(). Please make sure that the destination folder is valid. Such an "
                                    "error usually occurs when the destination drive is not connected."));
        return false;
    } catch (...) {
        const QString description = CurrentErrorDescription();
        if (createdFolder)
            storage::RemoveFolderTree(output);
        ShowCloseBox(QStringLiteral("Unable to compile the project"), QStringLiteral("Error in CompileHTML(...). ") + description);
        return false;
    }
    if (publishing)
        return true;

    const QString folderName = QDir(output).dirName();
    const QString answer = SkinnedAsk(
        QStringLiteral("HTML Files Successfully Generated"),
        QStringLiteral("The \"") + folderName +
            QStringLiteral("\" folder has been successfully created. You should upload the files to a website if you want to "
                           "make your software available online.\\\\Note: To preview the result, serve the folder from a local "
                           "web server (for example, run \"python3 -m http.server\" in the folder and open "
                           "http://localhost:8000/ in a browser). Opened directly from the disk, \"index.html\" cannot "
                           "play."),
        {QStringLiteral("Open output folder    "), QStringLiteral("Close")}, platform::SkinnedIcon::Success);
    if (answer == u"open output folder")
        storage::Shell().open(QUrl::fromLocalFile(output));
    return true;
}

} // namespace publishing
