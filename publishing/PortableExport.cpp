#include "publishing/PortableExport.h"

#include "platform/FileError.h"
#include "platform/IniFile.h"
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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (on) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

struct DefaultPointerOnExit {
    ~DefaultPointerOnExit() { ShowHourglass(false); }
};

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
        if (file.text(QStringLiteral("path")) != icons)
            continue;
        const QString id = file.text(QStringLiteral("id"));
        PrintLineToFile(page, QStringLiteral("var c") + id + QStringLiteral(" = new Image; c") + id + QStringLiteral(".src='") + id +
                                  QStringLiteral(".a';"));
    }
    PrintLineToFile(page, QStringLiteral("var iFrm = '") +
                              RecordOf(frames, storage::ProjectSettings().InitialFrame).text(QStringLiteral("id")) +
                              QStringLiteral(".a';"));
    // The engine passes through byte for byte.
    page.write(engine);
    PrintLineToFile(page, QString());
}

// The handheld pages' frames: the handheld's 480 x 272 screen, pointers followed, the text band
// and the hourglass in the bottom right corner, and the warning below the screen.
FramePageForm PortableFramePageForm()
{
    FramePageForm form;
    form.pageSuffix = QStringLiteral(".a");
    form.writeHead = WritePortableHead;
    form.followsPointer = true;
    form.textBackgroundPicture = QStringLiteral("00003.a");
    form.hourglassPicture = QStringLiteral("00002.a");
    form.sceneWidth = 480;
    form.sceneHeight = 272;
    form.textBackgroundTop = 245;
    form.messageTop = 250;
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

int GenerateHTMLFilesAsMultiplePages(const QString& folder, qint16 startPage, const ProjectCollection& frames,
                                     const ProjectCollection& variables, const ProjectCollection& files)
{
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
    if (!QFileInfo(path).isFile())
        throw platform::FileError(path, QStringLiteral("Writing"), QStringLiteral("The information file was not written"));
}

void CompilePortable(const QString& folder)
{
    DefaultPointerOnExit defaultPointer;
    const QString chosen = storage::EnsureTrailingBackslash(folder);
    if (!QFileInfo(chosen).isDir()) {
        ShowCloseBox(QStringLiteral("Folder Not Found"),
                     QStringLiteral("The folder that you selected was not found. Please try again."), 5);
        return;
    }
    QString output;
    bool createdFolder = false;
    try {
        ShowHourglass(true);
        ProjectData data = ReadProjectData(false);
        const QStringList problems = CheckProjectIntegrity(data.frames, data.files, data.variables, true, false);
        ShowHourglass(false);
        if (!ContinueDespiteWarnings(problems))
            return;

        const QString name = ChooseOutputFolderName(chosen);
        if (IsRefusedFolderName(storage::ProjectSettings().SoftwareTitle))
            throw BadDestination();
        output = chosen + name + u'/';
        const QString answer =
            SkinnedAsk(QStringLiteral("A new folder will be created"),
                       QStringLiteral("A new folder named \"") + name +
                           QStringLiteral("\" will be created inside the folder that you have just selected, at the "
                                          "following location:\r\n\r\n") +
                           output + QStringLiteral("\r\n\r\nThe new folder will contain all the files required to deploy "
                                                   "your software."),
                       {QStringLiteral("Continue"), QStringLiteral("Cancel")}, platform::SkinnedIcon::Information);
        if (answer != u"continue")
            return;

        // Every number is given, and checked against the 16-bit limit, before anything is written.
        ShowHourglass(true);
        NumberProjectData(data);
        const int pictureCount = data.files.Count();
        const int startPage = pictureCount + 5;
        const int lastNumber = pictureCount + data.frames.Count() + 6;
        const QString lastFile = FiveDigits(lastNumber) + QStringLiteral(".a");

        const bool existed = QFileInfo(output).isDir();
        storage::MakeFolder(output);
        if (!QFileInfo(output).isDir()) {
            if (!QFileInfo(chosen).isDir())
                throw BadDestination();
            ShowCloseBox(QStringLiteral("Unable to create folder"),
                         QStringLiteral("Varnholt is unable to create the following folder:\\\\") + output +
                             QStringLiteral("\\\\Please make sure that the folder you selected is not read-only."));
            return;
        }
        createdFolder = !existed;

        if (GenerateHTMLFilesAsMultiplePages(output, qint16(startPage), data.frames, data.variables, data.files) == 2) {
            if (createdFolder)
                storage::RemoveFolderTree(output);
            return;
        }
        CopyExportFiles(output, data.files,
                        {{QStringLiteral("portablehrglss.a"), QStringLiteral("00002.a")},
                         {QStringLiteral("portabletxtbck.a"), QStringLiteral("00003.a")},
                         {QStringLiteral("portableblk.a"), QStringLiteral("00004.a")},
                         {QStringLiteral("portablebkm.a"), lastFile},
                         {QStringLiteral("portablestp.a"), QStringLiteral("_Setup.exe")},
                         {QStringLiteral("portablemfst.a"), QStringLiteral("_Setup.exe.manifest")}});
        MakeExecutable(output + QStringLiteral("_Setup.exe"));
        WritePortableInfoFile(output + QStringLiteral("00001.a"), startPage, lastNumber);
    } catch (const BadDestination&) {
        if (createdFolder)
            storage::RemoveFolderTree(output);
        ShowCloseBox(QString::fromStdU16String(vb::StandardErrorText(BadFileNameOrNumber)),
                     QStringLiteral("Error in CompilePortable(). Please make sure that the destination folder that you have "
                                    "chosen is valid. Such an error usually occurs when you have chosen a drive that is not "
                                    "connected."));
        return;
    } catch (...) {
        const QString description = CurrentErrorDescription();
        if (createdFolder)
            storage::RemoveFolderTree(output);
        ShowCloseBox(QStringLiteral("Unable to compile the project"), QStringLiteral("Error in CompilePortable(...). ") + description);
        return;
    }

    ShowHourglass(false);
    const QString name = QDir(output).dirName();
    const QString answer = SkinnedAsk(
        QStringLiteral("Compilation Successfully Completed"),
        QStringLiteral("The \"") + name +
            QStringLiteral("\" folder has been successfully created. The files that it contains can be redistributed freely. "
                           "You are not allowed to modify them.\r\n\r\nClick \"Open with explorer\" to open the ouput folder "
                           "now."),
        {QStringLiteral("Open with explorer   "), QStringLiteral("Close")}, platform::SkinnedIcon::Success);
    if (answer == u"open with explorer")
        storage::Shell().open(QUrl::fromLocalFile(output));
}

} // namespace publishing
