/*
 * Joins the hotspot dialog to the frame editor in both directions. The factory registered at the
 * end wraps each frmAreaProperties in an adapter that the frame editor drives, and that adapter
 * installs the surface and rectangle hooks for as long as it lives. Through the surface hook the
 * live update works on the frame editor's own controls, with file paths resolved on the way. A
 * hotspot or GIF box that is not there becomes a platform::Error, which UpdateHotspotOnSurface
 * turns into its returned text.
 */
#include "properties/windows/FrameEditorConnection.h"

#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/frmFrames.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "properties/windows/frmAreaProperties.h"
#include "storage/windows/FrameDrawing.h"

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <optional>

namespace properties {

namespace {

// Hotspot numbers start at 1 and slot 0 is not used: with a size of 4, n may be 1 to 3. Testing n
// >= 1 first keeps a negative number from turning into a huge size_t. A slot in range may still
// hold a null pointer, so callers must test the result.
frame_editor::HotspotControl* AreaOrNull(const frame_editor::frmMain& window, int n)
{
    return n >= 1 && size_t(n) < window.Area.size() ? window.Area[size_t(n)] : nullptr;
}

frame_editor::HotspotControl& AreaOf(const frame_editor::frmMain& window, int n)
{
    frame_editor::HotspotControl* area = AreaOrNull(window, n);
    if (!area)
        throw platform::Error(QStringLiteral("Hotspot #%1 is not on the frame editor.").arg(n));
    return *area;
}

// The dialog as the frame editor opens it, for one hotspot of the open frame's document. While it
// is open the dialog reaches the editing surface and the hotspot's rectangle there.
class FrameEditorAreaDialog : public frame_editor::AreaPropertiesDialog {
public:
    // The initializer list saves the hooks in force before the body replaces them. Both new hooks
    // are in place before frmAreaProperties is built, so the dialog can use them from its
    // constructor on.
    FrameEditorAreaDialog(frame_editor::FrameDocument& document, int hotspot)
        : previousSurface_(AreaPropertiesHooks().surface), previousRect_(AreaPropertiesHooks().hotspotRect)
    {
        // The window is looked for at each call, not once at construction, so the live update gets
        // nullptr when the frame editor is gone.
        AreaPropertiesHooks().surface = [this]() -> HotspotSurface* {
            return frame_editor::frmMain::Exists() ? &surface_ : nullptr;
        };
        AreaPropertiesHooks().hotspotRect = [](int n) -> std::optional<QRect> {
            if (!frame_editor::frmMain::Exists())
                return std::nullopt;
            const frame_editor::HotspotControl* area = AreaOrNull(frame_editor::frmMain::Instance(), n);
            return area ? std::optional<QRect>(area->geometry()) : std::nullopt;
        };
        dialog_ = std::make_unique<frmAreaProperties>(document, hotspot, QApplication::activeWindow());
    }
    // The dialog goes first, while its hooks still work; then the saved hooks return, before
    // surface_, which the surface hook points to, is destroyed. With nested dialogs this holds
    // only if the last one made is destroyed first, because each restores what it found.
    ~FrameEditorAreaDialog() override
    {
        dialog_.reset();
        AreaPropertiesHooks().surface = previousSurface_;
        AreaPropertiesHooks().hotspotRect = previousRect_;
    }
    // The surface hook captures this object's address, so a copy could not take its place.
    // Deleting the copy operations also leaves the class without move operations.
    FrameEditorAreaDialog(const FrameEditorAreaDialog&) = delete;
    FrameEditorAreaDialog& operator=(const FrameEditorAreaDialog&) = delete;

    void SetType(HotspotDialogMode mode, const QString& itemName) override { dialog_->SetType(mode, itemName); }
    void LoadAreaProperties() override { dialog_->LoadAreaProperties(); }
    void LoadObjectOnArea() override { dialog_->LoadObjectOnArea(); }
    void NewHotspot() override { dialog_->NewHotspot(); }
    void RefreshEnabled() override { dialog_->RefreshEnabled(); }
    bool ShowModal() override { return dialog_->exec() == QDialog::Accepted; }

private:
    std::function<HotspotSurface*()> previousSurface_;
    std::function<std::optional<QRect>(int)> previousRect_;
    FrameEditorSurface surface_{frame_editor::frmMain::Instance()};
    std::unique_ptr<frmAreaProperties> dialog_;
};

} // namespace

QRect FrameEditorSurface::HotspotRect(int n) const
{
    return AreaOf(window_, n).geometry();
}

void FrameEditorSurface::SetHotspotRect(int n, const QRect& rect)
{
    AreaOf(window_, n).setGeometry(rect);
}

int FrameEditorSurface::Link(int n) const
{
    return AreaOf(window_, n).MediaLink;
}

void FrameEditorSurface::SetLink(int n, int link)
{
    AreaOf(window_, n).MediaLink = link;
}

void FrameEditorSurface::SetHotspotVisible(int n, bool visible)
{
    AreaOf(window_, n).setVisible(visible);
}

void FrameEditorSurface::ClearHotspotPicture(int n)
{
    AreaOf(window_, n).clear();
}

// The picture is loaded before the label is touched, so a failed load leaves the old pixmap and
// scaling as they were. The loader's own error text is preferred, and the general sentence serves
// when it gave none.
void FrameEditorSurface::SetHotspotPicture(int n, const QString& path, bool stretch)
{
    frame_editor::HotspotControl& area = AreaOf(window_, n);
    QString error;
    const QImage picture = storage::LoadPictureByContent(platform::ResolvePath(path), error);
    if (picture.isNull())
        throw platform::Error(error.isEmpty() ? QStringLiteral("The picture \"%1\" cannot be loaded.").arg(path) : error);
    area.setScaledContents(stretch);
    area.setPixmap(QPixmap::fromImage(picture));
}

int FrameEditorSurface::AniGifNewWithIndex(int index, const QString& file, int x, int y, int speed)
{
    return window_.AniGifNewWithIndex(index, platform::ResolvePath(file), x, y, speed);
}

// An empty file is the request to unload the pair, so it is passed on as it is and not looked up
// as a path.
void FrameEditorSurface::AniGifUpdate(int index, const QString& file, int speed)
{
    window_.AniGifUpdate(index, file.isEmpty() ? file : platform::ResolvePath(file), speed);
}

// GIF boxes are numbered like hotspots, from 1, and an empty slot counts as missing.
QRect FrameEditorSurface::AniGifBoxRect(int index) const
{
    if (index < 1 || size_t(index) >= window_.AniGifBox.size() || !window_.AniGifBox[size_t(index)])
        throw platform::Error(QStringLiteral("The animated picture #%1 is not on the frame editor.").arg(index));
    return window_.AniGifBox[size_t(index)]->geometry();
}

void FrameEditorSurface::CreateLoopingVideo(int n, QPoint topLeft)
{
    window_.CreateLoopingVideoContainer(n, topLeft);
}

void FrameEditorSurface::RemoveLoopingVideo(int n)
{
    window_.RemoveLoopingVideo(n);
}

void FrameEditorSurface::SetUpLoopingVideo(int n, const LoopingVideoSetup& setup)
{
    window_.StartLoopingVideo(n, platform::ResolvePath(setup.path), setup.stretched, setup.stretchedSize, setup.rate,
                              setup.playCount);
}

void FrameEditorSurface::RefreshZOrders()
{
    window_.RefreshZOrders();
}

void FrameEditorSurface::UpdateAreaToolTip(int n)
{
    window_.UpdateAreaToolTip(n);
}

// Must run before the frame editor first asks for the dialog. Only the factory and the frame
// picker are set for good here; the surface and rectangle hooks come and go with each dialog.
void ConnectToFrameEditor()
{
    frame_editor::SetAreaPropertiesFactory(
        [](frame_editor::FrameDocument& document, int hotspot) -> std::unique_ptr<frame_editor::AreaPropertiesDialog> {
            return std::make_unique<FrameEditorAreaDialog>(document, hotspot);
        });
    AreaPropertiesHooks().pickFrame = [](QWidget*, QPoint where, const QString& current) {
        return frame_editor::PickDestinationFrame(where, current);
    };
}

} // namespace properties
