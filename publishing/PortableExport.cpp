/*
 * Packs the open project into a folder of numbered files for the handheld. CompilePortable leads:
 * it reads and checks the data, asks the author, numbers the records, writes the pages, copies the
 * pictures and last writes the information file. The pages find each other and their pictures by
 * number, so every part must keep the place computed for it. The wait pointer is taken away before
 * the author is asked and cleared on every way out.
 */
#include "publishing/PortableExport.h"

#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "platform/Pointer.h"
#include "platform/TextCodec.h"
#include "publishing/ExportCommon.h"
#include "publishing/FramePage.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableUtilities.h"
#include "publishing/ProjectIntegrity.h"
#include "publishing/PublishingErrors.h"
#include "storage/FolderHelpers.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ShellOpen.h"
#include "storage/TextCipher.h"
#include "vbscript/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QUrl>

namespace publishing {

namespace {

// The hourglass over the whole program while the package is read or written.
void ShowHourglass(bool on)
{
    // A pointer already shown is replaced, so a repeated call does not push a second one.
    if (on) {
        if (platform::PointerShown())
            platform::ReplacePointer(QCursor(Qt::WaitCursor));
        else
            platform::PushPointer(QCursor(Qt::WaitCursor));
        return;
    }
    // Takes away all pointers at once, so calls with true and false need not be paired.
    platform::RemoveAllPointers();
}

// Its destructor restores the pointer on early returns and exceptions alike.
struct DefaultPointerOnExit {
    ~DefaultPointerOnExit() { ShowHourglass(false); }
};

// Stops after the opening script tag; the start page and the frame pages write on inside that
// script.
void WritePortableHead(QIODevice& page)
{
    PrintLineToFile(page, QStringLiteral("<html>"));
    PrintLineToFile(page, QStringLiteral("<head>"));
    PrintLineToFile(page, QStringLiteral("<title>") + TitleMarkup(storage::ProjectSettings().SoftwareTitle) +
                              QStringLiteral("</title>"));
    PrintLineToFile(page, QStringLiteral("<meta name='GENERATOR' content='Varnholt ") + storage::EditorVersionText().toLower() +
                              QStringLiteral("'>"));
    PrintLineToFile(page, QStringLiteral("<script>"));
}

// Variables, pointer pictures and the first page's name come before the engine, which shares their
// script and must also close it and the page.
void WriteStartPage(QIODevice& page, const QByteArray& engine, const ProjectCollection& frames,
                    const ProjectCollection& variables, const ProjectCollection& files)
{
    WritePortableHead(page);
    for (const auto& member : variables) {
        const ProjectRecord& variable = member->Value();
        if (variable.text(QStringLiteral("type")).compare(u"integer", Qt::CaseInsensitive) == 0)
            PrintLineToFile(page, QStringLiteral("var ") + variable.text(QStringLiteral("id")) + QStringLiteral(" = 0;"));
    }
    const QString& icons = storage::ProjectPaths().IconsPath;
    for (const auto& member : files) {
        const ProjectRecord& file = member->Value();
        // Only files whose path is exactly the icons folder, letter case included, are preloaded.
        if (file.text(QStringLiteral("path")) != icons)
            continue;
        const QString id = file.text(QStringLiteral("id"));
        // The c in front makes a valid script name of the number: 00005 gives "var c00005 = new
        // Image; c00005.src='00005.a';". Setting src makes the browser fetch the picture ahead of
        // its first use.
        PrintLineToFile(page, QStringLiteral("var c") + id + QStringLiteral(" = new Image; c") + id + QStringLiteral(".src='") + id +
                                  QStringLiteral(".a';"));
    }
    PrintLineToFile(page, QStringLiteral("var iFrm = '") +
                              RecordOf(frames, storage::ProjectSettings().InitialFrame).text(QStringLiteral("id")) +
                              QStringLiteral(".a';"));
    // The engine passes through byte for byte.
    page.write(engine);
    // write adds no line end, so an empty line supplies it.
    PrintLineToFile(page, QString());
}

// The handheld pages' frames: the handheld's 480 x 272 screen, pointers followed, the text band
// and the hourglass in the bottom right corner, and the warning below the screen.
FramePageForm PortableFramePageForm()
{
    FramePageForm form;
    form.pageSuffix = QStringLiteral(".a");
    form.writeHead = WritePortableHead;
    // countsLoadedElements keeps its false, so the body's onload starts the frame's timer.
    form.followsPointer = true;
    // Both names must match the numbers under which CompilePortable copies these pictures.
    form.textBackgroundPicture = QStringLiteral("00003.a");
    form.hourglassPicture = QStringLiteral("00002.a");
    form.sceneWidth = 480;
    form.sceneHeight = 272;
    form.textBackgroundTop = 245;
    form.messageTop = 250;
    // Leaves 32 pixels to the right edge (480 - 448) and 64 to the bottom (272 - 208), twice the
    // 16 and 32 by which WebFramePageForm centres its hourglass.
    form.hourglassLeft = 448;
    form.hourglassTop = 208;
    form.closingLines = {QStringLiteral("<div id='scrollingWarning' style='position:absolute; color:#FFFFFF; "
                                        "text-align:center; left:0px; top:276px; width:480px; height:32px; "
                                        "visibility:visible;'>You should not scroll the page down. Press the UP button to "
                                        "scroll up.</DIV>")};
    return form;
}

void MakeExecutable(const QString& path)
{
    // setPermissions replaces the whole set, so the present rights are read and kept.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
}

} // namespace

QStringList ShippedPortableFiles()
{
    return {QStringLiteral("portable.a"),    QStringLiteral("portablehrglss.a"), QStringLiteral("portabletxtbck.a"),
            QStringLiteral("portableblk.a"), QStringLiteral("portablebkm.a"),    QStringLiteral("portablestp.a"),
            QStringLiteral("portablemfst.a")};
}

std::optional<ExportFailure> GenerateHTMLFilesAsMultiplePages(const QString& folder, qint16 startPage, const ProjectCollection& frames,
                                     const ProjectCollection& variables, const ProjectCollection& files)
{
    // startPage has to be the number NumberProjectData skips between files and frames, or the
    // start page would share a name with a picture or frame. With three files it is 8, giving
    // 00008.a.
    return GeneratePages(
        folder, FiveDigits(startPage) + QStringLiteral(".a"), QStringLiteral(".a"), {QStringLiteral("portable.a")},
        QStringLiteral("portable.a"),
        [&](QIODevice& page, const QByteArray& engine) { WriteStartPage(page, engine, frames, variables, files); },
        [&, form = PortableFramePageForm()](QIODevice& page, const ProjectRecord& frame) {
            WriteFramePage(page, form, frame, frames, variables, files);
        },
        frames, QStringLiteral("GenerateHTMLFilesAsMultiplePages"));
}

void WritePortableInfoFile(const QString& path, int startPage, int lastNumber)
{
    const QString section = QStringLiteral("1");
    const auto write = [&](const char* key, const QString& value) {
        platform::WriteINIValue(path, section, QString::fromLatin1(key), storage::EncryptText93Trimmed(value, 0));
    };
    write("1", storage::ProjectSettings().SoftwareTitle);
    write("3", QString::number(startPage));
    write("4", QString::number(lastNumber));
    write("5", storage::EditorVersionText());
    // The file's presence is the test. The error reaches CompilePortable's last handler, which
    // removes a newly made folder.
    if (!QFileInfo(path).isFile())
        throw platform::FileError(path, QStringLiteral("Writing"), QStringLiteral("The information file was not written"));
}

void CompilePortable(const QString& folder, ExportQuestions& questions)
{
    DefaultPointerOnExit defaultPointer;
    const QString chosen = storage::EnsureTrailingBackslash(folder);
    if (!QFileInfo(chosen).isDir()) {
        questions.failed(ExportFailure(ExportFailure::FolderNotFound, QStringLiteral("Folder Not Found"), chosen));
        return;
    }
    QString output;
    // Declared outside the try for the handlers' sake; it turns true once this call has made the
    // folder, and clean-up depends on it.
    bool createdFolder = false;
    try {
        ShowHourglass(true);
        ProjectData data = ReadProjectData(false, questions);
        std::optional<ExportFailure> checkFailure;
        const QStringList problems = CheckProjectIntegrity(data.frames, data.files, data.variables, true, false, checkFailure);
        if (checkFailure)
            questions.failed(*checkFailure);
        // The author reads and answers with the normal pointer; the hourglass returns when the
        // work goes on.
        ShowHourglass(false);
        if (!problems.isEmpty() && !questions.continueDespiteWarnings(problems))
            return;

        const QString name = ChooseOutputFolderName(chosen);
        if (IsRefusedFolderName(storage::ProjectSettings().SoftwareTitle))
            throw BadDestination();
        output = chosen + name + u'/';
        if (!questions.createOutputFolder(name, output))
            return;

        // Every number is given, and checked against the 16-bit limit, before anything is written.
        ShowHourglass(true);
        NumberProjectData(data);
        const int pictureCount = data.files.Count();
        // Three pictures and two frames give pictures 5 to 7, the start page 8, frames 9 and 10
        // and the bookmark page 11.
        const int startPage = pictureCount + 5;
        const int lastNumber = pictureCount + data.frames.Count() + 6;
        // This is the largest number, so once FiveDigits has accepted it the later cast of
        // startPage to qint16 loses nothing.
        const QString lastFile = FiveDigits(lastNumber) + QStringLiteral(".a");

        // Read before MakeFolder, so that a folder which was there already is not removed after a
        // failure.
        const bool existed = QFileInfo(output).isDir();
        storage::MakeFolder(output);
        if (!QFileInfo(output).isDir()) {
            if (!QFileInfo(chosen).isDir())
                throw BadDestination();
            questions.failed(ExportFailure(ExportFailure::FolderNotCreated, QStringLiteral("Unable to create folder"), output));
            return;
        }
        createdFolder = !existed;

        // A page failure comes back as a value, which the handlers below do not see, so the new
        // folder is removed here.
        if (const auto failure =
                GenerateHTMLFilesAsMultiplePages(output, qint16(startPage), data.frames, data.variables, data.files)) {
            questions.failed(*failure);
            if (createdFolder)
                RemoveCreatedOutput(output, questions);
            return;
        }
        // Fills the numbers 2 to 4 below the project's pictures and the last one after the frames;
        // the setup program and its manifest carry names instead.
        CopyExportFiles(output, data.files,
                        {{QStringLiteral("portablehrglss.a"), QStringLiteral("00002.a")},
                         {QStringLiteral("portabletxtbck.a"), QStringLiteral("00003.a")},
                         {QStringLiteral("portableblk.a"), QStringLiteral("00004.a")},
                         {QStringLiteral("portablebkm.a"), lastFile},
                         {QStringLiteral("portablestp.a"), QStringLiteral("_Setup.exe")},
                         {QStringLiteral("portablemfst.a"), QStringLiteral("_Setup.exe.manifest")}});
        MakeExecutable(output + QStringLiteral("_Setup.exe"));
        // Written last, with the same numbers the files were given; if it throws, the handler
        // below takes a new folder away again.
        WritePortableInfoFile(output + QStringLiteral("00001.a"), startPage, lastNumber);
    } catch (const BadDestination&) {
        if (createdFolder)
            RemoveCreatedOutput(output, questions);
        questions.failed(ExportFailure(ExportFailure::BadDestination,
                                       QString::fromStdU16String(vb::StandardErrorText(BadFileNameOrNumber)), output));
        return;
    } catch (...) {
        // Fetched before the clean-up, because catch (...) gives the error no name.
        const QString description = CurrentErrorDescription();
        if (createdFolder)
            RemoveCreatedOutput(output, questions);
        questions.failed(ExportFailure(ExportFailure::CompileFailed, description));
        return;
    }

    // Cleared before the question, since the guard acts only after it.
    ShowHourglass(false);
    const QString name = QDir(output).dirName();
    if (questions.openOutputFolder(name))
        storage::Shell().open(QUrl::fromLocalFile(output));
}

} // namespace publishing
