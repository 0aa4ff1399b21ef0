/*
 * Stores a frame with chosen hotspot records, opens it in the frame editor and checks the
 * resulting controls, message boxes and hotspot counts. Small builders fill the records,
 * colourFrame takes them with any texts, and OpenFrameInEditor brings up the window that the
 * expectations then read. The control arrays are indexed by hotspot number, so slot 0 holds no
 * hotspot and five hotspots give an Area array of six. Media files and queued answers have to be
 * in place before the load that needs them.
 */
#include "FrameEditorFixture.h"

#include "frame_editor/windows/FrameLoader.h"
#include "storage/FrameSettingsFile.h"

#include <QMovie>

using namespace frame_editor;

namespace {

// The stretch value is stored unconverted, so a test can use a number that is neither 0 nor 1, as
// the door picture does with 2.
storage::HotspotAppearance Picture(int x, int y, int w, int h, const QString& file, qint16 stretch)
{
    storage::HotspotAppearance look = HotspotRect(x, y, w, h);
    look.HasPicture = true;
    look.PictureFile = file;
    look.StretchPicture = stretch;
    return look;
}

// Builds on Picture, so the GIF's name travels in PictureFile with HasPicture set, and
// IsAnimatedGif tells it from a still picture. The stored 10 x 10 does not decide the box size,
// which comes from the GIF itself.
storage::HotspotAppearance Gif(int x, int y, const QString& file, qint32 speed)
{
    storage::HotspotAppearance look = Picture(x, y, 10, 10, file, 0);
    look.IsAnimatedGif = 1;
    look.GifSpeed = speed;
    return look;
}

storage::HotspotAppearance Video(int x, int y, int w, int h, qint16 stretch, double rate)
{
    storage::HotspotAppearance look = HotspotRect(x, y, w, h);
    look.IsLoopingVideo = true;
    look.LoopingVideoFile = "loop.avi";
    look.StretchVideo = stretch;
    look.VideoRate = rate;
    look.VideoPlayCount = 3;
    return look;
}

} // namespace

TEST_F(FrameEditorTest, TheFourKindsOfHotspotAndTheirStacking)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    writePicture("Areas/door.png", picture);
    project->writeFile("Areas/spin.gif", SolidGif(100, 50));
    project->writeFile("Frames/loop.avi", "not played by the recording player");
    storage::TextBoxFile text;
    text.Caption = "Label";
    text.FontName = "Arial";
    text.FontSize = 12;
    // Hotspots are numbered from 1 in list order: 1 plain, 2 picture, 3 GIF, 4 and 5 videos. The
    // indexes below rely on this order.
    colourFrame("Hall",
                {{HotspotRect(10, 10, 50, 50), {}, {}}, {Picture(100, 10, 80, 60, "door.png", 2), {}, {}},
                 {Gif(200, 20, "spin.gif", 0), {}, {}}, {Video(300, 30, 100, 80, 0, 0), {}, {}},
                 {Video(300, 200, 100, 80, 1, 2.5), {}, {}}},
                {text});
    OpenFrameInEditor("Hall");
    const frmMain& w = window();
    ASSERT_EQ(w.Area.size(), 6u);

    EXPECT_TRUE(w.Area[1]->isVisibleTo(w.picBack));
    EXPECT_TRUE(w.Area[1]->pixmap().isNull());
    EXPECT_EQ(w.Area[1]->MediaLink, 0);
    // The tip describes the area inside a two-pixel edge: the corner 10 + 2 = 12 and the size 50 -
    // 2 * 2 = 46.
    EXPECT_EQ(w.Area[1]->toolTip(), " Hotspot #1  Pos:(12,12)  Size:(46x46)  Right-click for options ");

    // Item 8 other than 1 does not stretch.
    EXPECT_FALSE(w.Area[2]->pixmap().isNull());
    EXPECT_FALSE(w.Area[2]->hasScaledContents());

    // A 100 x 50 GIF: a 104 x 54 box at the stored corner; speed 0 plays at 50.
    EXPECT_FALSE(w.Area[3]->isVisibleTo(w.picBack));
    // MediaLink differs by kind: 0 for the plain hotspot, the hotspot's own number for the GIF and
    // -1 for a video.
    EXPECT_EQ(w.Area[3]->MediaLink, 3);
    // The array reaches only as far as the highest GIF hotspot, number 3, plus the unused slot 0.
    ASSERT_EQ(w.AniGifBox.size(), 4u);
    EXPECT_EQ(w.AniGifBox[3]->geometry(), QRect(200, 20, 104, 54));
    EXPECT_EQ(w.AniGif[3]->property("GifSpeed").toInt(), 50);
    ASSERT_NE(w.AniGif[3]->movie(), nullptr);
    EXPECT_EQ(w.Area[3]->toolTip(), " Hotspot #3  Pos:(202,22)  ANIMATED GIF  (left-click for options) ");

    // Videos: slot n holds hotspot n's control; rate 0 plays at 1; an unstretched container takes
    // the size the player reports, a stretched one the inner size.
    ASSERT_EQ(players.size(), 2);
    auto& controls = window().GetLoopingVideoControls();
    ASSERT_GE(controls.size(), 6u);
    EXPECT_EQ(controls[4]->player.get(), players[0]);
    EXPECT_EQ(controls[5]->player.get(), players[1]);
    EXPECT_EQ(players[0]->Rate(), 1);
    EXPECT_EQ(players[1]->Rate(), 2.5);
    EXPECT_EQ(players[0]->PlayCount(), 3);
    EXPECT_EQ(players[0]->PlayState(), platform::PlayStatePlaying);
    EXPECT_FALSE(players[0]->EnableContextMenu());
    // Both corners are moved in by two pixels. The unstretched container ignores the stored 100 x
    // 80, while the stretched one gets 100 - 4 by 80 - 4.
    EXPECT_EQ(w.LoopingVideoContainer[4]->geometry(), QRect(302, 32, 160, 120));
    EXPECT_EQ(w.LoopingVideoContainer[5]->geometry(), QRect(302, 202, 96, 76));
    EXPECT_EQ(w.Area[4]->MediaLink, -1);
    EXPECT_EQ(w.Area[4]->toolTip(), " Hotspot #4  Pos:(302,32)  Size:(96x76)  LOOPING VIDEO ");

    // Hotspots above texts by number, video containers above GIF boxes.
    const QObjectList order = w.picBack->children();
    const auto at = [&](const QObject* control) { return order.indexOf(control); };
    EXPECT_LT(at(w.Text[1]), at(w.Area[1]));
    EXPECT_LT(at(w.Area[1]), at(w.Area[2]));
    EXPECT_LT(at(w.Area[2]), at(w.Area[5]));
    EXPECT_LT(at(w.Area[5]), at(w.AniGifBox[3]));
    EXPECT_LT(at(w.AniGifBox[3]), at(w.LoopingVideoContainer[4]));
    EXPECT_LT(at(w.LoopingVideoContainer[4]), at(w.LoopingVideoContainer[5]));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrameEditorTest, MissingFilesAreToldAndTheHotspotsStay)
{
    colourFrame("Hall", {{Gif(10, 10, "gone.gif", 20), {}, {}}, {Picture(100, 10, 80, 60, "gone.png", 1), {}, {}}});
    OpenFrameInEditor("Hall");
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const auto& box : boxes.shown())
        EXPECT_EQ(box.title, "Missing File");
    EXPECT_TRUE(boxes.shown()[0].text.contains("will be hidden"));
    EXPECT_TRUE(boxes.shown()[1].text.contains("will now look transparent"));
    // The two failures end differently: the hotspot with the lost GIF is hidden and linked to no
    // GIF box, while the one with the lost picture stays visible without a pixmap.
    EXPECT_FALSE(window().Area[1]->isVisibleTo(window().picBack));
    EXPECT_EQ(window().Area[1]->MediaLink, 0);
    EXPECT_FALSE(window().Area[1]->toolTip().isEmpty());
    EXPECT_TRUE(window().Area[2]->isVisibleTo(window().picBack));
    EXPECT_TRUE(window().Area[2]->pixmap().isNull());
}

TEST_F(FrameEditorTest, TheLoadQuestionAtHotspotThreeOfFive)
{
    platform::MessageRequests problems;
    struct Case {
        platform::MessageAnswer answer;
        QList<int> loaded;
        int count;
    };
    // Yes cuts the frame down to the two hotspots before the failure, No leaves out hotspot 3
    // alone, and Cancel stops loading at 3 but keeps the count at 5.
    const Case cases[] = {
        {platform::AnswerYes, {1, 2}, 2},
        {platform::AnswerNo, {1, 2, 4, 5}, 5},
        {platform::AnswerCancel, {1, 2}, 5},
    };
    for (const Case& c : cases) {
        QList<FixtureHotspot> hotspots;
        for (int n = 1; n <= 5; ++n)
            hotspots.append({HotspotRect(n * 50, 10, 20, 20), {}, {}});
        colourFrame("Hall", hotspots);
        boxes.clear();
        // The first opening finds its files and asks nothing, so this answer is still waiting when
        // the reload fails.
        boxes.queueAnswer(c.answer);
        // Hotspot 3's appearance file goes missing while the frame is open.
        OpenFrameInEditor("Hall");
        QFile::remove(temp("3a.dat"));
        frame_editor::ReloadCurrentFrame();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, "Varnholt");
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to load hotspot #3 (out of 5). "));
        EXPECT_TRUE(boxes.shown()[0].text.contains("\nCancel   = Do not load hotspots from #3 to #5"));
        QList<int> loaded;
        for (size_t n = 1; n < window().Area.size(); ++n)
            if (window().Area[n])
                loaded.append(int(n));
        EXPECT_EQ(loaded, c.loaded) << c.answer;
        EXPECT_EQ(window().Document().HotspotCount(), c.count);
        EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), c.count);
        // The frame's own count changes only when the frame is packed.
        EXPECT_EQ(storage::ReadHotspotsCount("Hall", problems), 5);
        // Going back to the menu packs the frame, which carries the working count into it: 2 after
        // Yes, 5 after No or Cancel.
        window().GoBackToMenuScreen(0);
        EXPECT_EQ(storage::ReadHotspotsCount("Hall", problems), c.count);
    }
}
