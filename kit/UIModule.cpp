/*
 * Lays out and paints the window skin with the pictures from Skin(), places title buttons and
 * status bar links, and moves windows with the mouse. For the skin, layout functions work out
 * positions or pieces first and the Draw functions then paint them. The remembered main menu
 * window is the anchor for windows placed under its title. A drag first clears the backdrop's
 * shadows, then either hands the move to the window system or follows the pointer through one
 * program-wide event filter, and asks for the shadows again.
 */
#include "kit/UIModule.h"

#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "storage/windows/LinkLabels.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kit {

// Gives a tile every 100 pixels from `start`, the last one at or before the outer width: width 450
// with start 116 gives 116, 216, 316 and 416. A negative start gives no tiles, which is how
// DrawToolbar paints nothing for a window that ToolbarStart doesn't list.
QList<int> ToolbarTileLefts(int outerWidth, int start)
{
    QList<int> lefts;
    if (outerWidth < start || start < 0)
        return lefts;
    const int count = (outerWidth - start) / 100;
    for (int i = 0; i <= count; ++i)
        lefts.append(start + 100 * i);
    return lefts;
}

// The name must match exactly, letter case included. 0 is a real start at the left edge, so -1
// marks an unlisted window.
int ToolbarStart(const QString& windowName)
{
    static const QHash<QString, int> starts = {
        {QStringLiteral("frmMain"), 116},          {QStringLiteral("frmFrames"), 176},
        {QStringLiteral("frmFileSelect"), 200},    {QStringLiteral("frmObjects"), 170},
        {QStringLiteral("frmFramesOperations"), 0}, {QStringLiteral("frmVBScript"), 0},
        {QStringLiteral("frmVBScriptVariables"), 150}, {QStringLiteral("frmText"), 0},
        {QStringLiteral("frmBrowser"), 220},
    };
    return starts.value(windowName, -1);
}

void DrawToolbar(QPainter& painter, const QString& windowName, int outerWidth)
{
    for (int left : ToolbarTileLefts(outerWidth, ToolbarStart(windowName)))
        painter.drawImage(left, 0, Skin().imgEmptyToolbar);
}

// Whole strips come first, then one cut piece for what is left. With a strip 100 wide, 250 gives
// widths 100, 100 and 50.
StatusBarLayout StatusBarLayoutFor(int innerWidth)
{
    const int strip = Skin().imgEmptyStatusBar.width();
    StatusBarLayout layout;
    const int full = std::max(0, innerWidth) / strip;
    for (int i = 0; i < full; ++i)
        layout.pieces.append({strip * i, strip});
    const int rest = innerWidth - strip * full;
    // The last piece is at least 1 wide, so the list is never empty. At an exact multiple that
    // piece starts right at the inner width and doesn't show.
    layout.pieces.append({strip * full, std::clamp(rest, 1, strip)});
    layout.gripLeft = innerWidth - Skin().imgResizable.width();
    return layout;
}

void DrawStatusBar(QPainter& painter, QSize inner)
{
    const SkinPictures& skin = Skin();
    const int top = inner.height() - skin.imgEmptyStatusBar.height();
    const StatusBarLayout layout = StatusBarLayoutFor(inner.width());
    for (const StatusBarPiece& piece : layout.pieces)
        painter.drawImage(QPoint(piece.left, top), skin.imgEmptyStatusBar,
                          QRect(0, 0, piece.width, skin.imgEmptyStatusBar.height()));
    // Drawn last, so the grip lies over the strip.
    painter.drawImage(layout.gripLeft, inner.height() - skin.imgResizable.height(), skin.imgResizable);
}

namespace {

const QImage& PictureOf(FramePicture picture)
{
    const SkinPictures& skin = Skin();
    switch (picture) {
    case FramePicture::TopLeft: return skin.imgWF_TopLeft;
    case FramePicture::TopRight: return skin.imgWF_TopRight;
    case FramePicture::BottomLeft: return skin.imgWF_BottomLeft;
    case FramePicture::BottomRight: return skin.imgWF_BottomRight;
    case FramePicture::Top: return skin.imgWF_Top;
    case FramePicture::Bottom: return skin.imgWF_Bottom;
    case FramePicture::Left: return skin.imgWF_Left;
    case FramePicture::Right: return skin.imgWF_Right;
    }
    return skin.imgWF_Top;
}

// Repeats the edge picture downwards at its own size, without stretching, and ends with a cut
// piece.
void AddTiledEdge(QList<FramePiece>& pieces, FramePicture picture, int x, int top, int freeHeight)
{
    if (freeHeight <= 0)
        return;
    const QImage& edge = PictureOf(picture);
    const int tile = edge.height();
    const int whole = freeHeight / tile;
    for (int i = 0; i < whole; ++i)
        pieces.append({picture, QRect(x, top + i * tile, edge.width(), tile), edge.rect()});
    // The closing piece is at least 10 high, even when whole tiles fill the height. With a tile of
    // 50, a free height of 120 ends in a piece of 20, while 100 ends in one of 10 that reaches
    // past the free height.
    const int rest = std::max(freeHeight - whole * tile, 10);
    // Keeps the source within the picture, and target and source equally high.
    const int sourceHeight = std::min(rest, tile);
    pieces.append({picture, QRect(x, top + whole * tile, edge.width(), sourceHeight),
                   QRect(0, 0, edge.width(), sourceHeight)});
}

} // namespace

QList<FramePiece> WhiteFramePieces(QRect area, QRect* inside)
{
    const int x = area.x();
    const int y = area.y();
    const int w = std::max(area.width(), 1);
    const int h = std::max(area.height(), 1);
    // The top left picture's size serves for all four corners.
    const QSize corner = Skin().imgWF_TopLeft.size();
    const QImage& top = Skin().imgWF_Top;
    const QImage& bottom = Skin().imgWF_Bottom;
    const QImage& left = Skin().imgWF_Left;
    const QImage& right = Skin().imgWF_Right;

    QList<FramePiece> pieces;
    pieces.append({FramePicture::TopLeft, QRect(QPoint(x, y), corner), QRect(QPoint(), corner)});
    pieces.append({FramePicture::BottomLeft, QRect(QPoint(x, y + h - corner.height()), corner), QRect(QPoint(), corner)});
    pieces.append({FramePicture::TopRight, QRect(QPoint(x + w - corner.width(), y), corner), QRect(QPoint(), corner)});
    pieces.append({FramePicture::BottomRight, QRect(QPoint(x + w - corner.width(), y + h - corner.height()), corner),
                   QRect(QPoint(), corner)});
    // Top and bottom are single pictures stretched to this span, unlike the tiled sides.
    const int span = std::max(w - 2 * corner.width(), 10);
    pieces.append({FramePicture::Top, QRect(x + corner.width(), y, span, top.height()), top.rect()});
    pieces.append({FramePicture::Bottom, QRect(x + corner.width(), y + h - bottom.height(), span, bottom.height()),
                   bottom.rect()});
    const int freeHeight = h - 2 * corner.height();
    AddTiledEdge(pieces, FramePicture::Left, x, y + corner.height(), freeHeight);
    AddTiledEdge(pieces, FramePicture::Right, x + w - right.width(), y + corner.height(), freeHeight);
    // QRect's second point is inclusive, hence the -1: with edges 5 thick, an area of 200 x 100 at
    // (0, 0) has its inside from (5, 5) to (194, 94).
    if (inside)
        *inside = QRect(QPoint(x + left.width(), y + top.height()),
                        QPoint(x + w - right.width() - 1, y + h - bottom.height() - 1));
    return pieces;
}

void DrawWhiteFrame(QPainter& painter, QRect area)
{
    QRect inside;
    const QList<FramePiece> pieces = WhiteFramePieces(area, &inside);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const FramePiece& piece : pieces)
        painter.drawImage(piece.target, PictureOf(piece.picture), piece.source);
    // A frame too small for its edges has no valid inside and gets no fill. The fill follows the
    // pieces, so it covers whatever of them reaches inside.
    if (inside.isValid())
        painter.fillRect(inside, Qt::white);
    painter.restore();
}

// Works from the last item back to the first. A hidden item takes neither width nor gap and keeps
// 0; an item without an entry in `shown` counts as shown. Right edge 300, widths 40, 50, 60, the
// middle one hidden and gap 10 give 190, 0, 240.
QList<int> RightAlignedLefts(int rightEdge, const QList<int>& widths, const QList<bool>& shown, int gap)
{
    QList<int> lefts(widths.size(), 0);
    int x = rightEdge;
    for (qsizetype i = widths.size() - 1; i >= 0; --i) {
        if (i < shown.size() && !shown[i])
            continue;
        x -= widths[i];
        lefts[i] = x;
        x -= gap;
    }
    return lefts;
}

void PlaceCloseAndMinimizeButtons(QWidget* window, bool noMinimize)
{
    if (!window)
        return;
    if (QWidget* close = window->findChild<QWidget*>(QStringLiteral("ButtonClose")))
        close->move(window->width() - 17, 3);
    if (noMinimize)
        return;
    if (QWidget* minimize = window->findChild<QWidget*>(QStringLiteral("ButtonMinimize")))
        minimize->move(window->width() - 34, 3);
}

namespace {
// Becomes null by itself when the menu is destroyed.
QPointer<QWidget> mainMenu;
}

void SetMainMenuWindow(QWidget* menu)
{
    mainMenu = menu;
}

QWidget* MainMenuWindow()
{
    return mainMenu;
}

void PlaceFormUnderMenuTitle(QWidget* window)
{
    if (!window || !mainMenu)
        return;
    // pos() is relative to the parent, so this fits when both windows are top-level or both lie in
    // the same parent.
    window->move(mainMenu->pos() + QPoint(7, 36));
}

void PlaceStatusBarLinks(QWidget* window, bool showDisabled)
{
    QList<QWidget*> links;
    try {
        links = storage::StatusBarLinks(window);
    } catch (const storage::MissingControlError&) {
        return; // a window without links has nothing to place
    }
    QList<int> widths;
    QList<bool> shown;
    int tallest = 0;
    for (QWidget* link : links) {
        // Must come before the width and height are read, as it sets them.
        link->adjustSize();
        widths.append(link->width());
        // This attribute marks a link disabled itself, not one that is disabled only through its
        // parent.
        shown.append(showDisabled || !link->testAttribute(Qt::WA_ForceDisabled));
        tallest = std::max(tallest, link->height());
    }
    // The first link's height sets one top for the whole row: window height 300 and link height 14
    // give 277.
    const int top = window->height() - 16 - links.first()->height() / 2;
    const QList<int> lefts = RightAlignedLefts(window->width() - 25, widths, shown, 10);
    for (qsizetype i = 0; i < links.size(); ++i) {
        links[i]->setVisible(shown[i]);
        if (shown[i])
            links[i]->move(lefts[i], top);
    }
}

namespace {

// Follows the pointer with a window while the left button stays down: a filter on the whole
// program, so it sees the moves whichever widget has the mouse.
class DragFollower : public QObject {
public:
    DragFollower(QWidget* window, QPoint start)
        : window_(window), last_(start)
    {
        qApp->installEventFilter(this);
    }
    ~DragFollower() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint now = mouse->globalPosition().toPoint();
            // The button went up without a release being seen here, so the drag ends now.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            if (window_ && now != last_) {
                // Moves by the difference in screen coordinates, which stay steady while the
                // window itself moves.
                window_->move(window_->pos() + now - last_);
                last_ = now;
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            finish();
            return false;
        }
        return false;
    }

private:
    void finish();

    QPointer<QWidget> window_;
    QPoint last_;
};

DragFollower* follower = nullptr;

void DragFollower::finish()
{
    // A second call before the deferred deletion does nothing.
    if (follower != this)
        return;
    // Cleared before the shadows are drawn, because that drawing lets events run and a new drag
    // may then start.
    follower = nullptr;
    qApp->removeEventFilter(this); // at once: the object itself goes when the event loop next runs
    deleteLater();
    RenderShadows();
}

} // namespace

// `pointer` is a screen position; without it the cursor's present one is used. A call during a
// running drag is ignored.
void DragForm(QWidget* window, std::optional<QPoint> pointer)
{
    if (!window || follower)
        return;
    ClearBackground();
    // Only a top-level window can be moved by the window system; one inside the backdrop, or a
    // refused request, gets the follower.
    if (window->isWindow() && window->windowHandle() && window->windowHandle()->startSystemMove()) {
        // The window system moves it now and keeps the button's release to itself.
        RenderShadows();
        return;
    }
    follower = new DragFollower(window, pointer.value_or(QCursor::pos()));
}

// Climbs to the top-level window, but stops at a direct child of the picture box. Otherwise
// full-screen mode would give the backdrop instead of the editor window. Null gives null.
QWidget* FormOf(QWidget* widget)
{
    while (widget && !widget->isWindow() && widget->parentWidget()
           && !qobject_cast<BackPictureBox*>(widget->parentWidget()))
        widget = widget->parentWidget();
    return widget;
}

// True only while the follower runs; a move made by the window system doesn't count.
bool IsDraggingForm()
{
    return follower != nullptr;
}

} // namespace kit
