#pragma once
// The hotspot properties dialog inside the frame editor: the frame editor opens it through its
// dialog factory, and while it is open the dialog reaches the editing surface (for the live
// update of OK) and the hotspot's rectangle there (for a.dat and "Use hotspot coordinates").
#include "properties/HotspotLiveUpdate.h"

namespace frame_editor {
class frmMain;
}

namespace properties {

// The frame editor's window as the live update sees it. Hotspots missing from the surface make
// the operations that need them throw platform::Error.
class FrameEditorSurface : public HotspotSurface {
public:
    explicit FrameEditorSurface(frame_editor::frmMain& window) : window_(window) {}

    QRect HotspotRect(int n) const override;
    void SetHotspotRect(int n, const QRect& rect) override;
    int Link(int n) const override;
    void SetLink(int n, int link) override;
    void SetHotspotVisible(int n, bool visible) override;
    void ClearHotspotPicture(int n) override;
    void SetHotspotPicture(int n, const QString& path, bool stretch) override;
    int AniGifNewWithIndex(int index, const QString& file, int x, int y, int speed) override;
    void AniGifUpdate(int index, const QString& file, int speed) override;
    QRect AniGifBoxRect(int index) const override;
    void CreateLoopingVideo(int n, QPoint topLeft) override;
    void RemoveLoopingVideo(int n) override;
    void SetUpLoopingVideo(int n, const LoopingVideoSetup& setup) override;
    void RefreshZOrders() override;
    void UpdateAreaToolTip(int n) override;

private:
    frame_editor::frmMain& window_;
};

// Makes frmAreaProperties the dialog the frame editor opens for a hotspot's properties and for an
// item dropped on a hotspot, with the Frames window as its destination picker. The dialog is made
// for the frame editor's document and hotspot and answers whether it was accepted.
void ConnectToFrameEditor();

} // namespace properties
