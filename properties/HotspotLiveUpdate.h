#pragma once
// Rebuilding a hotspot on the frame editor's surface after the hotspot dialog's OK, so that the
// author sees its new look at once: transparent, a picture (stretched or at its own size), an
// animated GIF in its GIF box, or a looping video in its container. The frame editor offers its
// surface through HotspotSurface; positions and sizes are in pixels.
#include "properties/HotspotDialogValues.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace properties {

// How the looping video of a hotspot is set up and started.
struct LoopingVideoSetup {
    QString path;           // Frames folder + file
    bool stretched = false; // true: control and container take stretchedSize; else the
                            // container takes the video's own size and the control keeps its own
    QSize stretchedSize;    // the hotspot less 4 pixels each way, at least one pixel
    double rate = 1;        // percent / 100
    qint32 playCount = 0;   // 0 loops for ever
};

// What the update needs of the frame editor. A hotspot's link: 0 plain, above 0 the index of its
// animated-GIF pair, -1 a looping video. Operations that fail throw platform::Error, except the
// GIF pair's two, which report their own failures and return.
class HotspotSurface {
public:
    virtual ~HotspotSurface() = default;
    virtual QRect HotspotRect(int n) const = 0;
    virtual void SetHotspotRect(int n, const QRect& rect) = 0;
    virtual int Link(int n) const = 0;
    virtual void SetLink(int n, int link) = 0;
    virtual void SetHotspotVisible(int n, bool visible) = 0;
    virtual void ClearHotspotPicture(int n) = 0;
    virtual void SetHotspotPicture(int n, const QString& path, bool stretch) = 0;
    // Creates GIF pair `index` at (x, y) showing the file; returns the index, or 0 when the file
    // is empty or the index is not above 0.
    virtual int AniGifNewWithIndex(int index, const QString& file, int x, int y, int speed) = 0;
    // Shows another file in pair `index`; an empty file unloads the pair.
    virtual void AniGifUpdate(int index, const QString& file, int speed) = 0;
    virtual QRect AniGifBoxRect(int index) const = 0;
    // The container of hotspot n and its video control, created at topLeft.
    virtual void CreateLoopingVideo(int n, QPoint topLeft) = 0;
    // Stops the video, removes its control and unloads the container.
    virtual void RemoveLoopingVideo(int n) = 0;
    // Sets the video up (no autostart, no context menu, the container takes no mouse input),
    // starts it and shows the container.
    virtual void SetUpLoopingVideo(int n, const LoopingVideoSetup& setup) = 0;
    virtual void RefreshZOrders() = 0;
    virtual void UpdateAreaToolTip(int n) = 0;
};

// Rebuilds hotspot n from the dialog's appearance. Returns an empty text, or the description of
// the failure that ended it (the tooltip and stacking are then not refreshed).
QString UpdateHotspotOnSurface(HotspotSurface& surface, int n, const HotspotDialogValues& values,
                               const QString& areasPath, const QString& framesPath);

// The size of a stretched looping video in a hotspot of the given size.
QSize StretchedVideoSize(QSize hotspot);

} // namespace properties
