#pragma once
// The window manager and the full-screen backdrop. Every editor window that stays open beside
// the main menu is shown, hidden and unloaded here; while full-screen mode is on
// (storage::RunningMode().FullScreenEditor) the listed windows are child widgets of the
// backdrop's picture box `BackPicture`, so the editor is one window with one taskbar entry over
// the user's background picture, with soft drop shadows painted under the main windows. Given
// back, a window regains its own top-level flags at the place it had on the screen.
//
// Windows are known by their objectName ("frmMenu", "frmFrames", ...). Dialogs shown modally by
// their own code are not listed and stay top-level windows.
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

namespace kit {

class frmUIBackground;

// Module state (reset by ResetUIBackground).
struct UIBackgroundState {
    QStringList RegisteredFormNames;              // in the order first shown
    QList<QPointer<QWidget>> RegisteredFormHandles; // at the same positions
    bool BackdropWasMinimized = false;
    int BringToFrontToggle = 0;                   // one flag for all windows
    bool MainMenuLoading = false;                 // set by the main menu while it loads
    QRect WorkArea;                               // the desktop work area as last read (pixels)
    QRect LastWorkArea;
    QString FullScreenButtonCaption;              // what the main menu's cpvQuitFullScreen shows
};

UIBackgroundState& UIBackground();
// Clears the lists and flags, turns the mode off and unloads the backdrop. For tests and resets.
void ResetUIBackground();

// What the window manager asks of the main menu window; the menu installs its implementation
// (the caller keeps ownership). Without one nothing happens.
class MainMenuHooks {
public:
    virtual ~MainMenuHooks() = default;
    virtual void SavePosition() {}
    virtual void InitializePosition() {}
    virtual void SetFullScreenButtonCaption(const QString&) {}
    virtual void SetWorkAreaWatch(bool /*on*/) {}
    virtual void MinimizeTutorial() {}
    virtual void RestoreTutorial() {}
};
void SetMainMenuHooks(MainMenuHooks* hooks);

// The backdrop window, made on first use.
frmUIBackground& Backdrop();
// The backdrop if it exists, else nothing.
frmUIBackground* BackdropIfLoaded();

// Lists the window (once; never the backdrop), puts it into the backdrop while the mode is on and
// shows it, modally when asked (a QDialog runs exec()).
void ShowForm(QWidget* window, bool modal = false);
// Removes every entry of the window's name (exact comparison), gives it back to the desktop
// unless keepInside, and hides it.
void HideForm(QWidget* window, bool keepInside = false);
// Removes every entry of the name (any letter case; empty: the window's name) and closes the
// window (a window that deletes itself on close is gone afterwards).
void UnloadForm(QWidget* window, const QString& name = QString());
// From a window's mouse-down and activation handlers: in full-screen mode and for a shown window,
// every second call raises the backdrop and the window. True when it raised.
bool BringFormToFront(QWidget* window);
// After an outside program or a dialog: raises the backdrop in full-screen mode, else the window.
void ZOrderForm(QWidget* window);

// Redraws every shadow, in full-screen mode outside a game session only.
void RenderShadows();
// Wipes the shadows (full-screen mode only).
void ClearBackground();

void EnableFullScreenMode();
void QuitFullScreenMode();
// Applies the stored mode ("bBackgroundVisible_3" in section "A"); a first start turns it on.
void InitializeFullScreenMode();
// Fits the backdrop to the work area, or to the whole screen when "bTaskBarVisible_2" is False.
void PositionBackground();
// Puts BackPicture's corner on the screen's corner, at the screen's size.
void CenterBackPicture();
// Loads "BackgroundPicture2" into BackPicture; an empty or missing file changes nothing.
void LoadBackgroundPicture();
// Minimises the editor in full-screen mode; otherwise explains that it must be on.
void MinimizeEditor();

// The three shadow pieces of a window at `window` (pixels in BackPicture), each starting 20
// pixels inside the window: a 40 x 40 corner at (L+W-20, T+H-20), the bottom edge W x 40 at
// (L-20, T+H-20) and the right edge 40 x H at (L+W-20, T-20).
struct ShadowPieces {
    QRect corner;
    QRect bottom;
    QRect right;
};
ShadowPieces ShadowPiecesFor(QRect window);

// The windows that get a shadow, in drawing order.
const QStringList& ShadowedFormNames();

// The picture box that the listed windows live in while the mode is on. Its drawing is retained:
// shadows stay until cleared. The drawing is the picture plus the parts drawn over it, kept apart,
// so a box the size of the screen holds no copy of the picture.
class BackPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit BackPictureBox(QWidget* parent);
    void setPicture(const QImage& picture);
    // The picture set last, else the default backdrop picture (made whole on the first call).
    const QImage& picture() const;
    // That part of the drawing (the part of `area` inside the box), as it shows: the picture
    // unscaled at the corner, black where it does not reach, and what was drawn over it.
    QImage drawing(const QRect& area) const;
    // Draws over the drawing in `area` (kept within the box): `draw` gets that part of the drawing
    // with the part's top left corner in box coordinates. The part stays until cleared.
    void drawOver(const QRect& area, const std::function<void(QImage& part, QPoint corner)>& draw);
    // Clears the drawing: the picture shows again without shadows.
    void Cls();
    // Clears what was drawn since the last clear; answers the area that changed.
    QRegion ClearDrawn();
    const QRegion& drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct DrawnPart {
        QRect area;
        QImage image;
    };
    // Copies the picture into `part`, whose top left corner is `corner` in the box; black where
    // the picture does not reach.
    void pictureInto(QImage& part, QPoint corner) const;
    void paintPicture(QPainter& painter, const QRect& area) const;

    // Null while the default picture shows, which is then drawn from its row colours.
    mutable QImage picture_;
    bool defaultPicture_ = true;
    std::vector<DrawnPart> parts_; // in drawing order; each holds what was under it
    QRegion drawn_;
};

// The borderless backdrop, caption "Varnholt".
class frmUIBackground : public QWidget {
    Q_OBJECT
public:
    frmUIBackground();

    BackPictureBox* BackPicture = nullptr;

    // Redraws all shadows: clears the drawing, lets events run, draws each shadowed window's
    // pieces, repaints.
    void StartRenderMenuShadow();
    // Draws one window's shadow (a hidden window gets none, except frmMenu).
    void RenderFormShadow(QWidget* window);

protected:
    void changeEvent(QEvent* event) override;
    // Where the window system really put the backdrop: BackPicture follows, so it stays on the
    // screen's corner.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace kit
