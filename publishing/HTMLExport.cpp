/*
 * Turns the open project into a folder of linked web pages. CompileHTML runs the export: it reads
 * and checks the data, lets the author weigh the warnings, settles the output folder, numbers the
 * records, writes the pages and copies the pictures. The numbering has to come before the pages,
 * because page names, links and script variables are built from the ids it adds. Title, scene size
 * and first frame come from the shared project settings.
 */
#include "publishing/HTMLExport.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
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

// Ends inside an open script element, so the caller must go on with script lines. The start page
// calls it directly, the frame pages through the form's writeHead.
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
    // A conditional comment: Internet Explorer before version 7 loads the script, other browsers
    // skip these lines. CompileHTML copies pngfix.js beside the pages.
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
    // Measured up from the bottom edge: a scene 480 pixels high puts the text band at 453 and the
    // message at 460.
    form.textBackgroundTop = storage::AtLeastOnePixel(height - 27, false);
    form.messageTop = storage::AtLeastOnePixel(height - 20, false);
    // Half the scene less 16 across and 32 down: 640 x 480 gives 304 and 208. Dividing by 2.0
    // keeps the half of an odd size for the rounding, so a width of 641 passes 304.5 on.
    form.hourglassLeft = storage::AtLeastOnePixel(RoundHalfEven(width / 2.0 - 16), false);
    form.hourglassTop = storage::AtLeastOnePixel(RoundHalfEven(height / 2.0 - 32), false);
    return form;
}

// The variables and the first page's name stand before the engine in the same script, so they are
// set when its code runs. Nothing here closes that script or the page; the engine template has to
// do it.
void WriteIndexPage(QIODevice& page, const QByteArray& engineTemplate, const ProjectCollection& frames,
                    const ProjectCollection& variables)
{
    const storage::ProjectSettingsState& settings = storage::ProjectSettings();
    WritePageHead(page);
    for (const auto& member : variables) {
        const ProjectRecord& variable = member->Value();
        // Variables of other types get no declaration here. An integer with the id v00001 gives
        // "var v00001 = 0;".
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
    // The cast matters where char is signed: the byte of "é" would otherwise be negative and not
    // come out as E9.
    for (const char byte : platform::EncodeWindows1252(text))
        result += u'%' + QString::number(quint8(byte), 16).toUpper();
    return result;
}

void NumberProjectData(ProjectData& data)
{
    // Three files get 00005 to 00007 and the first frame 00009. In the handheld package the
    // numbers 1 to 4 go to the information file and the shipped pictures, and the skipped 00008 to
    // the start page.
    const int fileCount = data.files.Count();
    for (int i = 1; i <= fileCount; ++i)
        RecordAt(data.files, i).add(QStringLiteral("id"), FiveDigits(4 + i));
    for (int i = 1; i <= data.frames.Count(); ++i)
        RecordAt(data.frames, i).add(QStringLiteral("id"), FiveDigits(fileCount + 5 + i));
    // The leading v makes the id usable as a script variable, whose name cannot begin with a
    // digit.
    for (int i = 1; i <= data.variables.Count(); ++i)
        RecordAt(data.variables, i).add(QStringLiteral("id"), u'v' + FiveDigits(i));
}

std::optional<ExportFailure> GenerateHTMLFilesNotPortable(const QString& folder, const ProjectCollection& frames,
                                 const ProjectCollection& variables, const ProjectCollection& files)
{
    // The writers borrow the collections for the length of this call; the form is built once and
    // serves all frame pages. The records must have their ids by now.
    return GeneratePages(
        folder, QStringLiteral("index.html"), QStringLiteral(".htm"), ShippedExportFiles(), QStringLiteral("export.a"),
        [&](QIODevice& page, const QByteArray& engine) { WriteIndexPage(page, engine, frames, variables); },
        [&, form = WebFramePageForm()](QIODevice& page, const ProjectRecord& frame) {
            WriteFramePage(page, form, frame, frames, variables, files);
        },
        frames, QStringLiteral("GenerateHTMLFilesNotPortable"));
}

bool CompileHTML(const QString& location, bool publishing, ExportQuestions& questions)
{
    const QString chosen = storage::EnsureTrailingBackslash(location);
    // When publishing, the folder may still be missing, since MakeFolder below is there to create
    // it.
    if (!publishing && !QFileInfo(chosen).isDir()) {
        questions.failed(ExportFailure(ExportFailure::FolderNotFound, QStringLiteral("Folder Not Found"), chosen));
        return false;
    }
    // Both stand outside the try so that the handlers can see them. createdFolder stays false
    // until the folder is made, so an earlier failure removes nothing.
    QString output = chosen;
    bool createdFolder = false;
    try {
        ProjectData data = ReadProjectData(true, questions);
        std::optional<ExportFailure> checkFailure;
        const QStringList problems = CheckProjectIntegrity(data.frames, data.files, data.variables, true, true, checkFailure);
        if (checkFailure)
            questions.failed(*checkFailure);
        if (!problems.isEmpty() && !questions.continueDespiteWarnings(problems))
            return false;

        if (!publishing) {
            const QString name = ChooseOutputFolderName(chosen);
            if (IsRefusedFolderName(storage::ProjectSettings().SoftwareTitle))
                throw BadDestination();
            output = chosen + name + u'/';
            if (!questions.createOutputFolder(name, output))
                return false;
        }

        // Comes before the folder is made, so running out of numbers leaves no new folder behind.
        NumberProjectData(data);

        // Must be asked before MakeFolder, because afterwards a new folder looks like one that was
        // there. Clean-up may delete only a new one.
        const bool existed = QFileInfo(output).isDir();
        storage::MakeFolder(output);
        // The disk decides whether it worked. If the chosen folder is missing too, the destination
        // itself is bad; when publishing, both are the same folder.
        if (!QFileInfo(output).isDir()) {
            if (!QFileInfo(chosen).isDir())
                throw BadDestination();
            questions.failed(ExportFailure(ExportFailure::FolderNotCreated, QStringLiteral("Unable to create folder"), output));
            return false;
        }
        createdFolder = !existed;

        if (const auto failure = GenerateHTMLFilesNotPortable(output, data.frames, data.variables, data.files)) {
            questions.failed(*failure);
            if (createdFolder)
                RemoveCreatedOutput(output, questions);
            return false;
        }
        // Each pair is the shipped name and the name in the export. hourglass.png and
        // textbackground.png must match the names in WebFramePageForm.
        CopyExportFiles(output, data.files,
                        {{QStringLiteral("portablehrglss.a"), QStringLiteral("hourglass.png")},
                         {QStringLiteral("portabletxtbck.a"), QStringLiteral("textbackground.png")},
                         {QStringLiteral("portableblk.a"), QStringLiteral("blackscreen.png")},
                         {QStringLiteral("pngfix.js"), QStringLiteral("pngfix.js")},
                         {QStringLiteral("transparent.gif"), QStringLiteral("transparent.gif")}});
    } catch (const BadDestination&) {
        if (createdFolder)
            RemoveCreatedOutput(output, questions);
        questions.failed(ExportFailure(ExportFailure::BadDestination,
                                       QString::fromStdU16String(vb::StandardErrorText(BadFileNameOrNumber)), output));
        return false;
    } catch (...) {
        const QString description = CurrentErrorDescription();
        if (createdFolder)
            RemoveCreatedOutput(output, questions);
        questions.failed(ExportFailure(ExportFailure::CompileFailed, description));
        return false;
    }
    if (publishing)
        return true;

    // QDir drops the closing slash, so "C:/Work/Game output/" gives "Game output".
    const QString folderName = QDir(output).dirName();
    if (questions.openOutputFolder(folderName))
        storage::Shell().open(QUrl::fromLocalFile(output));
    return true;
}

} // namespace publishing
