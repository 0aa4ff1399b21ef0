#pragma once
// The skinned dialog frame: a child widget that covers its host window and draws a gradient title
// bar (21 pixels) with the title and the close and minimise glyphs, a white frame around the
// content area, and a status bar (28 pixels) carrying a right-aligned row of text buttons and,
// when resizable, a grip. The host puts its content into a child of the skin named "WhiteFrame"
// (any letter case), which the skin keeps inside the white frame. The title bar is the kit's one
// (SkinTitleBar): dragging in it with the left button moves the host window (DragForm).
//
// Settings that a designer stored are constructor defaults here: Title "", Resizable true,
// ButtonMinimize true, ButtonClose true, Buttons "OK,Cancel". Geometry (pixels; one pixel is 15
// twips): WhiteFrame at (8, 29) sized to the skin minus 15 x 64 pixels (225 x 960 twips), at
// least one pixel; the rightmost row button ends 25 pixels (375 twips) from the right edge when
// resizable, else 15 (225 twips); buttons 10 pixels (150 twips) apart.
#include "kit/VHTitleBarControl.h"

#include <QImage>
#include <QList>
#include <QString>

namespace kit {

class ClickableLabel;

class VHSkinControl : public SkinTitleBar {
    Q_OBJECT
public:
    // Covers `host` (its parent) from (0, 0) and follows the host's resizes.
    explicit VHSkinControl(QWidget* host);

    // Lays the skin out and redraws it; unless keepSize, it first takes the host's size.
    void ResizeRedraw(bool keepSize = false);
    // Resizes the host so that WhiteFrame, at its current size, exactly fills the content area.
    void ChangeSizeAccordingToWhiteFrame();
    // The room the skin takes around WhiteFrame, in twips: 960 and 225.
    static int GetVerticalUnusedSpace();
    static int GetHorizontalUnusedSpace();
    // The same in pixels: 64 and 15.
    static int VerticalUnusedPixels();
    static int HorizontalUnusedPixels();

    void setTitle(const QString& title);
    bool Resizable() const { return resizable_; }
    void setResizable(bool resizable);
    // Captions separated by commas, spaces kept; a new value rebuilds the row at once.
    QString Buttons() const { return buttons_; }
    void setButtons(const QString& buttons);

    // The row buttons shown now, left to right (the `lblStatusBarLink` elements 1 to n).
    QList<ClickableLabel*> RowButtons() const;
    // The caption's row button, or none.
    ClickableLabel* RowButton(const QString& caption) const;
signals:
    // The clicked row button's caption in lower case, spaces kept.
    void ClickRowButton(const QString& sLowCaseButtonCaption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> WhiteFrames() const;
    void LayoutButtonRow();
    void PlaceFrameButtons();
    void PaintStatusBar();
    void PaintWhiteFrame();
    void ensureSurface();

    bool resizable_ = true;
    QString buttons_ = QStringLiteral("OK,Cancel");
    ClickableLabel* template_ = nullptr;
    QList<ClickableLabel*> rowButtons_; // created when first needed, never destroyed
    int shownRowButtons_ = 0;
    bool laying_ = false;
};

} // namespace kit
