#pragma once
// The editor's borderless tool window and its parts. The window: a 21-pixel strip at the top with
// the caption (`lblFormCaption`) and the close image (`ButtonClose`), a white frame around the
// working area, and a 28-pixel status bar with the status-bar links (`lblStatusBarLink`, found by
// their Tag) at its right. Dragging in the top strip moves the window; Esc and the close image
// cancel. Windows that are not dialogs (the frame editor, the Frames window, the resource
// picker) build the same strip and body from the parts below.
#include <QDialog>
#include <QList>
#include <QPoint>
#include <functional>

class QLabel;
class QPainter;

namespace kit {

class ClickableLabel;
class cpvButton;

// ---- Parts ------------------------------------------------------------------------------------

// The top strip's height and the status bar's, in pixels.
inline constexpr int ToolWindowTopStrip = 21;
inline constexpr int ToolWindowStatusBar = 28;

// The caption glyphs as the kit places them (PlaceCloseAndMinimizeButtons): the skin's close
// picture named "ButtonClose" (tip "Close") or its minimise picture named "ButtonMinimize" (tip
// "Minimize Varnholt"), sized to the picture.
enum class CaptionButton { Close, Minimize };
ClickableLabel* MakeCaptionButton(QWidget* window, CaptionButton kind);

// The caption `lblFormCaption` in bold Verdana at `at`, sized to its text.
QLabel* MakeCaptionLabel(QWidget* window, const QString& text, QPoint at);

// The next status-bar link of `links` (its Index is its place there, storage/windows/LinkLabels);
// a click gives its Tag in lower case to `clicked`.
ClickableLabel* AddStatusBarLink(QWidget* window, QList<ClickableLabel*>& links, const QString& caption,
                                 const QString& tag, std::function<void(const QString&)> clicked);

// The body of a tool window of `size`: the toolbar tiles of `windowName` over the top, the white
// frame from `frameTop` down to the status bar, `frameWidth` wide, and the status bar.
void DrawToolWindowBody(QPainter& painter, const QString& windowName, QSize size, int frameTop, int frameWidth);

// ---- The window -------------------------------------------------------------------------------

class ToolWindow : public QDialog {
    Q_OBJECT
public:
    // `windowName` names the window for the window manager and the toolbar drawing.
    ToolWindow(const QString& windowName, QWidget* parent);

    QLabel* lblFormCaption = nullptr;
    ClickableLabel* ButtonClose = nullptr;
    QList<ClickableLabel*> lblStatusBarLink;

    // Adds the next status-bar link (index in creation order).
    ClickableLabel* AddStatusBarLink(const QString& caption, const QString& tag);
    // The white frame's working area (inside its borders), in the window's pixels.
    QRect WorkingArea(int rightReserve = 0) const;

    // Dispatch of a status-bar link by its Tag in lower case; Cancel for the close image and Esc.
    virtual void LinkClicked(const QString&) {}
    virtual void ClickCancel() = 0;

protected:
    // Lays the window's own controls out after a resize; the frame has placed its own by then.
    virtual void ResizeAll() {}
    // The width at the right that the white frame leaves free (the variables window's panels).
    virtual int FrameRightReserve() const { return 0; }
    // Where a left press starts moving the window: the top strip and the caption.
    virtual bool DragsFrom(QPoint at) const;

    void PlaceLinks();
    // Unloads the window: stores what the window keeps (Unloading), then ends its modal showing.
    void Unload(int result);
    virtual void Unloading() {}
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    QString windowName_;
};

// The controls of the tool windows' side panels: a note that wraps, and an action button with a
// green caption, 36 pixels high.
QLabel* PanelNote(const QString& text, QWidget* parent);
cpvButton* PanelButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace kit
