/*
 * Runs UpdateHotspotOnSurface against a fake editor surface and checks the state it leaves behind.
 * The link value carries the hotspot's old appearance into the update: 0 for a plain hotspot, a
 * positive number for its GIF pair and -1 for a looping video. From that and the look in the
 * dialog values, the update removes the old GIF or video, sets up the new one and then refreshes
 * the surface. Methods of the fake ignore the hotspot number where only one hotspot exists, so the
 * tests read the outcome straight from its fields.
 */
#include "properties/HotspotLiveUpdate.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace properties;

namespace {

// A frame editor surface as state: one hotspot (3), its GIF pairs and its video container.
class FakeSurface : public HotspotSurface {
public:
    // The checks depend on this corner: a new GIF is expected at (10, 20) and a new video at (12,
    // 22).
    QRect rect{10, 20, 100, 50};
    int link = 0;
    bool visible = true;
    QString picture;
    bool stretch = false;
    QMap<int, QString> gifs;          // pair index -> file
    QMap<int, QPoint> gifCorners;
    bool hasVideo = false;
    QPoint videoCorner;
    // Counts set-ups separately from creation, so a test can see a running video being given new
    // settings without being created again.
    int videoSetups = 0;
    LoopingVideoSetup lastSetup;
    // Set by either of the two refresh calls. False therefore means that neither ran, while true
    // does not tell which one did.
    bool refreshed = false;
    bool failPicture = false;

    QRect HotspotRect(int) const override { return rect; }
    void SetHotspotRect(int, const QRect& r) override { rect = r; }
    int Link(int) const override { return link; }
    void SetLink(int, int l) override { link = l; }
    void SetHotspotVisible(int, bool v) override { visible = v; }
    void ClearHotspotPicture(int) override { picture.clear(); }
    void SetHotspotPicture(int, const QString& path, bool s) override
    {
        // Throws before anything is stored, as a picture that cannot be read would. The update has
        // to catch this and return the message as text.
        if (failPicture)
            throw platform::Error("cannot read " + path);
        picture = path, stretch = s;
    }
    // Accepts the index it is asked for and returns it unchanged, so the pair of hotspot 3 can be
    // looked up as gifs[3].
    int AniGifNewWithIndex(int index, const QString& file, int x, int y, int) override
    {
        gifs[index] = file;
        gifCorners[index] = {x, y};
        return index;
    }
    // An empty file name removes the pair. The corner is left alone in both cases, so a changed
    // GIF keeps its place and the box can still be measured after the pair is gone.
    void AniGifUpdate(int index, const QString& file, int) override
    {
        if (file.isEmpty())
            gifs.remove(index);
        else
            gifs[index] = file;
    }
    // The GIF is 40 x 30; its box is 4 pixels larger each way.
    QRect AniGifBoxRect(int index) const override { return QRect(gifCorners.value(index), QSize(44, 34)); }
    void CreateLoopingVideo(int, QPoint corner) override { hasVideo = true, videoCorner = corner; }
    void RemoveLoopingVideo(int) override { hasVideo = false; }
    void SetUpLoopingVideo(int, const LoopingVideoSetup& setup) override { ++videoSetups, lastSetup = setup; }
    void RefreshZOrders() override { refreshed = true; }
    void UpdateAreaToolTip(int) override { refreshed = true; }
};

// The picture and the video names are both filled in for each look, so only the look and the GIF
// flag decide what the update does with them.
HotspotDialogValues Look(HotspotLook look, bool gif = false, const QString& picture = "door.gif")
{
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    v.look = look;
    v.animatedGif = gif;
    v.pictureFile = picture;
    v.loopingVideoFile = "fire.avi";
    v.loopingVideoSpeed = "150";
    return v;
}

// Pictures and videos come from different folders, Areas and Frames, so a path built from the
// wrong one shows in the checks. The result is empty on success and holds the reason on failure.
QString Update(FakeSurface& s, const HotspotDialogValues& v)
{
    return UpdateHotspotOnSurface(s, 3, v, "/p/Areas/", "/p/Frames/");
}

} // namespace

TEST(HotspotLiveUpdate, EveryOldLinkAndNewAppearance)
{
    const struct {
        const char* name;
        int oldLink;
        HotspotDialogValues values;
        void (*expect)(const FakeSurface&);
    } cases[] = {
        {"plain to picture", 0, Look(HotspotLook::Picture), [](const FakeSurface& s) {
             EXPECT_EQ(s.picture, "/p/Areas/door.gif");
             EXPECT_TRUE(s.visible);
             EXPECT_EQ(s.link, 0);
         }},
        {"plain to GIF", 0, Look(HotspotLook::Picture, true), [](const FakeSurface& s) {
             // The hotspot is hidden while its GIF stands in for it, and takes over the size of
             // the GIF's box: 40 x 30 plus 4 each way is 44 x 34, at the old corner.
             EXPECT_EQ(s.link, 3);
             EXPECT_EQ(s.gifCorners[3], QPoint(10, 20));
             EXPECT_FALSE(s.visible);
             EXPECT_EQ(s.rect, QRect(10, 20, 44, 34));
             EXPECT_TRUE(s.picture.isEmpty());
         }},
        {"GIF to another GIF", 3, Look(HotspotLook::Picture, true, "bird.gif"), [](const FakeSurface& s) {
             EXPECT_EQ(s.gifs[3], "/p/Areas/bird.gif");
             EXPECT_EQ(s.rect.topLeft(), QPoint(50, 60)); // the box keeps its place
         }},
        {"GIF to transparent", 3, Look(HotspotLook::Transparent), [](const FakeSurface& s) {
             EXPECT_TRUE(s.gifs.isEmpty());
             EXPECT_EQ(s.link, 0);
             EXPECT_TRUE(s.visible);
             EXPECT_EQ(s.rect, QRect(50, 60, 44, 34));
         }},
        {"plain to video", 0, Look(HotspotLook::LoopingVideo), [](const FakeSurface& s) {
             EXPECT_EQ(s.link, -1);
             EXPECT_TRUE(s.hasVideo);
             // The video sits 2 pixels inside the hotspot's corner: 10 + 2 and 20 + 2. The speed
             // of 150 percent becomes a rate of 1.5.
             EXPECT_EQ(s.videoCorner, QPoint(12, 22));
             EXPECT_EQ(s.lastSetup.path, "/p/Frames/fire.avi");
             EXPECT_DOUBLE_EQ(s.lastSetup.rate, 1.5);
             EXPECT_EQ(s.lastSetup.playCount, 0);
         }},
        {"GIF to video shows the hotspot again", 3, Look(HotspotLook::LoopingVideo), [](const FakeSurface& s) {
             EXPECT_TRUE(s.gifs.isEmpty());
             EXPECT_TRUE(s.hasVideo);
             // The surface starts out hidden in this case, so true can only come from the update.
             EXPECT_TRUE(s.visible);
         }},
        {"video to video", -1, Look(HotspotLook::LoopingVideo), [](const FakeSurface& s) {
             EXPECT_EQ(s.videoCorner, QPoint(1, 1)); // not created again
             EXPECT_EQ(s.videoSetups, 1);
         }},
        {"video to transparent", -1, Look(HotspotLook::Transparent), [](const FakeSurface& s) {
             EXPECT_FALSE(s.hasVideo);
             EXPECT_EQ(s.link, 0);
             EXPECT_TRUE(s.visible);
         }},
        {"video to GIF loses its video", -1, Look(HotspotLook::Picture, true), [](const FakeSurface& s) {
             EXPECT_FALSE(s.hasVideo);
             EXPECT_EQ(s.link, 3);
         }},
    };
    for (const auto& c : cases) {
        FakeSurface s;
        s.link = c.oldLink;
        // The surface must agree with the old link before the update runs. A linked GIF means a
        // stored pair, a hotspot as large as the box, and a hidden hotspot.
        if (c.oldLink > 0) {
            s.gifs[3] = "/p/Areas/old.gif";
            s.gifCorners[3] = {50, 60};
            s.rect = QRect(50, 60, 44, 34);
            s.visible = false;
        }
        // The corner (1, 1) is one the update would not choose for this rectangle, so finding it
        // afterwards proves that the video was kept.
        if (c.oldLink == -1)
            s.hasVideo = true, s.videoCorner = {1, 1};
        EXPECT_TRUE(Update(s, c.values).isEmpty()) << c.name;
        EXPECT_TRUE(s.refreshed) << c.name;
        // Adds the case's name to failures reported inside the expect function, which does not
        // know it.
        SCOPED_TRACE(c.name);
        c.expect(s);
    }
}

TEST(HotspotLiveUpdate, StretchedVideoInATinyHotspotIsOnePixel)
{
    FakeSurface s;
    s.rect = QRect(0, 0, 3, 3);
    HotspotDialogValues v = Look(HotspotLook::LoopingVideo);
    v.loopingVideoStretched = true;
    Update(s, v);
    EXPECT_TRUE(s.lastSetup.stretched);
    // The stretched video is 4 pixels smaller each way, but at least 1: 3 - 4 would be -1 and
    // becomes 1, while 100 x 50 gives 96 x 46.
    EXPECT_EQ(s.lastSetup.stretchedSize, QSize(1, 1));
    EXPECT_EQ(StretchedVideoSize({100, 50}), QSize(96, 46));
}

TEST(HotspotLiveUpdate, PictureThatCannotLoadEndsTheUpdateWithItsReason)
{
    FakeSurface s;
    s.failPicture = true;
    const QString failure = Update(s, Look(HotspotLook::Picture, false, "torn.bmp"));
    EXPECT_TRUE(failure.contains("torn.bmp"));
    // The failure ends the update before the refresh calls, so neither of them may have run.
    EXPECT_FALSE(s.refreshed);
}
