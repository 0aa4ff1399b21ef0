/*
 * Runs the window in which one frame is edited: its hotspots, texts, GIFs and looping videos are
 * controls on picBack, a painted surface inside a scrolling viewport. Area, AniGifBox and
 * LoopingVideoContainer are indexed by hotspot number from 1 with slot 0 kept null, so one number
 * leads from a record in the FrameDocument to its controls. Loading reads each hotspot, builds its
 * controls and restacks them; a finished drag moves the control first and then saves its rectangle
 * through the document. Leaving goes through GoBackToMenuScreen, which hands over to the installed
 * menu or, without one, packs the frame and empties the window.
 */
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmMainParts.h"

#include "frame_editor/FrameDocument.h"
#include "frame_editor/EditorReadouts.h"
#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmObjects.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/ScrollingViewPort.h"
#include "kit/ToolWindow.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/FileHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/FrameDrawing.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace frame_editor {

namespace {

// Pixels kept for the title strip; the viewport starts right below it, both in ChangeResolution
// and in resizeEvent.
constexpr int StripHeight = 21;

// A QPointer turns null by itself when the window is deleted, so Exists() then answers false and
// Instance() makes a new window.
QPointer<frmMain>& TheWindow()
{
    static QPointer<frmMain> window;
    return window;
}

// Deletes the controls from slot 1 on and leaves a single null slot 0, the shape an empty array
// has here. Deleting a null slot does nothing, so gaps in the numbering are fine.
template <typename Control>
void UnloadFrom1(std::vector<Control*>& controls)
{
    for (size_t i = 1; i < controls.size(); ++i)
        delete controls[i];
    controls.assign(1, nullptr);
}

} // namespace

namespace window_parts {

// One set of menu hooks for the whole program, created on first use. A hook that was not installed
// is empty, so callers test it before calling.
FrameEditorMenu& InstalledMenu()
{
    static FrameEditorMenu menu;
    return menu;
}

platform::MediaPlayerFactory& VideoFactory()
{
    static platform::MediaPlayerFactory factory;
    return factory;
}

std::function<QString(int, const QString&)>& TextAsker()
{
    static std::function<QString(int, const QString&)> asker;
    return asker;
}

int FilePixels(double stored)
{
    return FrameDocument::PixelsOf(stored);
}

// Shows the queued boxes first and the change's own problem after them; an empty problem text
// means there is nothing more to show.
void ShowFilesProblem(const HotspotFilesChange& change)
{
    platform::ShowMessages(change.boxes);
    if (!change.problem.isEmpty())
        platform::ShowMessage(change.problem, change.critical ? platform::MessageIcon::Critical : platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
}

// The folder and name are joined as they are, so the folder has to end with its separator. The
// consequence is the closing paragraph, which tells the user what the missing file means for the
// frame.
void ShowMissingFile(const QString& name, const QString& folder, const QString& consequence)
{
    platform::ShowMessage(QStringLiteral("The following file is missing: ") + name
                              + QStringLiteral("\n\nThe file may have been moved or removed from its original location, "
                                               "which was: '")
                              + folder + name + QStringLiteral("'.\n\n") + consequence,
                          platform::MessageIcon::Warning, QStringLiteral("Missing File"));
}

// Turns a stored text font into a Qt font. An empty name falls back to Arial, and the size is kept
// between 1 and 1638 points: a stored 0 becomes 1, since Qt refuses point sizes of zero or less.
QFont TextLabelFont(const TextFont& font)
{
    QFont shown(font.name.isEmpty() ? QStringLiteral("Arial") : font.name);
    // A label's size is the stored size × TwipsPerPixel / 15, the stored size itself here.
    shown.setPointSizeF(std::clamp(font.size * storage::TwipsPerPixel / FrameDocument::StoredUnitsPerPixel, 1.0, 1638.0));
    shown.setBold(font.bold);
    shown.setItalic(font.italic);
    shown.setStrikeOut(font.strikethrough);
    shown.setUnderline(font.underline);
    return shown;
}

void ApplyTextLook(QLabel* label, const QString& caption, const TextFont& font)
{
    label->setText(caption);
    label->setFont(TextLabelFont(font));
    platform::SetTextColour(label, ToQColor(font.colour));
    // Comes last because the label's size follows from both its text and its font.
    label->adjustSize();
}

} // namespace window_parts

using namespace window_parts;

// ---- FrameSurface, HotspotControl -------------------------------------------------------------

FrameSurface::FrameSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picBack"));
    setCursor(Qt::CrossCursor);
}

void FrameSurface::setBackColour(const QColor& colour)
{
    back_ = colour;
    update();
}

// A null picture removes the present one, and the surface then shows only its back colour.
void FrameSurface::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void FrameSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour goes under the picture, which is drawn unscaled from the top left corner, so
    // whatever the picture does not cover shows the colour.
    painter.fillRect(rect(), back_);
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

HotspotControl::HotspotControl(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("Area"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setCursor(Qt::SizeAllCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starts hidden; LoadOneHotspot shows the control once it has its place and look, or leaves it
    // hidden when the hotspot is an animated GIF.
    hide();
}

// ---- the window ---------------------------------------------------------------------------------

frmMain::frmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      document_(storage::ProjectPaths().ProjectTempPath, QString()) // no frame open yet
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Frame Editor"));
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xC0, 0xC0, 0xC0)));
    setFocusPolicy(Qt::StrongFocus);

    lblCoordinates = new QLabel(QStringLiteral("X=0 Y=0"), this);
    lblCoordinates->setObjectName(QStringLiteral("lblCoordinates"));
    QFont readout(QStringLiteral("Verdana"));
    readout.setPointSizeF(9.6);
    readout.setBold(true);
    lblCoordinates->setFont(readout);
    lblCoordinates->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;"));
    lblCoordinates->move(storage::TwipsPoint(1800, 30));
    lblCoordinates->adjustSize();
    lblCoordinates->installEventFilter(this);

    auto* close = kit::MakeCaptionButton(this, kit::CaptionButton::Close);
    ButtonClose = close;
    connect(close, &kit::ClickableLabel::clicked, this, [this] { GoBackToMenuScreen(0); });
    auto* minimize = kit::MakeCaptionButton(this, kit::CaptionButton::Minimize);
    ButtonMinimize = minimize;
    connect(minimize, &kit::ClickableLabel::clicked, this, [] { kit::MinimizeEditor(); });

    ScrollingViewPort1 = new kit::ScrollingViewPort(this);
    ScrollingViewPort1->setObjectName(QStringLiteral("ScrollingViewPort1"));
    // The bars show only when the frame is larger than the viewport.
    ScrollingViewPort1->setScrollBarHorizontal(3);
    ScrollingViewPort1->setScrollBarVerticle(3);
    picBack = new FrameSurface(ScrollingViewPort1);
    // Without tracking, Qt reports mouse moves only while a button is held down; the event filter
    // installed next gets the moves over the bare surface too.
    picBack->setMouseTracking(true);
    picBack->installEventFilter(this);
    // Inventory items dragged from the items list drop on the surface and its controls.
    picBack->setAcceptDrops(true);

    dragOutline_ = new QWidget(picBack);
    dragOutline_->setObjectName(QStringLiteral("dragOutline"));
    // The outline lies under the pointer during a drag, so mouse events have to pass through it to
    // the surface and its controls.
    dragOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragOutline_->setStyleSheet(QStringLiteral("border: 1px dashed #202020;"));
    dragOutline_->hide();

    mnuAreaModify = new QMenu(QStringLiteral("Modify Area"), this);
    mnuAreaModify->setObjectName(QStringLiteral("mnuAreaModify"));
    // Adds an entry to the hotspot menu and names the action; entries appear in the order of these
    // calls.
    const auto entry = [this](const char* name, const QString& caption, auto slot) {
        QAction* action = mnuAreaModify->addAction(caption, this, slot);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mnuAreaProperties = entry("mnuAreaProperties", QStringLiteral("Properties..."), [this] { ChangeAreaProperties(); });
    mnuAreaResize = entry("mnuAreaResize", QStringLiteral("Resize"), [this] { StartAreaResize(); });
    mnuAreaDuplicate = entry("mnuAreaDuplicate", QStringLiteral("Duplicate"), [this] { DuplicateArea(); });
    mnuAreaModify->addSeparator();
    mnuFollowLink = entry("mnuFollowLink", QStringLiteral("Follow Link"), [this] { FollowSelectedLink(); });
    mnuAreaModify->addSeparator();
    mnuBringToTop = entry("mnuBringToTop", QStringLiteral("Bring To Top"), [this] { RestackSelectedArea(Restack::ToFront); });
    mnuMoveUp = entry("mnuMoveUp", QStringLiteral("Move Up"), [this] { RestackSelectedArea(Restack::Forward); });
    mnuMoveDown = entry("mnuMoveDown", QStringLiteral("Move Down"), [this] { RestackSelectedArea(Restack::Backward); });
    mnuSendToBottom = entry("mnuSendToBottom", QStringLiteral("Send To Bottom"), [this] { RestackSelectedArea(Restack::ToBack); });
    mnuAreaModify->addSeparator();
    mnuHideTemporarily = entry("mnuHideTemporarily", QStringLiteral("Hide Temporarily"), [this] { HideAreaTemporarily(); });
    mnuAreaRemove = entry("mnuAreaRemove", QStringLiteral("Remove!"), [this] { RemoveSelectedArea(); });
    mnuAreaModify->addSeparator();
    // Clears the drawing state as well as the selection, so the menu closes with no hotspot left
    // to work on.
    mnuAreaCancel = entry("mnuAreaCancel", QStringLiteral("Cancel"), [this] {
        drawingHotspot_ = 0;
        SelectedAreaIndex = 0;
    });
    // The entries for moving up and down depend on the selected hotspot and the present count, so
    // they are enabled afresh each time the menu opens.
    connect(mnuAreaModify, &QMenu::aboutToShow, this, [this] { UpdateHotspotMenu(); });

    mnuTextModify = new QMenu(QStringLiteral("Modify Text"), this);
    mnuTextModify->addAction(QStringLiteral("Change text..."), this, [this] { ChangeText(0); });
    mnuTextModify->addAction(QStringLiteral("Change font..."), this, [this] { ChangeText(1); });
    mnuTextModify->addAction(QStringLiteral("Change color..."), this, [this] { ChangeText(2); });
    mnuTextModify->addSeparator();
    mnuTextModify->addAction(QStringLiteral("Hide Temporarily"), this, [this] { HideSelectedText(); });
    mnuTextModify->addAction(QStringLiteral("Remove!"), this, [this] { RemoveSelectedText(); });
    mnuTextModify->addSeparator();
    mnuTextModify->addAction(QStringLiteral("Cancel"));

    // Slot 0 stays empty, as in the control arrays, so a hotspot's number is its index here too.
    loopingVideoControls_.resize(1);
    // Opens 20 pixels to the right of the main menu. QRect::right() is the last pixel inside,
    // hence the extra 1: a menu at 100 that is 300 wide has right() = 399, and this window goes to
    // 420.
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->frameGeometry().right() + 1 + 20, menu->frameGeometry().top());
    // Needs the viewport, the surface and the caption buttons, so it comes after all of them are
    // made.
    ChangeResolution();
}

frmMain::~frmMain()
{
    // Players are stopped while the window's child widgets still exist; the base class deletes
    // those only after this body has run.
    for (auto& control : loopingVideoControls_)
        if (control && control->player)
            control->player->Stop();
}

// Makes the window on the first call, or again after it was deleted. Callers that must not create
// it as a side effect should ask Exists() first.
frmMain& frmMain::Instance()
{
    if (!TheWindow())
        TheWindow() = new frmMain;
    return *TheWindow();
}

bool frmMain::Exists()
{
    return !TheWindow().isNull();
}

// Replaces the whole set of hooks. It is static and touches no window, so it can be called before
// one exists.
void frmMain::SetMenu(FrameEditorMenu menu)
{
    InstalledMenu() = std::move(menu);
}

const FrameEditorMenu& frmMain::Menu()
{
    return InstalledMenu();
}

void frmMain::SetVideoPlayerFactory(platform::MediaPlayerFactory factory)
{
    VideoFactory() = std::move(factory);
}

void frmMain::SetTextAsker(std::function<QString(int, const QString&)> asker)
{
    TextAsker() = std::move(asker);
}

// Assigns a whole new document in place of the former one. It changes no controls; those of the
// former frame go away in UnloadAllObjects.
void frmMain::OpenDocument(const QString& frame)
{
    document_ = FrameDocument(storage::ProjectPaths().ProjectTempPath, frame);
}

// With a menu installed, the window's visibility is the answer. Without one it is the flag that
// GoToMenuScreen(3) sets and GoBackToMenuScreen(0) clears.
bool frmMain::PanelOpen() const
{
    return InstalledMenu().GoBackToMenuScreen ? isVisible() : panelOpen_;
}

// An installed menu takes over completely. Without one only panel 0 has an effect, and only while
// the panel is open, so a second call in a row does nothing.
void frmMain::GoBackToMenuScreen(int panel)
{
    if (InstalledMenu().GoBackToMenuScreen) {
        InstalledMenu().GoBackToMenuScreen(panel);
        return;
    }
    // Without the main menu the Frame Editor panel is this window's own: leaving it for the
    // Project Menu packs the frame (unless the working files are kept) and empties the window.
    if (panel != 0 || !panelOpen_)
        return;
    // Cleared before the packing, so a nested call during it returns at once.
    panelOpen_ = false;
    CancelAreaResize();
    // ControlKey sets this flag to leave the frame without packing its changes.
    if (!shell::MainMenu().KeepTempFiles)
        PackAndMergeEditedFrame(document_.Frame());
    // Follows the packing, so the controls go away only after the frame's files have been dealt
    // with.
    UnloadAllObjects();
    hide();
}

// Without a menu only panel 3, this window's own, can be opened; other numbers are ignored.
void frmMain::GoToMenuScreen(int panel)
{
    if (InstalledMenu().GoToMenuScreen) {
        InstalledMenu().GoToMenuScreen(panel);
        return;
    }
    if (panel == 3) {
        panelOpen_ = true;
        show();
    }
}

// Keeps the readout left of the minimize button: at its home position if it fits, else further
// left but not below 4, and cut off if it is still too wide. With 15 twips to a pixel the home is
// 1800 / 15 = 120. For a button at 300 there is room up to 296: a readout 200 wide moves to 96,
// and one 320 wide sits at 4 and is cut to 292.
void frmMain::PlaceReadout()
{
    // A readout cut off by an earlier call gets its natural width back before it is measured.
    lblCoordinates->adjustSize();
    const int home = storage::TwipsPoint(1800, 30).x();
    const int room = (ButtonMinimize ? ButtonMinimize->x() : width()) - 4;
    const int left = std::max(std::min(home, room - lblCoordinates->width()), 4);
    lblCoordinates->move(left, lblCoordinates->y());
    if (left + lblCoordinates->width() > room)
        lblCoordinates->resize(std::max(room - left, 1), lblCoordinates->height());
}

// ---- size and background ------------------------------------------------------------------------

void frmMain::ChangeResolution()
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    // At least 1 pixel each way, so a project size of 0 still gives a window with a valid size.
    const int width = std::max<int>(project.ProjectWidth, 1);
    const int height = std::max<int>(project.ProjectHeight, 1);
    ScrollingViewPort1->setGeometry(0, StripHeight, width + 4, height + 4);
    // The surface is one pixel smaller than the project each way: for 800 by 600 it is 799 by 599,
    // while the window becomes 800 by 621 with the title strip.
    picBack->setGeometry(0, 0, std::max(width - 1, 1), std::max(height - 1, 1));
    resize(width, height + StripHeight);
    kit::PlaceCloseAndMinimizeButtons(this, false);
    update();
}

// Paints the frame's background by its style: 0 is a plain colour and 1 a picture. With any other
// value the surface stays as it is. Each problem with a picture is reported and leaves the
// background black.
void frmMain::PaintBackground()
{
    const storage::CurrentFrameState& frame = storage::CurrentFrame();
    if (frame.FrameStyle == 0) {
        picBack->setPicture(QImage());
        picBack->setBackColour(storage::FrameBackgroundColour(frame.FrameBackground));
    } else if (frame.FrameStyle == 1) {
        // Set before the file is looked at, so each way of failing below needs only to remove the
        // picture.
        picBack->setBackColour(Qt::black);
        const QString folder = storage::ProjectPaths().FramesPath;
        const QString path = storage::PathOfPlainName(folder, frame.FrameBackground);
        // An empty path means the stored name gave no usable path in the frames folder; it is
        // reported in the same way as a missing file.
        if (path.isEmpty() || !platform::FileExists(path)) {
            picBack->setPicture(QImage());
            platform::ShowMessage(
                QStringLiteral("The following file is missing: ") + frame.FrameBackground
                    + QStringLiteral("\n\nThis file may have been moved or removed from its original location, which "
                                     "was: '")
                    + folder + frame.FrameBackground
                    + QStringLiteral("'.\n\nThe frame background will be black until you find the missing file and "
                                     "copy it to its original location, or you change the properties of the frame. To "
                                     "refresh the frame, close it and open it again."),
                platform::MessageIcon::Warning, QStringLiteral("Missing File"));
        } else {
            QString error;
            const QImage picture = storage::LoadPictureByContent(path, error);
            if (picture.isNull()) {
                // A picture that cannot be read (a damaged one) leaves the surface black: the
                // frame stays editable.
                picBack->setPicture(QImage());
                platform::ShowMessage(error + QStringLiteral("\n\nThe frame background will be black."),
                                      platform::MessageIcon::Warning, QStringLiteral("Unreadable Picture"));
            } else if (frame.FrameTiled) {
                // Tiles are drawn into one image of the surface's present size, so the surface has
                // to be sized before this runs.
                picBack->setPicture(
                    storage::SceneBackground(picture, picBack->size(), true, Qt::black).toImage());
            } else {
                const storage::ProjectSettingsState& project = storage::ProjectSettings();
                // The surface grows to the larger of project and picture in each direction, so a
                // larger picture can be scrolled into view. A project of 800 by 600 with a picture
                // of 1200 by 500 gives 1200 by 600.
                picBack->setGeometry(0, 0, std::max<int>(project.ProjectWidth, picture.width()),
                                     std::max<int>(project.ProjectHeight, picture.height()));
                picBack->setPicture(picture);
            }
        }
    }
    // Comes last because the surface may have changed its size above.
    ScrollingViewPort1->FormatControl();
}

// Empties the surface, for example before the window hides. Afterwards each control array holds
// just its null slot 0, and no drag refers to a deleted control.
void frmMain::UnloadAllObjects()
{
    // A resize in progress ends with the controls it works on.
    CancelAreaResize();
    UnloadFrom1(Area);
    UnloadFrom1(Text);
    UnloadFrom1(AniGif);
    UnloadFrom1(AniGifBox);
    // Counts down and stops before slot 0: with three slots it visits 2 and then 1, and with one
    // slot or none it does not run.
    for (size_t n = LoopingVideoContainer.size(); n-- > 1;) {
        if (n < loopingVideoControls_.size() && loopingVideoControls_[n]) {
            loopingVideoControls_[n]->player->Stop();
            // The player is detached before the container is deleted, so it does not keep a video
            // output that is about to go away.
            loopingVideoControls_[n]->player->setVideoOutput(nullptr);
            loopingVideoControls_[n].reset();
        }
        delete LoopingVideoContainer[n];
    }
    LoopingVideoContainer.assign(1, nullptr);
    picBack->setPicture(QImage());
    dragOutline_->hide();
    // These hold a hotspot number and a control kind, which would otherwise point at controls that
    // were just deleted.
    DraggedAreaIndex = 0;
    dragKind_ = Kind::None;
}

// ---- building the texts and hotspots ----------------------------------------------------------------

void frmMain::Watch(QWidget* control, Kind kind, int index)
{
    // All watched controls share this window's event filter; the two properties tell it which kind
    // of control sent an event and under which number.
    control->setProperty("EditorKind", int(kind));
    control->setProperty("Index", index);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

// Loads hotspots 1 up to the count, asking the user about each one that fails. Say number 4 of 10
// fails: Yes saves a count of 3 and stops, No goes on with 5, and Cancel stops but leaves the
// saved count at 10.
void frmMain::LoadAreasInEditor(const storage::UnpackedWorkingFiles* unpacked)
{
    const int count = document_.HotspotCount();
    for (int i = 1; i <= count; ++i) {
        try {
            LoadOneHotspot(i, unpacked);
        } catch (const std::exception& error) {
            const QString n = QString::number(count);
            const QString number = QString::number(i);
            const platform::MessageAnswer answer = platform::ShowMessage(
                QStringLiteral("Unable to load hotspot #") + number + QStringLiteral(" (out of ") + n
                    + QStringLiteral("). ") + platform::ErrorText(error)
                    + QStringLiteral("\n\nDo you want to remove it? (You won't get this error message again, but all "
                                     "the hotspots from #")
                    + number + QStringLiteral(" to #") + n + QStringLiteral(" will be removed)\n\nYes        = Remove hotspots from #")
                    + number + QStringLiteral(" to #") + n + QStringLiteral("\nNo         = Skip hotspot #") + number
                    + QStringLiteral(" and load the remaining hotspots\nCancel   = Do not load hotspots from #") + number
                    + QStringLiteral(" to #") + n,
                platform::MessageIcon::Warning, QStringLiteral("Varnholt"), platform::MessageButtons::YesNoCancel);
            if (answer == platform::AnswerNo)
                continue;
            if (answer == platform::AnswerYes) {
                platform::MessageRequests problems;
                // Hotspots are numbered without gaps up to the count, so saving i - 1 drops this
                // one and all after it.
                Document().SaveHotspotCount(i - 1, problems);
                platform::ShowMessages(problems);
            }
            // The failed hotspot may already have put a half-built control in its slot. It is
            // deleted and the slot set to null, so that loops over Area skip it.
            if (size_t(i) < Area.size() && Area[size_t(i)]) {
                delete Area[size_t(i)];
                Area[size_t(i)] = nullptr;
            }
            return;
        }
    }
    // Restacks once after the loop, since each new control was created on top of the others.
    RefreshZOrders();
}

// Builds the control of hotspot i from its record, replacing one already in that slot. A record or
// picture that cannot be read throws, which LoadAreasInEditor turns into its question; a missing
// file only shows a warning.
void frmMain::LoadOneHotspot(int i, const storage::UnpackedWorkingFiles* unpacked)
{
    const storage::HotspotAppearance look = Document().ReadHotspot(i, unpacked);
    // Grows the array just far enough for slot i; slots skipped on the way are null.
    if (Area.size() <= size_t(i))
        Area.resize(size_t(i) + 1, nullptr);
    delete Area[size_t(i)];
    auto* area = new HotspotControl(picBack);
    // Stored before anything else can throw, so that the caller's cleanup finds the control.
    Area[size_t(i)] = area;
    Watch(area, Kind::Area, i);
    const int left = FilePixels(look.Left);
    const int top = FilePixels(look.Top);
    area->setGeometry(left, top, FilePixels(look.Width), FilePixels(look.Height));
    const QString areas = storage::ProjectPaths().AreasPath;
    switch (look.kind()) {
    case storage::HotspotAppearance::Kind::AnimatedGif: {
        // The GIF is shown by controls of its own, so the hotspot's control stays hidden and only
        // carries the position and the link.
        area->hide();
        area->clear();
        const QString path = storage::PathOfPlainName(areas, look.PictureFile);
        if (!path.isEmpty() && platform::FileExists(path)) {
            area->MediaLink = AniGifNewWithIndex(i, path, left, top, look.GifSpeed);
        } else {
            ShowMissingFile(look.PictureFile, areas,
                            QStringLiteral("The hotspot that is linked to the file will be hidden. To load it properly, "
                                           "find the missing file and move it to its original location. Then close "
                                           "the frame and open it again, otherwise the editor may not work properly."));
        }
        break;
    }
    case storage::HotspotAppearance::Kind::Picture: {
        area->setScaledContents(look.StretchPicture == 1);
        const QString path = storage::PathOfPlainName(areas, look.PictureFile);
        if (!path.isEmpty() && platform::FileExists(path)) {
            QString error;
            const QImage picture = storage::LoadPictureByContent(path, error);
            // The file exists but holds no readable picture: unlike a missing file, this counts as
            // a failed hotspot.
            if (picture.isNull())
                throw platform::Error(error);
            area->setPixmap(QPixmap::fromImage(picture));
        } else {
            ShowMissingFile(look.PictureFile, areas,
                            QStringLiteral("The hotspot that is linked to the file will now look transparent. To load "
                                           "it properly, find the missing file and move it to its original location, "
                                           "or go to the \"Hotspot Properties\" and change the appearance of the "
                                           "hotspot. Then close the frame and open it again."));
        }
        area->show();
        break;
    }
    default:
        // Any other look has no picture, just the outline; a looping video gets its own container
        // on top of it.
        area->clear();
        if (look.IsLoopingVideo)
            CreateLoopingVideo(i, look);
        area->show();
        break;
    }
    // Comes last, because the tip is made from the media link and geometry set above.
    UpdateAreaToolTip(i);
}

// The tip takes its measures in twips, so the control's pixels are multiplied: 100 pixels become
// 1500 at 15 twips each. A number without a control is ignored.
void frmMain::UpdateAreaToolTip(int index)
{
    if (index < 1 || size_t(index) >= Area.size() || !Area[size_t(index)])
        return;
    HotspotControl* area = Area[size_t(index)];
    const double p = storage::TwipsPerPixel;
    area->setToolTip(HotspotToolTip(index, area->MediaLink, area->x() * p, area->y() * p, area->width() * p,
                                    area->height() * p));
}

// raise() puts a control above all its siblings, so raising in ascending order leaves the highest
// hotspot number on top, and the order of the three loops sets the layers.
void frmMain::RefreshZOrders()
{
    for (size_t n = 1; n < Area.size(); ++n)
        if (Area[n])
            Area[n]->raise();
    // GIF boxes and video containers lie above hotspots and texts, the containers topmost in
    // hotspot order.
    for (size_t n = 1; n < AniGifBox.size(); ++n)
        if (AniGifBox[n])
            AniGifBox[n]->raise();
    for (size_t n = 1; n < Area.size(); ++n)
        if (Area[n] && Area[n]->MediaLink == -1 && n < LoopingVideoContainer.size() && LoopingVideoContainer[n])
            LoopingVideoContainer[n]->raise();
    // The drag outline goes above everything, so a drag can be seen over any control.
    dragOutline_->raise();
}

void frmMain::SaveAreaPosition(int n)
{
    SaveAreaRectangle(n, false);
}

void frmMain::SaveAreaPositionAndStretch(int n)
{
    SaveAreaRectangle(n, true);
}

// Saves the control's present rectangle, so the control must have been moved or resized first.
// Without withStretch an empty optional is passed in place of a stretch setting.
void frmMain::SaveAreaRectangle(int n, bool withStretch)
{
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    const HotspotControl* area = Area[size_t(n)];
    try {
        Document().SaveHotspotRect(n, area->geometry(),
                                   withStretch ? std::optional<bool>(area->hasScaledContents()) : std::nullopt);
    } catch (const platform::FileError& error) {
        // After a resize the box names no cause.
        platform::ShowMessage(QStringLiteral("Unable to save hotspot information.")
                                  + (withStretch ? QString() : QStringLiteral("\n\n") + error.message()),
                              platform::MessageIcon::Critical, QStringLiteral("Error Saving Hotspot Information"));
    }
    // Runs after a failed save too, since the tip describes the control as it is on screen.
    UpdateAreaToolTip(n);
}

// A hotspot's number is also its place in the stack, with the highest on top. With 5 hotspots,
// number 5 cannot go further up and number 1 cannot go further down.
void frmMain::UpdateHotspotMenu()
{
    platform::MessageRequests problems;
    const int count = Document().ReadHotspotCount(problems);
    platform::ShowMessages(problems);
    const int n = SelectedAreaIndex;
    mnuMoveUp->setEnabled(n < count);
    mnuBringToTop->setEnabled(n < count);
    mnuMoveDown->setEnabled(n > 1);
    mnuSendToBottom->setEnabled(n > 1);
}

// Handles a drag of an inventory item over the surface; true means the event was used up. A drag
// that carries no item name gives false and is left to others.
bool frmMain::ItemDragEvent(QEvent* event)
{
    // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves all
    // three kinds.
    auto* drag = static_cast<QDropEvent*>(event);
    const QString item = frmObjects::DraggedItemName(drag->mimeData());
    if (item.isEmpty())
        return false;
    const QPoint point = drag->position().toPoint();
    const Kind kind = TargetAt(point).kind;
    const bool target = kind == Kind::Area || kind == Kind::AniGif || kind == Kind::AniGifBox;
    switch (event->type()) {
    case QEvent::DragEnter:
        // Accepted wherever the pointer comes in, since Qt sends no move events to a widget that
        // refused the enter event; the moves then decide place by place.
        drag->acceptProposedAction();
        break;
    case QEvent::DragMove:
        if (target)
            drag->acceptProposedAction();
        else
            drag->ignore();
        break;
    case QEvent::Drop: {
        // The timer's lambda copies the item and the point, because the event no longer exists
        // when it runs.
        drag->acceptProposedAction();
        // The dialog opens once the drag has ended.
        QTimer::singleShot(0, this, [this, item, point] { DropItem(item, point); });
        break;
    }
    default:
        return false;
    }
    return true;
}

// Ends the drag of a hotspot by moving its control and saving the new rectangle.
void frmMain::DragDropAreaOnArea(QPoint point)
{
    const int d = DraggedAreaIndex;
    if (d < 1 || size_t(d) >= Area.size() || !Area[size_t(d)])
        return;
    HotspotControl* area = Area[size_t(d)];
    area->hide();
    // DragOffset is where the control was grabbed, measured from its corner. Grabbed at (10, 5)
    // and dropped at (210, 105), it lands with its corner at (200, 100).
    area->move(point - DragOffset);
    try {
        Document().SaveHotspotRect(d, area->geometry());
    } catch (const platform::FileError& error) {
        // The drag stays unfinished (DraggedAreaIndex is kept) until the frame is reloaded.
        area->show();
        platform::ShowMessage(QStringLiteral("Error in DragDropAreaOnArea. Click \"Refresh All\" to reload the frame.\n\n")
                                  + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    UpdateAreaToolTip(d);
    area->show();
    // The video lies in a container of its own, so it has to be moved along; it sits 2 pixels
    // inside the hotspot's corner.
    if (area->MediaLink == -1 && size_t(d) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(d)]) {
        LoopingVideoContainer[size_t(d)]->move(area->pos() + QPoint(2, 2));
        LoopingVideoContainer[size_t(d)]->show();
    }
    // 0 is no hotspot's number, so this marks the drag as finished.
    DraggedAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
}

// Ends the drag of a GIF by its box, then opens the hotspot menu at the pointer.
void frmMain::DragDropAniGifBoxOnArea(QPoint point)
{
    const int d = DraggedAreaIndex;
    if (d < 1 || size_t(d) >= AniGifBox.size() || !AniGifBox[size_t(d)])
        return;
    QWidget* box = AniGifBox[size_t(d)];
    box->hide();
    box->move(point - DragOffset);
    // The hidden hotspot control follows the box, because SaveAreaPosition reads the rectangle
    // from that control and not from the box. This has to come before the save.
    if (size_t(d) < Area.size() && Area[size_t(d)]) {
        Area[size_t(d)]->hide();
        Area[size_t(d)]->move(box->pos());
    }
    SaveAreaPosition(d);
    frmCoordinates::Instance().ResizeSmall();
    box->show();
    ShowHotspotMenu(d, false, false, QCursor::pos());
    DraggedAreaIndex = 0;
}

// Runs after the drop event is over, so it looks up the target again at that point. A drop on
// anything but a hotspot or a GIF does nothing.
void frmMain::DropItem(const QString& itemName, QPoint point)
{
    const Hit target = TargetAt(point);
    if (target.kind == Kind::Area || target.kind == Kind::AniGif || target.kind == Kind::AniGifBox)
        DragItemOnArea(itemName, target.index);
}

namespace window_parts {

// Opens the installed hotspot dialog as the properties or item-drop dialog of hotspot n (loadArea:
// an existing hotspot's; in hotspot mode without it, the hotspot just drawn); true when it was
// accepted. The frame editor is busy and disabled while the dialog loads, and enabled again
// before it shows. Without a dialog installed nothing is kept.
bool RunAreaDialog(QWidget* editor, FrameDocument& document, int n, HotspotDialogMode mode, const QString& item, bool loadArea)
{
    const AreaPropertiesFactory& factory = InstalledAreaPropertiesFactory();
    if (!factory)
        return false;
    // The destructor enables the editor again even if loading throws. The exchange sets the window
    // to null, so calling Done early and then destroying the guard enables it only once.
    struct BusyWhileLoading {
        QWidget* window;
        explicit BusyWhileLoading(QWidget* w) : window(w) { storage::DisableFormBusy(window); }
        ~BusyWhileLoading() { Done(); }
        void Done()
        {
            if (window)
                storage::EnableFormIdle(std::exchange(window, nullptr));
        }
    } busy(editor);
    std::unique_ptr<AreaPropertiesDialog> dialog = factory(document, n);
    // The type is set before any of the three ways to load, which fill the dialog for an existing
    // hotspot, a dropped item or a newly drawn hotspot.
    dialog->SetType(mode, item);
    if (loadArea)
        dialog->LoadAreaProperties();
    else if (mode == HotspotDialogMode::ItemDrop)
        dialog->LoadObjectOnArea();
    else
        dialog->NewHotspot();
    dialog->RefreshEnabled();
    busy.Done();
    return dialog->ShowModal();
}

} // namespace window_parts

// The item's name is kept in the shared editor state for just as long as the dialog runs. The item
// events are listed anew whether or not the dialog was accepted.
void frmMain::DragItemOnArea(const QString& itemName, int areaIndex)
{
    EditorState().CurrentDraggedItem = itemName;
    RunAreaDialog(this, Document(), areaIndex, HotspotDialogMode::ItemDrop, itemName, false);
    EditorState().CurrentDraggedItem.clear();
    ListFrameItemEvents();
}

void frmMain::ChangeAreaProperties()
{
    RunAreaDialog(this, Document(), SelectedAreaIndex, HotspotDialogMode::Hotspot, QString(), true);
}

// ---- keys and window events -------------------------------------------------------------------

void frmMain::ControlKey(QKeyEvent* event)
{
    // keyPressEvent passes every R key here; only Ctrl+R counts, so plain R and Ctrl+Shift+R do
    // nothing.
    if (event->key() != Qt::Key_R || event->modifiers() != Qt::ControlModifier)
        return;
    // Drops every change since the frame was opened and opens it again from its packs.
    CancelAreaResize();
    // Copied now, because the name is needed again at the end to reopen the frame.
    const QString frame = document_.Frame();
    // The flag keeps GoBackToMenuScreen from packing the very changes that are to be dropped. It
    // is cleared again before the frame is opened.
    shell::MainMenu().KeepTempFiles = true;
    GoBackToMenuScreen(0);
    // The working files go first and the remembered records after them, so neither source can
    // bring an old value back when the frame opens.
    storage::DeleteAllFilesInFolder(Document().Folder());
    Document().ForgetRecords();
    shell::MainMenu().KeepTempFiles = false;
    OpenFrameInEditor(frame);
}

void frmMain::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_R:
        ControlKey(event);
        return;
    case Qt::Key_Backspace:
        GoBackToMenuScreen(0);
        return;
    case Qt::Key_F1:
        platform::ShowMessages(storage::OpenHelpIndex());
        return;
    case Qt::Key_F4:
        // Leaves for panel 3 before the test starts. Without an installed menu neither step does
        // anything, since GoBackToMenuScreen then acts only on panel 0.
        GoBackToMenuScreen(3);
        if (InstalledMenu().TestFrame)
            InstalledMenu().TestFrame();
        return;
    case Qt::Key_Escape:
        // Escape ends whichever is under way, a resize or a drawing.
        CancelAreaResize();
        if (Drawing())
            AbortDrawing();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmMain::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    // The window is frameless and has no system title bar, so pressing on its own area is how it
    // is moved.
    if (event->button() == Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
}

void frmMain::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fits the viewport to the space below the title strip, replacing the size ChangeResolution
    // gave it, and keeps it at least 1 pixel each way.
    ScrollingViewPort1->setGeometry(0, StripHeight, std::max(width(), 1), std::max(height() - StripHeight, 1));
    kit::PlaceCloseAndMinimizeButtons(this, false);
    // Follows the placing of the buttons, because the readout's room ends at the minimize button.
    PlaceReadout();
    kit::RenderShadows();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A spontaneous event comes from the window system, so the user closed the window; that counts
    // as going back to the Project Menu. A close() from the program skips this step.
    if (event->spontaneous())
        GoBackToMenuScreen(0);
    QWidget::closeEvent(event);
}

void frmMain::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The title tab under the readout, in the light grey of the Frames window's tab.
    painter.fillRect(QRect(0, 0, width(), StripHeight), QColor(236, 236, 236));
    // Drawn after the strip is filled, or the fill would cover it.
    kit::DrawToolbar(painter, QStringLiteral("frmMain"), width());
}

} // namespace frame_editor
