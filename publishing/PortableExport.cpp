#include "publishing/PortableExport.h"

#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "publishing/ExportCommon.h"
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

bool IsDefaultPointer(const QString& pointer)
{
    return pointer.isEmpty() || pointer.compare(u"default", Qt::CaseInsensitive) == 0;
}

// The "id" of the pointer's PNG twin in the Icons folder; empty when it has none.
QString CursorPictureId(const QString& pointer, const ProjectCollection& files)
{
    if (IsDefaultPointer(pointer))
        return QString();
    const QString key = storage::ProjectPaths().IconsPath + storage::RemoveExtension(pointer) + QStringLiteral(".png");
    return CollectionKeyExists(files, key) ? RecordOf(files, key).text(QStringLiteral("id")) : QString();
}

QString PictureFile(const ProjectCollection& files, const QString& folder, const QString& name)
{
    return RecordOf(files, folder + name).text(QStringLiteral("id")) + QStringLiteral(".a");
}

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

void WriteFramePage(QIODevice& page, const ProjectRecord& frame, const ProjectCollection& frames,
                    const ProjectCollection& variables, const ProjectCollection& files)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const ProjectCollection& hotspots = frame.hotspots();
    const int count = hotspots.Count();
    const bool pictureBackground = frame.number(QStringLiteral("style")) == 1;

    WritePortableHead(page);
    PrintLineToFile(page, QStringLiteral("var hotspotsCount = ") + QString::number(count) + u';');
    PrintLineToFile(page, QStringLiteral("var hotspot;"));
    PrintLineToFile(page, QStringLiteral("hotspot = new Array;"));
    for (int i = 1; i <= count; ++i) {
        const ProjectRecord& hotspot = RecordAt(hotspots, i);
        QString link;
        const QString destination = hotspot.text(QStringLiteral("destframe"));
        if (hotspot.number(QStringLiteral("gotoanotherframe")) != 0 && !destination.isEmpty())
            link = RecordOf(frames, destination).text(QStringLiteral("id")) + QStringLiteral(".a");
        const QString cursor = CursorPictureId(hotspot.text(QStringLiteral("mousepointer")), files);
        const QString pointer = cursor.isEmpty() ? QStringLiteral("''") : QStringLiteral("parent.c") + cursor + QStringLiteral(".src");
        QString restart;
        if (hotspot.boolean(QStringLiteral("restartanimation")) && hotspot.boolean(QStringLiteral("appearanceoption1")))
            restart = PictureFile(files, paths.AreasPath, hotspot.text(QStringLiteral("picture")));
        PrintLineToFile(page, QStringLiteral("hotspot[") + QString::number(i) + QStringLiteral("] = new parent.hotspotClass('") +
                                  link + QStringLiteral("',") + pointer + QStringLiteral(",'") + restart + QStringLiteral("',") +
                                  HotspotListAndMessageArguments(hotspot, variables) + QStringLiteral(");"));
    }
    PrintLineToFile(page, QStringLiteral("</script>"));
    PrintLineToFile(page, QStringLiteral("</head>"));

    QString body = QStringLiteral("<body bgcolor='");
    body += pictureBackground ? QStringLiteral("000000") : ConvertColor(3, {qint64(frame.number(QStringLiteral("back")))});
    body += QStringLiteral("' onload='parent.initializeFrame();");
    if (const double milliseconds = FrameTimerMilliseconds(frame); milliseconds > 0) {
        body += QStringLiteral(" parent.addFrameTimer(\"") +
                RecordOf(frames, frame.text(QStringLiteral("timerdestframe"))).text(QStringLiteral("id")) +
                QStringLiteral(".a\", ") + GeneralNumber(milliseconds + 1500) + QStringLiteral(");");
    }
    PrintLineToFile(page, body + QStringLiteral("'>"));
    PrintLineToFile(page, QStringLiteral("<div id='textBackgroundPreload' style='position:absolute; left:0px; top:0px;'><img "
                                         "width=1 height=1 src='00003.a' /></div>"));
    PrintLineToFile(page, QStringLiteral("<div id='hourglassPreload' style='position:absolute; left:0px; top:0px;'><img width=1 "
                                         "height=1 src='00002.a' /></div>"));

    // The frame's distinct pointers in the order they first appear; one without its PNG twin keeps
    // its number but preloads nothing.
    QStringList pointers;
    for (int i = 1; i <= count; ++i) {
        const QString pointer = RecordAt(hotspots, i).text(QStringLiteral("mousepointer"));
        if (!IsDefaultPointer(pointer) && !pointers.contains(pointer, Qt::CaseSensitive))
            pointers.append(pointer);
    }
    for (int k = 1; k <= pointers.size(); ++k) {
        const QString id = CursorPictureId(pointers[k - 1], files);
        if (!id.isEmpty())
            PrintLineToFile(page, QStringLiteral("<div id='cursor") + QString::number(k) +
                                      QStringLiteral("' style='position:absolute; left:0px; top:0px;'><img width=1 height=1 src='") +
                                      id + QStringLiteral(".a' /></div>"));
    }

    if (pictureBackground)
        PrintLineToFile(page, QStringLiteral("<div id='background' style='position:absolute; left:0px; top:0px; width:480px; "
                                             "height:272px;' onmouseover='parent.backgroundInHandler(0,this)'><img src='") +
                                  PictureFile(files, paths.FramesPath, frame.text(QStringLiteral("back"))) +
                                  QStringLiteral("' /></div>"));
    for (int i = 1; i <= count; ++i) {
        const ProjectRecord& hotspot = RecordAt(hotspots, i);
        const QString n = QString::number(i);
        const HotspotPixels rectangle = HotspotElementRectangle(hotspot);
        QString element = QStringLiteral("<div id='hotspot") + n + QStringLiteral("' style='position:absolute;") +
                          QStringLiteral(" left:") + GeneralNumber(rectangle.left) + QStringLiteral("px;") +
                          QStringLiteral(" top:") + GeneralNumber(rectangle.top) + QStringLiteral("px;") +
                          QStringLiteral(" width:") + QString::number(rectangle.width) + QStringLiteral("px;") +
                          QStringLiteral(" height:") + QString::number(rectangle.height) + QStringLiteral("px;") +
                          QStringLiteral("' onclick='parent.doHotspotClick(") + n +
                          QStringLiteral(")' onmouseover='parent.hotspotInHandler(") + n + QStringLiteral(",this)'>");
        if (hotspot.boolean(QStringLiteral("appearanceoption1"))) {
            element += QStringLiteral("<img id='hotspotImg") + n + QStringLiteral("' src='");
            if (!hotspot.boolean(QStringLiteral("restartanimation")))
                element += PictureFile(files, paths.AreasPath, hotspot.text(QStringLiteral("picture")));
            element += QStringLiteral("' />");
        }
        PrintLineToFile(page, element + QStringLiteral("</div>"));
    }
    PrintLineToFile(page,
                    QStringLiteral("<div id='cursor' style='position:absolute; left:0px; top:0px; width:1px; height:1px; "
                                   "visibility:hidden' onclick='parent.doHotspotClick(parent.currentHotspotIndex)' "
                                   "onmousemove='if (window.event){parent.posX = event.clientX; parent.posY = "
                                   "event.clientY;};parent.cursorMoveHandler()'>  <img width=64 height=64 src='' "
                                   "id='cursorImage'/> </div>"));
    PrintLineToFile(page, QStringLiteral("<div id='textBackground' style='position:absolute; left:0px; top:245px; "
                                         "visibility:hidden;'><img width=480 height=27 src='00003.a' /></div>"));
    PrintLineToFile(page, QStringLiteral("<div id='message' style='position:absolute; color:#FFFFFF; text-align:center; "
                                         "left:0px; top:250px; width:480px; height:32px; visibility:hidden'>_</DIV>"));
    PrintLineToFile(page, QStringLiteral("<div id='hourglass' style='position:absolute; left:448px; top:208px; "
                                         "visibility:hidden;'><img width=32 height=64 src='00002.a' /></div>"));
    PrintLineToFile(page, QStringLiteral("<div id='scrollingWarning' style='position:absolute; color:#FFFFFF; "
                                         "text-align:center; left:0px; top:276px; width:480px; height:32px; "
                                         "visibility:visible;'>You should not scroll the page down. Press the UP button to "
                                         "scroll up.</DIV>"));
    PrintLineToFile(page, QStringLiteral("</body>"));
    PrintLineToFile(page, QStringLiteral("</html>"));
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
        [&](QIODevice& page, const ProjectRecord& frame) { WriteFramePage(page, frame, frames, variables, files); },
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
