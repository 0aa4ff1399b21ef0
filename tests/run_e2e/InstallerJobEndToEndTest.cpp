// The sample game built by the installer build job as an author does it: options saved with the
// options file's writer, OK in the builder, then installed silently and played.
// - Parts of one megabyte with a README: the parts put in separate folders as on separate media,
//   installed from them, and the installed program plays its title screen and first two frames.
// - A CD set: installed from "Write_this_on_CD#1"; with that disc folder remembered, the first
//   frame's background, placed on CD 1, is shown from the disc.
#include "GameScreen.h"
#include "InstallerProcess.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include "distribution/InstallerBuildInput.h"
#include "distribution/InstallerBuildJob.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/ShellOpen.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;

// Files alone drive the copy, hidden ones included, so an empty folder in the source has no
// counterpart in the target. QFile::copy does not overwrite, so the target is expected to be
// fresh, as root is in both tests.
void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path below from is kept: from/Frames/a.fme becomes to/Frames/a.fme.
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        // QFile::copy creates no folders, so the parent has to exist first; mkpath also succeeds
        // when it already does.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// The sample copied into root + "project", with an application folder holding the runtime and the
// setup compiler; the settings of the build in a private store.
distribution::InstallerBuildInput SampleBuildInput(const QString& root)
{
    const QString sample = QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder);
    const QString project = root + QStringLiteral("project");
    CopyTree(sample, project);
    // The open project is shared state: the paths set here are what the loading and
    // BuildInputOfOpenProject work from, so those calls must stay between this line and
    // ResetProjectPaths.
    storage::SetProjectPaths(project);
    platform::MessageRequests problems;
    storage::LoadProjectInformation(problems);
    distribution::InstallerBuildInput input = distribution::BuildInputOfOpenProject();
    if (input.ProjectName.isEmpty())
        input.ProjectName = QStringLiteral("VarnholtKey");
    storage::ResetProjectPaths();
    // These paths replace whatever the input held, so that the build works under root. Those that
    // end in a slash have names appended directly, as with "Data" below.
    input.application.AppPath = root + QStringLiteral("Varnholt App/");
    input.application.UserDataPath = root + QStringLiteral("user/");
    input.application.SchemesPath = project + QStringLiteral("/Schemes/");
    input.application.MessagesPath = QStringLiteral(VH_FIXTURES_DIR "/installer_texts/");
    // Neither the copy nor the link below creates folders, so this one is made first.
    QDir().mkpath(input.application.AppPath + QStringLiteral("Data"));
    QDir().mkpath(input.application.UserDataPath);
    QFile::copy(QStringLiteral(VH_RUN_PROGRAM), distribution::RuntimeProgramPath(input.application));
    // QFile::link takes the existing file first and the name of the new link second.
    QFile::link(QStringLiteral(VH_SETUP_COMPILER), distribution::SetupCompilerPath(input.application));
    return input;
}

// Both tests install through here, so both use the xdg folder under their own root. They take a
// result of 0 as success and print the log otherwise.
int Install(const QString& setup, const QStringList& arguments, const QString& root, QString* log)
{
    return RunInstaller(setup, arguments, QProcessEnvironment::systemEnvironment(), root + QStringLiteral("xdg"), log);
}

} // namespace

TEST(InstallerJobEndToEnd, CdSetInstallsFromTheFirstDiscAndShowsABackgroundFromIt)
{
    const QStringList missing = XSession::MissingTools();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString();
    QTemporaryDir temp;
    const QString root = temp.path() + u'/';
    // The store's root is process-wide. It is set before the input is made and the options are
    // saved, and set back to an empty text after the build, so that later code does not go on
    // using this folder.
    platform::SettingsStore::SetDefaultRootFolder(root + QStringLiteral("settings"));
    const distribution::InstallerBuildInput input = SampleBuildInput(root);
    QFile contents(input.project.ConfigPath + QStringLiteral("CDContents"));
    ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
    // Lines end in CRLF, with texts in quotes and numbers bare. The entry for Courtyard.jpg is
    // what puts the first frame's background on a disc.
    contents.write("\"CONTENTS OF EACH CD\"\r\n\"-------------------\"\r\n\"Version 4.7.1\"\r\n1\r\n\"\"\r\n\"\"\r\n\"Courtyard.jpg\"\r\n1\r\n1\r\n");
    // Closing flushes the buffered text, so the whole list is on disk before the job runs.
    contents.close();
    distribution::DistributionOptions options;
    // Mode 3 builds the CD set; the other test uses mode 1 for parts.
    options.DistributionMode = 3;
    platform::MessageRequests problems;
    // The job receives only input, so the options reach it through the file saved here, which must
    // be written before ClickOK.
    ASSERT_TRUE(distribution::SaveCompileProperties(input.project.ConfigPath, options, problems));
    const QString location = root + QStringLiteral("discs");
    QDir().mkpath(location);

    platform::ScopedRecordingMessageBox boxes; // every box answered with OK
    distribution::InstallerBuildJob job(input);
    job.ask = platform::AskWithBox();
    ASSERT_EQ(job.ClickOK(QStringLiteral("Setup Key"), location), distribution::InstallerBuildJob::Outcome::Completed)
        << boxes.shown().last().text.toStdString();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    const QString disc = location + QStringLiteral("/Write_this_on_CD#1");
    QString log;
    // The installer on the disc bears the name given to ClickOK, "Setup Key".
    ASSERT_EQ(Install(disc + QStringLiteral("/Setup Key"), {QStringLiteral("--silent"), QStringLiteral("--dir"), root + QStringLiteral("installed")}, root, &log), 0)
        << log.toStdString();
    const QString installed = root + QStringLiteral("installed");
    EXPECT_TRUE(QFileInfo::exists(installed + QStringLiteral("/RunFromCD.dat")));
    EXPECT_TRUE(QDir(installed + QStringLiteral("/Frames")).entryList({QStringLiteral("Courtyard.*")}, QDir::Files).contains(QStringLiteral("Courtyard.fme")));
    // Two files leave no room for Courtyard.jpg, so the picture was not installed and the frame
    // shown later has to take it from the disc.
    EXPECT_EQ(QDir(installed + QStringLiteral("/Frames")).entryList({QStringLiteral("Courtyard.*")}, QDir::Files).size(), 2); // .fme, .lks

    XSession x;
    QString error;
    ASSERT_TRUE(x.start(&error)) << error.toStdString();
    run_e2e::RunningGame game(installed + u'/' + input.SoftwareTitle, installed, input.SoftwareTitle);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    // The disc folder as the game remembers it, in the game's own settings.
    platform::SettingsStore::SetDefaultRootFolder(QFileInfo(game.gameFolder()).path() + QStringLiteral("/home/Varnholt"));
    storage::ProjectSettings().ProjectName = input.ProjectName;
    // This is written after RunningGame has set up its folder and before the game starts, so that
    // the value is there when the game looks for the disc.
    storage::WriteProjectSetting(storage::ProjectSectionKey::DriveLetter, disc);
    platform::SettingsStore::SetDefaultRootFolder(QString());
    ASSERT_TRUE(game.start(x.display()));
    // With 0 steps only the first frame is awaited, which is the one whose background is on the
    // disc.
    const QString failure = run_e2e::PlayFromTheTitleScreen(x, game, 0, QStringLiteral("InstallerJob.cd"));
    EXPECT_TRUE(failure.isEmpty()) << "background from the disc: " << failure.toStdString();
    game.killGroup();
}

TEST(InstallerJobEndToEnd, PartsOfOneMegabyteInstallFromSeparateFoldersAndPlay)
{
    const QStringList missing = XSession::MissingTools();
    if (!missing.isEmpty())
        GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString();
    QTemporaryDir temp;
    const QString root = temp.path() + u'/';
    platform::SettingsStore::SetDefaultRootFolder(root + QStringLiteral("settings"));
    const distribution::InstallerBuildInput input = SampleBuildInput(root);
    // SampleBuildInput does not check its copy of the runtime, so a failed copy stops the test
    // here instead of as an obscure build failure.
    ASSERT_TRUE(QFileInfo(distribution::RuntimeProgramPath(input.application)).isFile());

    distribution::DistributionOptions options;
    options.DistributionMode = 1;
    options.SplitSizeMB = 1;
    options.ReadmeFile = QStringLiteral("ReadMe.txt");
    platform::MessageRequests problems;
    ASSERT_TRUE(distribution::SaveCompileProperties(input.project.ConfigPath, options, problems));

    platform::ScopedRecordingMessageBox boxes;
    storage::RecordingShellOpener shell;
    // Answers are queued in the order in which the boxes appear, and before ClickOK, which shows
    // them.
    boxes.queueAnswer(platform::AnswerOk);  // the confirmation
    boxes.queueAnswer(platform::AnswerNo);  // do not open the folder
    distribution::InstallerBuildJob job(input);
    job.ask = platform::AskWithBox();
    // With both texts empty the installer is called SETUP and lands in the output folder read
    // below.
    ASSERT_EQ(job.ClickOK(QString(), QString()), distribution::InstallerBuildJob::Outcome::Completed);
    // Exactly two boxes means that no further message came up during the build.
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.shown().last().text.toStdString();
    // The opener records requests, so an empty list shows that the answer No was respected.
    EXPECT_TRUE(shell.opened.isEmpty());
    platform::SettingsStore::SetDefaultRootFolder(QString());

    // Each part in a folder of its own; SETUP and SETUP.1 on the first.
    const QString output = distribution::SetupOutputFolder(input.application);
    QStringList arguments{QStringLiteral("--silent"), QStringLiteral("--dir"), root + QStringLiteral("installed")};
    const QStringList files = QDir(output).entryList(QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("SETUP.1")));
    for (const QString& file : files) {
        // The limit counts a megabyte as 1,000,000 bytes, not 1,048,576.
        EXPECT_LE(QFileInfo(output + file).size(), 1'000'000) << file.toStdString();
        const QString suffix = QFileInfo(file).suffix();
        // SETUP has no suffix and SETUP.1 has "1", so both go to disk1; SETUP.2 goes to disk2.
        const bool first = suffix.isEmpty() || suffix == QStringLiteral("1");
        const QString disk = root + QStringLiteral("disk") + (first ? QStringLiteral("1") : suffix) + u'/';
        QDir().mkpath(disk);
        // QFile::copy carries the permissions over, so SETUP can still be run from disk1.
        QFile::copy(output + file, disk + file);
        // Each later folder is passed with its own --parts; disk1 needs none, as SETUP runs from
        // there.
        if (!first)
            arguments << QStringLiteral("--parts") << disk;
    }
    QString log;
    ASSERT_EQ(Install(root + QStringLiteral("disk1/SETUP"), arguments, root, &log), 0) << log.toStdString();
    const QString installed = root + QStringLiteral("installed");
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/ReadMe.txt")).isFile());

    XSession x;
    QString error;
    ASSERT_TRUE(x.start(&error)) << error.toStdString();
    run_e2e::RunningGame game(installed + u'/' + input.SoftwareTitle, installed, input.SoftwareTitle);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    // One step means the first frame, the first walkthrough step and the frame after it.
    const QString failure = run_e2e::PlayFromTheTitleScreen(x, game, 1, QStringLiteral("InstallerJob.parts"));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    game.killGroup();
}
