// What a player meets in `run` on a private X server, in small games written with the editor's own
// writers: a dialogue question answered by a click, the message of a pick-up in the bottom bar, the
// inventory's tab on a dark and on a bright scene, and a frame's looping sound reaching a sound
// device. The scene is found on the screen by its colour, so the same checks hold whether the
// scene is drawn as it is or scaled onto the screen under a game display mode.
#include "Controls.h"
#include "DamagedMidiFiles.h"
#include "FrameFixtures.h"
#include "MidiTunes.h"
#include "ProcessThreads.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "SoundDevice.h"
#include "SoundFixtures.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceFiles.h"
#include "frame_operations/QuestionForm.h"
#include "properties/FramePropertiesFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/StoredColour.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int SceneWidth = 320;
constexpr int SceneHeight = 200;

bool Near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

int Lightness(QRgb pixel)
{
    return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
}

// The smallest rectangle that holds every pixel of the colour; empty when none shows.
QRect ColourBox(const QImage& screen, const QColor& colour)
{
    QRect box;
    if (screen.isNull())
        return box;
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (Near(line[x], colour, 6))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where the scene stands on the screen: its top-left corner is the first pixel of its colour and
// its width the colour's; a scene drawn scaled keeps its shape.
struct SceneOnScreen {
    QPoint origin;
    double scale = 1;
    QPoint at(double x, double y) const
    {
        return origin + QPoint(int(std::lround(x * scale)), int(std::lround(y * scale)));
    }
    QRect rect(double x, double y, double width, double height) const
    {
        return QRect(at(x, y), at(x + width, y + height) - QPoint(1, 1));
    }
};

std::optional<SceneOnScreen> FindScene(const QImage& screen, const QColor& colour)
{
    const QRect box = ColourBox(screen, colour);
    // Most of the scene's width shows its colour whatever stands on it.
    if (box.width() < SceneWidth * 9 / 10)
        return std::nullopt;
    return SceneOnScreen{box.topLeft(), double(box.width()) / SceneWidth};
}

// How many pixels of the area pass the test.
int CountPixels(const QImage& screen, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    const QRect inside = area & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(screen.pixel(x, y)) ? 1 : 0;
    return count;
}

// How the game is shown: in a window, the scene as it is; or full screen under the project's
// display mode, which the title screen's resolution switch chooses, the scene scaled onto the
// screen.
enum class Display { Window, ScaledFullScreen };

std::string DisplayName(Display display)
{
    return display == Display::Window ? "InAWindow" : "ScaledFullScreen";
}

class RunPlayerEndToEnd : public run_e2e::XSessionTest {
protected:
    static constexpr const char* Title = "Player Porch";

    void SetUp() override
    {
        XSessionTest::SetUp();
        if (!Ready())
            return;
        project.emplace(temp.path(), QStringLiteral("Porch"));
    }
    void TearDown() override
    {
        XSessionTest::TearDown();
        if (game)
            game->killGroup();
        storage::ResetProjectPaths();
    }

    // A 320 x 200 game on first, shown as display says; the frames are the test's.
    void WriteGame(const QString& first, Display display, const QStringList& variables = {})
    {
        WriteGameStartingOn(*project, first, QString::fromLatin1(Title));
        storage::ProjectSettingsState& settings = project->settings();
        settings.RunInWindow = display == Display::Window;
        // The title screen offers the project's 640 x 480, which the Xvfb screen is not.
        settings.BypassInitialScreen = display == Display::Window;
        settings.ShowChangeResolutionOption = display == Display::ScaledFullScreen ? 1 : 0;
        settings.DisplayResolution = 0;
        project->writeGeneral();
        project->writeVariables(variables);
    }

    void WriteColourFrame(const QString& frame, const QColor& colour)
    {
        WriteNewFrame(*project, frame, 0, QString::number(storage::StoredColourNumber(colour)));
    }

    // Starts `run` in a copy of the project; a listing of its controls can be asked for.
    void StartGame(const std::function<void(const QString& home)>& prepareHome = {})
    {
        game = std::make_unique<RunningGame>(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project->path()),
                                             QString::fromLatin1(Title));
        ASSERT_TRUE(game->ok()) << game->error().toStdString();
        if (prepareHome)
            prepareHome(game->homeFolder());
        listing = temp.filePath(QStringLiteral("widget-listing.txt"));
        qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
        const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
        ASSERT_TRUE(game->start(x.display())) << game->error().toStdString();
    }

    // Through the title screen when the game has one: Start, with its resolution switch on.
    void PressStartIfTitled(Display display)
    {
        if (display != Display::ScaledFullScreen)
            return;
        ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, QStringLiteral("^") + Title + u'$'))
            << "no title screen: " << game->errorOutput().toStdString();
        const run_e2e::Controls controls(x, listing);
        const std::optional<QList<run_e2e::ListedControl>> listed = controls.list(run_e2e::EffectTimeoutMs);
        ASSERT_TRUE(listed) << "the title screen gave no listing";
        std::optional<QPoint> start;
        bool switchOn = false;
        for (const run_e2e::ListedControl& control : *listed) {
            if (control.window == QLatin1String("frmWelcome") && control.kind == QLatin1String("widget")
                && (control.text == QLatin1String("Start") || control.text == QLatin1String("Start New Game")))
                start = control.geometry.center();
            if (control.window == QLatin1String("frmWelcome") && control.className == QLatin1String("QCheckBox"))
                switchOn = true;
        }
        ASSERT_TRUE(start) << "no Start on the title screen";
        ASSERT_TRUE(switchOn) << "the title screen offers no resolution switch";
        x.click(*start);
    }

    // Waits until the scene shows in colour; where it stands.
    SceneOnScreen WaitForScene(const QColor& colour, const QString& what)
    {
        std::optional<SceneOnScreen> scene;
        EXPECT_TRUE(run_e2e::WaitFor(x, what, [&] { return (scene = FindScene(x.screenshot(), colour)).has_value(); }))
            << game->errorOutput().toStdString();
        return scene.value_or(SceneOnScreen{QPoint(-1000, -1000), 1});
    }

    std::optional<ProjectFixture> project;
    std::unique_ptr<RunningGame> game;
    QString listing;
};

// ---- A dialogue made in the editor ----

class RunDialogue : public RunPlayerEndToEnd, public ::testing::WithParamInterface<Display> {};

const QColor PorchColour(40, 120, 60);
const QColor VaultColour(120, 40, 160);
// The question labels' grey before the pointer comes.
const QColor QuestionGrey(200, 200, 200);

// The dialogue designer's question, as the question window stores it on OK, saved by the
// designer's OK: "Vault?" answers, then its script after the answer opens Vault.
void WriteDialogueAsTheEditorDoes(ProjectFixture& project)
{
    project.makeCurrent();
    storage::CurrentFrame().CurrentFrameName = QStringLiteral("Porch");
    storage::ClearDialogue();
    storage::Dialogue().EditedQuestionIndex = 1;
    frame_operations::QuestionForm form = frame_operations::DefaultQuestionForm();
    form.question = QStringLiteral("Vault?");
    form.answer = QStringLiteral("The vault lies below the porch.");
    form.scripts[2] = QStringLiteral("GoToFrame \"Vault\", 0, 0");
    ASSERT_EQ(frame_operations::CheckQuestionForm(form), frame_operations::QuestionProblem::None);
    ASSERT_EQ(frame_operations::QuestionSave(form), frame_operations::QuestionProblem::None);
    platform::MessageRequests problems;
    ASSERT_TRUE(storage::SaveDialogue(problems));
    ASSERT_TRUE(problems.isEmpty());
    storage::ResetDialogue();
}

TEST_P(RunDialogue, AClickOnTheQuestionShowsTheAnswerAndRunsTheScriptAfterIt)
{
    WriteGame(QStringLiteral("Porch"), GetParam());
    WriteColourFrame(QStringLiteral("Porch"), PorchColour);
    WriteColourFrame(QStringLiteral("Vault"), VaultColour);
    ASSERT_NO_FATAL_FAILURE(WriteDialogueAsTheEditorDoes(*project));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(PressStartIfTitled(GetParam()));

    const SceneOnScreen scene = WaitForScene(PorchColour, QStringLiteral("the porch"));
    ASSERT_FALSE(HasFailure());
    // The question stands in the panel at the scene's bottom: a grey word on black.
    const QRect panel = scene.rect(0, SceneHeight / 2, SceneWidth, SceneHeight / 2);
    QPoint question;
    ASSERT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the question in the panel"), [&] {
        const QImage screen = x.screenshot();
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            for (int x0 = panel.left(); x0 <= panel.right(); ++x0)
                if (Near(screen.pixel(x0, y), QuestionGrey, 8)) {
                    question = QPoint(x0, y);
                    return true;
                }
        return false;
    }));

    // The answer is centred in the bar at the scene's bottom, far right of the short question.
    const QRect answerPart = scene.rect(200, SceneHeight - 45, 80, 45);
    const auto answerShown = [&](const QImage& screen) {
        return CountPixels(screen, answerPart, [](QRgb p) { return Lightness(p) > 230; }) > 10;
    };
    QImage caught;
    EXPECT_TRUE(run_e2e::SampleUntilShown(
        x, QStringLiteral("the answer in the message bar"), [&] { x.click(question + QPoint(1, 1)); }, answerShown,
        &caught))
        << game->errorOutput().toStdString();
    WaitForScene(VaultColour, QStringLiteral("the vault, opened by the script after the answer"));
}

INSTANTIATE_TEST_SUITE_P(Displays, RunDialogue, ::testing::Values(Display::Window, Display::ScaledFullScreen),
                         [](const auto& info) { return DisplayName(info.param); });

// ---- The message of a pick-up ----

class RunPickUp : public RunPlayerEndToEnd, public ::testing::WithParamInterface<Display> {};

const QColor ShedColour(200, 170, 90);

QByteArray KeyIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(255, 215, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "ICO");
    return bytes;
}

// A hotspot that sets a variable, runs a one-line script, picks up the key with the inventory's
// pop-up, says "You found a key." in the bar and hides itself for good: the bar shows.
TEST_P(RunPickUp, TheMessageShowsInTheBarWhileTheInventoryPopsUp)
{
    WriteGame(QStringLiteral("Shed"), GetParam(), {QStringLiteral("Found"), QStringLiteral("Clicks")});
    storage::ProjectSettingsState& settings = project->settings();
    settings.UseDropDownInventory = true;
    settings.InventoryAutoPopUp = true;
    settings.InventoryAppearProgressively = true;
    settings.InventoryDisappearProgressively = true;
    settings.InventoryInvisibleWhenEmpty = true; // as a new project has it: the tab comes with the key
    project->writeGeneral();
    // The frame has a script of its own, which runs once the frame is on the screen.
    storage::FrameSettings shed;
    shed.FrameStyle = 0;
    shed.FrameBackground = QString::number(storage::StoredColourNumber(ShedColour));
    shed.RunScript = true;
    shed.Script = QStringLiteral("Clicks = 0");
    WriteFrameSettings(*project, QStringLiteral("Shed"), shed);
    project->writeLines(QStringLiteral("Areas/Key.obj"), {QStringLiteral("\"Key.ico\"")});
    project->writeFile(QStringLiteral("Areas/Key.ico"), KeyIcon());
    storage::HotspotAction pickUp;
    pickUp.ChangeVariablesLists = 1;
    pickUp.VariablesToOne = {QStringLiteral("Found")};
    pickUp.RunScript = true;
    pickUp.Script = QStringLiteral("Clicks = Clicks + 1");
    pickUp.AddItem = true;
    pickUp.ItemToAdd = QStringLiteral("Key");
    pickUp.ShowMessage = 1;
    pickUp.MessageInBar = 1;
    pickUp.MessageText = QStringLiteral("You found a key.");
    pickUp.HideHotspot = 1;
    storage::HotspotAppearance keyLook = HotspotRect(120, 60, 80, 60);
    keyLook.HasPicture = true;
    keyLook.PictureFile = QStringLiteral("Key.ico");
    keyLook.StretchPicture = 1;
    WriteFramePacks(*project, QStringLiteral("Shed"), {{keyLook, pickUp, {}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(PressStartIfTitled(GetParam()));
    const SceneOnScreen scene = WaitForScene(ShedColour, QStringLiteral("the shed"));
    ASSERT_FALSE(HasFailure());

    // The bar: black across the scene's bottom, with the white words in its middle.
    const QRect barMiddle = scene.rect(60, SceneHeight - 30, 200, 28);
    const auto barShown = [&](const QImage& screen) {
        const int area = barMiddle.width() * barMiddle.height();
        const int black = CountPixels(screen, barMiddle, [](QRgb p) { return Lightness(p) < 25; });
        const int white = CountPixels(screen, barMiddle, [](QRgb p) { return Lightness(p) > 230; });
        return black > area / 2 && white > 20;
    };
    QImage caught;
    EXPECT_TRUE(run_e2e::SampleUntilShown(
        x, QStringLiteral("the message bar"), [&] { x.click(scene.at(160, 90)); }, barShown, &caught))
        << game->errorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, RunPickUp, ::testing::Values(Display::Window, Display::ScaledFullScreen),
                         [](const auto& info) { return DisplayName(info.param); });

// ---- The inventory's tab ----

// The built-in tab at the scene's top-left corner stands out on a black and on a white scene.
TEST_F(RunPlayerEndToEnd, TheInventoryTabShowsOnADarkAndOnABrightScene)
{
    WriteGame(QStringLiteral("Dark"), Display::Window);
    storage::ProjectSettingsState& settings = project->settings();
    settings.UseDropDownInventory = true;
    settings.InventoryInvisibleWhenEmpty = false;
    project->writeGeneral();
    WriteColourFrame(QStringLiteral("Dark"), Qt::black);
    WriteColourFrame(QStringLiteral("Bright"), Qt::white);
    WriteFramePacks(*project, QStringLiteral("Dark"), {{HotspotRect(160, 0, 160, 200), GoToAction("Bright"), {}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());

    const run_e2e::Controls controls(x, listing);
    const std::optional<QRect> tab = controls.rectOf(run_e2e::ControlNamed("", "Inventory2"), run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(tab) << game->errorOutput().toStdString();
    EXPECT_GE(tab->width(), 16);
    EXPECT_GE(tab->height(), 10);
    // The scene's corner is the tab's corner.
    const QPoint corner = tab->topLeft();

    const auto light = [](QRgb p) { return Lightness(p) > 160; };
    const auto dark = [](QRgb p) { return Lightness(p) < 96; };
    const int enough = tab->width() * tab->height() / 8;
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("light pixels of the tab on the black scene"),
                                 [&] { return CountPixels(x.screenshot(), *tab, light) >= enough; }));

    x.click(corner + QPoint(240, 100));
    ASSERT_TRUE(run_e2e::WaitForPixel(x, corner + QPoint(100, 100), Qt::white, 4)) << "the bright scene does not open";
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("dark pixels of the tab on the white scene"),
                                 [&] { return CountPixels(x.screenshot(), *tab, dark) >= enough; }));
}

// ---- A frame's sound ----

using fixtures::HasAlsaSink;
using fixtures::SoundReached;

// A home whose ALSA default device writes what it plays to the file `played`.
void WriteFileSoundDevice(const QString& home, const QString& played)
{
    ASSERT_TRUE(fixtures::WriteFileSoundDevice(home, played));
}

// Frames/<frame>.fme and .chn as the frame properties' OK writes them: a colour, and channel 1
// playing the sound file.
void WriteFrameWithSound(ProjectFixture& project, const QString& frame, const QColor& colour, const QString& sound,
                         bool loop)
{
    properties::FramePropertiesValues values =
        properties::DefaultFrameValues(SceneWidth, SceneHeight, QStringLiteral("0.8"), QStringLiteral("2"));
    values.colour = storage::StoredColourNumber(colour);
    values.channels[0].play(sound);
    values.channels[0].loop = loop;
    values.channels[0].volume = 10;
    properties::SaveFrameValues(project.file(QStringLiteral("Frames/") + frame + QStringLiteral(".fme")),
                                project.file(QStringLiteral("Frames/") + frame + QStringLiteral(".chn")), values);
}

// Channel 1 of a frame loops a WAV that the resource window imported as a sound file; the sound
// device, an ALSA device that writes what it plays to a file, receives more than silence.
TEST_F(RunPlayerEndToEnd, AFramesLoopingChannelSoundReachesTheSoundDevice)
{
    if (!HasAlsaSink())
        GTEST_SKIP() << "needs GStreamer's ALSA sink (gstreamer1.0-alsa; scripts/install-deps.sh installs it)";
    WriteGame(QStringLiteral("Cellar"), Display::Window);
    WriteColourFrame(QStringLiteral("Cellar"), QColor(70, 70, 90));
    const QString source = temp.filePath(QStringLiteral("drip.wav"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::ToneWav(1000));
    }
    project->makeCurrent();
    platform::MessageRequests problems;
    const authoring::ImportResult imported =
        authoring::ImportIntoCategory(source, authoring::SoundsCategory, true, platform::AskWithBox(), problems);
    ASSERT_EQ(imported.outcome, authoring::ImportOutcome::Chosen);
    EXPECT_TRUE(problems.isEmpty());

    // Frame Properties > Audio: "Play Sound..." picked the file for channel 1, looping at full volume.
    WriteFrameWithSound(*project, QStringLiteral("Cellar"), QColor(70, 70, 90), imported.name, true);

    const QString played = temp.filePath(QStringLiteral("played.raw"));
    ASSERT_NO_FATAL_FAILURE(StartGame([&](const QString& home) { WriteFileSoundDevice(home, played); }));
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("sound at the device"), [&] { return SoundReached(played); }))
        << game->errorOutput().toStdString();
}

// ---- Damaged MIDI files as a game's sounds ----

// One of the two damaged MIDI files: one whose structure gives it away, and one that a MIDI
// parser cannot get through.
class RunDamagedMidi : public RunPlayerEndToEnd, public ::testing::WithParamInterface<bool> {};

const QColor HallColour(90, 60, 30);
const QColor YardColour(30, 90, 150);

// A pick-up on the porch plays the file on channel 1 and opens the hall, whose own sound on
// channel 1 is the same file; the hall's hotspot opens the yard, whose tone reaches the device.
TEST_P(RunDamagedMidi, AsAPickUpsSoundAndThenAFramesItStopsNeitherThePlayNorTheNextSound)
{
    if (!HasAlsaSink())
        GTEST_SKIP() << "needs GStreamer's ALSA sink (gstreamer1.0-alsa; scripts/install-deps.sh installs it)";
    WriteGame(QStringLiteral("Porch"), Display::Window);
    project->writeFile(QStringLiteral("Areas/noise.mid"),
                       GetParam() ? fixtures::MidiThatHoldsItsParser() : fixtures::MidiOfBrokenStructure());
    project->writeFile(QStringLiteral("Areas/tone.wav"), fixtures::ToneWav(1000));
    project->writeLines(QStringLiteral("Areas/Key.obj"), {QStringLiteral("\"Key.ico\"")});
    project->writeFile(QStringLiteral("Areas/Key.ico"), KeyIcon());

    WriteColourFrame(QStringLiteral("Porch"), PorchColour);
    storage::HotspotAction pickUp = GoToAction(QStringLiteral("Hall"));
    pickUp.AddItem = true;
    pickUp.ItemToAdd = QStringLiteral("Key");
    pickUp.Channels.present = true;
    pickUp.Channels.records = QList<storage::SoundChannelRecord>(storage::SoundChannelBlock::ChannelCount);
    pickUp.Channels.records[0] = {0, false, false, 10, QStringLiteral("noise.mid")};
    WriteFramePacks(*project, QStringLiteral("Porch"), {{HotspotRect(100, 50, 120, 100), pickUp, {}}});
    WriteFrameWithSound(*project, QStringLiteral("Hall"), HallColour, QStringLiteral("noise.mid"), true);
    // The whole hall is the hotspot: the inventory's pop-up covers its top when it opens.
    WriteFramePacks(*project, QStringLiteral("Hall"),
                    {{HotspotRect(0, 0, SceneWidth, SceneHeight), GoToAction(QStringLiteral("Yard")), {}}});
    WriteFrameWithSound(*project, QStringLiteral("Yard"), YardColour, QStringLiteral("tone.wav"), true);

    const QString played = temp.filePath(QStringLiteral("played.raw"));
    ASSERT_NO_FATAL_FAILURE(StartGame([&](const QString& home) { WriteFileSoundDevice(home, played); }));
    const SceneOnScreen porch = WaitForScene(PorchColour, QStringLiteral("the porch"));
    ASSERT_FALSE(HasFailure());
    x.click(porch.at(160, 100));
    const SceneOnScreen hall = WaitForScene(HallColour, QStringLiteral("the hall, after the pick-up's sound"));
    ASSERT_FALSE(HasFailure());
    x.click(hall.at(160, 60));
    WaitForScene(YardColour, QStringLiteral("the yard, after the hall's sound"));
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the yard's tone at the device"), [&] { return SoundReached(played); }))
        << "the device's file holds " << QFileInfo(played).size() << " bytes; " << game->errorOutput().toStdString();
    EXPECT_EQ(game->waitForExit(0), std::nullopt) << "run ended: " << game->errorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RunDamagedMidi, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "OneThatHoldsItsParser" : "OneOfBrokenStructure");
});

} // namespace

namespace {

// ---- Bursts of sounds ----

const QColor BurstColour(60, 90, 40);
const QColor QuietColour(20, 40, 110);

// How a burst's hotspot plays its sounds.
enum class Burst { OldSoundAndMusic, TwoChannels, RandomEventsMidi };

struct BurstCase {
    Burst burst;
    int clicks;
    const char* name;
};

class RunSoundBurst : public RunPlayerEndToEnd, public ::testing::WithParamInterface<BurstCase> {};

// A hotspot that plays sounds on every click, clicked faster than any player could end: the
// game plays on, its thread count stays bounded, a valid sound reaches the device after the
// burst, and the game ends within seconds of quitting.
TEST_P(RunSoundBurst, ClickAfterClickTheGamePlaysOnWithBoundedThreadsAndSoundAfter)
{
    if (!HasAlsaSink())
        GTEST_SKIP() << "needs GStreamer's ALSA sink (gstreamer1.0-alsa; scripts/install-deps.sh installs it)";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    ASSERT_FALSE(xdotool.isEmpty());
    WriteGame(QStringLiteral("Porch"), Display::Window);
    project->writeFile(QStringLiteral("Areas/click.wav"), fixtures::SilentWav(100));
    project->writeFile(QStringLiteral("Areas/tune.mid"), fixtures::MidiTune(2));
    // The old format's music is looked up beside the frames.
    project->writeFile(QStringLiteral("Frames/tune.mid"), fixtures::MidiTune(2));
    project->writeFile(QStringLiteral("Areas/noise.mid"), fixtures::MidiThatHoldsItsParser());
    project->writeFile(QStringLiteral("Areas/tone.wav"), fixtures::ToneWav(1000));

    storage::HotspotAction burst;
    switch (GetParam().burst) {
    case Burst::OldSoundAndMusic:
        burst.OldPlaySound = 1;
        burst.OldSoundFile = QStringLiteral("click.wav");
        burst.OldSoundLoops = false;
        burst.OldPlayMusic = 1;
        burst.OldMusicFile = QStringLiteral("tune.mid");
        break;
    case Burst::TwoChannels:
    case Burst::RandomEventsMidi:
        burst.Channels.present = true;
        burst.Channels.records = QList<storage::SoundChannelRecord>(storage::SoundChannelBlock::ChannelCount);
        if (GetParam().burst == Burst::TwoChannels) {
            burst.Channels.records[0] = {0, false, false, 10, QStringLiteral("click.wav")};
            burst.Channels.records[2] = {0, false, false, 10, QStringLiteral("tune.mid")};
        } else {
            burst.Channels.records[0] = {0, false, false, 10, QStringLiteral("noise.mid")};
        }
        break;
    }
    WriteColourFrame(QStringLiteral("Porch"), BurstColour);
    WriteFramePacks(*project, QStringLiteral("Porch"),
                    {{HotspotRect(20, 20, 120, 120), burst, {}}, {HotspotRect(200, 20, 100, 120), GoToAction("Yard"), {}}});
    // The yard's channel 1 loops the tone, and channel 3 stops; a click anywhere there quits.
    WriteFrameWithSound(*project, QStringLiteral("Yard"), YardColour, QStringLiteral("tone.wav"), true);
    storage::HotspotAction quit;
    quit.QuitGame = 1;
    WriteFramePacks(*project, QStringLiteral("Yard"), {{HotspotRect(0, 0, SceneWidth, SceneHeight), quit, {}}});

    const QString during = temp.filePath(QStringLiteral("during.raw"));
    ASSERT_NO_FATAL_FAILURE(StartGame([&](const QString& home) { WriteFileSoundDevice(home, during); }));
    const SceneOnScreen porch = WaitForScene(BurstColour, QStringLiteral("the porch"));
    ASSERT_FALSE(HasFailure());

    // One click makes every player the burst uses.
    x.click(porch.at(80, 80));
    ASSERT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the first click's sound at the device"), [&] {
        return QFileInfo(during).size() > 0;
    })) << game->errorOutput().toStdString();
    const int threadsAfterOneClick = fixtures::ThreadCount(game->processId());

    const QPoint at = porch.at(80, 80);
    QProcess clicks;
    clicks.setProcessEnvironment([&] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        return environment;
    }());
    clicks.start(xdotool, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                           QString::number(GetParam().clicks), "--delay", "2", "1"});
    int mostThreads = 0;
    ASSERT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the clicks given"), [&] {
        mostThreads = std::max(mostThreads, fixtures::ThreadCount(game->processId()));
        return clicks.state() == QProcess::NotRunning || clicks.waitForFinished(10);
    }));
    EXPECT_EQ(game->waitForExit(0), std::nullopt) << "run ended: " << game->errorOutput().toStdString();

    // The yard, once the game has taken every click: its tone reaches the device anew. (The
    // program reads its device's configuration once, so the file stays; it is made again.)
    ASSERT_TRUE(QFile::remove(during));
    x.click(porch.at(250, 80));
    const SceneOnScreen yard = WaitForScene(YardColour, QStringLiteral("the yard, after the burst"));
    ASSERT_FALSE(HasFailure());
    mostThreads = std::max(mostThreads, fixtures::ThreadCount(game->processId()));
    EXPECT_LE(mostThreads, threadsAfterOneClick + 24)
        << "threads after one click: " << threadsAfterOneClick << ", at most during the burst: " << mostThreads;
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the yard's tone at the device"), [&] { return SoundReached(during); }))
        << game->errorOutput().toStdString();

    x.click(yard.at(160, 100));
    const std::optional<int> exit = game->waitForExit(20000);
    EXPECT_TRUE(exit.has_value()) << "run did not end after quitting: " << game->errorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bursts, RunSoundBurst,
                         ::testing::Values(BurstCase{Burst::OldSoundAndMusic, 2000, "OldFormatSoundAndMusic"},
                                           BurstCase{Burst::TwoChannels, 1000, "WavOnChannel1AndMidiOnChannel3"},
                                           BurstCase{Burst::RandomEventsMidi, 1500, "RandomEventsMidiOnChannel1"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
