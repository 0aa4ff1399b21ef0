// Hostile and damaged game folders played in a game window with every real service, as `run`
// assembles it. Decoy files sit in a folder outside the game; each case ends with the expected
// box (or plays on), without blocking, and the decoys are byte for byte as they were.
#include "runtime/GameSession.h"

#include "FrameFixtures.h"
#include "GameTestFixture.h"

#include "platform/Clock.h"
#include "platform/FolderConfinement.h"
#include "player/windows/GameLoadTarget.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectVariables.h"
#include "storage/SavedGameFile.h"
#include "storage/SavedGameLoading.h"
#include "storage/SavedGames.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace {

// Declared early because the case's functions take the fixture, while the fixture is itself
// parameterized by the case.
class HostileGameFolder;

// The functions run in the order build, play, expectedBox, all within one test.
struct HostileCase {
    const char* name;
    std::function<void(HostileGameFolder&)> build; // lays out the hostile game folder
    std::function<void(HostileGameFolder&)> play;   // plays it in the game window
    std::function<QString()> expectedBox;            // a text the one box shows; empty: no box
};

// Test names and failure messages show the case's name.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Members are public, and the base's boxes and project are made so, because the case functions are
// plain lambdas outside the class.
class HostileGameFolder : public GameTestBase, public ::testing::WithParamInterface<HostileCase> {
public:
    using GameTestBase::boxes;
    using GameTestBase::project;

    void SetUp() override
    {
        GameTestBase::SetUp();
        platform::SetClock(&clock); // the load's pauses take no time
        // Saved games go to the game's folder unless a case gives the player a documents folder.
        storage::SavedGameFolderSeams().documentsFolder = [this] { return documents; };
        outside.write("decoy.sav", "decoy save bytes");
        outside.write("Game.ini", "[Section]\r\nKey=decoy\r\n");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        picture.save(outside.file("decoy.bmp"));
        // Evil.fme is written by the real frame writer, so a climbing frame name leads to an
        // actual frame file and not to nothing.
        storage::SaveNewFrameSettingsFile(outside.file("Evil.fme"), 0, "65280", false);
        decoys = Snapshot();
        // Stops the test if a decoy was not written, which would make the final comparison prove
        // less.
        ASSERT_EQ(decoys.size(), 4);
    }
    void TearDown() override
    {
        session.Close();
        // The function holds this fixture's pointer and the clock is a member, so both must be
        // withdrawn before the fixture is destroyed.
        storage::SavedGameFolderSeams().documentsFolder = nullptr;
        platform::SetClock(nullptr);
        GameTestBase::TearDown();
    }

    // Every file below the outside folder with its bytes.
    QMap<QString, QByteArray> Snapshot() const
    {
        // Keyed by path, so comparing two snapshots shows added and removed files as well as
        // changed bytes.
        QMap<QString, QByteArray> files;
        QDirIterator it(outside.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            files.insert(it.filePath(), file.readAll());
        }
        return files;
    }

    // A name that climbs from the game folder's subfolder to the outside file, with backslashes
    // as game files store them.
    QString Climbing(const QString& subfolder, const QString& outsideFile) const
    {
        // With the game in /t/a and the decoys in /t/b, Evil seen from Frames becomes
        // ..\..\b\Evil.
        QString relative = QDir(project->file(subfolder)).relativeFilePath(outside.file(outsideFile));
        return relative.replace(u'/', u'\\');
    }
    // The target is what the link points to; the link's parent folders are made when missing.
    void Link(const QString& target, const QString& link)
    {
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(target, link)) << qPrintable(link);
    }
    // Opening a named pipe for reading normally blocks until a writer comes, so code that simply
    // opened it would hang the test.
    void Pipe(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << qPrintable(path);
    }
    void Hall(const storage::FrameSettings& settings) { WriteFrameSettings(*project, "Hall", settings); }
    // The picture is named as the game stores it, relative to the Frames folder.
    static storage::FrameSettings PictureFrame(const QString& picture)
    {
        storage::FrameSettings settings;
        settings.FrameStyle = 1;
        settings.FrameBackground = picture;
        return settings;
    }

    // Writes the settings, so changes made to them in build take effect here. No frame is opened
    // yet: a case picks OpenFrame or StartNewGame itself.
    player::Game& Open()
    {
        project->writeGeneral();
        storage::ResetProjectPaths();
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        player::Game& window = session.NewGameWindow();
        window.ResetAll(false);
        window.show();
        return window;
    }
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Needs Open first, which installs the script host. The result is not used; cases judge by
    // boxes, files and variables.
    void Run(const QString& code)
    {
        player::GameServices().scriptHost->ExecuteVBScriptAndConsequences(code, true);
        Settle();
    }
    // As the save and load dialogs do: the boxes of a refusal are shown.
    bool Save(const QString& name)
    {
        platform::MessageRequests problems;
        const bool saved = storage::SaveGameAs(name, storage::RunningGameState{}, problems);
        platform::ShowMessages(problems);
        return saved;
    }
    // The target wraps the session's current window, so Open must have come first.
    bool Load(const QString& name)
    {
        player::GameLoadTarget target(*session.game(), nullptr);
        platform::MessageRequests problems;
        const bool loaded = storage::LoadSavedGame(name, true, target, problems);
        platform::ShowMessages(problems);
        return loaded;
    }
    // The trailing slash is needed because paths are appended directly. The function installed in
    // SetUp reads the member at call time, so setting it in build is early enough.
    void UseDocumentsFolder()
    {
        documents = folder.file("documents") + '/';
    }

    platform::FakeClock clock;
    TempFolder outside;
    QString documents;
    QMap<QString, QByteArray> decoys;
    runtime::GameSession session;
};

// These are functions because the case table is built before main runs; the texts are fetched only
// when a case is checked.
QString MissingFileBox() { return storage::InterfaceText(33); }
QString OutsideBox() { return platform::OutsideFolderDescription(); }
QString NotPlainBox() { return platform::NotPlainFileDescription(); }
// Only a fragment, which is enough since the test looks for a box that contains it.
QString MissingFrameBox() { return QStringLiteral("could not be found"); }

// Entries give the name, build, play and the expected box, in that order.
const HostileCase Cases[] = {
    {"LinkedSaveSlotSavedOver",
     [](HostileGameFolder& t) { t.Link(t.outside.file("decoy.sav"), t.project->file("Slot.sav")); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         EXPECT_FALSE(t.Save("Slot"));
         EXPECT_TRUE(t.Save("Fresh")); // a plain slot beside it saves as before
     },
     NotPlainBox},
    {"LinkInTheUsersSaveFolderSavedOver",
     [](HostileGameFolder& t) {
         // Comes first, since the link's path is built from the documents folder.
         t.UseDocumentsFolder();
         t.Link(t.outside.file("decoy.sav"), t.documents + "Savegames/The Hall/Slot.sav");
     },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         EXPECT_FALSE(t.Save("Slot"));
     },
     NotPlainBox},
    {"LinkedFolderUnderExternalWrittenByWriteINI",
     [](HostileGameFolder& t) { t.Link(t.outside.path(), t.project->file("External/Linked")); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         t.Run("Action.WriteINI \"External\\Linked\\Game.ini\", \"Section\", \"Key\", \"overwritten\"");
         // The refused write must not land in External itself under the bare file name either.
         EXPECT_FALSE(QFile::exists(t.project->file("External/Game.ini")));
     },
     OutsideBox},
    {"LinkedExternalFolderWrittenByWriteINI",
     [](HostileGameFolder& t) {
         // The folder has to go first, because a link cannot be made where something already
         // exists. Here External itself is the link, so the script's plain file name is enough to
         // lead outside.
         QDir(t.project->file("External")).removeRecursively();
         t.Link(t.outside.path(), t.project->file("External"));
     },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         t.Run("Action.WriteINI \"Game.ini\", \"Section\", \"Key\", \"overwritten\"");
     },
     OutsideBox},
    {"LinkedFolderUnderExternalWrittenBySaveAPicture",
     [](HostileGameFolder& t) { t.Link(t.outside.path(), t.project->file("External/Linked")); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         // The target name is that of an existing decoy, so a write through the link would show up
         // in the final comparison.
         t.Run("Set p = Action.LoadGraphicFile(\"\")\r\nAction.SaveAPicture p, \"External\\Linked\\decoy.bmp\"");
     },
     OutsideBox},
    {"ClimbingInitialFrame",
     [](HostileGameFolder& t) {
         // Changed in memory only; Open writes it to disk.
         t.project->settings().InitialFrame = t.Climbing("Frames", "Evil");
     },
     [](HostileGameFolder& t) {
         // StartNewGame is used because it goes to the initial frame, which OpenFrame would
         // bypass.
         t.Open().StartNewGame();
         EXPECT_TRUE(t.session.game()->FramesHistory.isEmpty()); // no frame was opened
     },
     MissingFrameBox},
    {"ClimbingGoToFrame",
     [](HostileGameFolder& t) {
         // The hotspot covers 0 to 50 both ways, so the click at 25, 25 lands in its middle.
         WriteFramePacks(*t.project, "Hall", {{HotspotRect(0, 0, 50, 50), GoToAction(t.Climbing("Frames", "Evil")), {}}});
     },
     [](HostileGameFolder& t) {
         player::Game& window = t.Open();
         window.OpenFrame("Hall");
         // The click goes to the native window, so the point is mapped from the picture box
         // through the screen into window coordinates.
         QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                           window.mapFromGlobal(window.PictureBox->mapToGlobal(QPoint(25, 25))));
         t.Settle();
         EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall");
     },
     MissingFrameBox},
    {"ClimbingFramePicture",
     [](HostileGameFolder& t) { t.Hall(HostileGameFolder::PictureFrame(t.Climbing("Frames", "decoy.bmp"))); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         // The frame opens without its picture.
         EXPECT_TRUE(t.session.game()->BackImage->pixmap().isNull());
     },
     MissingFileBox},
    {"ClimbingHotspotPicture",
     [](HostileGameFolder& t) {
         // The hotspot is as large as the 8 by 8 decoy, and its picture is looked up from Areas,
         // so the climb starts there.
         storage::HotspotAppearance look = HotspotRect(0, 0, 8, 8);
         look.HasPicture = true;
         look.PictureFile = t.Climbing("Areas", "decoy.bmp");
         WriteFramePacks(*t.project, "Hall", {{look, std::nullopt, {}}});
     },
     [](HostileGameFolder& t) { t.Open().OpenFrame("Hall"); },
     MissingFileBox},
    {"PipeAsFramePicture",
     [](HostileGameFolder& t) {
         // The pipe lies in the right folder under a normal name, so only its file type can give
         // it away.
         t.Pipe(t.project->file("Frames/Pipe.bmp"));
         t.Hall(HostileGameFolder::PictureFrame("Pipe.bmp"));
     },
     [](HostileGameFolder& t) { t.Open().OpenFrame("Hall"); },
     MissingFileBox},
    {"PipeAsSound",
     [](HostileGameFolder& t) {
         t.Pipe(t.project->file("Areas/Pipe.wav"));
         storage::FrameSettings settings;
         // The background is a number and not a file name, so the missing-file box can only be
         // about the sound.
         settings.FrameBackground = "255";
         settings.OldSoundFile = "Pipe.wav";
         t.Hall(settings);
     },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall"); // and it plays on
     },
     MissingFileBox},
    {"PipeAsSaveLoaded",
     [](HostileGameFolder& t) { t.Pipe(t.project->file("Piped.sav")); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         // Loading a pipe is reported with another text than saving over one, which the next case
         // covers.
         EXPECT_FALSE(t.Load("Piped"));
     },
     [] { return QStringLiteral("Unable to load"); }},
    {"PipeAsSaveSavedOver",
     [](HostileGameFolder& t) { t.Pipe(t.project->file("Piped.sav")); },
     [](HostileGameFolder& t) {
         t.Open().OpenFrame("Hall");
         EXPECT_FALSE(t.Save("Piped"));
     },
     NotPlainBox},
    {"FolderNamedLikeAPicture",
     [](HostileGameFolder& t) {
         // The name exists, so a test for existence alone would not catch that it is a folder.
         QDir().mkpath(t.project->file("Frames/Folder.bmp"));
         t.Hall(HostileGameFolder::PictureFrame("Folder.bmp"));
     },
     [](HostileGameFolder& t) { t.Open().OpenFrame("Hall"); },
     MissingFileBox},
    {"WellFormedGamePlaysWithoutABox",
     [](HostileGameFolder& t) {
         // The counterpart to the other cases: with ordinary files the same picture, script and
         // save routes work, so the refusals are not caused by the fixture.
         QImage picture(8, 8, QImage::Format_RGB32);
         picture.fill(Qt::blue);
         picture.save(t.project->file("Frames/Hall.bmp"));
         t.Hall(HostileGameFolder::PictureFrame("Hall.bmp"));
     },
     [](HostileGameFolder& t) {
         t.Open().StartNewGame();
         EXPECT_FALSE(t.session.game()->BackImage->pixmap().isNull());
         // Reading the key back shows that the write went where later reads look.
         t.Run("Action.WriteINI \"Game.ini\", \"Section\", \"Key\", \"mine\"\r\n"
               "Note = Action.ReadINI(\"Game.ini\", \"Section\", \"Key\")");
         EXPECT_EQ(storage::ProjectVariables().VariablesVariant.Item("Note").Value().toString(), "mine");
         EXPECT_TRUE(t.Save("Mine"));
         EXPECT_TRUE(t.Load("Mine"));
     },
     nullptr},
};

// Runs one table entry; the decoys are compared last, after all that the case does.
TEST_P(HostileGameFolder, EndsWithItsBoxAndLeavesTheDecoysAlone)
{
    const HostileCase& c = GetParam();
    c.build(*this);
    c.play(*this);
    QStringList texts;
    for (const platform::MessageRequest& box : boxes.shown())
        texts.append(box.text);
    // An empty function counts as false, so a case given nullptr must end without a box.
    if (c.expectedBox) {
        const QString expected = c.expectedBox();
        EXPECT_FALSE(texts.filter(expected).isEmpty()) << "expected a box with \"" << qPrintable(expected)
                                                        << "\", shown: " << qPrintable(texts.join(" | "));
    } else {
        EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join(" | "));
    }
    EXPECT_EQ(Snapshot(), decoys);
}

// gtest builds test names from these, so a case's name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileGameFolder, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A suite of its own for a plain TEST_F, which has no parameter: GetParam must not be called in
// it.
class UnknownVariablesSave : public HostileGameFolder {};

TEST_F(UnknownVariablesSave, ShowsOneBoxAndTheGameGoesOn)
{
    Open().OpenFrame("Hall");
    storage::SavedGame save;
    // Another frame than the open one, so the load can be seen to have changed it.
    save.frame = "Cellar";
    for (int i = 0; i < 100000; ++i)
        save.variables.append({QStringLiteral("Unknown%1").arg(i), 1});
    // Comes after the 100000 unknown names, so its value shows that the load carried on to the end
    // of the list.
    save.variables.append({"Door", 1});
    storage::WriteSavedGame(project->file("Flood.sav"), save);
    ASSERT_TRUE(Load("Flood"));
    // Fatal, because the next line takes the first box.
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.contains("'Unknown0', 'Unknown1'")) << qPrintable(text.left(400));
    // The box names ten variables, Unknown0 to Unknown9, and counts the rest: 100000 - 10 = 99990.
    EXPECT_TRUE(text.contains("'Unknown9' and 99990 more")) << qPrintable(text.left(400));
    EXPECT_EQ(storage::ProjectVariables().Variables.Item("Door").Value(), 1);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
}

} // namespace
