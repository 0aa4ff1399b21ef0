#pragma once
// What the sources of the frame editor window share among themselves (frmMain*.cpp); nothing
// outside the window uses it.
#include "frame_editor/FrameDocument.h"
#include "frame_editor/FrameEditorState.h"
#include "frame_editor/TextFont.h"
#include "platform/MediaPlayer.h"

#include <QFont>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace frame_editor {

struct FrameEditorMenu;

namespace window_parts {

FrameEditorMenu& InstalledMenu();
platform::MediaPlayerFactory& VideoFactory();
std::function<QString(int, const QString&)>& TextAsker();

// Stored units of the working files as pixels of the surface.
int FilePixels(double stored);
// Shows what went wrong in a command on the hotspots' files, if anything did.
void ShowFilesProblem(const HotspotFilesChange& change);
// "The following file is missing: ..." with what follows from it.
void ShowMissingFile(const QString& name, const QString& folder, const QString& consequence);
// The font of a text's label, and the label showing caption in font.
QFont TextLabelFont(const TextFont& font);
void ApplyTextLook(QLabel* label, const QString& caption, const TextFont& font);
// Opens the installed hotspot dialog as the properties (mode 0) or item-drop (mode 1) dialog of
// hotspot n; true when it was accepted.
bool RunAreaDialog(QWidget* editor, FrameDocument& document, int n, HotspotDialogMode mode, const QString& item, bool loadArea);

} // namespace window_parts
} // namespace frame_editor
