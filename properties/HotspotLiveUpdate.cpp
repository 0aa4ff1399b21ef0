/*
 * Moves a hotspot from one look to another by reading its old link and taking down what that link
 * stood for. GIF work comes first: a GIF look creates or reuses the pair, and other looks unload a
 * pair left behind. Transparent, still picture and video follow, then stacking and tooltip. A
 * platform::Error skips the remaining steps and leaves the earlier ones in place.
 */
#include "properties/HotspotLiveUpdate.h"

#include "platform/Error.h"

#include <algorithm>

namespace properties {

// The 4 pixels leave a 2-pixel margin on each side, matching the (2, 2) offset where the container
// is created: 100 by 50 gives 96 by 46, and a width of 3 gives 1, not -1.
QSize StretchedVideoSize(QSize hotspot)
{
    return {std::max(1, hotspot.width() - 4), std::max(1, hotspot.height() - 4)};
}

QString UpdateHotspotOnSurface(HotspotSurface& s, int n, const HotspotDialogValues& v, const QString& areasPath,
                               const QString& framesPath)
{
    try {
        const QString picture = areasPath + v.pictureFile;
        const bool gif = v.look == HotspotLook::Picture && v.animatedGif;
        const int oldLink = s.Link(n);
        if (gif) {
            if (oldLink == -1)
                s.RemoveLoopingVideo(n); // a video made a GIF does not keep playing under it
            int link = oldLink;
            if (link <= 0) {
                const QRect rect = s.HotspotRect(n);
                link = s.AniGifNewWithIndex(n, picture, rect.x(), rect.y(), v.gifSpeed);
                s.SetLink(n, link);
            } else {
                s.AniGifUpdate(link, picture, v.gifSpeed);
            }
            s.SetHotspotVisible(n, false);
            if (link > 0)
                s.SetHotspotRect(n, s.AniGifBoxRect(link));
            s.ClearHotspotPicture(n);
        } else if (oldLink > 0) {
            s.AniGifUpdate(oldLink, QString(), 0);
        }
        // Read before the branches below overwrite the link, so a video turned transparent or into
        // a still picture still gives -1 here and is removed at the end.
        const int linkAfterGif = gif && oldLink == -1 ? 0 : s.Link(n);

        if (v.look == HotspotLook::Transparent) {
            s.SetLink(n, 0);
            s.ClearHotspotPicture(n);
            s.SetHotspotVisible(n, true);
        }
        if (v.look == HotspotLook::Picture && !gif) {
            s.SetLink(n, 0);
            s.SetHotspotPicture(n, picture, v.stretch);
            s.SetHotspotVisible(n, true);
        }
        if (v.look == HotspotLook::LoopingVideo) {
            // A hotspot that already holds a video keeps its container and is only set up again.
            if (linkAfterGif != -1) {
                s.SetLink(n, -1);
                s.ClearHotspotPicture(n);
                s.CreateLoopingVideo(n, s.HotspotRect(n).topLeft() + QPoint(2, 2));
                // A GIF hotspot made a video was hidden with its GIF; it takes clicks again.
                s.SetHotspotVisible(n, true);
            }
            LoopingVideoSetup setup;
            setup.path = framesPath + v.loopingVideoFile;
            setup.stretched = v.loopingVideoStretched;
            setup.stretchedSize = StretchedVideoSize(s.HotspotRect(n).size());
            setup.rate = NumberValue(v.loopingVideoSpeed) / 100.0;
            setup.playCount = WholeValue(NumberValue(v.loopingVideoPlayCount));
            s.SetUpLoopingVideo(n, setup);
        } else if (linkAfterGif == -1) {
            s.RemoveLoopingVideo(n);
        }
        s.RefreshZOrders();
        s.UpdateAreaToolTip(n);
    } catch (const platform::Error& error) {
        return error.words();
    }
    return QString();
}

} // namespace properties
