#pragma once
// Helpers for windows and their controls shared by the editor and the game. Sizes given in twips
// are converted with TwipsPerPixel.
#include <QtGlobal>

class QLabel;
class QTextEdit;
class QWidget;

namespace storage {

// The resolution of the window's screen in pixels times TwipsPerPixel, rounded.
qint32 GetScreenWidthTwips(const QWidget* window);
qint32 GetScreenHeightTwips(const QWidget* window);

// Sets the screen's pointer to the hourglass, then disables the window.
void DisableFormBusy(QWidget* window);
// Enables the window, then sets the screen's pointer back to the default.
void EnableFormIdle(QWidget* window);

// Moves the window (its frame) to the middle of its screen; its size does not change.
void CenterFormOnScreen(QWidget* window);

// True when this very window object is among the program's loaded (created, top-level) windows.
bool IsFormLoaded(const QWidget* window);

// Gives the target the source's height, then its width.
void CopyControlSize(const QWidget* source, QWidget* target);

// Turns word wrap off.
void DisableRichTextWrap(QTextEdit* box);

// Sets the picture control to stretch its picture and sizes it to the size that the picture has
// at 15 twips per pixel, so it grows with a layout drawn at fewer twips per pixel.
void FitImageToPicture(QLabel* picture);

} // namespace storage
