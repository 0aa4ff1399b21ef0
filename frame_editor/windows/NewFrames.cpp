#include "frame_editor/windows/NewFrames.h"

#include "frame_editor/PictureImport.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/FileHelpers.h"
#include "storage/FrameFolders.h"
#include "storage/FrameSettingsFile.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"

#include <QFileInfo>
#include <optional>

namespace frame_editor {
namespace {

bool FrameExists(const QString& name)
{
    return platform::FileExists(storage::ProjectPaths().FramesPath + name + QStringLiteral(".fme"));
}

QString Numbered(const QString& base, int number)
{
    return base + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The name typed for a plain-colour frame; empty when the author gives none or cancels.
QString AskSolidFrameName()
{
    QString proposal = ProposeSolidFrameName();
    for (;;) {
        const std::optional<QString> answer = storage::OpenFileDialogs().askText(
            QStringLiteral("Give a name to the new frame:"), QStringLiteral("New Frame Creation"), proposal);
        if (!answer || answer->isEmpty())
            return QString();
        proposal = *answer;
        if (storage::HasInvalidFileNameChars(*answer) != 0) {
            storage::ShowInvalidFileNameChars();
            continue;
        }
        if (FrameExists(*answer)) {
            platform::ShowMessage(QStringLiteral("A frame with the name you specified already exists. Specify a "
                                                 "different name."),
                                  platform::MessageIcon::Information, QStringLiteral("Frame Already Exists"));
            continue;
        }
        return *answer;
    }
}

// The common end of frame creation: the folder, leftovers of an earlier frame of that name, the
// main menu's panel and the Frames window's row.
void FinishNewFrame(const QString& name, bool leaveList)
{
    FramesListHooks& list = FramesList();
    QString folder = list.selectedFolder ? list.selectedFolder() : QString();
    if (!folder.isEmpty())
        storage::AssignFrameToFolder(name, folder);
    if (folder.isEmpty() || folder.compare(storage::AllFramesFolderName(), Qt::CaseInsensitive) == 0)
        folder = storage::DefaultFolderName();
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    storage::DeleteFileIfExists(paths.ThumbnailsPath + name + QStringLiteral(".bmp"));
    storage::DeleteFileIfExists(paths.FramesPath + name + QStringLiteral(".rwe"));
    storage::DeleteFileIfExists(paths.FramesPath + name + QStringLiteral(".rwm"));
    if (list.goBackToMenuScreen)
        list.goBackToMenuScreen();
    if (leaveList)
        return;
    if (list.hasRow && list.hasRow(storage::MakeKeyFromName(name.toLower()))) {
        if (list.refresh)
            list.refresh();
        return;
    }
    if (list.addSelectedRow)
        list.addSelectedRow(name, folder);
    if (list.updateOneThumbnail)
        list.updateOneThumbnail(name);
}

} // namespace

FramesListHooks& FramesList()
{
    static FramesListHooks hooks;
    return hooks;
}

QString ProposeSolidFrameName()
{
    for (int i = 1;; ++i)
        if (!FrameExists(Numbered(QStringLiteral("Solid"), i)))
            return Numbered(QStringLiteral("Solid"), i);
}

QString FrameNameForPicture(const QString& fileTitle)
{
    QString base = fileTitle.size() <= 4 ? QStringLiteral("New Frame") : fileTitle.left(fileTitle.size() - 4);
    // Linux names may hold characters that project files refuse.
    for (QChar& c : base)
        if (storage::HasInvalidFileNameChars(QString(c)) != 0)
            c = u'_';
    if (!FrameExists(base))
        return base;
    for (int i = 1; i < 32768; ++i)
        if (!FrameExists(Numbered(base, i)))
            return Numbered(base, i);
    throw platform::Error(QStringLiteral("Overflow"));
}

void CreateNewFrame(qint16 kind, const QString& background, const QString& fileTitle, bool tiled, bool leaveList,
                    qint32& resizeAnswer)
{
    const QString framesPath = storage::ProjectPaths().FramesPath;
    QString name;
    try {
        QString stored = background;
        if (kind == SolidColourFrame) {
            name = AskSolidFrameName();
            if (name.isEmpty())
                return;
            tiled = false;
        } else {
            if (!platform::FileExists(background)) {
                platform::ShowMessage(QStringLiteral("Unable to find '") + background + QStringLiteral("'."),
                                      platform::MessageIcon::Warning);
                return;
            }
            name = FrameNameForPicture(fileTitle);
            QString target = framesPath + QFileInfo(background).fileName();
            if (ImportPicture(background, target, false, resizeAnswer) != PictureInFrames)
                return;
            stored = QFileInfo(target).fileName();
        }
        storage::SaveNewFrameSettingsFile(framesPath + name + QStringLiteral(".fme"), kind, stored, tiled);
        FinishNewFrame(name, leaveList);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to create '") + framesPath + name + QStringLiteral(".fme'.\n\n")
                                  + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error Creating New Frame"));
    }
}

} // namespace frame_editor
