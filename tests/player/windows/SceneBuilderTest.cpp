// The scene of an opened frame: background, hotspots with their visibility, texts, the frame
// timer and the frame script, on the offscreen game window.
#include "FrameFixtures.h"
#include "GameTestFixture.h"

#include "player/windows/SceneBuilder.h"
#include "storage/FrameMerging.h"
#include "storage/ProjectVariables.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPalette>
#include <QPixmap>
#include <functional>
#include <vector>

namespace {

// Sets a variable the test project declares.
void SetVariable(const QString& name, qint16 value)
{
    // Any problem the variable store reports fails the test here, with the variable's name,
    // instead of showing up later as a puzzling visibility result.
    platform::MessageRequests problems;
    storage::ChangeVariableValue(name, value, true, problems);
    EXPECT_TRUE(problems.isEmpty()) << name.toStdString();
}

// Takes the place in pixels and stores it in twips, 15 to the pixel, as the text record holds it:
// x 10 becomes 150 and the label is expected back at 10.
storage::TextBoxFile TextAt(const QString& caption, int x, int y)
{
    storage::TextBoxFile text;
    text.Caption = caption;
    text.X = x * 15;
    text.Y = y * 15;
    text.FontName = "Arial";
    text.FontSize = 12;
    return text;
}

// No test hands the builder to the window, yet after OpenFrame the tests read MergedHotspotIndex
// and TimerFrameTag from it, and one calls ShowOrNotShowAreas on it directly.
class SceneBuilderTest : public GameTestBase {
protected:
    // Writes PNG data whatever the extension of the name. The ASSERT leaves only this helper, so
    // after a failed save the test is marked as failed but goes on running.
    void writePicture(const QString& relative, QSize size, QColor colour)
    {
        // QImage::save does not create folders, so the picture's folder has to exist first.
        QDir().mkpath(QFileInfo(project->file(relative)).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(project->file(relative), "PNG"));
    }
    // grab() paints the picture box together with its child widgets, so the pixel is what the
    // player would see at that place, with hotspots and texts over the background.
    QColor scenePixel(int x, int y) { return game->PictureBox->grab().toImage().pixelColor(x, y); }

    player::SceneBuilder builder;
};

// The frames are opened in an order where each one has to undo the one before: colour, single
// picture, tiled picture, and the first colour again.
TEST_F(SceneBuilderTest, BackgroundColourPictureAndTiles)
{
    // Red sits in the lowest byte of the stored colour number, so 255 is pure red and not blue as
    // it would be in RRGGBB order.
    WriteNewFrame(*project, "Hall", 0, "255"); // red
    writePicture("Frames/tile.png", QSize(20, 10), QColor(0, 0, 255));
    WriteNewFrame(*project, "Cellar", 1, "TILE.PNG", false); // found without regard to case
    WriteNewFrame(*project, "Attic", 1, "tile.png", true);
    player::Game& window = startGame();

    window.OpenFrame("Hall");
    EXPECT_EQ(scenePixel(100, 100), QColor(255, 0, 0));

    window.OpenFrame("Cellar");
    EXPECT_EQ(scenePixel(5, 5), QColor(0, 0, 255));
    // (19, 9) is the last pixel of the 20 x 10 picture. The two black checks that follow lie just
    // past its right and bottom edges.
    EXPECT_EQ(scenePixel(19, 9), QColor(0, 0, 255));
    EXPECT_EQ(scenePixel(25, 5), QColor(0, 0, 0)); // drawn once at the top-left corner
    EXPECT_EQ(scenePixel(5, 15), QColor(0, 0, 0));
    // Transitions and the water effect take BackImage's picture as the whole scene.
    EXPECT_EQ(window.BackImage->pixmap().size(), QSize(320, 200));

    window.OpenFrame("Attic");
    // x 25 falls in the second column of 20 pixel wide tiles, and (319, 199) is the last pixel of
    // the 320 x 200 scene, so the tiles have to reach the far corner.
    EXPECT_EQ(scenePixel(25, 5), QColor(0, 0, 255));
    EXPECT_EQ(scenePixel(319, 199), QColor(0, 0, 255));

    // Back to a colour: the picture is gone.
    window.OpenFrame("Hall");
    // This pixel was blue in both picture frames, so red here shows that the old picture no longer
    // covers the colour.
    EXPECT_EQ(scenePixel(5, 5), QColor(255, 0, 0));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The frame has a hotspot and a text on disk so that the test can tell a stopped opening from a
// frame that had nothing to load.
TEST_F(SceneBuilderTest, MissingBackgroundWarnsThenStopsTheOpening)
{
    WriteNewFrame(*project, "Hall", 1, "gone.jpg");
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}}, {TextAt("Hello", 0, 0)});
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    // The order matters: the first box names the missing file, the second the frame that could not
    // be opened because of it.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.contains("gone.jpg"));
    EXPECT_TRUE(boxes.shown()[1].text.contains(" Unable to load the frame called 'Hall'."));
    // Element 0 is the template and loaded items start at 1, so a size of 1 means that nothing of
    // the frame was loaded.
    EXPECT_EQ(window.Text.size(), 1u);
    EXPECT_EQ(window.Area.size(), 1u);
    EXPECT_FALSE(window.TimerFrame->Enabled());
}

// Each side loses two pixels, so a label is placed at x + 2, y + 2 with a size of width - 4 by
// height - 4.
TEST_F(SceneBuilderTest, HotspotsSitTwoPixelsInsideTheirRectangle)
{
    writePicture("Areas/door.png", QSize(40, 40), QColor(0, 255, 0));
    storage::HotspotAppearance picture = HotspotRect(100, 50, 30, 20);
    picture.HasPicture = true;
    // The file on disk is door.png; the different case checks that hotspot pictures are also found
    // without regard to case.
    picture.PictureFile = "Door.png";
    storage::HotspotAppearance missing = HotspotRect(10, 10, 10, 10);
    missing.HasPicture = true;
    missing.PictureFile = "nothing.png";
    WriteNewFrame(*project, "Hall", 0, "0");
    // The position in this list gives the hotspot number, counted from 1. The record with the
    // missing picture is third, which is why the message below speaks of #3.
    WriteFramePacks(*project, "Hall",
                    {{HotspotRect(0, 0, 30, 30), {}, {}},
                     {HotspotRect(40, 40, 4, 4), {}, {}},
                     {missing, {}, {}},
                     {picture, {}, {}}});
    player::Game& window = startGame();
    window.OpenFrame("Hall");

    ASSERT_EQ(window.Area.size(), 5u);
    EXPECT_EQ(window.Area[1]->geometry(), QRect(2, 2, 26, 26));
    // 4 - 4 would leave nothing, so the size is held at a minimum of 1 x 1.
    EXPECT_EQ(window.Area[2]->geometry(), QRect(42, 42, 1, 1));
    EXPECT_EQ(window.Area[4]->geometry(), QRect(102, 52, 26, 16));
    EXPECT_FALSE(window.Area[4]->isHidden());
    // The 40 x 40 picture is cut to the label: the green runs from (102, 52) to (127, 67), as 102
    // + 26 - 1 = 127 and 52 + 16 - 1 = 67. The pixels diagonally outside both corners stay black.
    EXPECT_EQ(scenePixel(102, 52), QColor(0, 255, 0));
    EXPECT_EQ(scenePixel(127, 67), QColor(0, 255, 0));
    EXPECT_EQ(scenePixel(101, 51), QColor(0, 0, 0));
    EXPECT_EQ(scenePixel(128, 68), QColor(0, 0, 0));
    // The missing picture gets its own box (after the missing-file warning); the others load.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.contains("nothing.png"));
    EXPECT_TRUE(boxes.shown()[1].text.contains(" Unable to load hotspot #3. "));
    // With no merged frame the index stays at 1. It is not the number after the last hotspot,
    // which would be 5 here.
    EXPECT_EQ(builder.MergedHotspotIndex, 1);

    // The next frame removes them.
    window.OpenFrame("Cellar");
    EXPECT_EQ(window.Area.size(), 1u);
}

// One hotspot is made for each case, so case i is Area[i + 1]. Two more hotspots follow for the
// list of removed ones.
TEST_F(SceneBuilderTest, VisibilityFollowsRemovedHotspotsAndVariables)
{
    // The name is printed when the expectation for that case fails, since the loop would otherwise
    // not tell which case it was.
    struct Case {
        const char* name;
        QStringList mustBe0, mustBe1;
        bool shown;
    };
    // Door is set to 1 before the frame opens, while Lamp keeps its starting 0. The lower-case
    // "door" matches no variable and is ignored like a missing one; if it matched Door, that
    // hotspot would be hidden.
    const QList<Case> cases = {
        {"no condition", {}, {}, true},
        {"Door is 1 but must be 0", {"Door"}, {}, false},
        {"Lamp is 0 as required", {"Lamp"}, {}, true},
        {"a missing variable is ignored", {"Nothing"}, {"Nothing"}, true},
        {"names are exact", {"door"}, {}, true},
        {"Door is 1 as required", {}, {"Door"}, true},
        {"Lamp is 0 but must be 1", {}, {"Lamp"}, false},
    };
    QList<FixtureHotspot> hotspots;
    for (const Case& c : cases) {
        storage::HotspotAppearance look = HotspotRect(0, 0, 10, 10);
        // The condition flag is set as soon as one of the two lists has a name, so the first case
        // also covers a record with the flag off.
        look.HasVisibilityCondition = (c.mustBe0.isEmpty() && c.mustBe1.isEmpty()) ? 0 : 1;
        look.VariablesThatMustBe0 = c.mustBe0;
        look.VariablesThatMustBe1 = c.mustBe1;
        hotspots.append({look, {}, {}});
    }
    hotspots.append({HotspotRect(0, 0, 10, 10), {}, {}}); // removed in this frame
    hotspots.append({HotspotRect(0, 0, 10, 10), {}, {}}); // removed in "hall" only
    WriteFramePacks(*project, "Hall", hotspots);
    player::Game& window = startGame();
    // This has to come before OpenFrame, because the opening decides visibility from the values
    // the variables have at that moment.
    SetVariable("Door", 1);
    // An entry pairs a frame name with a hotspot number: 7 cases make these numbers 8 and 9. The
    // frame name is compared with its case, so the entry for "hall" must not hide hotspot 9 of
    // "Hall".
    window.Disappear.Add("Hall", qint16(cases.size() + 1));
    window.Disappear.Add("hall", qint16(cases.size() + 2));
    window.OpenFrame("Hall");

    // 7 cases, 2 extra hotspots and the template at 0 make 10 elements.
    ASSERT_EQ(window.Area.size(), size_t(cases.size() + 3));
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(!window.Area[size_t(i + 1)]->isHidden(), cases[i].shown) << cases[i].name;
    EXPECT_TRUE(window.Area[size_t(cases.size() + 1)]->isHidden());
    EXPECT_FALSE(window.Area[size_t(cases.size() + 2)]->isHidden());

    // A later check follows the variables as they are then.
    SetVariable("Lamp", 1);
    // Called without opening the frame again, so the existing labels have to change. Area[3] needs
    // Lamp at 0 and is now hidden; Area[7] needs it at 1 and now appears.
    builder.ShowOrNotShowAreas(window);
    EXPECT_TRUE(window.Area[3]->isHidden());
    EXPECT_FALSE(window.Area[7]->isHidden());
}

TEST_F(SceneBuilderTest, TextsTakeTheirFontsColoursAndPlaces)
{
    storage::TextBoxFile red = TextAt("Tom & Jerry", 10, 20);
    // Again the low byte is red, which the pixel count at the end of the test relies on.
    red.ForeColor = 255;
    red.FontBold = true;
    red.FontSize = 20;
    // "[EMPTY]" is the stored form of an empty caption, so the label has to show no text instead
    // of the word. The cleared font name must end up as Arial.
    storage::TextBoxFile empty = TextAt("[EMPTY]", 0, 0);
    empty.FontName.clear();
    empty.FontItalic = true;
    empty.FontUnderline = true;
    WriteFramePacks(*project, "Hall", {}, {red, empty});
    player::Game& window = startGame();
    window.OpenFrame("Hall");

    ASSERT_EQ(window.Text.size(), 3u);
    QLabel* first = window.Text[1];
    EXPECT_EQ(first->text(), "Tom & Jerry");
    // Plain text keeps a caption with characters such as & or < as written; QLabel's automatic
    // format could take some captions for rich text.
    EXPECT_EQ(first->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->pos(), QPoint(10, 20));
    EXPECT_TRUE(first->font().bold());
    EXPECT_EQ(first->font().pointSizeF(), 20);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(window.Text[2]->text(), "");
    EXPECT_EQ(window.Text[2]->font().family(), "Arial");
    EXPECT_TRUE(window.Text[2]->font().italic());
    EXPECT_TRUE(window.Text[2]->font().underline());

    // Some red pixels of the caption are drawn inside the label.
    const QImage scene = window.PictureBox->grab().toImage();
    // Smoothed letter edges mix with the background, so pixels count from a strong red with little
    // green. The low minimum of 10 leaves room for different fonts and rendering.
    int red_pixels = 0;
    for (int x = first->x(); x < first->x() + first->width(); ++x)
        for (int y = first->y(); y < first->y() + first->height(); ++y)
            if (scene.pixelColor(x, y).red() > 200 && scene.pixelColor(x, y).green() < 60)
                ++red_pixels;
    EXPECT_GT(red_pixels, 10);
}

TEST_F(SceneBuilderTest, ADamagedTextAsksInATestRunAndIsSilentOtherwise)
{
    storage::TextBoxFile damaged = TextAt("First", 0, 0);
    // 777 is a marker: it has to occur exactly once in the pack so that the replacement below
    // damages this font size and nothing else. "#x#" has the same length but cannot be read as a
    // number.
    damaged.FontSize = 777;
    WriteFramePacks(*project, "Hall", {}, {damaged, TextAt("Second", 0, 40), TextAt("Third", 0, 80)});
    QFile pack(project->file("FramesData/Hall.fm1"));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    QByteArray bytes = pack.readAll();
    pack.close();
    ASSERT_EQ(bytes.count("777"), 1);
    bytes.replace("777", "#x#");
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pack.write(bytes);
    pack.close();
    player::Game& window = startGame();

    window.OpenFrame("Hall");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The template and three texts: outside a test run the damaged text keeps its element, so the
    // numbers of the later ones do not shift.
    EXPECT_EQ(window.Text.size(), 4u);

    // The setting is not part of the window, so the test switches it off again at its end.
    storage::SetRunningFromEditor(true);
    // The answer has to be queued before the opening, because the question is asked inside
    // OpenFrame.
    boxes.queueAnswer(platform::AnswerNo);
    window.OpenFrame("Cellar");
    window.OpenFrame("Hall");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error Loading TextBox");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to load the TextBox #1. "));
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("Do you want to load the remaining TextBoxes?"));
    // After No, loading stops at the damaged first text: its element exists beside the template,
    // but Second and Third were not loaded.
    EXPECT_EQ(window.Text.size(), 2u);
    storage::SetRunningFromEditor(false);
}

// The ticks are sent by hand through the Timer signal, so the test does not wait for real time.
TEST_F(SceneBuilderTest, FrameTimerIntervalsAndDestinations)
{
    storage::FrameSettings timed;
    timed.FrameStyle = 0;
    timed.FrameBackground = "0";
    timed.TimerEnabled = true;
    timed.TimerSeconds = "0.5";
    timed.TimerDestination = "[Last visited frame]";
    WriteFrameSettings(*project, "Hall", timed);
    WriteFrameSettings(*project, "Cellar", timed);
    storage::FrameSettings tooLong = timed;
    // 70 seconds would be 70000 ms, which the opening refuses: it reports the duration and leaves
    // the interval at 0.
    tooLong.TimerSeconds = "70";
    WriteFrameSettings(*project, "Attic", tooLong);
    player::Game& window = startGame();

    window.OpenFrame("Hall");
    EXPECT_TRUE(window.TimerFrame->Enabled());
    // The duration is given in seconds as text and the timer works in milliseconds: "0.5" becomes
    // 500.
    EXPECT_EQ(window.TimerFrame->Interval(), 500);
    EXPECT_EQ(builder.TimerFrameTag, "[Last visited frame]");
    // On the first frame going back does nothing.
    emit window.TimerFrame->Timer();
    EXPECT_EQ(window.FramesHistory, QStringList({"Hall"}));

    window.OpenFrame("Cellar");
    emit window.TimerFrame->Timer();
    // Going back takes Cellar off the history and does not append Hall a second time, so the list
    // is again as it was before Cellar.
    EXPECT_EQ(window.FramesHistory, QStringList({"Hall"}));
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall");

    window.OpenFrame("Attic");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(" Unable to load timer duration."));
    EXPECT_EQ(window.TimerFrame->Interval(), 0);
    // Checked apart from the interval: with 0 the timer must not count at all, instead of firing
    // as fast as it can as a plain QTimer would.
    EXPECT_FALSE(window.TimerFrame->isCounting());
}

// A script host that records the code it runs and answers with the requests given.
class FrameScriptHost : public player::NullScriptHost {
public:
    QStringList runs;
    QStringList pluginData;
    // The host executes nothing. A test sets here what the script is supposed to have asked for,
    // and every later call of ActionRequests returns it.
    player::ScriptRequests requests;
    bool resetBeforeRun = false;
    bool ExecuteVBScript(const QString& code, bool reset) override
    {
        runs << code;
        // Each frame script has to be run with the reset flag on.
        EXPECT_TRUE(reset);
        return false;
    }
    // True after a run only if the requests were cleared before the first script and not again
    // after it: a later call finds runs filled and sets the flag back to false.
    void ResetActionRequests() override { resetBeforeRun = runs.isEmpty(); }
    player::ScriptRequests ActionRequests() const override { return requests; }
    QString GetPluginsVBScriptCode(const QString& data, bool hotspot) override
    {
        EXPECT_FALSE(hotspot);
        pluginData << data;
        // Without plugin data there is no call line, which leaves an empty line in the assembled
        // code.
        return data.isEmpty() ? QString() : QStringLiteral("Plugin_Frame \"1\"");
    }
    bool plugins = true; // plugins with frame code are loaded
    QString PluginsOnFrameCode(bool after) override
    {
        if (!plugins)
            return {};
        return after ? "After\r\n" : "Before\r\n";
    }
};

// Compares the exact text handed to the host, since the order of plugin code, plugin call and
// frame script decides what runs first.
TEST_F(SceneBuilderTest, FrameScriptGoesToTheScriptHost)
{
    storage::FrameSettings scripted;
    scripted.FrameBackground = "0";
    scripted.RunScript = true;
    // The bars are the stored form of double quotes; the code given to the host has MsgBox "hi".
    scripted.Script = "MsgBox |hi|";
    scripted.PluginData = "~a~";
    WriteFrameSettings(*project, "Hall", scripted);
    storage::FrameSettings goesElsewhere = scripted;
    goesElsewhere.Script = "Action.GoToFrame |Hall|, 0, 1";
    WriteFrameSettings(*project, "Cellar", goesElsewhere);
    player::Game& window = startGame();
    FrameScriptHost host;
    // The frame script runs inside OpenFrame, so the host has to be in place before the first
    // frame opens.
    player::GameServices().scriptHost = &host;
    window.OpenFrame("Hall");
    ASSERT_EQ(host.runs.size(), 1);
    EXPECT_TRUE(host.resetBeforeRun);
    // The parts are an empty line, the plugins' code for before, an empty line, the plugin call,
    // the script and the plugins' code for after. With plugin call and script empty, their line
    // ends remain, which gives the row of line breaks expected in the third run.
    EXPECT_EQ(host.runs[0].toStdString(), "\r\nBefore\r\n\r\nPlugin_Frame \"1\"\r\nMsgBox \"hi\"\r\nAfter\r\n");
    // The plugin data's stored quote marks come back as double quotes, then doubled.
    EXPECT_EQ(host.pluginData, QStringList({"\"\"a\"\""}));

    // A frame script that asks for another frame does not move the game from the opening.
    host.requests.sFrameToLoad = "Hall";
    window.OpenFrame("Cellar");
    // One more run only: Cellar's own script. Had the request been followed, Hall would have
    // opened and run its script as well.
    EXPECT_EQ(host.runs.size(), 2);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
    EXPECT_EQ(window.FramesHistory, QStringList({"Hall", "Cellar"}));

    // With the plugins' frame code only, the code runs; a new frame of ten items without
    // plugins runs nothing.
    WriteNewFrame(*project, "Cellar", 0, "0");
    window.OpenFrame("Cellar");
    EXPECT_EQ(host.runs.size(), 3);
    EXPECT_EQ(host.runs[2].toStdString(), "\r\nBefore\r\n\r\n\r\n\r\nAfter\r\n");
    host.plugins = false;
    window.OpenFrame("Cellar");
    EXPECT_EQ(host.runs.size(), 3);
}

// Damaged packs must not cost the player the background, nor spoil the frames opened afterwards.
TEST_F(SceneBuilderTest, GarbledPacksAreReportedAndTheFrameStillOpens)
{
    writePicture("Frames/back.png", QSize(10, 10), QColor(0, 0, 255));
    WriteNewFrame(*project, "Hall", 1, "back.png");
    QDir().mkpath(project->file("FramesData"));
    for (const char* pack : {"FramesData/Hall.fm1", "FramesData/Hall.fm2"}) {
        QFile file(project->file(pack));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"3\"\r\n12\r\n#garbage");
    }
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    // Checks that something was reported, without fixing the number or wording of the boxes.
    EXPECT_FALSE(boxes.shown().isEmpty());

    EXPECT_EQ(scenePixel(5, 5), QColor(0, 0, 255));
    window.OpenFrame("Cellar");
    EXPECT_EQ(window.Area.size(), 1u);
    EXPECT_EQ(window.Text.size(), 1u);

    // Records with values far beyond any screen are held to a sane range.
    storage::HotspotAppearance huge = HotspotRect(0, 0, 10, 10);
    // The place is held to 1 << 20 = 1048576 pixels and then moved by the usual 2. The negative
    // width ends at the minimum of 1.
    huge.Left = 1e300;
    huge.Width = -1e300;
    storage::TextBoxFile big = TextAt("Big", 0, 0);
    big.X = -1e300;
    big.FontSize = 1e9;
    WriteFramePacks(*project, "Attic", {{huge, {}, {}}}, {big});
    WriteNewFrame(*project, "Attic", 0, "0");
    window.OpenFrame("Attic");
    ASSERT_EQ(window.Area.size(), 2u);
    EXPECT_EQ(window.Area[1]->width(), 1);
    EXPECT_EQ(window.Area[1]->x(), (1 << 20) + 2);
    ASSERT_EQ(window.Text.size(), 2u);
    // Texts have no two pixel inset, so the limit itself is the expected place.
    EXPECT_EQ(window.Text[1]->x(), -(1 << 20));
    EXPECT_LE(window.Text[1]->font().pointSizeF(), 1638);
}

TEST_F(SceneBuilderTest, MergedPacksFollowTheFramesOwnHotspotsAndTexts)
{
    // The frames have different numbers of hotspots and texts, so a wrong start index for the
    // merged part cannot pass by chance.
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 10, 10), {}, {}}, {HotspotRect(20, 0, 10, 10), {}, {}}},
                    {TextAt("Hall", 0, 0)});
    WriteFramePacks(*project, "Cellar",
                    {{HotspotRect(0, 40, 10, 10), {}, {}},
                     {HotspotRect(20, 40, 10, 10), {}, {}},
                     {HotspotRect(40, 40, 10, 10), {}, {}}},
                    {TextAt("Cellar 1", 0, 50), TextAt("Cellar 2", 0, 80)});
    WriteNewFrame(*project, "Attic", 0, "0");
    player::Game& window = startGame();
    platform::MessageRequests problems;
    // The second frame's items are added to the first one. Cellar is merged into two frames, one
    // with hotspots of its own and one without.
    ASSERT_TRUE(storage::MergeFrames("Hall", "Cellar", problems));
    ASSERT_TRUE(storage::MergeFrames("Attic", "Cellar", problems));

    window.OpenFrame("Hall");
    // The template, 2 hotspots of Hall and 3 of Cellar. The index 3 is the first merged one, and
    // Area[3] has Cellar's (0, 40, 10, 10) after the inset.
    ASSERT_EQ(window.Area.size(), 6u);
    EXPECT_EQ(builder.MergedHotspotIndex, 3);
    EXPECT_EQ(window.Area[3]->geometry(), QRect(2, 42, 6, 6));
    ASSERT_EQ(window.Text.size(), 4u);
    // Hall has one text, so the merged ones start at 2 and Cellar's second text is number 3.
    EXPECT_EQ(builder.MergedTextIndex, 2);
    EXPECT_EQ(window.Text[3]->text(), "Cellar 2");

    // A frame without hotspots of its own: the merged ones start at 1 and the index stays 1.
    window.OpenFrame("Attic");
    EXPECT_EQ(window.Area.size(), 4u);
    EXPECT_EQ(builder.MergedHotspotIndex, 1);
    EXPECT_EQ(window.Area[1]->geometry(), QRect(2, 42, 6, 6));
}

TEST_F(SceneBuilderTest, HotspotPointers)
{
    writePicture("Icons/hand.png", QSize(16, 16), QColor(255, 255, 255));
    // This copy makes "../hand.png" lead from Icons to a file that exists. The refusal expected
    // below is therefore due to the path and not to a missing file.
    writePicture("hand.png", QSize(16, 16), QColor(255, 255, 255));
    storage::HotspotAppearance own = HotspotRect(0, 0, 10, 10);
    own.Cursor = "HAND.png";
    storage::HotspotAppearance outside = HotspotRect(0, 0, 10, 10);
    outside.Cursor = "../hand.png";
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 10, 10), {}, {}}, {own, {}, {}}, {outside, {}, {}}});
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    ASSERT_EQ(window.Area.size(), 4u);
    EXPECT_EQ(window.Area[1]->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window.Area[2]->cursor().shape(), Qt::BitmapCursor);
    // A cursor name that leaves the Icons folder is refused like a missing file.
    EXPECT_EQ(window.Area[3]->cursor().shape(), Qt::ArrowCursor);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(" Unable to load hotspot #3. "));
}

// Both special names only have to be declared; no value is given to them here. The next test is
// the counterpart without them.
TEST_F(SceneBuilderTest, FirstFrameDecidesReferenceModeAndScriptTimeout)
{
    project->writeVariables({"Door", "Reference_All_Controls"}, {"Disable_Script_Timeout"});
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    EXPECT_EQ(player::GameModule().ReferenceAllControlsMode, 2);
    EXPECT_EQ(services.count("timeout:-1"), 1);
    window.OpenFrame("Cellar");
    // The count stays at 1 after the second frame, so the timeout is switched off at the first
    // opening and not at each one.
    EXPECT_EQ(services.count("timeout:-1"), 1);
}

TEST_F(SceneBuilderTest, WithoutTheSpecialVariablesTheModeIsOne)
{
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    EXPECT_EQ(player::GameModule().ReferenceAllControlsMode, 1);
    EXPECT_EQ(services.count("timeout:-1"), 0);
}

// A script host whose frame script calls Quit, or ends in an error box the player cancels (the
// game stops at once).
class StoppingScriptHost : public player::NullScriptHost {
public:
    // Chooses between two ways to stop. With false the host sets GameStopping itself and returns
    // true; with true it returns false and reports bStopGame, and the opening has to act on that
    // request.
    bool quit = false;
    bool ExecuteVBScript(const QString&, bool) override
    {
        if (!quit)
            storage::EngineStatus().GameStopping = true;
        return !quit;
    }
    player::ScriptRequests ActionRequests() const override
    {
        player::ScriptRequests requests;
        requests.bStopGame = quit;
        return requests;
    }
};

TEST_F(SceneBuilderTest, AnimatedGifsRunInTheirBoxesAndFollowVisibility)
{
    // A 1 x 1 red GIF.
    const QByteArray gif = QByteArray::fromHex("474946383961010001008000" "00ff000000000021f90400000000002c"
                                               "00000000010001000002024401003b");
    QDir().mkpath(project->file("Areas"));
    QFile file(project->file("Areas/spin.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    const auto gifAt = [](int x, int y, const QString& name) {
        // The hotspot rectangle is larger than the 1 x 1 GIF, so the checks can tell which of the
        // two sizes the box takes.
        storage::HotspotAppearance look = HotspotRect(x, y, 30, 30);
        look.IsAnimatedGif = 1;
        look.HasPicture = true;
        look.PictureFile = name;
        return look;
    };
    WriteFramePacks(*project, "Hall",
                    {{gifAt(50, 50, "Spin.gif"), {}, {}}, {gifAt(100, 100, "gone.gif"), {}, {}},
                     {gifAt(150, 150, "spin.gif"), {}, {}}});
    player::Game& window = startGame();
    window.Disappear.Add("Hall", 3);
    window.OpenFrame("Hall");

    // The GIF boxes use the hotspot numbers, with the template at 0, so three GIF hotspots give 4
    // elements.
    ASSERT_EQ(window.AniGifBox.size(), 4u);
    EXPECT_EQ(window.Area[1]->property("WhatsThisHelpID").toInt(), 1);
    // The place is the hotspot's with the inset, 50 + 2, but the size is the GIF's own 1 x 1 and
    // not the 26 x 26 of the label.
    EXPECT_EQ(window.AniGifBox[1]->geometry(), QRect(52, 52, 1, 1));
    EXPECT_FALSE(window.AniGifBox[1]->isHidden());
    ASSERT_NE(window.AniGif[1]->movie(), nullptr);
    EXPECT_EQ(window.AniGif[1]->movie()->state(), QMovie::Running);
    EXPECT_EQ(scenePixel(52, 52), QColor(255, 0, 0));
    // A missing GIF leaves its empty black box at the template's size, after the missing-file warning.
    EXPECT_EQ(window.AniGifBox[2]->geometry(), QRect(102, 102, 17, 17));
    EXPECT_FALSE(window.AniGifBox[2]->isHidden());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("gone.gif"));
    // A removed GIF hotspot is hidden and stopped.
    EXPECT_TRUE(window.AniGifBox[3]->isHidden());
    // The movie is loaded even for the removed hotspot, so the state has to be checked; a hidden
    // movie left running would still cost time on each frame.
    EXPECT_NE(window.AniGif[3]->movie()->state(), QMovie::Running);

    window.OpenFrame("Cellar");
    EXPECT_EQ(window.AniGifBox.size(), 1u);
    EXPECT_EQ(window.AniGif.size(), 1u);
}

// The frame has a timer and a hotspot so that the test can see which steps are still done after
// the script has stopped the game.
TEST_F(SceneBuilderTest, AQuitDuringTheFrameScriptEndsTheOpeningQuietly)
{
    storage::FrameSettings scripted;
    scripted.FrameBackground = "0";
    scripted.RunScript = true;
    scripted.Script = "Quit";
    scripted.TimerEnabled = true;
    scripted.TimerSeconds = "2";
    WriteFrameSettings(*project, "Hall", scripted);
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}});
    player::Game& window = startGame();
    StoppingScriptHost stopper;
    player::GameServices().scriptHost = &stopper;
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "Quit" : "cancelled error box");
        stopper.quit = quit;
        // The round before leaves the flag set, and the next opening has to start from a running
        // game.
        storage::EngineStatus().GameStopping = false;
        window.OpenFrame("Hall");
        EXPECT_TRUE(storage::EngineStatus().GameStopping);
        EXPECT_TRUE(boxes.shown().isEmpty());
        // The label exists but is still hidden: hotspots are loaded even though the script stops
        // the game, while showing them and starting the timer no longer take place.
        ASSERT_EQ(window.Area.size(), 2u);
        EXPECT_TRUE(window.Area[1]->isHidden()); // visibility is not decided any more
        EXPECT_FALSE(window.TimerFrame->Enabled());
    }
    // A tick while stopping switches the timer off.
    window.TimerFrame->setEnabled(true);
    emit window.TimerFrame->Timer();
    EXPECT_FALSE(window.TimerFrame->Enabled());
    storage::EngineStatus().GameStopping = false;
}

TEST_F(SceneBuilderTest, TimerToQuitUnloadsTheGameAndWaitsWhileTheInventorySlides)
{
    storage::FrameSettings timed;
    timed.FrameBackground = "0";
    timed.TimerEnabled = true;
    timed.TimerSeconds = "1";
    timed.TimerDestination = "[QUIT]";
    WriteFrameSettings(*project, "Hall", timed);
    player::Game& window = startGame();
    window.OpenFrame("Hall");
    window.InventoryMoving = true;
    // A value other than the frame's own 1000 ms shows that the postponed tick puts the full
    // interval back. Only the tick after the inventory has come to rest quits.
    window.TimerFrame->setInterval(300);
    emit window.TimerFrame->Timer();
    EXPECT_EQ(window.TimerFrame->Interval(), 1000);
    EXPECT_FALSE(storage::EngineStatus().GameStopping);
    window.InventoryMoving = false;
    emit window.TimerFrame->Timer();
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
}

} // namespace

// The next frame takes the labels of the frame before instead of new ones: whatever the frame, its
// script or the engine changed on them is gone, and the frame finds them as it found new labels.
TEST_F(SceneBuilderTest, ReusedLabelsCarryNothingIntoTheNextFrame)
{
    writePicture("Areas/door.png", QSize(40, 40), QColor(0, 255, 0));
    storage::HotspotAppearance door = HotspotRect(100, 50, 30, 20);
    door.HasPicture = true;
    door.PictureFile = "door.png";
    // A stretched picture gives Hall's first label a pixmap and scaled contents, two things that
    // Cellar's plain hotspot must not inherit.
    door.StretchPicture = 1;
    WriteFramePacks(*project, "Hall", {{door, {}, {}}, {HotspotRect(200, 100, 20, 20), {}, {}}}, {TextAt("Hall text", 5, 5)});
    // The cellar's second hotspot has a damaged record: its label is shown as a new one is, at the
    // size it takes for itself.
    WriteFramePacks(*project, "Cellar", {{HotspotRect(10, 20, 40, 30), {}, {}}, {HotspotRect(60, 60, 777, 7), {}, {}}},
                    {TextAt("Cellar text", 50, 60)});
    // The width 777 is the marker: stored in twips it is 777 * 15 = 11655, which has to occur once
    // so that only the second hotspot's record is damaged.
    QFile pack(project->file("FramesData/Cellar.fm2"));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    QByteArray bytes = pack.readAll();
    pack.close();
    ASSERT_EQ(bytes.count(QByteArray::number(777 * 15)), 1);
    bytes.replace(QByteArray::number(777 * 15), "#x#");
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pack.write(bytes);
    pack.close();
    player::Game& window = startGame();

    // To cover another label property, add an entry here: change must alter it on a label, and
    // look must return text that shows the difference.
    struct Property {
        const char* name;
        std::function<void(QLabel&)> change;
        std::function<QString(const QLabel&)> look;
    };
    // Qt marks a cursor, palette or font that was set on the widget itself. Comparing the mark as
    // well catches a label that was given the default value explicitly instead of having its own
    // setting removed.
    const auto set = [](const QLabel& label, Qt::WidgetAttribute attribute) {
        return label.testAttribute(attribute) ? QStringLiteral(" (set)") : QString();
    };
    // Some changes undo others, as setPixmap clears the text of a QLabel, so the loop below looks
    // at each property directly after changing it.
    const QList<Property> properties = {
        {"position and size", [](QLabel& l) { l.setGeometry(1, 2, 3, 4); },
         [](const QLabel& l) { return QString("%1,%2 %3x%4").arg(l.x()).arg(l.y()).arg(l.width()).arg(l.height()); }},
        {"visibility", [](QLabel& l) { l.setVisible(l.isHidden()); }, [](const QLabel& l) { return QString::number(l.isHidden()); }},
        {"enabled", [](QLabel& l) { l.setEnabled(false); }, [](const QLabel& l) { return QString::number(l.isEnabled()); }},
        {"cursor", [](QLabel& l) { l.setCursor(Qt::WaitCursor); },
         [set](const QLabel& l) { return QString::number(l.cursor().shape()) + set(l, Qt::WA_SetCursor); }},
        {"tooltip", [](QLabel& l) { l.setToolTip("tip"); }, [](const QLabel& l) { return l.toolTip(); }},
        {"text", [](QLabel& l) { l.setText("<b>changed</b>"); }, [](const QLabel& l) { return l.text(); }},
        {"text format", [](QLabel& l) { l.setTextFormat(Qt::RichText); },
         [](const QLabel& l) { return QString::number(l.textFormat()); }},
        {"picture", [](QLabel& l) { l.setPixmap(QPixmap(8, 8)); },
         [](const QLabel& l) { return l.pixmap().isNull() ? QString("none") : QString("%1x%2").arg(l.pixmap().width()).arg(l.pixmap().height()); }},
        {"stretching", [](QLabel& l) { l.setScaledContents(true); },
         [](const QLabel& l) { return QString::number(l.hasScaledContents()); }},
        {"alignment", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); },
         [](const QLabel& l) { return QString::number(l.alignment()); }},
        {"colours",
         [](QLabel& l) {
             QPalette palette = l.palette();
             palette.setColor(QPalette::Window, Qt::red);
             palette.setColor(QPalette::WindowText, Qt::blue);
             l.setPalette(palette);
         },
         [set](const QLabel& l) {
             return l.palette().color(QPalette::Window).name() + l.palette().color(QPalette::WindowText).name()
                 + set(l, Qt::WA_SetPalette);
         }},
        {"font", [](QLabel& l) { l.setFont(QFont("Courier", 31)); },
         [set](const QLabel& l) { return l.font().toString() + set(l, Qt::WA_SetFont); }},
        {"script tag", [](QLabel& l) { l.setProperty("Tag", "kept"); },
         [](const QLabel& l) { return l.dynamicPropertyNames().join(',') + l.property("Tag").toString(); }},
        {"stacking", [](QLabel& l) { l.lower(); },
         [&window](const QLabel& l) {
             // Siblings are painted in the order of the parent's child list, and lower() moves a
             // label to its front. The look tells whether the label is above BackImage, without
             // depending on its exact position.
             const QObjectList& order = window.PictureBox->children();
             return QString::number(order.indexOf(&l) > order.indexOf(window.BackImage));
         }},
    };
    // The texts come in the order of properties, so element i of a result belongs to
    // properties[i].
    const auto looks = [&properties](const QLabel& label) {
        QStringList out;
        for (const Property& property : properties)
            out << property.look(label);
        return out;
    };

    // The cellar's labels as new ones make them.
    window.OpenFrame("Cellar");
    ASSERT_EQ(window.Area.size(), 3u);
    ASSERT_EQ(window.Text.size(), 2u);
    // The addresses are kept to prove later that the same label objects are used again; with new
    // labels the comparison of looks would show nothing about reuse.
    const std::vector<QLabel*> labels = {window.Area[1], window.Area[2], window.Text[1]};
    const char* kinds[] = {"hotspot", "damaged hotspot", "text"};
    std::vector<QStringList> asNew;
    for (QLabel* label : labels)
        asNew.push_back(looks(*label));

    // The hall takes them and changes all of it.
    window.OpenFrame("Hall");
    ASSERT_EQ(window.Area.size(), 3u);
    ASSERT_EQ(window.Text.size(), 2u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    ASSERT_EQ((std::vector<QLabel*>{window.Area[1], window.Area[2], window.Text[1]}), labels);
    EXPECT_EQ(scenePixel(110, 60), QColor(0, 255, 0));
    for (qsizetype i = 0; i < properties.size(); ++i) {
        for (size_t k = 0; k < labels.size(); ++k) {
            properties[i].change(*labels[k]);
            // Guards the test itself: a change that left the label looking as in Cellar would let
            // the final comparison pass without checking anything.
            EXPECT_NE(properties[i].look(*labels[k]).toStdString(), asNew[k][i].toStdString())
                << kinds[k] << " " << properties[i].name << " did not change in the hall";
        }
    }

    // Back in the cellar the same labels look as new ones did.
    window.OpenFrame("Cellar");
    ASSERT_EQ((std::vector<QLabel*>{window.Area[1], window.Area[2], window.Text[1]}), labels);
    for (size_t k = 0; k < labels.size(); ++k) {
        const QStringList again = looks(*labels[k]);
        for (qsizetype i = 0; i < properties.size(); ++i)
            EXPECT_EQ(again[i].toStdString(), asNew[k][i].toStdString()) << kinds[k] << " " << properties[i].name;
    }
    // The point lies inside the door picture of Hall, so black shows that the picture is gone from
    // the scene as well as from the label.
    EXPECT_EQ(scenePixel(110, 60), QColor(0, 0, 0));
    // The damaged record is reported at each opening of the cellar.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains(" Unable to load hotspot #2. "));
}
