#pragma once
// The frame editor window: a toolbar strip with the pointer readout and the close and minimise
// buttons, and below it the scrolling viewport with the frame surface picBack. On the surface lie
// the hotspot controls Area(n) (n is the hotspot's number and its place in the stacking order),
// the texts Text(i), the animated-GIF boxes AniGifBox(n) with their GIFs AniGif(n) and the
// looping-video containers LoopingVideoContainer(n). Index 0 of every list is left empty.
//
// The window is a view of the open frame's FrameDocument, which owns the working files. Positions
// on the surface are Qt pixels; the document converts them to what the files store. A hotspot
// control's rectangle is the outer one the files store.
//
// One window serves the whole editor (Instance). The frame loader (FrameLoader.h) opens frames
// into it; the main menu shows and hides it through its side windows.
#include "frame_editor/FrameDocument.h"
#include "frame_editor/TextFont.h"
#include "platform/MediaPlayer.h"
#include "storage/FramePacking.h"
#include "storage/HotspotAppearance.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QAction;

namespace kit { class ScrollingViewPort; }

namespace frame_editor {

// The frame picture: its back colour and picture, painted from the top-left corner.
class FrameSurface : public QWidget {
    Q_OBJECT
public:
    explicit FrameSurface(QWidget* parent = nullptr);
    QColor backColour() const { return back_; }
    void setBackColour(const QColor& colour);
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_ = Qt::white;
    QImage picture_;
};

// A hotspot control: a bordered rectangle, with its picture when it has one.
class HotspotControl : public QLabel {
    Q_OBJECT
public:
    explicit HotspotControl(QWidget* parent = nullptr);
    // 0 plain, the index of its GIF box, or -1 for a looping video.
    int MediaLink = 0;
};

// A looping video's control: its player and the widget it plays into.
struct LoopingVideoControl {
    std::unique_ptr<platform::MediaPlayer> player;
    QPointer<QWidget> widget;
};

// How the window reaches the main menu: leaving for a panel, opening the Frame Editor panel, the
// test run of F4 and whether the menu is visible. Without a menu installed the window behaves as
// if the Frame Editor panel were its own (leaving packs and hides it).
struct FrameEditorMenu {
    std::function<void(int panel)> GoBackToMenuScreen;
    std::function<void(int panel)> GoToMenuScreen;
    std::function<void()> TestFrame;
    std::function<bool()> MenuVisible;
    // Refills the main menu's lists of the open frame's item drops after they changed.
    std::function<void()> ListFrameItemEvents;
};

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The window of the editor, made on first use.
    static frmMain& Instance();
    static bool Exists();

    static void SetMenu(FrameEditorMenu menu);
    static const FrameEditorMenu& Menu();
    // Leaves for a panel of the main menu (0: Project Menu, which packs the frame).
    void GoBackToMenuScreen(int panel);
    void GoToMenuScreen(int panel);
    // Whether the Frame Editor panel is open.
    bool PanelOpen() const;
    // The frame whose working files the open panel edits; empty when none.
    QString OpenedFrame() const { return openedFrame_; }
    void setOpenedFrame(const QString& frame) { openedFrame_ = frame; }
    // The open frame, which the window shows: its name, hotspots and texts and its working files.
    FrameDocument& Document() { return document_; }
    const FrameDocument& Document() const { return document_; }
    // Makes frame, in the project's working folder, the open frame (nothing read yet).
    void OpenDocument(const QString& frame);
    // The number of the hotspot being drawn; 0 when none is.
    int DrawingHotspot() const { return drawingHotspot_; }
    // A frame opening forgets the hotspot being drawn.
    void ForgetDrawing() { drawingHotspot_ = 0; }

    // How looping videos play; Qt's player unless a test installs another.
    static void SetVideoPlayerFactory(platform::MediaPlayerFactory factory);

    // ---- controls ----
    QWidget* Toolbar = nullptr;
    QLabel* lblCoordinates = nullptr;
    QLabel* ButtonClose = nullptr;
    QLabel* ButtonMinimize = nullptr;
    kit::ScrollingViewPort* ScrollingViewPort1 = nullptr;
    FrameSurface* picBack = nullptr;
    std::vector<HotspotControl*> Area{nullptr};
    std::vector<QLabel*> Text{nullptr};
    std::vector<QWidget*> AniGifBox{nullptr};
    std::vector<QLabel*> AniGif{nullptr};
    std::vector<QWidget*> LoopingVideoContainer{nullptr};
    QMenu* mnuAreaModify = nullptr;
    QAction* mnuAreaProperties = nullptr;
    QAction* mnuAreaResize = nullptr;
    QAction* mnuAreaDuplicate = nullptr;
    QAction* mnuFollowLink = nullptr;
    QAction* mnuBringToTop = nullptr;
    QAction* mnuMoveUp = nullptr;
    QAction* mnuMoveDown = nullptr;
    QAction* mnuSendToBottom = nullptr;
    QAction* mnuHideTemporarily = nullptr;
    QAction* mnuAreaRemove = nullptr;
    QAction* mnuAreaCancel = nullptr;
    QMenu* mnuTextModify = nullptr;

    // ---- state ----
    int SelectedAreaIndex = 0;
    int ResizingAreaIndex = 0;
    int DraggedAreaIndex = 0;
    // The size and stretch of the hotspot being resized when the resize began, pixels.
    int OldAreaHeight = 0;
    int OldAreaWidth = 0;
    bool OldAreaStretch = false;
    int SelectedTextIndex = 0;
    // Where the dragged control was grasped, pixels from its corner.
    QPoint DragOffset;
    QPoint DrawStart;
    // The font proposed for the next text (the common dialog's font and colour).
    TextFont CurrentFont;

    // Sizes the pointer readout to its text and places it: at its place on the strip, or further
    // left where a narrow frame would put it under the caption buttons; a text longer than the
    // strip ends before them.
    void PlaceReadout();

    // ---- the frame loader's steps ----
    void ChangeResolution();
    // The background of the current frame header.
    void PaintBackground();
    void UnloadAllObjects();
    // The texts and hotspots of the working folder; the files that unpacked holds (those the
    // opening has just written) are not read back.
    void LoadTextBoxesInEditor(const storage::UnpackedWorkingFiles* unpacked = nullptr);
    void LoadAreasInEditor(const storage::UnpackedWorkingFiles* unpacked = nullptr);

    // ---- hotspots ----
    int AniGifNewWithIndex(int newIndex, const QString& fileName, int x, int y, int speed);
    void AniGifUpdate(int index, const QString& fileName, int speed);
    void RedimLoopingVideoControl(int i);
    std::vector<std::unique_ptr<LoopingVideoControl>>& GetLoopingVideoControls() { return loopingVideoControls_; }
    // Makes the looping video of hotspot i as the loader does (slot, container, control, size,
    // rate, start); MediaLink becomes -1.
    void CreateLoopingVideo(int i, const storage::HotspotAppearance& look);
    // The steps of a looping video, for a hotspot whose look changes while the frame is open:
    // container i, hidden, at topLeft with the hotspot's size less 4 pixels (any former video of
    // hotspot i removed); a new player for it, set up and playing, the container sized to
    // stretchedSize or to the video's own size, then shown; the video stopped and its control and
    // container removed. The first two throw platform::Error when hotspot i or its container is
    // missing.
    void CreateLoopingVideoContainer(int i, QPoint topLeft);
    void StartLoopingVideo(int i, const QString& path, bool stretched, QSize stretchedSize, double rate, int playCount);
    void RemoveLoopingVideo(int i);
    void UpdateAreaToolTip(int index);
    void RefreshZOrders();
    // Rewrites items 1 to 4 of "<n>a.dat" from Area(n), then its tooltip.
    void SaveAreaPosition(int n);
    // Finishes the move of hotspot DraggedAreaIndex: its corner goes to point - DragOffset.
    void DragDropAreaOnArea(QPoint point);
    void DragDropAniGifBoxOnArea(QPoint point);
    // An inventory item dropped at a point of the surface: on a hotspot or a GIF it opens the
    // item-drop dialog; elsewhere nothing happens.
    void DropItem(const QString& itemName, QPoint point);
    void DragItemOnArea(const QString& itemName, int areaIndex);
    void ChangeAreaProperties();
    // Ends a resize in progress as a right press would: the old size and stretch come back.
    // Nothing happens when no resize runs.
    void CancelAreaResize() { ResizeAreaClick(Qt::RightButton, QPoint(0, 0)); }
    // Starts resizing SelectedAreaIndex: its bottom-right corner follows the pointer.
    void StartAreaResize();
    void ResizeArea(QPoint point);
    // Ends the resize: a press other than the right button keeps a size of at least 45 twips
    // each way and saves it with the picture stretched; anything else restores the old size.
    void ResizeAreaClick(Qt::MouseButton button, QPoint point);
    // Rewrites items 1 to 4 and 8 (stretch) of "<n>a.dat" from Area(n), then its tooltip.
    void SaveAreaPositionAndStretch(int n);
    // Copies SelectedAreaIndex's files to number count + 1, 20 pixels right and down, and
    // reloads the frame.
    void DuplicateArea();
    void HideAreaTemporarily();
    // The commands of the hotspot menu's stacking and removal entries, then the reload.
    void RemoveSelectedArea();
    void RestackSelectedArea(Restack command);
    void FollowSelectedLink();

    // ---- texts ----
    QString FreeTextIndex() const;
    // Right click on the empty surface: asks for the text and its font and puts it at point.
    void CreateText(QPoint point);
    // 0 text, 1 font, 2 colour, 3 move to point (pixels) of SelectedTextIndex.
    void ChangeText(int what, QPoint point = QPoint());
    void UpdateTextToolTip(int i);
    void HideSelectedText();
    void RemoveSelectedText();

    // How frmText and the font dialog are asked; tests install their own. The text asker gets
    // the mode (0 add, 1 edit) and the text, and returns the text or "" when cancelled.
    static void SetTextAsker(std::function<QString(int mode, const QString& text)> asker);

signals:
    void hotspotMenuRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Kind { None, Surface, Area, Text, AniGifBox, AniGif };
    struct Hit {
        Kind kind = Kind::None;
        int index = 0;
    };
    Hit HitOf(QObject* object) const;
    Hit TargetAt(QPoint point) const;
    void SurfacePress(Qt::MouseButton button, QPoint point);
    void SurfaceMove(QPoint point, Qt::MouseButtons buttons);
    void SurfaceRelease(QPoint point);
    void AreaPress(int index, Qt::MouseButton button, QPoint point);
    void TextPress(int index, Qt::MouseButton button, QPoint point);
    void GifBoxPress(int index, Qt::MouseButton button, QPoint point);
    void StartDrag(QWidget* control, Kind kind, int index, QPoint grasp);
    void Drop(QPoint point);
    void PutDraggedBack();
    void AbortDrawing();
    void FinishDrawing();
    bool Drawing() const;
    void ShowHotspotMenu(int index, bool resize, bool duplicate, QPoint global);
    void UpdateHotspotMenu();
    void SaveAreaRectangle(int n, bool withStretch);
    void ListFrameItemEvents();
    bool ItemDragEvent(QEvent* event);
    void Watch(QWidget* control, Kind kind, int index);
    bool ChooseFont(qint32 oldColour);
    void LoadOneHotspot(int i, const storage::UnpackedWorkingFiles* unpacked);
    void ControlKey(QKeyEvent* event);
    void StopLoopingVideoControl(int i);

    QWidget* dragOutline_ = nullptr;
    Kind dragKind_ = Kind::None;
    QPoint dragHome_;
    bool panelOpen_ = false;
    int drawingHotspot_ = 0;
    FrameDocument document_;
    QString openedFrame_;
    std::vector<std::unique_ptr<LoopingVideoControl>> loopingVideoControls_;
};

} // namespace frame_editor
