// "VideoPlayerObject": scripts drive the game's one-time video player (a recording one here) and
// read what it plays, also the game's own video; the names they give stay inside the game's folder.
#include "GameEffectsFixture.h"

#include "scripting/windows/GameWindowScriptHost.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectVariables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Runs VBScript through a real script host over a started game and checks each property twice
// where it matters: as the script reads it back, and as the recording player logged it. A test
// calls startHost first, then passes code to run, whose scripts hand their result back through the
// project variable Note. Message boxes and player events pile up over a test, so a check on their
// number covers everything since the last clear.
class VideoPlayerObjectTest : public GameEffectsTest {
protected:
    // The host is built on *game, so the game has to be started first. The Frames folder must
    // exist before touch can create files in it.
    void startHost()
    {
        startEffectsGame();
        host = std::make_unique<scripting::GameWindowScriptHost>(*game);
        QDir().mkpath(project->file("Frames"));
    }
    void TearDown() override
    {
        // The host was built on the game, so it goes before the base fixture tears down; left to
        // the member's destructor, it would outlive that step.
        host.reset();
        GameEffectsTest::TearDown();
    }
    // Runs the code, which must not fail, and answers the variable Note.
    QString run(const QString& code)
    {
        // A true result means the script failed. EXPECT is used because ASSERT cannot return from
        // a function with a value, so after a failure Note is still read and may hold an older
        // result.
        EXPECT_FALSE(host->ExecuteVBScript(code, false)) << code.toStdString();
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString();
    }
    // Creates an empty file, enough where only its existence counts. A failed ASSERT leaves this
    // helper only, and the calling test runs on.
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    std::unique_ptr<scripting::GameWindowScriptHost> host;
};

TEST_F(VideoPlayerObjectTest, AScriptPlaysPausesAndStopsAVideoAndReadsWhatThePlayerKnows)
{
    startHost();
    touch(project->file("Frames/Intro.avi"));
    // Intro.avi is empty, so the picture size the script reads must come from the recorder.
    videoRecorder().setImageSourceSize(QSize(160, 120));
    // PlayState is added to Note three times: 0 once the file is set with AutoStart off, 2 after
    // Play and 1 after Pause, giving "021". The script writes the name in lower case with a
    // backslash, yet FileName answers the path as spelled on disk.
    const QString note = run("VideoPlayerObject.AutoStart = False\r\n"
                             "VideoPlayerObject.AutoRewind = False\r\n"
                             "VideoPlayerObject.ClickToPlay = False\r\n"
                             "VideoPlayerObject.FileName = \"frames\\intro.avi\"\r\n"
                             "Note = VideoPlayerObject.PlayState\r\n"
                             "VideoPlayerObject.Play\r\n"
                             "Note = Note & VideoPlayerObject.PlayState\r\n"
                             "VideoPlayerObject.Pause\r\n"
                             "Note = Note & VideoPlayerObject.PlayState\r\n"
                             "VideoPlayerObject.CurrentPosition = 2.5\r\n"
                             "Note = Note & \"|\" & VideoPlayerObject.CurrentPosition & \"|\" & VideoPlayerObject.ImageSourceWidth"
                             " & \"x\" & VideoPlayerObject.ImageSourceHeight & \"|\" & VideoPlayerObject.AutoStart"
                             " & VideoPlayerObject.AutoRewind & VideoPlayerObject.ClickToPlay & \"|\" & VideoPlayerObject.FileName\r\n"
                             "VideoPlayerObject.Stop\r\n"
                             "Note = Note & \"|\" & VideoPlayerObject.PlayState");
    const QString path = storage::ProjectPaths().ProjectPath + "Frames/Intro.avi";
    EXPECT_EQ(note, "021|2.5|160x120|FalseFalseFalse|" + path + "|0");
    EXPECT_TRUE(boxes.shown().isEmpty());
    platform::RecordingMediaPlayer& video = videoRecorder();
    EXPECT_EQ(video.actions(), QStringList({"file:" + path, "play", "pause", "position", "stop"}));
    EXPECT_FALSE(video.AutoStart());
    EXPECT_FALSE(video.AutoRewind());
    EXPECT_FALSE(video.ClickToPlay());

    // A name from AppObject.Path, and a file that is not there: the game's missing-file warning,
    // and the player gets the name to fail on, as with the game's own videos.
    EXPECT_EQ(run("VideoPlayerObject.FileName = AppObject.Path & \"/Frames/INTRO.AVI\"\r\n"
                  "Note = VideoPlayerObject.FileName"),
              path);
    EXPECT_EQ(run("VideoPlayerObject.FileName = \"Frames\\gone.avi\"\r\n"
                  "Note = VideoPlayerObject.PlayState"),
              "0");
    // The boxes were not cleared since the start, so a count of one also shows that the INTRO.AVI
    // name raised no warning.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.contains("gone.avi"));
}

TEST_F(VideoPlayerObjectTest, AScriptSetsThePlayCountVolumeRateAndContextMenuAndReadsThemBack)
{
    startHost();
    platform::RecordingMediaPlayer& video = videoRecorder();
    const bool menu = !video.EnableContextMenu(); // the other way from the game's own setting
    EXPECT_EQ(run(QString("VideoPlayerObject.PlayCount = 0\r\n"
                          "VideoPlayerObject.Volume = -800\r\n"
                          "VideoPlayerObject.Rate = 1.5\r\n"
                          "VideoPlayerObject.EnableContextMenu = %1\r\n"
                          "Note = VideoPlayerObject.PlayCount & \"|\" & VideoPlayerObject.Volume & \"|\""
                          " & VideoPlayerObject.Rate & \"|\" & VideoPlayerObject.EnableContextMenu")
                      .arg(menu ? "True" : "False")),
              QString("0|-800|1.5|") + (menu ? "True" : "False"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Reading the player itself shows that the values reached it and were not merely remembered by
    // the script object.
    EXPECT_EQ(video.PlayCount(), 0);
    EXPECT_EQ(video.Volume(), -800);
    EXPECT_EQ(video.Rate(), 1.5);
    EXPECT_EQ(video.EnableContextMenu(), menu);
}

TEST_F(VideoPlayerObjectTest, AScriptSeesTheVideoTheGamePlays)
{
    startHost();
    touch(project->file("Frames/intro.avi"));
    // The game starts this video, so the script's 2 is read from a player it never touched.
    media->PlayMovieWithStop("intro.avi", false, 0, 0, 0, 0);
    EXPECT_EQ(run("Note = VideoPlayerObject.FileName & \"|\" & VideoPlayerObject.PlayState"),
              storage::ProjectPaths().FramesPath + "intro.avi|2");
    media->StopOneTimeVideoPlayer();
    EXPECT_EQ(run("Note = VideoPlayerObject.PlayState"), "0");
}

// A file that exists outside the game's folder, reached by "..", by its full path and through a
// link inside the game's folder.
TEST_F(VideoPlayerObjectTest, ANameLeadingOutsideTheGameFolderPlaysNothing)
{
    startHost();
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("outside.avi");
    touch(outside);
    // The link's own name lies inside Frames, so only following it to its target reveals that it
    // leads out.
    ASSERT_TRUE(QFile::link(outside, project->file("Frames/linked.avi")));
    const QString up = QDir(project->file("Frames")).relativeFilePath(outside).replace('/', '\\');
    // Without a leading ".." the first name would not climb out of Frames, and that case would
    // prove nothing.
    ASSERT_TRUE(up.startsWith("..\\"));
    const QString names[] = {"Frames\\" + up, outside, "Frames\\linked.avi"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        boxes.clear();
        videoRecorder().clearEvents();
        // A backslash is an ordinary character in a VBScript string, so the name can be pasted in
        // unescaped.
        EXPECT_EQ(run("VideoPlayerObject.FileName = \"" + name + "\"\r\n"
                      "VideoPlayerObject.Play\r\n"
                      "Note = VideoPlayerObject.FileName & \"|\" & VideoPlayerObject.PlayState"),
                  "|0");
        // The player is handed an empty name, and the Play that follows still reaches it but
        // leaves PlayState at 0.
        EXPECT_EQ(videoRecorder().actions(), QStringList({"file:", "play"}));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    }
}
