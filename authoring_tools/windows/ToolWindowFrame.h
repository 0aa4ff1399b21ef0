#pragma once
// The borderless modal window shape shared by the script editor and the variables window: a
// 21-pixel strip at the top with the caption (`lblFormCaption`) and the close image
// (`ButtonClose`), a white frame around the working area, and a 28-pixel status bar with the
// status-bar links (`lblStatusBarLink`, found by their Tag) at its right. Dragging in the top
// strip moves the window; Esc and the close image cancel.
#include <QDialog>
#include <QList>

class QLabel;

namespace kit {
class ClickableLabel;
class cpvButton;
}

namespace authoring_tools {

class ToolWindowFrame : public QDialog {
    Q_OBJECT
public:
    // `windowName` names the window for the window manager and the toolbar drawing.
    ToolWindowFrame(const QString& windowName, QWidget* parent);

    QLabel* lblFormCaption = nullptr;
    kit::ClickableLabel* ButtonClose = nullptr;
    QList<kit::ClickableLabel*> lblStatusBarLink;

    // Adds the next status-bar link (index in creation order).
    kit::ClickableLabel* AddStatusBarLink(const QString& caption, const QString& tag);
    // The white frame's working area (inside its borders), in the window's pixels.
    QRect WorkingArea(int rightReserve = 0) const;

    // Dispatch of a status-bar link by its Tag in lower case; Cancel for the close image and Esc.
    virtual void LinkClicked(const QString& tag) = 0;
    virtual void ClickCancel() = 0;

protected:
    // Lays the window's own controls out after a resize; the frame has placed its own by then.
    virtual void ResizeAll() {}
    // The width at the right that the white frame leaves free (the variables window's panels).
    virtual int FrameRightReserve() const { return 0; }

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
kit::cpvButton* PanelButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace authoring_tools
