// The editor started with a package: a package built from a small project plays up to its title
// screen and leaves nothing behind when its game ends; bad packages and bad command lines give
// their messages and leave nothing behind either.
#include "../kit/BoxFit.h"
#include "../../fixtures_support/TempFolder.h"
#include "FrameFixtures.h"
#include "ProjectFixture.h"

#include "distribution/CompiledProject.h"
#include "distribution/PackageBuildJob.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "player/windows/frmWelcome.h"
#include "runtime/GameSession.h"
#include "shell/EditorPaths.h"
#include "kit/UIBackgroundModule.h"
#include "shell/windows/EditorStartUp.h"
#include "shell/windows/frmMenu.h"
#include "platform/SkinnedMessageBox.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class EditorStartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(temp.filePath("runtime"));
        QFile::setPermissions(temp.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", temp.filePath("runtime").toLocal8Bit());
        platform::SetClock(&clock);
        platform::SettingsStore::SetDefaultRootFolder(temp.filePath("settings"));
        documents = temp.filePath("Documents");
        sharedTemp = documents + "/Varnholt v4.7/Shared/Temp";
        package = temp.filePath("Desktop/Castle.vh1");
        QDir().mkpath(temp.filePath("Desktop"));

        ProjectFixture project(temp.filePath("Projects"), "Castle");
        project.settings().SoftwareTitle = "The Castle";
        project.settings().AuthorName = "Ann Author";
        project.createAsEditor();
        BuildPackage(project, {"Castle", "The Castle", "Ann Author", "1.0", "", ""});
    }

    // Builds the package from the project as the editor does; the editor's state is reset after.
    void BuildPackage(const ProjectFixture& project, const distribution::PackageSettings& settings)
    {
        distribution::PackageBuildInput input;
        input.projectPath = project.path();
        input.sharedTempPath = temp.filePath("BuildTemp");
        input.packagePath = package;
        input.settings = settings;
        messages.queueAnswer(platform::AnswerNo); // do not open the package's folder
        const auto outcome = distribution::PackageBuildJob(input).run();
        for (const platform::MessageRequest& box : messages.shown()) {
            if (box.title == "Compilation Completed") {
                EXPECT_EQ(kit_test::PlainBoxProblems(box, "compilation-completed").join('\n').toStdString(), "");
            }
        }
        messages.clear();
        ResetState();
        ASSERT_EQ(outcome, distribution::PackageBuildJob::Outcome::Completed);
    }

    void TearDown() override
    {
        ResetState();
        QApplication::setQuitOnLastWindowClosed(true);
        platform::SettingsStore::SetDefaultRootFolder(QString());
        platform::SetClock(nullptr);
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }

    static void ResetState()
    {
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = storage::ApplicationPathState();
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
        storage::ClearProjectSettings();
        shell::ResetEditorPaths();
        distribution::ResetCompiledProject();
    }

    std::unique_ptr<shell::EditorStartUp> StartUp(const QStringList& arguments)
    {
        return std::make_unique<shell::EditorStartUp>(arguments, shell::EditorStartUp::Folders{temp.filePath("App"), documents},
                                                      [this] { ++programEnds; });
    }

    // Every file and folder below the user's documents folder.
    QStringList UserDataLeft() const
    {
        QStringList left;
        QDirIterator it(documents, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << QDir(documents).relativeFilePath(it.next());
        return left;
    }
    QStringList UnpackFoldersLeft() const
    {
        return QDir(sharedTemp).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString recorded(const QString& section) const
    {
        return platform::SettingsStore().GetSetting("Settings", section, "Version 4.7.1");
    }

    QTemporaryDir temp;
    QByteArray previousRuntime;
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox messages;
    platform::ScopedRecordingSkinnedMessageBox skinned;
    QString documents;
    QString sharedTemp;
    QString package;
    int programEnds = 0;
};

} // namespace

TEST_F(EditorStartUpTest, PlaysABuiltPackageUpToItsTitleScreenAndRemovesTheFolderWhenTheGameEnds)
{
    // Ending before the title screen has been up for six seconds waits five seconds before the
    // folder goes; later it goes at once.
    for (const bool upForSixSeconds : {false, true}) {
        SCOPED_TRACE(upForSixSeconds);
        programEnds = 0;
        auto startUp = StartUp({package});
        ASSERT_EQ(startUp->Main(), shell::EditorStartUp::Start::PlayingPackage);
        EXPECT_TRUE(storage::RunningMode().RunCompiledProjectMode);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
        // Package play prepares the user data folder and records the program's folder too.
        EXPECT_EQ(recorded("VH"), temp.filePath("App") + "/");
        EXPECT_EQ(recorded("VP"), temp.filePath("App") + "/");
        EXPECT_EQ(startUp->menu(), nullptr);

        const QString folder = storage::ProjectPaths().ProjectPath;
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(sharedTemp) + "/\\d{5}/$").match(folder).hasMatch())
            << folder.toStdString();
        EXPECT_EQ(distribution::CompiledProject().ExtractedProjectPath, folder);
        EXPECT_TRUE(QFileInfo(folder + "Config/General").isFile());
        EXPECT_EQ(storage::ProjectSettings().SoftwareTitle, "The Castle");

        player::frmWelcome* titleScreen = startUp->package()->titleScreen();
        ASSERT_NE(titleScreen, nullptr);
        EXPECT_TRUE(titleScreen->isVisible());
        EXPECT_EQ(titleScreen->txtTavrinName->text(), "The Castle");
        EXPECT_EQ(titleScreen->txtAuthor->text(), "Ann Author");
        EXPECT_EQ(programEnds, 0);
        EXPECT_FALSE(startUp->programEnded());

        EXPECT_EQ(titleScreen->TimerNoWaitBeforeRemovingTemp->interval(), 6000);
        EXPECT_TRUE(titleScreen->TimerNoWaitBeforeRemovingTemp->isActive());
        titleScreen->NoWaitBeforeRemovingTemp = upForSixSeconds;
        const qint64 waitedBefore = clock.totalWaited();
        QTest::keyClick(titleScreen, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(programEnds, 1);
        EXPECT_TRUE(startUp->programEnded());
        EXPECT_FALSE(titleScreen->isVisible());
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(UnpackFoldersLeft().isEmpty());
        EXPECT_EQ(clock.totalWaited() - waitedBefore, upForSixSeconds ? 520 : 5520);
        EXPECT_TRUE(messages.shown().isEmpty());
        startUp.reset();
        ResetState();
    }
}

TEST_F(EditorStartUpTest, WithoutAPackageTheEditorPreparesItsFoldersAndOpensTheMainMenu)
{
    for (const QStringList& arguments : {QStringList(), QStringList{"a.vh"}}) {
        auto startUp = StartUp(arguments);
        QList<int> panelsWhenInstalled{-1};
        startUp->setMenuCommandInstaller([&](shell::frmMenu& menu) { panelsWhenInstalled = menu.OpenPanels(); });
        EXPECT_EQ(startUp->Main(), shell::EditorStartUp::Start::Editor);
        EXPECT_TRUE(panelsWhenInstalled.isEmpty()); // the commands come in before the load
        EXPECT_FALSE(storage::RunningMode().RunCompiledProjectMode);
        EXPECT_EQ(startUp->package(), nullptr);
        EXPECT_EQ(shell::EditorPaths().SharedTempPath, documents + "/Varnholt v4.7/Shared/Temp/");
        EXPECT_TRUE(QFileInfo(documents + "/Varnholt v4.7/Projects").isDir());
        EXPECT_EQ(recorded("VH"), temp.filePath("App") + "/");
        EXPECT_EQ(recorded("VP"), temp.filePath("App") + "/");
        ASSERT_NE(startUp->menu(), nullptr);
        EXPECT_TRUE(startUp->menu()->isVisible());
        EXPECT_EQ(startUp->menu()->OpenPanels(), QList<int>{9});
        startUp.reset();
        kit::ResetUIBackground();
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(skinned.shown().size(), 2); // the welcome notice at each start
    EXPECT_EQ(programEnds, 0);
}

TEST_F(EditorStartUpTest, BadCommandLinesAndBadPackagesEndTheProgramWithTheirMessageAndLeaveNothing)
{
    const QByteArray built = FileBytes(package);
    QByteArray damaged = built;
    damaged[built.size() / 2] = static_cast<char>(damaged[built.size() / 2] ^ 0x20);
    QByteArray newer = built;
    const qsizetype version = newer.lastIndexOf("EngineVersion=Version 4.7.1");
    ASSERT_GT(version, 0);
    newer.replace(version, 27, "EngineVersion=Version 4.8.0");
    const QString unpackError =
        "Error unpacking file. Please make sure that you have not launched several instances of Varnholt at the same time. ";
    const QString newerMessage =
        "The file cannot be played because it was created with Varnholt Version 4.8.0, which is newer than the current one.\r\n\r\n"
        "Please download the latest version of Varnholt from:\r\nhttps://www.varnholt.net/";

    const struct {
        const char* what;
        QByteArray content; // empty: the package file is missing
        QString title;
        QString text;       // the message, or its start for the unpacking error
        bool userDataMade;  // the editor's folders were set up before the package was refused
    } cases[] = {
        {"missing file", {}, "Error",
         "Invalid command line arguments.\r\n\r\nFile not found: " + package +
             "\r\n\r\nIf the error persists, please contact the authors of Varnholt.", false},
        {"damaged package", damaged, "Error", unpackError, true},
        {"newer package", newer, "Varnholt Version 4.7.1", newerMessage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        programEnds = 0;
        messages.clear();
        QDir(documents).removeRecursively();
        QFile::remove(package);
        if (!c.content.isEmpty())
            WriteAll(package, c.content);

        auto startUp = StartUp({package});
        const qint64 waitedBefore = clock.totalWaited();
        EXPECT_EQ(startUp->Main(), shell::EditorStartUp::Start::Ended);
        EXPECT_EQ(programEnds, 1);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().title, c.title);
        EXPECT_TRUE(messages.shown().first().text.startsWith(c.text)) << messages.shown().first().text.toStdString();
        if (c.userDataMade) {
            EXPECT_TRUE(UnpackFoldersLeft().isEmpty()) << UnpackFoldersLeft().join(", ").toStdString();
            EXPECT_GE(clock.totalWaited() - waitedBefore, 5000) << "the folder goes after the five-second wait";
        } else {
            EXPECT_TRUE(UserDataLeft().isEmpty()) << UserDataLeft().join(", ").toStdString();
        }
        EXPECT_TRUE(startUp->package() == nullptr || startUp->package()->titleScreen() == nullptr);
        startUp.reset();
        ResetState();
    }
}

TEST_F(EditorStartUpTest, APackageWithoutProjectSettingsEndsAfterTheWarningAndRemovesItsFolder)
{
    // A project of empty folders: the unpacked project has no Config/General.
    ProjectFixture bare(temp.filePath("BareProject"), "Bare");
    ASSERT_NO_FATAL_FAILURE(BuildPackage(bare, {"Bare", "Bare", "", "", "", ""}));

    auto startUp = StartUp({package});
    EXPECT_EQ(startUp->Main(), shell::EditorStartUp::Start::Ended);
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().text.endsWith("Config/General")) << messages.shown().first().text.toStdString();
    EXPECT_TRUE(UnpackFoldersLeft().isEmpty());
    EXPECT_EQ(startUp->package()->titleScreen(), nullptr);
}

TEST_F(EditorStartUpTest, TheGamesEndLeavesTheProgramsEventLoop)
{
    shell::EditorStartUp startUp({package}, {temp.filePath("App"), documents});
    ASSERT_EQ(startUp.Main(), shell::EditorStartUp::Start::PlayingPackage);
    player::frmWelcome* titleScreen = startUp.package()->titleScreen();
    ASSERT_NE(titleScreen, nullptr);
    const QString folder = storage::ProjectPaths().ProjectPath;
    QTimer::singleShot(0, titleScreen, [titleScreen] { QTest::keyClick(titleScreen, Qt::Key_Escape); });
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(20000);
    EXPECT_EQ(startUp.RunUntilPackageEnds(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(startUp.programEnded());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(startUp.package()->session().game(), nullptr);
}

TEST_F(EditorStartUpTest, APackageThatBypassesTheTitleScreenStartsItsGameAndEndsWithIt)
{
    ProjectFixture project(temp.filePath("Projects"), "Tower");
    project.settings().SoftwareTitle = "The Tower";
    project.settings().BypassInitialScreen = true;
    project.settings().InitialFrame = "Start";
    project.createAsEditor();
    storage::SaveNewFrameSettingsFile(project.file("Frames/Start.fme"), 0, "0", false);
    ASSERT_NO_FATAL_FAILURE(BuildPackage(project, {"Tower", "The Tower", "", "", "", ""}));

    auto startUp = StartUp({package});
    ASSERT_EQ(startUp->Main(), shell::EditorStartUp::Start::PlayingPackage);
    player::frmWelcome* titleScreen = startUp->package()->titleScreen();
    ASSERT_NE(titleScreen, nullptr);
    EXPECT_FALSE(titleScreen->isVisible());
    player::Game* game = startUp->package()->session().game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    const QString folder = storage::ProjectPaths().ProjectPath;

    // Closing the game unloads the bypassed title screen, which ends the played package.
    game->Unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
}

// The played game's scripts keep their files in the unpacked folder's External folder, as a game
// installed in its own folder does: a bare name is written there and read back, and a name that
// climbs out of the unpacked folder is refused and writes nothing.
TEST_F(EditorStartUpTest, APlayedPackagesScriptsReadAndWriteTheirFilesInsideTheUnpackedFolder)
{
    ProjectFixture project(temp.filePath("Projects"), "Vault");
    project.settings().SoftwareTitle = "The Vault";
    project.settings().BypassInitialScreen = true;
    project.settings().InitialFrame = "Start";
    project.createAsEditor();
    storage::FrameSettings frame;
    frame.FrameStyle = 0;
    frame.FrameBackground = "0";
    frame.RunScript = true;
    // The frame file's form: "|" for a double quote.
    frame.Script = "Action.WriteINI |Result.ini|, |Saved|, |Score|, 42\r\n"
                   "Action.WriteINI |Copy.ini|, |Saved|, |Score|, Action.ReadINI(|Result.ini|, |Saved|, |Score|)\r\n"
                   "Action.WriteINI |Copy.ini|, |Saved|, |External|, Action.GetPath(2)\r\n"
                   "Action.WriteINI Action.GetPath(1) & |..\\Escape.ini|, |Saved|, |Score|, 1\r\n";
    WriteFrameSettings(project, "Start", frame);
    ASSERT_NO_FATAL_FAILURE(BuildPackage(project, {"Vault", "The Vault", "", "", "", ""}));

    auto startUp = StartUp({package});
    ASSERT_EQ(startUp->Main(), shell::EditorStartUp::Start::PlayingPackage);
    player::Game* game = startUp->package()->session().game();
    ASSERT_NE(game, nullptr);
    const QString folder = storage::ProjectPaths().ProjectPath;
    const QString copy = folder + "External/Copy.ini";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy) && !messages.shown().isEmpty(); }, 20000))
        << messages.shown().value(0).text.toStdString();

    QFile result(folder + "External/Result.ini");
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("[Saved]\r\nScore=42\r\n"));
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), ("[Saved]\r\nScore=42\r\nExternal=" + folder + "External/\r\n").toLocal8Bit());
    // Only the climb out is refused.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().text.contains("Only files inside the game's folder can be used."))
        << messages.shown().first().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sharedTemp + "/Escape.ini"));

    game->Unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
}
