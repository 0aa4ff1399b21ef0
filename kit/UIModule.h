#pragma once
// The window drawing kit shared by the editor's borderless windows: toolbar strips, the status bar
// with its grip, the nine-piece white frame, the close and minimise glyphs, the status-bar links,
// dragging a window by its body and placing a window below the main menu's title.
//
// Widgets work in Qt's pixels (one pixel is storage::TwipsPerPixel twips). The layout functions
// that return numbers are pure, so their rules can be checked without a window; the Draw*
// functions paint the skin pictures (SkinPictures.h) with a QPainter onto the target the caller
// gives, normally a window's retained drawing surface, so callers paint again after a resize.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace kit {

// ---- Toolbars ---------------------------------------------------------------------------------

// The left edges (pixels) of the 100-pixel toolbar tiles of a window `outerWidth` pixels wide
// whose own toolbar picture covers the first `start` pixels: from `start` in steps of 100 up to
// at least the right edge; none when the window is narrower than `start`.
QList<int> ToolbarTileLefts(int outerWidth, int start);

// The tool-strip start of each window that draws one (frmMain 116, frmFrames 176, ...); -1 for a
// window without a toolbar strip.
int ToolbarStart(const QString& windowName);

// Paints the toolbar tiles of the named window on the painter (0, 0 is the window's corner).
void DrawToolbar(QPainter& painter, const QString& windowName, int outerWidth);

// ---- Status bar -------------------------------------------------------------------------------

struct StatusBarPiece {
    int left;  // pixels
    int width; // how much of the 600-pixel strip is drawn
};

struct StatusBarLayout {
    QList<StatusBarPiece> pieces;
    int gripLeft; // the 22 x 28 grip, flush in the bottom-right corner
};

// Full 600-pixel strips from 0, then the part of one strip that the rest needs (at least one
// pixel), then the grip: 1300 pixels give strips at 0 and 600, a 100-pixel piece at 1200 and the
// grip at 1278.
StatusBarLayout StatusBarLayoutFor(int innerWidth);

// DrawStatusBar: paints that layout along the bottom 28 pixels of a surface of the given size.
void DrawStatusBar(QPainter& painter, QSize inner);

// ---- White frame ------------------------------------------------------------------------------

enum class FramePicture { TopLeft, TopRight, BottomLeft, BottomRight, Top, Bottom, Left, Right };

struct FramePiece {
    FramePicture picture;
    QRect target; // where it is painted
    QRect source; // the part of the picture (stretched into target for the top and bottom edges)
};

// The pieces of a white frame around `area` (pixels; a width or height below 1 becomes 1): the
// corners at their size, the top and bottom edges stretched to the free width (at least ten
// pixels), the side edges tiled down the free height with a last partial tile of at least ten
// pixels, and, in `inside`, the white box between the edges.
QList<FramePiece> WhiteFramePieces(QRect area, QRect* inside = nullptr);

// DrawWhiteFrame: paints those pieces and fills the inside white.
void DrawWhiteFrame(QPainter& painter, QRect area);

// ---- Buttons and placement ----------------------------------------------------------------------

// Left edges of right-aligned items: the last one ends at `rightEdge`, each earlier one `gap` to
// the left of the next; hidden items (shown false) take no place. Units are the caller's.
QList<int> RightAlignedLefts(int rightEdge, const QList<int>& widths, const QList<bool>& shown, int gap);

// Moves the window's child "ButtonClose" to (inner width - 17, 3) and, unless noMinimize,
// "ButtonMinimize" to (inner width - 34, 3).
void PlaceCloseAndMinimizeButtons(QWidget* window, bool noMinimize);

// The window whose title the editor's dialogs sit under (the main menu); none until set.
void SetMainMenuWindow(QWidget* menu);
QWidget* MainMenuWindow();

// Moves the window's corner 7 pixels right of and 36 pixels below the main menu's corner.
void PlaceFormUnderMenuTitle(QWidget* window);

// Lays out the window's `lblStatusBarLink` labels (storage/windows/LinkLabels): right-aligned 25
// pixels (375 twips) from the right edge in index order, 10 pixels (150 twips) apart, centred on a
// line 16 pixels (240 twips) above the bottom; disabled links are hidden unless showDisabled.
void PlaceStatusBarLinks(QWidget* window, bool showDisabled);

// ---- Dragging ---------------------------------------------------------------------------------

// Moves the window with the mouse while the left button stays down: the system's move where the
// window system offers one (QWindow::startSystemMove), else the window follows the pointer
// itself (a window inside the backdrop, or a display without a window manager). The backdrop's
// shadows are cleared first and drawn again when the move ends. `pointer` is where the pointer
// stands on the screen (the mouse event's global position); the current one when not given.
void DragForm(QWidget* window, std::optional<QPoint> pointer = std::nullopt);

// The form a widget belongs to: its top-level window, or, while the form lies inside the
// backdrop, the child of BackPicture that holds it.
QWidget* FormOf(QWidget* widget);

// True while DragForm's own following is moving a window.
bool IsDraggingForm();

} // namespace kit
