#include "kit/UIBackgroundModule.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/WaterEffect.h"
#include "kit/EditorPreferences.h"
#include "kit/SkinPictures.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/Pause.h"
#include "storage/RunningMode.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <utility>

namespace kit {
namespace {

const char* const TopLevelFlagsProperty = "kitTopLevelFlags";

UIBackgroundState state;
MainMenuHooks noHooks;
MainMenuHooks* hooks = &noHooks;
frmUIBackground* backdrop = nullptr;

bool& FullScreen()
{
    return storage::RunningMode().FullScreenEditor;
}

QString ReadSetting(const QString& key, const QString& fallback)
{
    return platform::SettingsStore().GetSetting(PreferencesApplication, PreferencesSection, key, fallback);
}

void SaveSetting(const QString& key, const QString& value)
{
    SavePreference(key, value);
}

// Whether a modal window other than window is open or being shown. While a modal window's show
// event runs (redrawing the shadows there runs pending events) the application does not count it
// as modal yet, though it is visible already.
bool OtherModalWindowShows(const QWidget* window)
{
    if (const QWidget* modal = QApplication::activeModalWidget())
        return modal != window;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [window](const QWidget* other) {
        return other != window && other->isModal() && other->isVisible();
    });
}

void ProcessEvents()
{
    platform::LetEventsRun();
}

// The pause that lets the window system settle around a change of the full-screen mode. While the
// main menu loads, none of the windows concerned shows yet: one pass of pending events does there,
// and the start does not wait for nothing.
void SettleAfterModeChange()
{
    if (state.MainMenuLoading)
        ProcessEvents();
    else
        storage::PauseSeconds(0.2);
}

// Makes the window a child of BackPicture at the place it has on the screen.
void PutInsideBackdrop(QWidget* window)
{
    BackPictureBox* box = Backdrop().BackPicture;
    if (!window || window->parentWidget() == box)
        return;
    const bool wasShown = !window->isHidden();
    const QPoint place = window->isWindow() ? window->frameGeometry().topLeft() : window->mapToGlobal(QPoint());
    if (!window->property(TopLevelFlagsProperty).isValid())
        window->setProperty(TopLevelFlagsProperty, int(window->windowFlags()));
    window->setParent(box, Qt::Widget);
    window->move(box->mapFromGlobal(place));
    if (wasShown)
        window->show();
}

// Gives the window back to the desktop with its own flags, at its place on the screen.
void GiveBackToDesktop(QWidget* window)
{
    if (!window || window->isWindow())
        return;
    const bool wasShown = !window->isHidden();
    const QPoint place = window->mapToGlobal(QPoint());
    const QVariant flags = window->property(TopLevelFlagsProperty);
    window->setParent(nullptr, flags.isValid() ? Qt::WindowFlags(flags.toInt()) : Qt::WindowFlags(Qt::Window));
    window->setProperty(TopLevelFlagsProperty, QVariant());
    window->move(place);
    if (wasShown)
        window->show();
}

void RemoveEntries(const QString& name, Qt::CaseSensitivity sensitivity)
{
    for (qsizetype i = state.RegisteredFormNames.size() - 1; i >= 0; --i)
        if (state.RegisteredFormNames[i].compare(name, sensitivity) == 0) {
            state.RegisteredFormNames.removeAt(i);
            state.RegisteredFormHandles.removeAt(i);
        }
}

// A loaded window of that name: inside the backdrop, or a top-level window of the program.
QWidget* FindForm(const QString& name)
{
    if (backdrop)
        for (QWidget* child : backdrop->BackPicture->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            return child;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// The black of picShadowColor, as large as the mask it is laid through (a mask never reads the
// colour beyond its own size). One picture a mask size, made on first use.
const QImage& ShadowColour(const QImage& mask)
{
    static std::map<std::pair<int, int>, QImage> blacks;
    QImage& black = blacks[{mask.width(), mask.height()}];
    if (black.isNull()) {
        black = QImage(mask.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
    }
    return black;
}

// Lays one mask over the surface. Edges longer than their mask repeat the mask's middle part.
void LayShadow(QImage& surface, QRect piece, const QImage& mask)
{
    const QRgb key = qRgb(255, 0, 255);
    const int width = std::min(piece.width(), mask.width());
    const int height = std::min(piece.height(), mask.height());
    platform::FoxAlphaMask(surface, piece.x(), piece.y(), width, height, ShadowColour(mask), 0, 0, mask, 0, 0, key, 1);
    for (int x = width; x < piece.width(); x += mask.width() / 2)
        platform::FoxAlphaMask(surface, piece.x() + x, piece.y(), std::min(mask.width() / 2, piece.width() - x),
                               height, ShadowColour(mask), 0, 0, mask, mask.width() / 2, 0, key, 1);
    for (int y = height; y < piece.height(); y += mask.height() / 2)
        platform::FoxAlphaMask(surface, piece.x(), piece.y() + y, width, std::min(mask.height() / 2, piece.height() - y),
                               ShadowColour(mask), 0, 0, mask, 0, mask.height() / 2, key, 1);
}

} // namespace

UIBackgroundState& UIBackground()
{
    return state;
}

void ResetUIBackground()
{
    state = UIBackgroundState();
    FullScreen() = false;
    delete backdrop;
    backdrop = nullptr;
}

void SetMainMenuHooks(MainMenuHooks* newHooks)
{
    hooks = newHooks ? newHooks : &noHooks;
}

frmUIBackground& Backdrop()
{
    if (!backdrop)
        backdrop = new frmUIBackground();
    return *backdrop;
}

frmUIBackground* BackdropIfLoaded()
{
    return backdrop;
}

void ShowForm(QWidget* window, bool modal)
{
    if (!window)
        return;
    const QString name = window->objectName();
    try {
        const bool listed = state.RegisteredFormNames.contains(name);
        const bool isBackdrop = name.toLower() == QLatin1String("frmuibackground");
        if (!listed && !isBackdrop) {
            state.RegisteredFormNames.append(name);
            state.RegisteredFormHandles.append(window);
        }
        if (FullScreen() && !isBackdrop)
            PutInsideBackdrop(window);
        if (modal) {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->exec();
            else
                window->show();
        } else {
            window->show();
        }
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("An error has occurred while loading the form named \"%1\".").arg(name), error,
                               platform::MessageIcon::Warning);
    }
}

void HideForm(QWidget* window, bool keepInside)
{
    if (!window)
        return;
    RemoveEntries(window->objectName(), Qt::CaseSensitive);
    if (!window->isHidden() && !keepInside)
        GiveBackToDesktop(window);
    window->hide();
}

void UnloadForm(QWidget* window, const QString& name)
{
    RemoveEntries(name.isEmpty() && window ? window->objectName() : name, Qt::CaseInsensitive);
    if (window)
        window->close();
}

bool BringFormToFront(QWidget* window)
{
    if (!window || window->isHidden() || !FullScreen())
        return false;
    // Raising the backdrop would bury an open modal window, which then holds the editor unseen
    // (the owner's activation can arrive after the window it opened is shown, or while it is
    // being shown).
    if (OtherModalWindowShows(window))
        return false;
    if (state.BringToFrontToggle != 0) {
        state.BringToFrontToggle = 0;
        return false;
    }
    Backdrop().raise();
    window->raise();
    state.BringToFrontToggle = 1;
    return true;
}

void ZOrderForm(QWidget* window)
{
    if (!window || window->isHidden())
        return;
    if (!FullScreen()) {
        window->raise();
        return;
    }
    Backdrop().raise();
    // A window of its own over the backdrop (a dialog that is not put inside it) would be buried
    // under it, and a modal one would then hold the editor unseen.
    if (window->isWindow() && window != backdrop)
        window->raise();
}

void RenderShadows()
{
    // While the main menu loads nothing shows yet; its load draws the shadows once it has shown
    // itself and the backdrop.
    if (FullScreen() && !storage::RunningMode().GameSessionActive && !state.MainMenuLoading)
        Backdrop().StartRenderMenuShadow();
}

void ClearBackground()
{
    if (FullScreen() && backdrop) {
        backdrop->BackPicture->Cls();
        backdrop->BackPicture->update();
    }
}

void EnableFullScreenMode()
{
    try {
        hooks->SavePosition();
        for (qsizetype i = state.RegisteredFormHandles.size() - 1; i >= 0; --i) {
            PutInsideBackdrop(state.RegisteredFormHandles[i]);
            ProcessEvents();
        }
        PositionBackground();
        if (!state.MainMenuLoading)
            Backdrop().show();
        FullScreen() = true;
        LoadBackgroundPicture();
        SettleAfterModeChange();
        SaveSetting(QStringLiteral("bBackgroundVisible_3"), QStringLiteral("1"));
        state.FullScreenButtonCaption = QStringLiteral("Quit Full-Screen Mode");
        hooks->SetFullScreenButtonCaption(state.FullScreenButtonCaption);
        hooks->InitializePosition();
        hooks->SetWorkAreaWatch(true);
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to load the background."), error, platform::MessageIcon::Warning);
    }
}

void QuitFullScreenMode()
{
    try {
        for (qsizetype i = state.RegisteredFormHandles.size() - 1; i >= 0; --i)
            GiveBackToDesktop(state.RegisteredFormHandles[i]);
        hooks->SetWorkAreaWatch(false);
        if (backdrop)
            backdrop->hide();
        FullScreen() = false;
        SettleAfterModeChange();
        SaveSetting(QStringLiteral("bBackgroundVisible_3"), QStringLiteral("0"));
        state.FullScreenButtonCaption = QStringLiteral("Enable Full-Screen Mode");
        hooks->SetFullScreenButtonCaption(state.FullScreenButtonCaption);
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to hide the background."), error, platform::MessageIcon::Warning);
    }
}

void InitializeFullScreenMode()
{
    try {
        SettleAfterModeChange();
        const QString stored = ReadSetting(QStringLiteral("bBackgroundVisible_3"), QStringLiteral("Empty"));
        if (stored != QLatin1String("Empty")) {
            if (stored == QLatin1String("1"))
                EnableFullScreenMode();
            else
                QuitFullScreenMode();
            return;
        }
        // A first start: the mode is on. (The notices for the old Windows family never apply here:
        // IsWindows98 and IsWindows95 answer False on this system.)
        EnableFullScreenMode();
    } catch (const std::exception&) {
        // The start-up goes on with the mode as it is.
    }
}

void PositionBackground()
{
    frmUIBackground& window = Backdrop();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        state.WorkArea = screen->availableGeometry();
        state.LastWorkArea = state.WorkArea;
    }
    const QString taskBarVisible = ReadSetting(QStringLiteral("bTaskBarVisible_2"), QStringLiteral("True"));
    if (taskBarVisible.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 && screen) {
        // Over the whole screen, taskbar included; a normal window, so dialogs stay above it.
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(screen->geometry());
    } else {
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(QRect(state.WorkArea.topLeft(),
                                 QSize(std::max(state.WorkArea.width(), 1), std::max(state.WorkArea.height(), 1))));
    }
    CenterBackPicture();
}

void CenterBackPicture()
{
    frmUIBackground& window = Backdrop();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    // The backdrop has no border, so its inner corner is its outer corner.
    window.BackPicture->setGeometry(QRect(screenArea.topLeft() - window.geometry().topLeft(), screenArea.size()));
}

void LoadBackgroundPicture()
{
    const QString path = ReadSetting(QStringLiteral("BackgroundPicture2"), QString());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Through the one picture reader: by content, WMF and EMF drawn.
    QString error;
    const QImage picture = storage::LoadPictureByContent(path, error);
    if (picture.isNull()) {
        platform::ShowErrorBox(QStringLiteral("Unable to load the background picture."), platform::Error(error),
                               platform::MessageIcon::Warning);
        return;
    }
    Backdrop().BackPicture->setPicture(picture);
}

void MinimizeEditor()
{
    if (FullScreen()) {
        Backdrop().showMinimized();
        hooks->MinimizeTutorial();
        return;
    }
    platform::ShowMessage(QStringLiteral("In order to be able to minimize Varnholt, you must first turn the "
                                         "full-screen mode on.\n\nTo do so, go to the Main Menu, click "
                                         "\"Preferences\", and then click \"Enable Full-Screen Mode\"."),
                          platform::MessageIcon::Information, QStringLiteral("Full-Screen Mode Must Be Enabled"));
}

ShadowPieces ShadowPiecesFor(QRect window)
{
    const int l = window.x();
    const int t = window.y();
    const int w = window.width();
    const int h = window.height();
    return {QRect(l + w - 20, t + h - 20, 40, 40), QRect(l - 20, t + h - 20, w, 40), QRect(l + w - 20, t - 20, 40, h)};
}

const QStringList& ShadowedFormNames()
{
    static const QStringList names = {
        QStringLiteral("frmMenu"), QStringLiteral("frmFrames"), QStringLiteral("frmMain"),
        QStringLiteral("frmNewProject"), QStringLiteral("frmLoadProject"), QStringLiteral("frmCompile"),
        QStringLiteral("frmProjectProperties"), QStringLiteral("frmCompileProperties"),
        QStringLiteral("frmPluginProperties"), QStringLiteral("frmVBScript"),
        QStringLiteral("frmPublishingOptions"), QStringLiteral("frmPublishHTML"),
    };
    return names;
}

BackPictureBox::BackPictureBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BackPicture"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackPictureBox::setPicture(const QImage& picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    defaultPicture_ = false;
    Cls();
    update();
}

const QImage& BackPictureBox::picture() const
{
    if (defaultPicture_ && picture_.isNull())
        picture_ = DefaultBackground();
    return picture_;
}

QImage BackPictureBox::drawing(const QRect& area) const
{
    const QRect part = area.intersected(rect());
    if (part.isEmpty())
        return QImage();
    QImage image(part.size(), QImage::Format_RGB32);
    pictureInto(image, part.topLeft());
    for (const DrawnPart& drawn : parts_) {
        const QRect common = drawn.area.intersected(part);
        for (int y = common.top(); y <= common.bottom(); ++y)
            std::memcpy(image.scanLine(y - part.top()) + qsizetype(common.left() - part.left()) * 4,
                        drawn.image.constScanLine(y - drawn.area.top()) + qsizetype(common.left() - drawn.area.left()) * 4,
                        size_t(common.width()) * 4);
    }
    return image;
}

void BackPictureBox::drawOver(const QRect& area, const std::function<void(QImage& part, QPoint corner)>& draw)
{
    const QRect part = area.intersected(rect());
    if (part.isEmpty())
        return;
    DrawnPart drawn{part, drawing(part)};
    draw(drawn.image, part.topLeft());
    parts_.push_back(std::move(drawn));
    drawn_ += part;
}

void BackPictureBox::Cls()
{
    parts_.clear();
    drawn_ = QRegion();
}

QRegion BackPictureBox::ClearDrawn()
{
    const QRegion cleared = drawn_;
    Cls();
    return cleared;
}

void BackPictureBox::pictureInto(QImage& part, QPoint corner) const
{
    // setPicture keeps a set picture as RGB32, so its rows copy straight into the part.
    const std::vector<QRgb>* rowColours = defaultPicture_ ? &DefaultBackgroundRows() : nullptr;
    const QRect area(corner, part.size());
    const QRect covered =
        area.intersected(QRect(QPoint(), defaultPicture_ ? DefaultBackgroundSize : picture_.size())).translated(-corner);
    for (int y = 0; y < part.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        int x = 0;
        if (!covered.isEmpty() && y >= covered.top() && y <= covered.bottom()) {
            std::fill(row, row + covered.left(), qRgb(0, 0, 0));
            if (rowColours)
                std::fill(row + covered.left(), row + covered.right() + 1, (*rowColours)[size_t(y + corner.y())]);
            else
                std::memcpy(row + covered.left(),
                            picture_.constScanLine(y + corner.y()) + qsizetype(covered.left() + corner.x()) * 4,
                            size_t(covered.width()) * 4);
            x = covered.right() + 1;
        }
        std::fill(row + x, row + part.width(), qRgb(0, 0, 0));
    }
}

void BackPictureBox::paintPicture(QPainter& painter, const QRect& area) const
{
    const QRect covered = area.intersected(QRect(QPoint(), defaultPicture_ ? DefaultBackgroundSize : picture().size()));
    if (covered.isEmpty()) {
        painter.fillRect(area, Qt::black);
        return;
    }
    if (defaultPicture_) {
        // The default picture changes colour only from row to row: one fill per run of equal rows.
        const std::vector<QRgb>& rows = DefaultBackgroundRows();
        for (int y = covered.top(); y <= covered.bottom();) {
            int end = y + 1;
            while (end <= covered.bottom() && rows[size_t(end)] == rows[size_t(y)])
                ++end;
            painter.fillRect(QRect(covered.left(), y, covered.width(), end - y), QColor::fromRgb(rows[size_t(y)]));
            y = end;
        }
    } else {
        painter.drawImage(covered.topLeft(), picture(), covered);
    }
    for (const QRect& beyond : QRegion(area).subtracted(covered))
        painter.fillRect(beyond, Qt::black);
}

void BackPictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& area : event->region())
        paintPicture(painter, area);
    // The painter is already clipped to the region being painted.
    for (const DrawnPart& drawn : parts_)
        if (event->region().intersects(drawn.area))
            painter.drawImage(drawn.area.topLeft(), drawn.image);
}

frmUIBackground::frmUIBackground()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmUIBackground"));
    setWindowTitle(QStringLiteral("Varnholt"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    BackPicture = new BackPictureBox(this);
}

void frmUIBackground::StartRenderMenuShadow()
{
    // Only the shadows of the last drawing are cleared and only what changed is repainted.
    const QRegion cleared = BackPicture->ClearDrawn();
    ProcessEvents();
    for (const QString& name : ShadowedFormNames())
        if (QWidget* window = FindForm(name))
            RenderFormShadow(window);
    BackPicture->update(cleared | BackPicture->drawn());
}

void frmUIBackground::RenderFormShadow(QWidget* window)
{
    if (!window)
        return;
    if (window->isHidden() && window->objectName() != QLatin1String("frmMenu"))
        return;
    QRect place = window->geometry();
    if (window->parentWidget() != BackPicture)
        place = QRect(BackPicture->mapFromGlobal(window->frameGeometry().topLeft()), window->frameGeometry().size());
    const ShadowPieces pieces = ShadowPiecesFor(place);
    BackPicture->drawOver(pieces.corner, [&](QImage& part, QPoint corner) {
        LayShadow(part, pieces.corner.translated(-corner), Skin().picShadowBottomRight);
    });
    BackPicture->drawOver(pieces.bottom, [&](QImage& part, QPoint corner) {
        LayShadow(part, pieces.bottom.translated(-corner), Skin().picShadowBottomLeft);
    });
    BackPicture->drawOver(pieces.right, [&](QImage& part, QPoint corner) {
        LayShadow(part, pieces.right.translated(-corner), Skin().picShadowTopRight);
    });
}

void frmUIBackground::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            state.BackdropWasMinimized = true;
        } else {
            if (isVisible())
                hooks->RestoreTutorial();
            if (state.BackdropWasMinimized) {
                state.BackdropWasMinimized = false;
                PositionBackground();
            }
        }
    }
    QWidget::changeEvent(event);
}

void frmUIBackground::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (backdrop == this)
        CenterBackPicture();
}

void frmUIBackground::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (backdrop == this)
        CenterBackPicture();
}

void frmUIBackground::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (backdrop == this)
        CenterBackPicture();
}

} // namespace kit
