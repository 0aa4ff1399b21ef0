#include "frame_editor/windows/frmMain.h"

#include "frame_editor/AreaRenumbering.h"
#include "frame_editor/EditorHotspotFile.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/EditorReadouts.h"
#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/AreaPropertiesStandIn.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/WindowButtons.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmFrames.h"
#include "frame_editor/windows/frmObjects.h"
#include "frame_editor/windows/frmText.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/MainMenuState.h"
#include "shell/kit/ClickableLabel.h"
#include "shell/kit/DialogHelpers.h"
#include "shell/kit/ScrollingViewPort.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/Pause.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"
#include "storage/TextBoxFile.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/HotspotMedia.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace frame_editor {

namespace {

constexpr int StripHeight = 21;
constexpr int FileUnitsPerPixel = 15; // working files hold pixels × 15

QPointer<frmMain>& TheWindow()
{
    static QPointer<frmMain> window;
    return window;
}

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
    return storage::TwipsToPixels(stored * storage::TwipsPerPixel / FileUnitsPerPixel);
}

double StoredOf(int pixels)
{
    return double(pixels) * FileUnitsPerPixel;
}

QString Temp()
{
    return storage::ProjectPaths().ProjectTempPath;
}

void ShowMissingFile(const QString& name, const QString& folder, const QString& consequence)
{
    platform::ShowMessage(QStringLiteral("The following file is missing: ") + name
                              + QStringLiteral("\n\nThe file may have been moved or removed from its original location, "
                                               "which was: '")
                              + folder + name + QStringLiteral("'.\n\n") + consequence,
                          platform::MessageIcon::Warning, QStringLiteral("Missing File"));
}

template <typename Control>
void UnloadFrom1(std::vector<Control*>& controls)
{
    for (size_t i = 1; i < controls.size(); ++i)
        delete controls[i];
    controls.assign(1, nullptr);
}

QFont TextLabelFont(const TextFont& font)
{
    QFont shown(font.name.isEmpty() ? QStringLiteral("Arial") : font.name);
    // A label's size is the stored size × TwipsPerPixel / 15, the stored size itself here.
    shown.setPointSizeF(std::clamp(font.size * storage::TwipsPerPixel / FileUnitsPerPixel, 1.0, 1638.0));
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
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.colour));
    label->setPalette(palette);
    label->adjustSize();
}

} // namespace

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

void FrameSurface::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void FrameSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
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
    hide();
}

// ---- the window ---------------------------------------------------------------------------------

frmMain::frmMain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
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

    auto* close = MakeCaptionButton(this, CaptionButton::Close);
    ButtonClose = close;
    connect(close, &kit::ClickableLabel::clicked, this, [this] { GoBackToMenuScreen(0); });
    auto* minimize = MakeCaptionButton(this, CaptionButton::Minimize);
    ButtonMinimize = minimize;
    connect(minimize, &kit::ClickableLabel::clicked, this, [] { kit::MinimizeEditor(); });

    ScrollingViewPort1 = new kit::ScrollingViewPort(this);
    ScrollingViewPort1->setObjectName(QStringLiteral("ScrollingViewPort1"));
    // The bars show only when the frame is larger than the viewport.
    ScrollingViewPort1->setScrollBarHorizontal(3);
    ScrollingViewPort1->setScrollBarVerticle(3);
    picBack = new FrameSurface(ScrollingViewPort1);
    picBack->setMouseTracking(true);
    picBack->installEventFilter(this);
    // Inventory items dragged from the items list drop on the surface and its controls.
    picBack->setAcceptDrops(true);

    dragOutline_ = new QWidget(picBack);
    dragOutline_->setObjectName(QStringLiteral("dragOutline"));
    dragOutline_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragOutline_->setStyleSheet(QStringLiteral("border: 1px dashed #202020;"));
    dragOutline_->hide();

    mnuAreaModify = new QMenu(QStringLiteral("Modify Area"), this);
    mnuAreaModify->setObjectName(QStringLiteral("mnuAreaModify"));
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
    mnuBringToTop = entry("mnuBringToTop", QStringLiteral("Bring To Top"), [this] { RestackSelectedArea(MoveHotspotToFront); });
    mnuMoveUp = entry("mnuMoveUp", QStringLiteral("Move Up"), [this] { RestackSelectedArea(MoveHotspotForward); });
    mnuMoveDown = entry("mnuMoveDown", QStringLiteral("Move Down"), [this] { RestackSelectedArea(MoveHotspotBackward); });
    mnuSendToBottom = entry("mnuSendToBottom", QStringLiteral("Send To Bottom"), [this] { RestackSelectedArea(MoveHotspotToBack); });
    mnuAreaModify->addSeparator();
    mnuHideTemporarily = entry("mnuHideTemporarily", QStringLiteral("Hide Temporarily"), [this] { HideAreaTemporarily(); });
    mnuAreaRemove = entry("mnuAreaRemove", QStringLiteral("Remove!"), [this] { RemoveSelectedArea(); });
    mnuAreaModify->addSeparator();
    mnuAreaCancel = entry("mnuAreaCancel", QStringLiteral("Cancel"), [this] {
        EditorState().EditorStatus = QStringLiteral("0");
        SelectedAreaIndex = 0;
    });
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

    loopingVideoControls_.resize(1);
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->frameGeometry().right() + 1 + 20, menu->frameGeometry().top());
    ChangeResolution();
}

frmMain::~frmMain()
{
    for (auto& control : loopingVideoControls_)
        if (control && control->player)
            control->player->Stop();
}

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

bool frmMain::PanelOpen() const
{
    return InstalledMenu().GoBackToMenuScreen ? isVisible() : panelOpen_;
}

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
    panelOpen_ = false;
    CancelAreaResize();
    if (!shell::MainMenu().KeepTempFiles)
        PackAndMergeEditedFrame(shell::MainMenu().CurrentFrameName);
    UnloadAllObjects();
    hide();
}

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

void frmMain::PlaceReadout()
{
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
    const int width = std::max<int>(project.ProjectWidth, 1);
    const int height = std::max<int>(project.ProjectHeight, 1);
    ScrollingViewPort1->setGeometry(0, StripHeight, width + 4, height + 4);
    picBack->setGeometry(0, 0, std::max(width - 1, 1), std::max(height - 1, 1));
    resize(width, height + StripHeight);
    kit::PlaceCloseAndMinimizeButtons(this, false);
    update();
}

void frmMain::PaintBackground()
{
    const storage::CurrentFrameState& frame = storage::CurrentFrame();
    if (frame.FrameStyle == 0) {
        picBack->setPicture(QImage());
        picBack->setBackColour(storage::FrameBackgroundColour(frame.FrameBackground));
    } else if (frame.FrameStyle == 1) {
        picBack->setBackColour(Qt::black);
        const QString folder = storage::ProjectPaths().FramesPath;
        const QString path = storage::PathOfPlainName(folder, frame.FrameBackground);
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
                picBack->setPicture(
                    storage::SceneBackground(picture, picBack->size(), true, Qt::black).toImage());
            } else {
                const storage::ProjectSettingsState& project = storage::ProjectSettings();
                picBack->setGeometry(0, 0, std::max<int>(project.ProjectWidth, picture.width()),
                                     std::max<int>(project.ProjectHeight, picture.height()));
                picBack->setPicture(picture);
            }
        }
    }
    ScrollingViewPort1->FormatControl();
}

void frmMain::UnloadAllObjects()
{
    // A resize in progress ends with the controls it works on.
    CancelAreaResize();
    UnloadFrom1(Area);
    UnloadFrom1(Text);
    UnloadFrom1(AniGif);
    UnloadFrom1(AniGifBox);
    for (size_t n = LoopingVideoContainer.size(); n-- > 1;) {
        if (n < loopingVideoControls_.size() && loopingVideoControls_[n]) {
            loopingVideoControls_[n]->player->Stop();
            loopingVideoControls_[n]->player->setVideoOutput(nullptr);
            loopingVideoControls_[n].reset();
        }
        delete LoopingVideoContainer[n];
    }
    LoopingVideoContainer.assign(1, nullptr);
    picBack->setPicture(QImage());
    dragOutline_->hide();
    DraggedAreaIndex = 0;
    dragKind_ = Kind::None;
}

// ---- building the texts and hotspots ----------------------------------------------------------------

void frmMain::Watch(QWidget* control, Kind kind, int index)
{
    control->setProperty("EditorKind", int(kind));
    control->setProperty("Index", index);
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void frmMain::LoadTextBoxesInEditor(const storage::UnpackedWorkingFiles* unpacked)
{
    const QString folder = Temp();
    for (const QString& name : platform::VisibleFiles(folder, QStringLiteral("*.lbl"))) {
        const int n = int(Text.size());
        auto* label = new QLabel(picBack);
        label->setObjectName(QStringLiteral("Text"));
        label->hide();
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setTextFormat(Qt::PlainText);
        label->setCursor(Qt::SizeAllCursor);
        label->setProperty("Tag", folder + name);
        Text.push_back(label);
        Watch(label, Kind::Text, n);
        try {
            const auto written = unpacked ? unpacked->constFind(name) : storage::UnpackedWorkingFiles::const_iterator();
            const storage::TextBoxFile text = unpacked && written != unpacked->cend()
                                                  ? storage::LoadTextBoxFile(folder + name, *written)
                                                  : storage::LoadTextBoxFile(folder + name);
            label->move(FilePixels(text.X), FilePixels(text.Y));
            ApplyTextLook(label, text.Caption, FontOfTextBox(text));
        } catch (const platform::FileError& error) {
            platform::ShowMessage(
                QStringLiteral("Error loading TextBox #%1. The remaining TextBoxes (if any) will NOT be loaded. The "
                               "error description is: ")
                        .arg(n)
                    + error.message()
                    + QStringLiteral("\n\nTo solve the problem, go back to the \"Frames Menu\", and then manually "
                                     "delete the file named \"FRAME_NAME.FM1\" (where FRAME_NAME is the name of the "
                                     "bugged frame) that is located inside the \"FramesData\" sub-folder of the "
                                     "project folder. Note that this will remove all the TextBoxes.\n\nIf the error "
                                     "persists, you may have to delete the frame and create a new one."),
                platform::MessageIcon::Critical, QStringLiteral("Error Loading TextBox"));
            return;
        }
        label->show();
        label->raise();
        UpdateTextToolTip(n);
    }
}

void frmMain::LoadAreasInEditor(const storage::UnpackedWorkingFiles* unpacked)
{
    storage::CurrentFrameState& frame = storage::CurrentFrame();
    const int count = frame.FrameHotspotCount;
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
            if (answer == platform::AnswerYes)
                storage::SaveWorkingHotspotsCount(qint16(i - 1));
            if (size_t(i) < Area.size() && Area[size_t(i)]) {
                delete Area[size_t(i)];
                Area[size_t(i)] = nullptr;
            }
            return;
        }
    }
    RefreshZOrders();
}

void frmMain::LoadOneHotspot(int i, const storage::UnpackedWorkingFiles* unpacked)
{
    const storage::HotspotAppearance look = ReadEditorHotspot(Temp(), i, unpacked);
    if (Area.size() <= size_t(i))
        Area.resize(size_t(i) + 1, nullptr);
    delete Area[size_t(i)];
    auto* area = new HotspotControl(picBack);
    Area[size_t(i)] = area;
    Watch(area, Kind::Area, i);
    const int left = FilePixels(look.Left);
    const int top = FilePixels(look.Top);
    area->setGeometry(left, top, FilePixels(look.Width), FilePixels(look.Height));
    const QString areas = storage::ProjectPaths().AreasPath;
    switch (look.kind()) {
    case storage::HotspotAppearance::Kind::AnimatedGif: {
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
        area->clear();
        if (look.IsLoopingVideo)
            CreateLoopingVideo(i, look);
        area->show();
        break;
    }
    UpdateAreaToolTip(i);
}

int frmMain::AniGifNewWithIndex(int newIndex, const QString& fileName, int x, int y, int speed)
{
    if (fileName.isEmpty() || newIndex <= 0)
        return 0;
    if (AniGifBox.size() <= size_t(newIndex)) {
        AniGifBox.resize(size_t(newIndex) + 1, nullptr);
        AniGif.resize(size_t(newIndex) + 1, nullptr);
    }
    delete AniGifBox[size_t(newIndex)];
    auto* box = new QWidget(picBack);
    box->setObjectName(QStringLiteral("AniGifBox"));
    box->setAutoFillBackground(true);
    box->setPalette(QPalette(Qt::black));
    box->setCursor(Qt::SizeAllCursor);
    box->hide();
    auto* gif = new QLabel(box);
    gif->setObjectName(QStringLiteral("AniGif"));
    gif->hide();
    AniGifBox[size_t(newIndex)] = box;
    AniGif[size_t(newIndex)] = gif;
    Watch(box, Kind::AniGifBox, newIndex);
    Watch(gif, Kind::AniGif, newIndex);
    box->move(x, y);
    box->raise();
    AniGifUpdate(newIndex, fileName, speed);
    return newIndex;
}

void frmMain::AniGifUpdate(int index, const QString& fileName, int speed)
{
    if (index <= 0 || size_t(index) >= AniGifBox.size() || !AniGifBox[size_t(index)])
        return;
    QWidget* box = AniGifBox[size_t(index)];
    QLabel* gif = AniGif[size_t(index)];
    if (fileName.isEmpty()) {
        delete box; // takes the GIF with it
        AniGifBox[size_t(index)] = nullptr;
        AniGif[size_t(index)] = nullptr;
        return;
    }
    if (!platform::FileExists(fileName))
        return;
    if (!storage::StartAnimatedGif(gif, fileName, speed)) {
        platform::ShowMessage(QStringLiteral("Unable to load '") + fileName
                                  + QStringLiteral("'. The program (or game) may not work properly.\n\nThe file is not "
                                                   "an animated picture that can be shown."),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    // The box has a border of 2 pixels around the GIF.
    gif->move(2, 2);
    box->resize(gif->width() + 4, gif->height() + 4);
    box->show();
}

void frmMain::RedimLoopingVideoControl(int i)
{
    loopingVideoControls_.resize(size_t(std::max(i, 0)) + 1);
}

void frmMain::CreateLoopingVideo(int i, const storage::HotspotAppearance& look)
{
    const QString frames = storage::ProjectPaths().FramesPath;
    const QString path = storage::PathOfPlainName(frames, look.LoopingVideoFile);
    if (path.isEmpty())
        throw platform::Error(QStringLiteral("The video name \"%1\" is not a file name.").arg(look.LoopingVideoFile));
    HotspotControl* area = Area[size_t(i)];
    CreateLoopingVideoContainer(i, area->pos() + QPoint(2, 2));
    StartLoopingVideo(i, path, look.StretchVideo != 0, QSize(std::max(area->width() - 4, 1), std::max(area->height() - 4, 1)),
                      look.VideoRate, look.VideoPlayCount);
    area->MediaLink = -1;
}

void frmMain::CreateLoopingVideoContainer(int i, QPoint topLeft)
{
    if (i < 1 || size_t(i) >= Area.size() || !Area[size_t(i)])
        throw platform::Error(QStringLiteral("Hotspot #%1 is not on the frame editor.").arg(i));
    RemoveLoopingVideo(i);
    RedimLoopingVideoControl(std::max(i, int(loopingVideoControls_.size()) - 1));
    if (LoopingVideoContainer.size() <= size_t(i))
        LoopingVideoContainer.resize(size_t(i) + 1, nullptr);
    auto* container = new QWidget(picBack);
    container->setObjectName(QStringLiteral("LoopingVideoContainer"));
    container->setAutoFillBackground(true);
    container->setPalette(QPalette(Qt::black));
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    container->hide();
    LoopingVideoContainer[size_t(i)] = container;
    const HotspotControl* area = Area[size_t(i)];
    container->move(topLeft);
    container->resize(std::max(area->width() - 4, 1), std::max(area->height() - 4, 1));
}

void frmMain::StartLoopingVideo(int i, const QString& path, bool stretched, QSize stretchedSize, double rate,
                                int playCount)
{
    if (i < 1 || size_t(i) >= LoopingVideoContainer.size() || !LoopingVideoContainer[size_t(i)])
        throw platform::Error(QStringLiteral("Hotspot #%1 has no video container.").arg(i));
    QWidget* container = LoopingVideoContainer[size_t(i)];
    // A control set up again starts from a new player in place of the old one.
    StopLoopingVideoControl(i);
    if (stretched)
        container->resize(stretchedSize);
    auto control = std::make_unique<LoopingVideoControl>();
    control->player = VideoFactory() ? VideoFactory()() : std::make_unique<platform::QtMediaPlayer>();
    const storage::LoopingVideoSetUp setUp = storage::SetUpLoopingVideo(*control->player, container, i, path, rate, playCount);
    control->widget = setUp.widget;
    if (!stretched && setUp.sourceSize && setUp.sourceSize->isValid())
        container->resize(*setUp.sourceSize);
    container->setEnabled(false);
    try {
        control->player->Play();
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to play video file. ") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
    loopingVideoControls_[size_t(i)] = std::move(control);
    container->show();
}

void frmMain::StopLoopingVideoControl(int i)
{
    if (i < 1 || size_t(i) >= loopingVideoControls_.size() || !loopingVideoControls_[size_t(i)])
        return;
    LoopingVideoControl& control = *loopingVideoControls_[size_t(i)];
    control.player->Stop();
    control.player->setVideoOutput(nullptr);
    delete control.widget.data();
    loopingVideoControls_[size_t(i)].reset();
}

void frmMain::RemoveLoopingVideo(int i)
{
    StopLoopingVideoControl(i);
    if (i >= 1 && size_t(i) < LoopingVideoContainer.size()) {
        delete LoopingVideoContainer[size_t(i)];
        LoopingVideoContainer[size_t(i)] = nullptr;
    }
}

void frmMain::UpdateAreaToolTip(int index)
{
    if (index < 1 || size_t(index) >= Area.size() || !Area[size_t(index)])
        return;
    HotspotControl* area = Area[size_t(index)];
    const double p = storage::TwipsPerPixel;
    area->setToolTip(HotspotToolTip(index, area->MediaLink, area->x() * p, area->y() * p, area->width() * p,
                                    area->height() * p));
}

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

namespace {

// Rewrites the rectangle (and the stretch flag, when given) of hotspot n's working file.
void WriteAreaRectangle(int n, const QWidget* area, std::optional<qint16> stretch)
{
    storage::RewriteHotspotRectangle(HotspotFilePath(Temp(), n, 'a'), StoredOf(area->x()), StoredOf(area->y()),
                                     StoredOf(area->width()), StoredOf(area->height()), stretch);
}

} // namespace

void frmMain::SaveAreaRectangle(int n, bool withStretch)
{
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    const HotspotControl* area = Area[size_t(n)];
    try {
        WriteAreaRectangle(n, area, withStretch ? std::optional<qint16>(area->hasScaledContents() ? 1 : 0) : std::nullopt);
    } catch (const platform::FileError& error) {
        // After a resize the box names no cause.
        platform::ShowMessage(QStringLiteral("Unable to save hotspot information.")
                                  + (withStretch ? QString() : QStringLiteral("\n\n") + error.message()),
                              platform::MessageIcon::Critical, QStringLiteral("Error Saving Hotspot Information"));
    }
    UpdateAreaToolTip(n);
}

void frmMain::StartAreaResize()
{
    const int n = SelectedAreaIndex;
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    ResizingAreaIndex = n;
    OldAreaHeight = area->height();
    OldAreaWidth = area->width();
    OldAreaStretch = area->hasScaledContents();
    // The picture follows the size while the corner moves.
    area->setScaledContents(true);
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Instance().ResizeBig(true);
    frmCoordinates::Instance().DisplayAreaPosition((area->x() + 2) * p, (area->y() + 2) * p);
}

void frmMain::ResizeArea(QPoint point)
{
    const int n = ResizingAreaIndex;
    if (n <= 0 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    const int width = point.x() - area->x() > 0 ? point.x() - area->x() : 5;
    const int height = point.y() - area->y() > 0 ? point.y() - area->y() : 5;
    area->resize(width, height);
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Instance().DisplayAreaSize(width * p, height * p);
}

void frmMain::ResizeAreaClick(Qt::MouseButton button, QPoint point)
{
    const int n = ResizingAreaIndex;
    if (n < 1)
        return;
    if (size_t(n) >= Area.size() || !Area[size_t(n)]) {
        // The control went away with its frame: nothing is left to resize.
        ResizingAreaIndex = 0;
        return;
    }
    HotspotControl* area = Area[size_t(n)];
    ResizeArea(point);
    const double p = storage::TwipsPerPixel;
    constexpr double SmallestSide = 45; // twips
    if (area->height() * p >= SmallestSide && area->width() * p >= SmallestSide && button != Qt::RightButton) {
        SaveAreaPositionAndStretch(n);
    } else {
        area->resize(OldAreaWidth, OldAreaHeight);
        area->setScaledContents(OldAreaStretch);
    }
    ResizingAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
    picBack->update();
}

void frmMain::DuplicateArea()
{
    const int s = SelectedAreaIndex;
    if (s < 1 || size_t(s) >= Area.size() || !Area[size_t(s)])
        return;
    const QString folder = Temp();
    storage::CurrentFrameState& frame = storage::CurrentFrame();
    const int count = storage::ReadWorkingHotspotsCount(frame.CurrentFrameName);
    const int d = std::max<int>(count, frame.FrameHotspotCount) + 1;
    const QString number = QString::number(d);
    try {
        // A file left under the new number would become part of the copy: nothing is overwritten.
        if (!storage::GetExistingFileName(folder + number + QStringLiteral("a.dat")).isEmpty())
            throw platform::Error(QStringLiteral("The file \"%1a.dat\" is already in the working folder.").arg(d));
        for (const char letter : {'a', 'b', 'c', 'd'})
            storage::CopyFileIfMissing(HotspotFilePath(folder, s, letter),
                                       folder + number + QLatin1Char(letter) + QStringLiteral(".dat"));
        // The item drops of hotspot s: "<s>_<item>.drg" and ".chn" (never those of hotspot 1s).
        const QRegularExpression drops(QStringLiteral("^%1(_.*\\.(?:drg|chn))$").arg(s),
                                       QRegularExpression::CaseInsensitiveOption);
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            const QRegularExpressionMatch match = drops.match(name);
            if (match.hasMatch())
                storage::CopyFileIfMissing(folder + name, folder + number + match.captured(1));
        }
        const HotspotControl* source = Area[size_t(s)];
        storage::RewriteHotspotRectangle(folder + number + QStringLiteral("a.dat"), StoredOf(source->x() + 20),
                                         StoredOf(source->y() + 20), StoredOf(source->width()),
                                         StoredOf(source->height()));
        storage::SaveWorkingHotspotsCount(qint16(d));
        frame.FrameHotspotCount = qint16(d);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to duplicate the selected hotspot.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    ReloadCurrentFrame();
}

void frmMain::HideAreaTemporarily()
{
    const int n = SelectedAreaIndex;
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    if (area->MediaLink > 0) {
        if (size_t(area->MediaLink) < AniGifBox.size() && AniGifBox[size_t(area->MediaLink)])
            AniGifBox[size_t(area->MediaLink)]->hide();
        return;
    }
    area->hide();
    if (area->MediaLink == -1 && size_t(n) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(n)])
        LoopingVideoContainer[size_t(n)]->hide();
}

void frmMain::ListFrameItemEvents()
{
    if (InstalledMenu().ListFrameItemEvents)
        InstalledMenu().ListFrameItemEvents();
}

void frmMain::RemoveSelectedArea()
{
    RemoveHotspotFiles(storage::CurrentFrame().CurrentFrameName, SelectedAreaIndex);
    ListFrameItemEvents();
    ReloadCurrentFrame();
}

void frmMain::RestackSelectedArea(bool (*command)(int))
{
    if (command(SelectedAreaIndex))
        ListFrameItemEvents();
    ReloadCurrentFrame();
}

void frmMain::FollowSelectedLink()
{
    FollowLinkSteps steps;
    steps.enableMenuAndFramesWindow = [](bool enabled) {
        // While the link is followed, the main menu passes its Project Menu without the Frames window.
        shell::MainMenu().FollowingHotspotLink = !enabled;
        if (QWidget* menu = kit::MainMenuWindow())
            menu->setEnabled(enabled);
        if (frmFrames* frames = FramesWindowIfLoaded())
            frames->setEnabled(enabled);
    };
    steps.goBackToMenuScreen = [this] { GoBackToMenuScreen(0); };
    steps.openFrameInEditor = [](const QString& frame) { OpenFrameInEditor(frame); };
    steps.bringEditorToFront = [this] {
        if (isVisible())
            kit::BringFormToFront(this);
    };
    steps.pause = [](double seconds) { storage::PauseSeconds(seconds); };
    FollowHotspotLink(SelectedAreaIndex, steps);
    storage::PauseSeconds(0.1, true);
    QCoreApplication::processEvents();
}

void frmMain::UpdateHotspotMenu()
{
    storage::CurrentFrameState& frame = storage::CurrentFrame();
    frame.FrameHotspotCount = storage::ReadWorkingHotspotsCount(frame.CurrentFrameName);
    const int n = SelectedAreaIndex;
    mnuMoveUp->setEnabled(n < frame.FrameHotspotCount);
    mnuBringToTop->setEnabled(n < frame.FrameHotspotCount);
    mnuMoveDown->setEnabled(n > 1);
    mnuSendToBottom->setEnabled(n > 1);
}

bool frmMain::ItemDragEvent(QEvent* event)
{
    auto* drag = static_cast<QDropEvent*>(event);
    const QString item = frmObjects::DraggedItemName(drag->mimeData());
    if (item.isEmpty())
        return false;
    const QPoint point = drag->position().toPoint();
    const Kind kind = TargetAt(point).kind;
    const bool target = kind == Kind::Area || kind == Kind::AniGif || kind == Kind::AniGifBox;
    switch (event->type()) {
    case QEvent::DragEnter:
        drag->acceptProposedAction();
        break;
    case QEvent::DragMove:
        if (target)
            drag->acceptProposedAction();
        else
            drag->ignore();
        break;
    case QEvent::Drop: {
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

void frmMain::DragDropAreaOnArea(QPoint point)
{
    const int d = DraggedAreaIndex;
    if (d < 1 || size_t(d) >= Area.size() || !Area[size_t(d)])
        return;
    HotspotControl* area = Area[size_t(d)];
    area->hide();
    area->move(point - DragOffset);
    try {
        WriteAreaRectangle(d, area, std::nullopt);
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
    if (area->MediaLink == -1 && size_t(d) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(d)]) {
        LoopingVideoContainer[size_t(d)]->move(area->pos() + QPoint(2, 2));
        LoopingVideoContainer[size_t(d)]->show();
    }
    DraggedAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
}

void frmMain::DragDropAniGifBoxOnArea(QPoint point)
{
    const int d = DraggedAreaIndex;
    if (d < 1 || size_t(d) >= AniGifBox.size() || !AniGifBox[size_t(d)])
        return;
    QWidget* box = AniGifBox[size_t(d)];
    box->hide();
    box->move(point - DragOffset);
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

void frmMain::DropItem(const QString& itemName, QPoint point)
{
    const Hit target = TargetAt(point);
    if (target.kind == Kind::Area || target.kind == Kind::AniGif || target.kind == Kind::AniGifBox)
        DragItemOnArea(itemName, target.index);
}

namespace {

// Opens the installed hotspot dialog, or the stand-in, as the properties or item-drop dialog. The
// frame editor is busy and disabled while the dialog loads, and enabled again before it shows.
void RunAreaDialog(QWidget* editor, int mode, const QString& item, bool loadArea)
{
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
    const AreaPropertiesFactory& factory = InstalledAreaPropertiesFactory();
    std::unique_ptr<AreaPropertiesDialog> dialog = factory ? factory() : MakeAreaPropertiesStandIn();
    dialog->SetType(mode, item);
    if (loadArea)
        dialog->LoadAreaProperties();
    else if (mode == 1)
        dialog->LoadObjectOnArea();
    dialog->RefreshEnabled();
    busy.Done();
    dialog->ShowModal();
}

} // namespace

void frmMain::DragItemOnArea(const QString& itemName, int areaIndex)
{
    EditorState().CurrentDraggedItem = itemName;
    EditorState().EditorStatus = QString::number(areaIndex);
    RunAreaDialog(this, 1, itemName, false);
    EditorState().EditorStatus = QStringLiteral("0");
    EditorState().CurrentDraggedItem.clear();
    ListFrameItemEvents();
}

void frmMain::ChangeAreaProperties()
{
    EditorState().EditorStatus = QString::number(SelectedAreaIndex);
    RunAreaDialog(this, 0, QString(), true);
    EditorState().EditorStatus = QStringLiteral("0");
}

// ---- the mouse on the surface ------------------------------------------------------------------

frmMain::Hit frmMain::HitOf(QObject* object) const
{
    if (object == picBack)
        return {Kind::Surface, 0};
    const QVariant kind = object->property("EditorKind");
    if (!kind.isValid())
        return {};
    return {Kind(kind.toInt()), object->property("Index").toInt()};
}

frmMain::Hit frmMain::TargetAt(QPoint point) const
{
    if (!picBack->rect().contains(point))
        return {};
    QWidget* child = picBack->childAt(point);
    while (child && child != picBack) {
        const Hit hit = HitOf(child);
        if (hit.kind != Kind::None && child->isVisible())
            return hit;
        child = child->parentWidget();
    }
    return {Kind::Surface, 0};
}

bool frmMain::Drawing() const
{
    return EditorState().statusNumber() != 0;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == picBack && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop))
        return ItemDragEvent(event) || QWidget::eventFilter(watched, event);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == lblCoordinates) {
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            kit::DragForm(this, mouse->globalPosition().toPoint());
        return false;
    }
    const Hit hit = HitOf(watched);
    if (!widget || hit.kind == Kind::None)
        return QWidget::eventFilter(watched, event);
    const QPoint point = widget == picBack ? mouse->position().toPoint()
                                           : widget->mapTo(picBack, mouse->position().toPoint());
    try {
        if (ResizingAreaIndex > 0) {
            // While a hotspot is resized, moves anywhere on the surface resize it and a press
            // only ends the resize.
            if (type == QEvent::MouseMove) {
                const double p = storage::TwipsPerPixel;
                frmCoordinates::Display(point.x() * p, point.y() * p);
                ResizeArea(point);
            } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
                ResizeAreaClick(mouse->button(), point);
            }
            return true;
        }
        if (type == QEvent::MouseMove) {
            SurfaceMove(point, mouse->buttons());
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            SurfaceRelease(point);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            if (hit.kind == Kind::Area || hit.kind == Kind::AniGifBox || hit.kind == Kind::AniGif) {
                SelectedAreaIndex = hit.index;
                ChangeAreaProperties();
            } else if (hit.kind == Kind::Text) {
                SelectedTextIndex = hit.index;
                ChangeText(0);
            }
            return true;
        }
        kit::BringFormToFront(this);
        switch (hit.kind) {
        case Kind::Surface:
            SurfacePress(mouse->button(), point);
            break;
        case Kind::Area:
            AreaPress(hit.index, mouse->button(), point);
            break;
        case Kind::Text:
            TextPress(hit.index, mouse->button(), point);
            break;
        case Kind::AniGifBox:
        case Kind::AniGif:
            GifBoxPress(hit.index, mouse->button(), point);
            break;
        case Kind::None:
            break;
        }
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error in Area_MouseDown. Click \"Refresh Frame\" to reload the frame.\n\n")
                                  + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
    return true;
}

void frmMain::SurfacePress(Qt::MouseButton button, QPoint point)
{
    if (Drawing() && button == Qt::RightButton) {
        AbortDrawing();
        return;
    }
    if (Drawing() || dragKind_ != Kind::None)
        return;
    if (button == Qt::LeftButton) {
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaPosition(point.x() * p, point.y() * p);
        frmCoordinates::Instance().ResizeBig(true);
        // A new hotspot takes the number after the count: the numbers up to the count belong to
        // hotspots with files, loaded or not.
        const int n = storage::CurrentFrame().FrameHotspotCount + 1;
        EditorState().EditorStatus = QString::number(n);
        if (Area.size() <= size_t(n))
            Area.resize(size_t(n) + 1, nullptr);
        delete Area[size_t(n)];
        auto* area = new HotspotControl(picBack);
        Area[size_t(n)] = area;
        Watch(area, Kind::Area, n);
        DrawStart = point;
        area->setGeometry(point.x() - 2, point.y() - 2, 2, 2);
        area->MediaLink = 0;
        area->show();
        area->raise();
    } else if (button == Qt::RightButton) {
        CreateText(point);
    }
}

void frmMain::SurfaceMove(QPoint point, Qt::MouseButtons)
{
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Display(point.x() * p, point.y() * p);
    if (Drawing()) {
        const int n = EditorState().statusNumber();
        if (n > 0 && size_t(n) < Area.size() && Area[size_t(n)]) {
            const auto axis = [](int pointer, int start, int& edge, int& extent) {
                if (pointer == start) {
                    edge = start;
                    extent = 2;
                } else if (pointer > start) {
                    edge = start;
                    extent = pointer - start;
                } else {
                    edge = pointer;
                    extent = start - pointer;
                }
            };
            int left = 0, width = 0, top = 0, height = 0;
            axis(point.x(), DrawStart.x(), left, width);
            axis(point.y(), DrawStart.y(), top, height);
            Area[size_t(n)]->setGeometry(left, top, width, height);
            frmCoordinates::Instance().DisplayAreaSize(width * p, height * p);
        }
        return;
    }
    if (dragKind_ != Kind::None) {
        const QPoint corner = point - DragOffset;
        dragOutline_->move(corner);
        dragOutline_->raise();
        dragOutline_->show();
        const QPoint shown = dragKind_ == Kind::Text ? corner : corner + QPoint(2, 2);
        frmCoordinates::Instance().DisplayAreaPosition(shown.x() * p, shown.y() * p);
    }
}

void frmMain::SurfaceRelease(QPoint point)
{
    if (Drawing()) {
        FinishDrawing();
        return;
    }
    if (dragKind_ != Kind::None)
        Drop(point);
}

void frmMain::AbortDrawing()
{
    frmCoordinates::Instance().ResizeSmall();
    const int n = EditorState().statusNumber();
    if (n > 0 && size_t(n) < Area.size() && Area[size_t(n)]) {
        delete Area[size_t(n)];
        Area[size_t(n)] = nullptr;
    }
    EditorState().EditorStatus = QStringLiteral("0");
}

void frmMain::FinishDrawing()
{
    const int n = EditorState().statusNumber();
    frmCoordinates::Instance().ResizeSmall();
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)]) {
        EditorState().EditorStatus = QStringLiteral("0");
        return;
    }
    HotspotControl* area = Area[size_t(n)];
    if (area->width() <= 4 || area->height() <= 4) {
        AbortDrawing();
        return;
    }
    RunAreaDialog(this, 0, QString(), false);
    if (EditorState().EditorStatus == QStringLiteral("cancel")) {
        delete Area[size_t(n)];
        Area[size_t(n)] = nullptr;
    } else {
        storage::SaveWorkingHotspotsCount(qint16(storage::CurrentFrame().FrameHotspotCount + 1));
        UpdateAreaToolTip(n);
    }
    EditorState().EditorStatus = QStringLiteral("0");
}

void frmMain::ShowHotspotMenu(int index, bool resize, bool duplicate, QPoint global)
{
    SelectedAreaIndex = index;
    mnuAreaResize->setEnabled(resize);
    mnuAreaDuplicate->setEnabled(duplicate);
    emit hotspotMenuRequested(index);
    mnuAreaModify->popup(global);
}

void frmMain::AreaPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= Area.size() || !Area[size_t(index)])
        return;
    HotspotControl* area = Area[size_t(index)];
    if (button == Qt::LeftButton) {
        if (area->MediaLink == -1 && size_t(index) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(index)])
            LoopingVideoContainer[size_t(index)]->hide();
        StartDrag(area, Kind::Area, index, point - area->pos());
        area->hide();
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize(area->width() * p, area->height() * p);
        frmCoordinates::Instance().DisplayAreaPosition((area->x() + 2) * p, (area->y() + 2) * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        const bool picture = !area->pixmap().isNull();
        ShowHotspotMenu(index, !(storage::IsPortableTarget() && picture), true, area->mapToGlobal(point - area->pos()));
    }
}

void frmMain::GifBoxPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= AniGifBox.size() || !AniGifBox[size_t(index)])
        return;
    QWidget* box = AniGifBox[size_t(index)];
    if (button == Qt::LeftButton) {
        StartDrag(box, Kind::AniGifBox, index, point - box->pos());
        box->hide();
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize(box->width() * p, box->height() * p);
        frmCoordinates::Instance().DisplayAreaPosition((box->x() + 2) * p, (box->y() + 2) * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        ShowHotspotMenu(index, false, false, box->mapToGlobal(point - box->pos()));
    }
}

void frmMain::TextPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= Text.size() || !Text[size_t(index)])
        return;
    QLabel* label = Text[size_t(index)];
    SelectedTextIndex = index;
    if (button == Qt::LeftButton) {
        StartDrag(label, Kind::Text, index, point - label->pos());
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize((label->width() + 4) * p, (label->height() + 4) * p);
        frmCoordinates::Instance().DisplayAreaPosition(label->x() * p, label->y() * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        mnuTextModify->popup(label->mapToGlobal(point - label->pos()));
    }
}

void frmMain::StartDrag(QWidget* control, Kind kind, int index, QPoint grasp)
{
    DragOffset = grasp;
    dragKind_ = kind;
    dragHome_ = control->pos();
    if (kind != Kind::Text)
        DraggedAreaIndex = index;
    dragOutline_->setGeometry(QRect(control->pos(), control->size()));
    dragOutline_->raise();
    dragOutline_->show();
    // The outline follows the pointer until the button is released, wherever that is.
    picBack->grabMouse();
}

void frmMain::Drop(QPoint point)
{
    picBack->releaseMouse();
    dragOutline_->hide();
    const Kind kind = dragKind_;
    dragKind_ = Kind::None;
    if (TargetAt(point).kind == Kind::None) {
        // Released outside every drop target: the control goes back where it was.
        PutDraggedBack();
        return;
    }
    switch (kind) {
    case Kind::Area:
        DragDropAreaOnArea(point);
        break;
    case Kind::AniGifBox:
        DragDropAniGifBoxOnArea(point);
        break;
    case Kind::Text:
        ChangeText(3, point - DragOffset);
        break;
    default:
        break;
    }
}

void frmMain::PutDraggedBack()
{
    const int d = DraggedAreaIndex;
    DraggedAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
    if (d > 0 && size_t(d) < Area.size() && Area[size_t(d)]) {
        HotspotControl* area = Area[size_t(d)];
        if (area->MediaLink > 0 && size_t(area->MediaLink) < AniGifBox.size() && AniGifBox[size_t(area->MediaLink)]) {
            AniGifBox[size_t(area->MediaLink)]->show();
            return;
        }
        area->show();
        if (area->MediaLink == -1 && size_t(d) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(d)])
            LoopingVideoContainer[size_t(d)]->show();
    }
}

// ---- texts --------------------------------------------------------------------------------------

QString frmMain::FreeTextIndex() const
{
    return Temp() + storage::TextBoxFileName(storage::NextFreeTextBoxNumber(Temp()));
}

bool frmMain::ChooseFont(qint32 oldColour)
{
    storage::CommonDialog dialog;
    dialog.CancelError = true;
    dialog.Font = CurrentFont;
    const qint32 preselection = storage::BasicColourNumber(kit::GetContrastingColor(oldColour));
    dialog.Color = preselection;
    try {
        dialog.ShowFont();
    } catch (const storage::CommonDialogCancelled&) {
        return false;
    }
    CurrentFont = dialog.Font;
    // The colour left at its preselection keeps the exact colour the list cannot show.
    CurrentFont.colour = dialog.Color == preselection ? oldColour : dialog.Color;
    return true;
}

namespace {

QString AskText(int mode, const QString& text)
{
    return TextAsker() ? TextAsker()(mode, text) : frmText::Ask(mode, text);
}

} // namespace

void frmMain::CreateText(QPoint point)
{
    if (storage::IsPortableTarget()) {
        platform::SkinnedMessageRequest request;
        request.title = QStringLiteral("Text creation currently disabled");
        request.text = QStringLiteral("Right-clicking on an empty area of the frame background should normally allow you "
                                      "to add some text.\\\\\\\\However, this feature is not available when creating "
                                      "software for ")
            + storage::GetTargetPlatformName()
            + QStringLiteral(". The feature is likely to be implemented in a future version.");
        request.buttons = {QStringLiteral("Close")};
        request.icon = platform::SkinnedIcon::Information;
        request.placement = platform::SkinnedPlacement::ScreenCentre;
        platform::ShowMessageBox(request);
        return;
    }
    const QString path = FreeTextIndex();
    const QString entered = AskText(0, QString());
    if (entered.isEmpty())
        return;
    const TextFont before = CurrentFont;
    if (!ChooseFont(CurrentFont.colour)) {
        CurrentFont = before;
        return;
    }
    const int n = int(Text.size());
    auto* label = new QLabel(picBack);
    label->setObjectName(QStringLiteral("Text"));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::SizeAllCursor);
    label->setProperty("Tag", path);
    Text.push_back(label);
    Watch(label, Kind::Text, n);
    label->move(point);
    ApplyTextLook(label, entered, CurrentFont);
    label->show();
    label->raise();
    try {
        storage::MakeFolder(Temp());
        storage::TextBoxFile file;
        file.Caption = entered;
        file.X = StoredOf(point.x());
        file.Y = StoredOf(point.y());
        ApplyFontToTextBox(CurrentFont, file);
        storage::SaveTextBoxFile(path, file);
        UpdateTextToolTip(n);
        RefreshZOrders();
        SaveTextFontSettings(CurrentFont);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to save text information.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmMain::ChangeText(int what, QPoint point)
{
    frmCoordinates::Instance().ResizeSmall();
    const int i = SelectedTextIndex;
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    QLabel* label = Text[size_t(i)];
    const QString path = label->property("Tag").toString();
    if (path.isEmpty())
        return;
    storage::TextBoxFile file;
    try {
        file = storage::LoadTextBoxFile(path);
    } catch (const platform::FileError& error) {
        // Nothing is written after a failed read: the file keeps what it holds.
        platform::ShowMessage(QStringLiteral("Unable to load or modify text information.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    CurrentFont = FontOfTextBox(file);
    const qint32 oldColour = file.ForeColor;
    switch (what) {
    case 0: {
        const QString entered = AskText(1, file.Caption);
        if (entered.isEmpty() || entered == file.Caption)
            return;
        file.Caption = entered;
        break;
    }
    case 1:
        if (!ChooseFont(oldColour))
            return;
        break;
    case 2: {
        storage::CommonDialog dialog;
        dialog.CancelError = true;
        dialog.Color = CurrentFont.colour;
        try {
            dialog.ShowColor();
        } catch (const storage::CommonDialogCancelled&) {
            return;
        }
        CurrentFont.colour = dialog.Color;
        break;
    }
    case 3:
        file.X = StoredOf(point.x());
        file.Y = StoredOf(point.y());
        break;
    default:
        return;
    }
    ApplyFontToTextBox(CurrentFont, file);
    label->hide();
    label->move(FilePixels(file.X), FilePixels(file.Y));
    ApplyTextLook(label, file.Caption, CurrentFont);
    label->show();
    UpdateTextToolTip(i);
    try {
        storage::MakeFolder(Temp());
        storage::SaveTextBoxFile(path, file);
    } catch (const platform::FileError& error) {
        platform::ShowMessage(QStringLiteral("Unable to load or save text information.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmMain::UpdateTextToolTip(int i)
{
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    QLabel* label = Text[size_t(i)];
    const double p = storage::TwipsPerPixel;
    label->setToolTip(TextToolTip(i, label->x() * p, label->y() * p, label->font().family(), label->font().pointSizeF()));
}

void frmMain::HideSelectedText()
{
    const int i = SelectedTextIndex;
    if (i >= 1 && size_t(i) < Text.size() && Text[size_t(i)])
        Text[size_t(i)]->hide();
}

void frmMain::RemoveSelectedText()
{
    const int i = SelectedTextIndex;
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    const QString path = Text[size_t(i)]->property("Tag").toString();
    if (path.isEmpty())
        return;
    if (!QFile::remove(path) && QFileInfo::exists(path)) {
        platform::ShowMessage(QStringLiteral("Unable to remove selected text."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    delete Text[size_t(i)];
    Text[size_t(i)] = nullptr;
}

// ---- keys and window events -------------------------------------------------------------------

void frmMain::ControlKey(QKeyEvent* event)
{
    if (event->key() != Qt::Key_R || event->modifiers() != Qt::ControlModifier)
        return;
    // Drops every change since the frame was opened and opens it again from its packs.
    CancelAreaResize();
    const QString frame = shell::MainMenu().CurrentFrameName;
    shell::MainMenu().KeepTempFiles = true;
    GoBackToMenuScreen(0);
    storage::DeleteAllFilesInFolder(Temp());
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
        storage::ShowHelpIndex();
        return;
    case Qt::Key_F4:
        GoBackToMenuScreen(3);
        if (InstalledMenu().TestFrame)
            InstalledMenu().TestFrame();
        return;
    case Qt::Key_Escape:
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
    ScrollingViewPort1->setGeometry(0, StripHeight, std::max(width(), 1), std::max(height() - StripHeight, 1));
    kit::PlaceCloseAndMinimizeButtons(this, false);
    PlaceReadout();
    kit::RenderShadows();
}

void frmMain::closeEvent(QCloseEvent* event)
{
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
    kit::DrawToolbar(painter, QStringLiteral("frmMain"), width());
}

} // namespace frame_editor
