#pragma once
// Making a new frame with a plain-colour or picture background: its name (asked, or made from the
// picture's name), the picture brought into the Frames folder, the ten-item settings file, the
// frame's folder, and its row in the Frames window.
#include "storage/FrameFolders.h"

#include <QString>
#include <functional>

namespace frame_editor {

// What frame creation needs of the Frames window and the main menu; the Frames window installs
// them. A hook that is not set is left out.
struct FramesListHooks {
    std::function<QString()> selectedFolder;           // the selected folder node's text; empty: none
    std::function<bool(const QString& key)> hasRow;    // a row with that key
    std::function<void()> refresh;                     // RefreshFramesWindow
    std::function<void(const QString& frame, const QString& folder)> addSelectedRow; // deselects the others
    std::function<void(const QString& frame)> updateOneThumbnail;
    std::function<void()> goBackToMenuScreen;          // the "Project Menu" panel; saves an open frame
    std::function<void(bool enabled)> enableMenuAndFramesWindow;
};
FramesListHooks& FramesList();

enum : qint16 { SolidColourFrame = 0, PictureFrame = 1 };

// background: the colour as decimal text, or the picture's full path. fileTitle: the picture's
// file name (pictures). leaveList: the caller refreshes the Frames window once after a batch.
// resizeAnswer: the picture import's remembered answer for the command.
void CreateNewFrame(qint16 kind, const QString& background, const QString& fileTitle, bool tiled, bool leaveList,
                    qint32& resizeAnswer);

// "Create New Frames...": the author picks one or many pictures; each of a type the project's
// target can show becomes a frame (one remembered resize answer for the whole choice), the
// others are named in one message. The main menu and the Frames window stay disabled meanwhile
// and half a second after.
void AddFramesFromPictures();

// Picture files dropped on the Frames window's list: each accepted one becomes a frame (one
// remembered resize answer for the drop); a refused one asks whether to go on with the rest.
// The list is refreshed once at the end.
void CreateFramesFromDroppedFiles(const QStringList& paths);

// The picture types a target accepts: "*.bmp;*.gif;*.jpg;*.wmf;*.emf", or "*.gif;*.jpg" on a
// handheld target. A name is accepted when its last three characters, in lower case, occur in it
// (a name of four characters or fewer always is).
QString AcceptedPictureTypes(bool handheld);
bool IsAcceptedPicture(const QString& fileName, bool handheld);

// Asks for a frame name until the answer is empty (an empty name comes back) or names no existing
// frame and holds no forbidden character; each refusal is explained and asked again, proposing
// the refused answer (proposeRefused) or the first proposal.
QString AskFreeFrameName(const storage::AskForText& ask, const QString& prompt, const QString& title,
                         QString proposal, bool proposeRefused);

// The first "Solid01", "Solid02", ... without a settings file.
QString ProposeSolidFrameName();
// The frame name a picture's file name gives: without its extension ("New Frame" for a name of
// four characters or fewer), forbidden characters as "_", then "01", "02", ... while taken.
QString FrameNameForPicture(const QString& fileTitle);

} // namespace frame_editor
