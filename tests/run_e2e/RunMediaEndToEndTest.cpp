// `run` carries its media module and loads it from memory when a file first plays: it starts with
// no sound library loaded. A video still gets the library's video widget in the game window on a
// private X server, and its pictures show there: a frame's video and a hotspot's, in the classic
// AVI and in the Ogg Theora and WebM that Linux tools make, played from the game's folder, from a
// package the editor plays, and installed with its name coded.
#include "Controls.h"
#include "FrameFixtures.h"
#include "GameInstaller.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "distribution/InstallerScript.h"
#include "storage/MediaNames.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int WindowTimeoutMs = run_e2e::EffectTimeoutMs;
const QColor FrameColour(40, 120, 60);
const QString Title = QStringLiteral("Video Porch");

enum class Source { Frame, Hotspot };
enum class Player { Run, Package, Installed };

struct VideoPlay {
    const char* name;
    const char* file;            // in Frames
    QStringList encoder;         // GStreamer elements between the raw pictures and the file
    Source source;
    Player player;
};

// A failure names the case, not its bytes.
void PrintTo(const VideoPlay& play, std::ostream* out)
{
    *out << play.name;
}

const QStringList Avi = {"jpegenc", "!", "avimux"};
const QStringList OggTheora = {"theoraenc", "!", "oggmux"};
const QStringList WebM = {"vp8enc", "!", "webmmux"};

const VideoPlay Plays[] = {
    {"AviFromAFrameInRun", "intro.avi", Avi, Source::Frame, Player::Run},
    {"OgvFromAFrameInRun", "intro.ogv", OggTheora, Source::Frame, Player::Run},
    {"WebmFromAFrameInRun", "intro.webm", WebM, Source::Frame, Player::Run},
    {"OgvFromAHotspotInRun", "intro.ogv", OggTheora, Source::Hotspot, Player::Run},
    {"WebmFromAHotspotInRun", "intro.webm", WebM, Source::Hotspot, Player::Run},
    {"WebmFromAFrameInAPackage", "intro.webm", WebM, Source::Frame, Player::Package},
    {"OgvFromAHotspotInAPackage", "intro.ogv", OggTheora, Source::Hotspot, Player::Package},
    {"WebmFromAHotspotInstalled", "intro.webm", WebM, Source::Hotspot, Player::Installed},
    {"OgvFromAFrameInstalled", "intro.ogv", OggTheora, Source::Frame, Player::Installed},
};

// The elements of the pipeline that GStreamer lacks.
QStringList MissingElements(const QStringList& pipeline)
{
    const QString inspect = QStandardPaths::findExecutable(QStringLiteral("gst-inspect-1.0"));
    QStringList missing;
    for (const QString& element : pipeline) {
        if (element == u'!')
            continue;
        if (inspect.isEmpty() || QProcess::execute(inspect, {QStringLiteral("--exists"), element}) != 0)
            missing.append(element);
    }
    return missing;
}

// The test picture's bars: its cyan bar is nowhere else on the screen.
bool CyanBarShows(const XSession& x)
{
    const QImage screen = x.screenshot().convertToFormat(QImage::Format_RGB32);
    int cyan = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int column = 0; column < screen.width(); ++column)
            cyan += qRed(line[column]) < 60 && qGreen(line[column]) > 190 && qBlue(line[column]) > 190;
    }
    return cyan > 100;
}

class RunMediaEndToEnd : public run_e2e::XSessionTest, public ::testing::WithParamInterface<VideoPlay> {
protected:
    void TearDown() override
    {
        XSessionTest::TearDown();
        if (game)
            game->killGroup();
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(30000);
        }
    }

    // A game on one frame whose video (stretched into a rectangle of its own, so that it has a
    // size before its file has loaded) plays as the frame opens or when its one hotspot, the whole
    // scene, is clicked.
    void WriteGame(ProjectFixture& project, const VideoPlay& play)
    {
        WriteGameStartingOn(project, QStringLiteral("Porch"), Title);
        // Thirty seconds of a test picture at 80 x 60, long enough to be seen on a busy machine.
        QDir().mkpath(project.file(QStringLiteral("Frames")));
        ASSERT_EQ(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")),
                                    QStringList{"-q", "videotestsrc", "num-buffers=150", "!",
                                                "video/x-raw,width=80,height=60,framerate=5/1", "!"}
                                        + play.encoder
                                        + QStringList{"!", "filesink", "location=" + project.file("Frames/" + QString::fromLatin1(play.file))}),
                  0);
        storage::FrameSettings frame;
        frame.FrameStyle = 0;
        frame.FrameBackground = QString::number(storage::StoredColourNumber(FrameColour));
        if (play.source == Source::Frame) {
            frame.VideoFile = QString::fromLatin1(play.file);
            frame.VideoWidth = 120;
            frame.VideoHeight = 90;
        }
        WriteFrameSettings(project, QStringLiteral("Porch"), frame);
        if (play.source == Source::Hotspot) {
            storage::HotspotAction click;
            click.PlayVideo = 1;
            click.VideoFile = QString::fromLatin1(play.file);
            click.VideoWidth = 120;
            click.VideoHeight = 90;
            WriteFramePacks(project, QStringLiteral("Porch"), {{HotspotRect(0, 0, 320, 200), click, {}}});
        }
    }

    // Starts the game as the player meets it; what it writes to its standard error, for failures.
    void StartGame(const VideoPlay& play)
    {
        const QString root = temp.path() + u'/';
        ProjectFixture project(root + QStringLiteral("projects"), QStringLiteral("Porch"));
        ASSERT_NO_FATAL_FAILURE(WriteGame(project, play));
        switch (play.player) {
        case Player::Run:
            game.emplace(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), QStringLiteral("Porch"));
            break;
        case Player::Package: {
            const QString package = root + QStringLiteral("Porch.vh1");
            const QString failure = run_e2e::BuildPackage(project.path(), root, package, QStringLiteral("Porch"), Title);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("VH_WIDGET_LISTING"), listing());
            ASSERT_TRUE(run_e2e::StartEditorOnPackage(editor, QStringLiteral(VH_EDITOR_PROGRAM), package, root,
                                                      x.display(), environment))
                << editor.errorString().toStdString();
            errors = [this] { return QString::fromLocal8Bit(editor.readAllStandardError()); };
            return;
        }
        case Player::Installed: {
            // The author asked for the sounds' and videos' names to be coded too.
            distribution::DistributionOptions options;
            options.ChangeAudioVideoExtensions = true;
            const distribution::InstallerScriptInput input = run_e2e::WriteInstallerScript(project.path(), root, options);
            const QString installed = root + QStringLiteral("installed");
            const QString failure = run_e2e::CompileAndInstall(input, root, installed);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
            const QString plain = QStringLiteral("/Frames/") + QString::fromLatin1(play.file);
            EXPECT_FALSE(QFileInfo::exists(installed + plain));
            ASSERT_TRUE(QFileInfo::exists(installed + storage::GetCompiledFileName(plain, false, true)))
                << "the video is not installed under its coded name";
            game.emplace(installed + u'/' + input.SoftwareTitle, installed, input.SoftwareTitle);
            break;
        }
        }
        ASSERT_TRUE(game->ok()) << game->error().toStdString();
        qputenv("VH_WIDGET_LISTING", listing().toLocal8Bit());
        const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
        ASSERT_TRUE(game->start(x.display()));
        errors = [this] { return game->errorOutput(); };
    }

    QString listing() const { return temp.filePath(QStringLiteral("widget-listing.txt")); }

    std::optional<RunningGame> game;
    QProcess editor;
    std::function<QString()> errors = [] { return QString(); };
};

} // namespace

TEST(RunBinary, StartsWithNoSoundLibraryLoaded)
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        GTEST_SKIP() << "needs ldd";
    QProcess process;
    process.start(ldd, {QStringLiteral(VH_RUN_PROGRAM)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(process.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
    for (const char* sound : {"libQt6Multimedia", "libpulse", "libasound", "libgst", "libfluidsynth"})
        EXPECT_FALSE(libraries.contains(QLatin1String(sound))) << sound << " is loaded at the start";
}

TEST_P(RunMediaEndToEnd, TheVideosPicturesReachTheScreen)
{
    const VideoPlay& play = GetParam();
    const QStringList missing = MissingElements(QStringList{"videotestsrc"} + play.encoder);
    if (!missing.isEmpty())
        GTEST_SKIP() << "GStreamer lacks " << missing.join(u' ').toStdString()
                     << " (gstreamer1.0-tools and the plugins scripts/install-deps.sh installs)";
    ASSERT_NO_FATAL_FAILURE(StartGame(play));
    const std::optional<run_e2e::XWindow> window = x.waitForWindow(Title + u'$', WindowTimeoutMs);
    ASSERT_TRUE(window.has_value()) << "no game window: " << errors().toStdString();

    if (play.source == Source::Hotspot) {
        // The scene's middle, away from the video's rectangle in its top left corner.
        const QPoint middle = window->geometry.center();
        ASSERT_TRUE(run_e2e::WaitForPixel(x, middle, FrameColour, 12)) << errors().toStdString();
        EXPECT_FALSE(CyanBarShows(x)) << "the video plays before the click";
        x.click(middle);
    }

    // The video's widget, which only the media library makes, stands in the game window.
    const run_e2e::Controls controls(x, listing());
    std::optional<QList<run_e2e::ListedControl>> listed;
    const bool played = run_e2e::WaitUntil(
        [&] {
            listed = controls.list(WindowTimeoutMs);
            return listed && std::any_of(listed->begin(), listed->end(), [](const run_e2e::ListedControl& control) {
                       return control.className == QStringLiteral("QVideoWidget");
                   });
        },
        WindowTimeoutMs);
    QStringList classes;
    for (const run_e2e::ListedControl& control : listed.value_or(QList<run_e2e::ListedControl>()))
        classes << control.className;
    EXPECT_TRUE(played) << "no video widget in the game window, only " << classes.join(u' ').toStdString()
                        << "; errors: " << errors().toStdString();
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the video's picture"), [&] { return CyanBarShows(x); }))
        << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Videos, RunMediaEndToEnd, ::testing::ValuesIn(Plays),
                         [](const auto& info) { return std::string(info.param.name); });
