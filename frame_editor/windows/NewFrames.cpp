/*
 * Creates frames of a plain colour, from pictures chosen in a dialog and from dropped picture
 * files. Every route ends in CreateNewFrame, which settles a free name, imports the picture if
 * there is one, writes the .fme settings file and leaves folder, leftovers and list row to
 * FinishNewFrame. The Frames window is reached through the callbacks in FramesList(), each tested
 * before use, so frames can also be created while none is set. CreateNewFrame shows its own
 * errors, which lets a batch go on after a picture that failed.
 */
#include "frame_editor/windows/NewFrames.h"

#include "frame_editor/FrameListFiles.h"
#include "frame_editor/PictureImport.h"
#include "frame_editor/windows/FrameNameBox.h"
#include "frame_editor/windows/PictureImportBoxes.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/FileHelpers.h"
#include "storage/FrameFolders.h"
#include "storage/FrameSettingsFile.h"
#include "storage/Pause.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectPaths.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"

#include <QFileInfo>
#include <optional>

namespace frame_editor {
namespace {

// Pads to at least two digits: Solid with 7 gives Solid07, with 123 Solid123. The base is joined
// on rather than put through arg(), so a "%1" in a picture's name stays as it is.
QString Numbered(const QString& base, int number)
{
    return base + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The name typed for a plain-colour frame; empty when the author gives none or cancels.
QString AskSolidFrameName()
{
    return AskFreeFrameName(
        [](const QString& prompt, const QString& title, const QString& proposed) {
            return storage::OpenFileDialogs().askText(prompt, title, proposed);
        },
        QStringLiteral("Give a name to the new frame:"), QStringLiteral("New Frame Creation"),
        ProposeSolidFrameName(), true);
}

// The common end of frame creation: the folder, leftovers of an earlier frame of that name, the
// main menu's panel and the Frames window's row.
void FinishNewFrame(const QString& name, bool leaveList)
{
    FramesListHooks& list = FramesList();
    QString folder = list.selectedFolder ? list.selectedFolder() : QString();
    if (!folder.isEmpty()) {
        platform::MessageRequests problems;
        storage::AssignFrameToFolder(name, folder, problems);
        platform::ShowMessages(problems);
    }
    // The row needs a real folder, so no selection, or the entry for all frames in any letter
    // case, becomes the default folder. This comes after the assignment above, which gets the
    // selected name unchanged.
    if (folder.isEmpty() || folder.compare(storage::AllFramesFolderName(), Qt::CaseInsensitive) == 0)
        folder = storage::DefaultFolderName();
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    storage::DeleteFileIfExists(paths.ThumbnailsPath + name + QStringLiteral(".bmp"));
    storage::DeleteFileIfExists(paths.FramesPath + name + QStringLiteral(".rwe"));
    storage::DeleteFileIfExists(paths.FramesPath + name + QStringLiteral(".rwm"));
    if (list.goBackToMenuScreen)
        list.goBackToMenuScreen();
    // Dropped files stop here: CreateFramesFromDroppedFiles refreshes the whole list once at its
    // end instead of adding a row per frame.
    if (leaveList)
        return;
    // The key is made from the lower-case name, so the letter case typed does not matter. A name
    // already listed gets a refresh, as adding would show it twice.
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

// The target platform's name for a box; a target the editor does not know is reported first.
QString TargetPlatformNameShown()
{
    platform::MessageRequests problems;
    const QString name = storage::GetTargetPlatformName(problems);
    platform::ShowMessages(problems);
    return name;
}

} // namespace

// Asks until a name is valid and free. An empty result means that the author cancelled or left the
// field empty, and callers must then create nothing. Suppose Solid01 is proposed and the author
// types Lake, which exists: the next prompt proposes Lake when proposeRefused is true, and Solid01
// again when it is false.
QString AskFreeFrameName(const storage::AskForText& ask, const QString& prompt, const QString& title,
                         QString proposal, bool proposeRefused)
{
    const QString first = proposal;
    for (;;) {
        const std::optional<QString> answer = ask(prompt, title, proposal);
        if (!answer || answer->isEmpty())
            return QString();
        // Set before both checks, so that either kind of refusal leads to the right proposal.
        proposal = proposeRefused ? *answer : first;
        if (RefuseFrameName(*answer))
            continue;
        if (FrameExists(*answer)) {
            platform::ShowMessage(QStringLiteral("A frame with the name you specified already exists. Specify a "
                                                 "different name."),
                                  platform::MessageIcon::Information, QStringLiteral("Frame Already Exists"));
            continue;
        }
        return *answer;
    }
}

// One set of hooks for the whole program, built on the first call. Any hook may be empty, so test
// it before calling.
FramesListHooks& FramesList()
{
    static FramesListHooks hooks;
    return hooks;
}

// This text is both shown in message boxes and searched by IsAcceptedPicture, so a change here
// also changes which files are taken.
QString AcceptedPictureTypes(bool handheld)
{
    return handheld ? QStringLiteral("*.gif;*.jpg") : QStringLiteral("*.bmp;*.gif;*.jpg;*.wmf;*.emf");
}

bool IsAcceptedPicture(const QString& fileName, bool handheld)
{
    return AcceptedPictureTypes(handheld).contains(storage::GetLowerCaseExtension(fileName), Qt::CaseInsensitive);
}

void AddFramesFromPictures()
{
    FramesListHooks& list = FramesList();
    const auto enable = [&list](bool on) {
        if (list.enableMenuAndFramesWindow)
            list.enableMenuAndFramesWindow(on);
    };
    storage::OpenFileRequest request;
    // The filter offers all five types whatever the target platform, so the chosen files still
    // have to be checked against the shorter handheld list below.
    request.filter = storage::ToQtFileFilter(
        QStringLiteral("Graphic files (*.bmp;*.gif;*.jpg;*.wmf;*.emf)|*.bmp;*.gif;*.jpg;*.wmf;*.emf"));
    request.flags = storage::ExplorerLook | storage::FileMustExist | storage::AllowMultiSelect;
    request.title = QStringLiteral("Choose one or more pictures (to select multiple pictures, hold down the Ctrl or "
                                   "Shift keys)");
    // From here to enable(true) there is no early return; adding one would leave the menu and the
    // Frames window disabled. A cancelled dialog gives an empty list, which matches neither branch
    // and runs on to the end.
    enable(false);
    const QStringList chosen = storage::OpenFileDialogs().chooseFiles(request);
    const QString typesTitle = QStringLiteral("Invalid File Type");
    // Shared by the whole selection and passed by reference, so an answer stored while one picture
    // is imported still holds for the next.
    qint32 resizeAnswer = AskEachPicture;
    if (chosen.size() == 1) {
        const bool handheld = storage::IsPortableTarget();
        const QString& path = chosen.first();
        if (IsAcceptedPicture(path, handheld)) {
            CreateNewFrame(PictureFrame, path, QFileInfo(path).fileName(), false, false, resizeAnswer);
        } else if (handheld) {
            platform::ShowMessage(QStringLiteral("When creating software for ") + TargetPlatformNameShown()
                                      + QStringLiteral(", you can only import .GIF or .JPG (JPEG) files."),
                                  platform::MessageIcon::Information, typesTitle);
        } else {
            platform::ShowMessage(QStringLiteral("You must select a file of the following types:\n\n")
                                      + AcceptedPictureTypes(false) + QStringLiteral("\n\n"),
                                  platform::MessageIcon::Information, typesTitle);
        }
    } else if (chosen.size() > 1) {
        // Wrong types are gathered into one box after the loop instead of a box each. For a.gif,
        // b.txt and c.jpg, two files go to CreateNewFrame and the box speaks of "some" files. The
        // flag tried tells only that a file had an accepted type, not that its frame was made.
        bool refused = false;
        bool tried = false;
        for (const QString& path : chosen) {
            if (!IsAcceptedPicture(path, storage::IsPortableTarget())) {
                refused = true;
                continue;
            }
            CreateNewFrame(PictureFrame, path, QFileInfo(path).fileName(), false, false, resizeAnswer);
            tried = true;
        }
        if (refused) {
            const bool handheld = storage::IsPortableTarget();
            const QString types = AcceptedPictureTypes(handheld);
            QString text;
            if (tried) {
                text = QStringLiteral("Some of the selected files have not been processed because they are not of the "
                                      "following types:");
            } else {
                text = QStringLiteral("The files that you have selected are not supported. ")
                     + (handheld ? QStringLiteral("When creating software for ") + TargetPlatformNameShown()
                                       + QStringLiteral(", you ")
                                 : QStringLiteral("You "))
                     + QStringLiteral("can only select files that are of the following types:");
            }
            platform::ShowMessage(text + QStringLiteral("\n\n") + types + QStringLiteral("\n\n"),
                                  platform::MessageIcon::Information, typesTitle);
        }
    }
    storage::PauseSeconds(0.5);
    enable(true);
}

void CreateFramesFromDroppedFiles(const QStringList& paths)
{
    qint32 resizeAnswer = AskEachPicture;
    for (const QString& path : paths) {
        // Four characters or fewer leave no room for a name before the extension, so such a path
        // is skipped without a box.
        if (path.size() <= 4)
            continue;
        const bool handheld = storage::IsPortableTarget();
        // The type is the last four characters, dot included: Lake.JPG gives ".jpg", while
        // lake.jpeg gives "jpeg" and is refused.
        const QString extension = path.right(4).toLower();
        const QStringList accepted = handheld ? QStringList{QStringLiteral(".jpg"), QStringLiteral(".gif")}
                                              : QStringList{QStringLiteral(".bmp"), QStringLiteral(".gif"),
                                                            QStringLiteral(".jpg"), QStringLiteral(".wmf"),
                                                            QStringLiteral(".emf")};
        if (accepted.contains(extension)) {
            CreateNewFrame(PictureFrame, path, QFileInfo(path).fileName(), false, true, resizeAnswer);
            continue;
        }
        const QString why = handheld ? QStringLiteral("When creating software for ") + TargetPlatformNameShown()
                                           + QStringLiteral(", you can only drag .GIF and .JPG files.")
                                     : QStringLiteral("You can drag only .BMP, .GIF, .JPG, .WMF or .EMF files.");
        const platform::MessageAnswer goOn = platform::ShowMessage(
            QStringLiteral("Unable to create a frame from '") + path + QStringLiteral("'.\n\n") + why
                + QStringLiteral("\n\nDo you want to continue with the remaing files (if any)?"),
            platform::MessageIcon::Information, QString(), platform::MessageButtons::YesNo);
        // No gives up the remaining paths; frames already made from earlier ones stay.
        if (goOn == platform::AnswerNo)
            break;
    }
    // Also reached after a No, because frames made before it still need their rows.
    if (FramesList().refresh)
        FramesList().refresh();
}

QString ProposeSolidFrameName()
{
    // Takes the lowest free number, so gaps are filled: with Solid01 and Solid03 present it
    // proposes Solid02.
    for (int i = 1;; ++i)
        if (!FrameExists(Numbered(QStringLiteral("Solid"), i)))
            return Numbered(QStringLiteral("Solid"), i);
}

QString FrameNameForPicture(const QString& fileTitle)
{
    // Cuts four characters as the dot and a three-letter extension: lake.jpg becomes lake. A title
    // with nothing before that, such as ".jpg", becomes New Frame.
    QString base = fileTitle.size() <= 4 ? QStringLiteral("New Frame") : fileTitle.left(fileTitle.size() - 4);
    // Linux names may hold characters that project files refuse.
    for (QChar& c : base)
        if (storage::HasInvalidFileNameChars(QString(c)) != 0)
            c = u'_';
    if (!FrameExists(base))
        return base;
    // A taken name gets a number: lake, then lake01, lake02 and so on up to lake32767. If all are
    // taken, the exception ends in CreateNewFrame's error box.
    for (int i = 1; i < 32768; ++i)
        if (!FrameExists(Numbered(base, i)))
            return Numbered(base, i);
    throw platform::Error(QStringLiteral("Overflow"));
}

void CreateNewFrame(qint16 kind, const QString& background, const QString& fileTitle, bool tiled, bool leaveList,
                    qint32& resizeAnswer)
{
    // Declared outside the try, like the name, because the error box builds the file's path from
    // both.
    const QString framesPath = storage::ProjectPaths().FramesPath;
    QString name;
    try {
        // For a plain colour the background text is saved as given; for a picture it is replaced
        // below by the bare file name in the frames folder.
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
            PictureImportBoxes boxes;
            // Any other result ends here without a settings file, so no frame is left pointing to
            // a picture that was not imported.
            if (ImportPicture(background, target, false, resizeAnswer, boxes) != PictureInFrames)
                return;
            // Read from target after the import, not from background, so the settings name the
            // file the import settled on.
            stored = QFileInfo(target).fileName();
        }
        // Written before FinishNewFrame, so the folder and the list hear only of a frame whose
        // file exists; if the write throws, both are skipped.
        storage::SaveNewFrameSettingsFile(framesPath + name + QStringLiteral(".fme"), kind, stored, tiled);
        FinishNewFrame(name, leaveList);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to create '") + framesPath + name + QStringLiteral(".fme'.\n\n")
                                  + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error Creating New Frame"));
    }
}

} // namespace frame_editor
