// The installer build job from the OK click to the installed game: name and place checks, the
// confirmation and result boxes, the clean-up on every way out, the CD set assembly, and real
// installers built by Data/setup-compiler and installed silently by the program at their head.
#include "../fixtures_support/InstallerProcess.h"
#include "InstallerBuildFixture.h"

#include "distribution/InstallerBuildJob.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "storage/MediaNames.h"
#include "storage/ShellOpen.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::CdContents;
using distribution_test::BuildFixture;
using distribution_test::InstallerFixture;
using distribution_test::ReadFile;
using distribution_test::WriteFile;
using platform::AnswerCancel;
using platform::AnswerOk;

namespace {

// Drives InstallerBuildJob through a wired fixture: a test queues answers for the message boxes,
// runs the job, then reads the recorded box texts, phases, close count and files on disk. Answers
// have to be queued in the order in which the build shows its boxes. Some tests stop at a name
// check or confirmation; others compile a real setup and run it through this overload, which
// selects Qt's offscreen platform so that the installer needs no display. The plugin hooks are
// shared by the whole process, so a test that replaces them has to put them back.
int RunInstaller(const QString& setup, const QStringList& arguments, const QString& dataHome, QString* log)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return RunInstaller(setup, arguments, environment, dataHome, log);
}

} // namespace

// Modes 0 and 3 use the name that was typed, so a bad one is refused in the first box. Modes 1 and
// 2 ignore it: "" in mode 1 and "a,b" in mode 2 both go straight to the confirmation.
TEST(InstallerBuildJob, FileNamesAreCheckedInModesZeroAndThreeOnly)
{
    struct Case {
        const char* name;
        qint16 mode;
        const char* box; // the first box shown, or "" when the build reaches the confirmation
    };
    // Each expected text is only the start of the first box, as the comparison below uses
    // startsWith. That is enough to tell a refusal from a confirmation.
    const QList<Case> cases = {
        {"game", 0, "Varnholt is now ready"},
        {"run.exe", 0, "Varnholt is now ready"},
        {"RUN", 0, "Sorry, the selected file is protected. Please enter another file."},
        {"Varnholt", 0, "Sorry, the selected file is protected. Please enter another file."},
        {"a,b", 0, "Sorry, a filename cannot contain"},
        {"", 0, "Please enter a valid file name."},
        {"VARNHOLT", 3, "Sorry, the selected file is protected. Please enter another file."},
        {"", 1, "You have selected the option 'Installation split into several parts'."},
        {"a,b", 2, "You have selected the option 'Floppy disks distribution'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        BuildFixture fixture;
        fixture.boxes.queueAnswer(AnswerCancel); // the confirmation
        // Ended is the outcome for both ways out, the refused name and the cancelled confirmation,
        // so the box text has to tell them apart.
        EXPECT_EQ(fixture.build(c.mode, c.name), InstallerBuildJob::Outcome::Ended);
        ASSERT_FALSE(fixture.texts().isEmpty());
        EXPECT_TRUE(fixture.texts().first().startsWith(c.box)) << fixture.texts().first().toStdString();
        // Whichever way the build stopped, neither the installer script nor the build folder may
        // stay on disk.
        EXPECT_FALSE(QFileInfo::exists(fixture.input.application.UserDataPath + "Hall.iss"));
        EXPECT_FALSE(QFileInfo::exists(InstallerBuildFolder(fixture.input.application)));
    }
}

TEST(InstallerBuildJob, EachRefusedSetupNameGivesItsProblemAndBox)
{
    // Protected names are compared whole and without regard to case: "run" and "VarnHolt" are
    // refused, but "run.exe" passes because the extension makes it a different name.
    const QList<std::pair<QString, SetupNameProblem>> cases = {
        {"game", SetupNameProblem::None},         {"run.exe", SetupNameProblem::None},
        {"", SetupNameProblem::Empty},            {"a,b", SetupNameProblem::InvalidCharacters},
        {"run", SetupNameProblem::Protected},     {"VarnHolt", SetupNameProblem::Protected},
        {"run?", SetupNameProblem::InvalidCharacters},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(CheckSetupFileName(name), problem) << name.toStdString();
    // The box is built from the problem value alone, without a job or a fixture, so its text, icon
    // and empty title can be checked directly.
    const platform::MessageRequest empty = SetupNameProblemBox(SetupNameProblem::Empty);
    EXPECT_EQ(empty.text, "Please enter a valid file name.");
    EXPECT_EQ(empty.icon, platform::MessageIcon::Information);
    EXPECT_TRUE(empty.title.isEmpty());
    EXPECT_TRUE(SetupNameProblemBox(SetupNameProblem::InvalidCharacters).text.startsWith("Sorry, a filename cannot contain"));
    EXPECT_EQ(SetupNameProblemBox(SetupNameProblem::Protected).text,
              "Sorry, the selected file is protected. Please enter another file.");
}

TEST(InstallerBuildJob, ConfirmationsOfTheSingleAndFloppyModesReadInFull)
{
    BuildFixture fixture;
    const QString output = fixture.output;
    // Whole texts are compared here, line breaks included. The floppy text holds the output
    // folder, which differs with each temporary folder, so it is put together from the fixture's
    // path.
    const QList<std::pair<qint16, QString>> cases = {
        {0, "Varnholt is now ready to create a setup file for your project. The process may take a few minutes.\r\n\r\nClick 'OK' to continue..."},
        {2, "You have selected the option 'Floppy disks distribution'.\r\n\r\nVarnholt will split the setup program into several files that will fit onto several floppy disks. The resulting files will be created in the following folder:\r\n\r\n"
                + output
                + "\r\n\r\nAfter the compilation process has completed, copy the resulting files SETUP and SETUP.1 to the first disk, SETUP.2 to the second disk, SETUP.3 to the third disk, and so on.\r\n\r\nClick 'OK' to continue..."}};
    for (const auto& [mode, text] : cases) {
        // Without this, the second pass would still hold the box of the first one, and the
        // comparison with a list of exactly one text would fail.
        fixture.boxes.clear();
        fixture.boxes.queueAnswer(AnswerCancel);
        fixture.build(mode, "game");
        EXPECT_EQ(fixture.texts(), QStringList{text});
        EXPECT_EQ(fixture.boxes.shown().first().buttons, platform::MessageButtons::OkCancel);
    }
}

// Two questions stand between an existing file and its replacement: "Warning!" and then the
// confirmation. Cancel at either one has to leave the old content in place.
TEST(InstallerBuildJob, AnExistingTargetIsReplacedOnlyAfterTheConfirmation)
{
    BuildFixture fixture;
    WriteFile(fixture.desktop + "game", "old");
    fixture.boxes.queueAnswer(AnswerCancel); // "Warning!"
    fixture.build(0, "game");
    EXPECT_EQ(fixture.boxes.shown().first().title, "Warning!");
    EXPECT_EQ(fixture.boxes.shown().first().text, "A file with the name you specified already exists. Do you want to replace it?");
    // Cancel at the warning ends the build at once, so the confirmation must not follow it.
    EXPECT_EQ(fixture.boxes.shown().size(), 1);
    EXPECT_EQ(ReadFile(fixture.desktop + "game"), "old");

    fixture.boxes.clear();
    fixture.boxes.queueAnswer(AnswerOk);     // "Warning!"
    fixture.boxes.queueAnswer(AnswerCancel); // the confirmation
    fixture.build(0, "game");
    EXPECT_EQ(fixture.boxes.shown().size(), 2);
    // The OK given to the warning deletes nothing by itself. The file still reads "old" because
    // the build was cancelled one box later.
    EXPECT_EQ(ReadFile(fixture.desktop + "game"), "old");
    fixture.expectCleanedUp();
}

// The full way of mode 0: compile into the output folder, move the result to the chosen place
// under the chosen name, then run that file as a user would.
TEST(InstallerBuildJob, SingleFileIsMovedToTheTargetAndInstallsSilently)
{
    NEEDS_SETUP_COMPILER();
    BuildFixture fixture;
    WriteFile(fixture.desktop + "Hall Setup", "old");
    // A Setup from an earlier build lies where the compiler writes its result. The run below
    // proves that the target is a new, working installer and not this text.
    WriteFile(fixture.output + "Setup", "left over");
    fixture.boxes.queueAnswer(AnswerOk); // "Warning!"
    fixture.boxes.queueAnswer(AnswerOk); // the confirmation
    // An assertion that stops the test, since the target that the rest reads and runs exists only
    // after a completed build. On failure it prints the boxes shown, which name the reason.
    ASSERT_EQ(fixture.build(0, "Hall Setup"), InstallerBuildJob::Outcome::Completed) << fixture.texts().join("\n|").toStdString();
    const QString target = fixture.desktop + "Hall Setup";
    EXPECT_EQ(fixture.texts().last(),
              "Operation Successfully Completed.\r\n\r\nThe following file was successfully created:\r\n" + target);
    // The result is moved, not copied, so no Setup may remain in the output folder.
    EXPECT_FALSE(QFileInfo::exists(fixture.output + "Setup"));
    EXPECT_EQ(fixture.closed, 1);
    // The exact list shows that the job returns to Idle even after success, with no other phase
    // reported in between.
    EXPECT_EQ(fixture.phases, (QList<InstallerBuildJob::Phase>{InstallerBuildJob::Phase::Compiling, InstallerBuildJob::Phase::Idle}));
    // The path of the script is also left in the settings under HKEY_CURRENT_USER, and stays there
    // after the build has cleaned up.
    EXPECT_EQ(platform::RegReadString(platform::HKEY_CURRENT_USER, SetupCompilerSettingsKey, "ScriptFile"),
              fixture.input.application.UserDataPath + "Hall.iss");
    fixture.expectCleanedUp();

    QString log;
    // The third path becomes the data home of the installer process, which keeps its per-user
    // files inside the fixture's temporary folder. Exit code 0 means that the silent install
    // succeeded.
    ASSERT_EQ(RunInstaller(target, {"--silent", "--dir", fixture.root + "installed"}, fixture.root + "xdg", &log), 0) << log.toStdString();
    EXPECT_EQ(ReadFile(fixture.root + "installed/Hall Game"), "#!/bin/sh\necho runtime\n");
    // The game program has to keep its execute permission through packing and unpacking; the right
    // bytes alone would not make it start.
    EXPECT_TRUE(QFileInfo(fixture.root + "installed/Hall Game").isExecutable());
    EXPECT_EQ(ReadFile(fixture.root + "installed/Frames/Door.wav"), "x");
}

TEST(InstallerBuildJob, TheReportNamesTheKeptCopiesOfDamagedFilesItLeftOut)
{
    NEEDS_SETUP_COMPILER();
    BuildFixture fixture;
    // A ".damaged" file counts as a kept copy only if the file it was made from lies beside it.
    // "general" exists, so general.damaged is left out; there is no "car", so car.damaged is the
    // author's own file and gets installed.
    WriteFile(fixture.input.project.ConfigPath + "general.damaged", "damaged settings"); // beside Config/general
    WriteFile(fixture.input.project.ConfigPath + "car.damaged", "the author's wrecked car");
    fixture.boxes.queueAnswer(AnswerOk); // the confirmation
    ASSERT_EQ(fixture.build(0, "Hall Setup"), InstallerBuildJob::Outcome::Completed) << fixture.texts().join("\n|").toStdString();
    const QString target = fixture.desktop + "Hall Setup";
    EXPECT_EQ(fixture.texts().last(),
              "Operation Successfully Completed.\r\n\r\nThe following file was successfully created:\r\n" + target
                  + "\r\n\r\nThese copies that Varnholt kept of damaged project files stay in the project folder and were left "
                    "out:\r\nConfig/general.damaged");

    QString log;
    ASSERT_EQ(RunInstaller(target, {"--silent", "--dir", fixture.root + "installed"}, fixture.root + "xdg", &log), 0) << log.toStdString();
    EXPECT_EQ(ReadFile(fixture.root + "installed/Config/car.damaged"), "the author's wrecked car");
    EXPECT_FALSE(QFileInfo::exists(fixture.root + "installed/Config/general.damaged"));
    // Left out means left out of the installer only: the copy in the project keeps its content.
    EXPECT_EQ(ReadFile(fixture.input.project.ConfigPath + "general.damaged"), "damaged settings");
}

TEST(InstallerBuildJob, PartsOfOneMegabyteInstallFromSeparateFolders)
{
    NEEDS_SETUP_COMPILER();
    BuildFixture fixture;
    // A file of an unrelated name, to show below that a split build empties the output folder of
    // more than old parts.
    WriteFile(fixture.output + "stale.txt", "old");
    QByteArray big(2'500'000, 'x');
    QRandomGenerator random(40);
    // Random data hardly compresses, so the packed size stays near 2,500,000 bytes; a run of 'x'
    // would shrink to almost nothing. The buffer is filled as 2,500,000 / 4 = 625,000 whole 32-bit
    // values, which leaves no byte over, and the fixed seed gives the same data in each run.
    random.fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    WriteFile(fixture.input.project.FramesPath + "Big.wav", big);
    DistributionOptions options;
    options.SplitSizeMB = 1;
    fixture.boxes.queueAnswer(AnswerOk);             // the confirmation
    fixture.boxes.queueAnswer(platform::AnswerYes); // open the folder
    // Nothing hands this object to the job, so it has to exist before the build starts in order to
    // record the folder that the last box offers to open.
    storage::RecordingShellOpener opener;
    ASSERT_EQ(fixture.build(1, "", options), InstallerBuildJob::Outcome::Completed) << fixture.texts().join("\n|").toStdString();
    const QString output = fixture.output;
    EXPECT_EQ(fixture.texts().first(),
              "You have selected the option 'Installation split into several parts'.\r\n\r\nVarnholt will split the setup program into several files the size of which is: 1MB (to change this size, go to the 'Distribution Options' window). The resulting files will be created in the following folder:\r\n\r\n"
                  + output + "\r\n\r\nClick 'OK' to continue...");
    EXPECT_EQ(fixture.texts().last(), "The setup files were created in the following folder:\r\n\r\n" + output
                                          + "\r\n\r\nDo you want to open that folder with Explorer now?");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(output)});
    EXPECT_FALSE(QFileInfo::exists(output + "stale.txt"));
    // The pattern needs the dot, so SETUP itself is not counted. Parts of at most 1,000,000 bytes
    // can't hold 2,500,000 incompressible bytes in fewer than three, hence the limit below.
    const QStringList parts = QDir(output).entryList({"SETUP.*"}, QDir::Files);
    ASSERT_GE(parts.size(), 3);
    for (const QString& part : parts)
        EXPECT_LE(QFileInfo(output + part).size(), 1'000'000) << part.toStdString();

    // Each part in its own folder, as on separate media: SETUP and SETUP.1 on the first.
    QStringList arguments{"--silent", "--dir", fixture.root + "installed"};
    for (const QString& file : QDir(output).entryList(QDir::Files)) {
        const QString suffix = QFileInfo(file).suffix();
        // SETUP has no suffix and goes to disk1 together with SETUP.1; SETUP.2 goes to disk2,
        // SETUP.3 to disk3, and so on.
        const QString disk = fixture.root + "disk" + (suffix.isEmpty() || suffix == "1" ? QString("1") : suffix) + "/";
        QDir().mkpath(disk);
        QFile::copy(output + file, disk + file);
        // Only the folders from disk2 on are passed with "--parts". The first part lies beside the
        // program that is started, and the installer has to find it there without being told.
        if (!suffix.isEmpty() && suffix != "1")
            arguments << "--parts" << disk;
    }
    QString log;
    ASSERT_EQ(RunInstaller(fixture.root + "disk1/SETUP", arguments, fixture.root + "xdg", &log), 0) << log.toStdString();
    // Comparing all the bytes shows that the parts were joined in the right order, which the
    // file's presence would not.
    EXPECT_EQ(ReadFile(fixture.root + "installed/Frames/Big.wav"), big);
}

TEST(InstallerBuildJob, FailuresEndWithTheirBoxesAndCleanUp)
{
    NEEDS_SETUP_COMPILER();
    {
        SCOPED_TRACE("missing compiler in mode 1");
        BuildFixture fixture;
        // An old part in the output folder. It has to be gone at the end although no compiler ever
        // ran, so that it can't be taken for a result of this build.
        WriteFile(fixture.output + "SETUP.1", "old part");
        QFile::remove(SetupCompilerPath(fixture.input.application));
        // No answer is queued, and the build still gets past the confirmation to the search for
        // the compiler: a box without a queued answer does not stop it.
        fixture.build(1, "");
        EXPECT_EQ(fixture.texts().last(), "Error. ISS Compiler was not found.\r\n\r\nPlease contact the authors if the error persists.");
        EXPECT_FALSE(QFileInfo::exists(fixture.output + "SETUP.1"));
        fixture.expectCleanedUp();
    }
    {
        SCOPED_TRACE("a compiler that writes no Setup");
        BuildFixture fixture;
        fixture.useCompilerScript("echo \"$2:7: unknown section\" >&2\nexit 1\n");
        fixture.build(0, "game");
        const QStringList texts = fixture.texts();
        ASSERT_GE(texts.size(), 2);
        // The compiler's message comes in the box before the last, and "Operation Canceled" closes
        // the sequence.
        EXPECT_TRUE(texts[texts.size() - 2].contains("Hall.iss:7: unknown section")) << texts[texts.size() - 2].toStdString();
        EXPECT_EQ(texts.last(), "Operation Canceled");
        EXPECT_EQ(fixture.closed, 0);
        EXPECT_EQ(fixture.phases.last(), InstallerBuildJob::Phase::Idle);
        fixture.expectCleanedUp();
    }
    {
        SCOPED_TRACE("the move to a folder that does not exist");
        BuildFixture fixture;
        InstallerBuildJob job(fixture.input);
        fixture.wire(job);
        // The job is wired by hand here in order to give StartCompilation a place other than the
        // fixture's desktop. The compilation succeeds and only the move fails.
        ASSERT_EQ(job.StartCompilation(0, "game", fixture.root + "nowhere"), InstallerBuildJob::Outcome::Ended);
        EXPECT_TRUE(fixture.texts().last().startsWith("Unable to move '" + fixture.output + "Setup'  to  '" + fixture.root + "nowhere/game'.\r\n\r\n"));
        EXPECT_TRUE(fixture.texts().last().endsWith("Output/Setup\r\n\r\nOperation Aborted."));
        // A setup that could not be moved stays in the output folder, so the work of the
        // compilation is not lost; the clean-up covers the rest.
        EXPECT_TRUE(QFileInfo::exists(fixture.output + "Setup"));
        fixture.expectCleanedUp();
    }
    {
        SCOPED_TRACE("plugins that fail to compile");
        BuildFixture fixture;
        // The hook stands in for the real plugin compilation. It hands its message back through
        // the list and reports failure with false; showing the box is left to the build.
        InstallerPlugins().compilePlugins = [](platform::MessageRequests& problems) {
            problems.append({"Unable to compile plugins", "Error while compiling the enabled plugins.",
                             platform::MessageIcon::Critical});
            return false;
        };
        EXPECT_EQ(fixture.build(0, "game"), InstallerBuildJob::Outcome::Ended);
        // The hooks outlive this block, so they are reset before anything else runs. This also
        // drops the other hooks in the same object.
        InstallerPlugins() = {};
        // The compilation's own box, and no further one from the build.
        EXPECT_EQ(fixture.texts(), QStringList{"Error while compiling the enabled plugins."});
        fixture.expectCleanedUp();
    }
}

// ClickOK takes the mode from the options file and not from its caller. With the file gone it
// falls back to the defaults, whose mode is 0, as the "now ready" confirmation shows.
TEST(InstallerBuildJob, ClickOkReadsTheOptionsAgainAndFallsBackToDefaults)
{
    BuildFixture fixture;
    QFile::remove(fixture.input.project.ConfigPath + "Distribution");
    InstallerBuildJob job(fixture.input);
    fixture.wire(job);
    fixture.boxes.queueAnswer(AnswerOk);     // "File Not Found"
    fixture.boxes.queueAnswer(AnswerCancel); // the confirmation of mode 0
    job.ClickOK("game", fixture.desktop);
    EXPECT_EQ(fixture.boxes.shown().first().title, "File Not Found");
    EXPECT_EQ(fixture.texts().first(), "File Not Found: " + fixture.input.project.ConfigPath + "Distribution\r\n\r\nClick 'OK' to use default settings.");
    EXPECT_TRUE(fixture.texts().last().startsWith("Varnholt is now ready"));
    EXPECT_EQ(job.options(), DistributionOptions{});
}

namespace {

// A CD-set project: Castle, three discs, the files listed in Config/CDContents.
struct CdFixture : BuildFixture {
    // Prepares media for each case of the disc assembly: files that belong on a disc, and entries
    // that must not reach one. The title "Castle" also names the folder under Data on the discs
    // and the first line of Cd.txt.
    CdFixture()
    {
        input.SoftwareTitle = "Castle";
        WriteFile(input.project.FramesPath + "hall.bmp", "hall picture");
        WriteFile(input.project.FramesPath + "music.mp3", "music");
        WriteFile(input.project.AreasPath + "map.jpg", "map");
        WriteFile(input.project.ProjectPath + "secret.bmp", "outside the media folders");
        // Each entry is a name, a disc and a kind; kind 1 is found in Frames and kind 2 in Areas.
        // Four entries must not reach a disc: Door.wav has disc 0, notes.txt has disc 4 of 3,
        // Hall.jpg has kind 3, and "../secret.bmp" leads out of Frames. CdContents writes a disc
        // count of 1, so the replacement turns it into 3. It matches nothing else, because only in
        // the header does an empty string follow the 1.
        WriteFile(input.project.ConfigPath + "CDContents",
                  CdContents({{"hall.bmp", 1, 1}, {"music.mp3", 1, 1}, {"map.jpg", 2, 2}, {"Door.wav", 0, 1}, {"notes.txt", 4, 1},
                              {"Hall.jpg", 2, 3}, {"../secret.bmp", 2, 1}})
                      .replace("\r\n1\r\n\"\"", "\r\n3\r\n\"\""));
    }
    InstallerBuildJob::Outcome buildSet(bool audioVideoToo = true)
    {
        DistributionOptions options;
        options.ChangeAudioVideoExtensions = audioVideoToo;
        return build(3, "Castle Setup", options);
    }
    // The number is counted from 1, as on the label, and the path ends with a slash so that file
    // names can be appended directly.
    QString disc(int n) const { return desktop + "Write_this_on_CD#" + QString::number(n) + "/"; }
};

} // namespace

TEST(InstallerBuildJob, CdSetHoldsEachDiscsMediaUnderCompiledNamesAndInstallsFromTheFirst)
{
    NEEDS_SETUP_COMPILER();
    CdFixture fixture;
    ASSERT_EQ(fixture.buildSet(), InstallerBuildJob::Outcome::Completed) << fixture.texts().join("\n|").toStdString();
    const QStringList texts = fixture.texts();
    // Four boxes make up a successful set: two with instructions, the one before the copying, and
    // the report. No answers are queued for them.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(fixture.boxes.shown()[0].title, "Instructions");
    EXPECT_EQ(fixture.boxes.shown()[1].title, "Instructions");
    EXPECT_TRUE(texts[0].contains("The folder called 'Write_this_on_CD#1' will contain a file called 'Castle Setup'"));
    EXPECT_TRUE(texts[2].startsWith("Varnholt will now copy the resource files."));
    QString folders;
    for (int n = 1; n <= 3; ++n)
        folders += fixture.desktop + "Write_this_on_CD#" + QString::number(n) + "\r\n";
    EXPECT_TRUE(texts[3].contains("from CD/DVD. \r\n\r\n" + folders + "\r\n\r\nTo complete the process")) << texts[3].toStdString();
    EXPECT_TRUE(texts[3].endsWith("running the file 'Castle Setup' directly from the CD#1."));

    const QString castle = "Data/Castle/";
    // The setup's expected content is read from the disc itself, so this line proves only its
    // presence; the silent install below proves that it works. Since whole trees are compared, a
    // stray file such as secret.bmp would fail the test.
    EXPECT_EQ(distribution_test::Tree(fixture.disc(1)),
              (QMap<QString, QByteArray>{{"Cd.txt", "Castle\r\nCD/DVD #1\r\n 1 \r\n"},
                                         {"Castle Setup", ReadFile(fixture.disc(1) + "Castle Setup")},
                                         {castle + "Frames/" + storage::GetCompiledFileName("hall.bmp", false, false), "hall picture"},
                                         {castle + "Frames/music.mp3", "music"}}));
    EXPECT_EQ(distribution_test::Tree(fixture.disc(2)),
              (QMap<QString, QByteArray>{{"Cd.txt", "Castle\r\nCD/DVD #2\r\n 2 \r\n"},
                                         {castle + "Areas/" + storage::GetCompiledFileName("map.jpg", false, false), "map"}}));
    EXPECT_EQ(distribution_test::Tree(fixture.disc(3)), (QMap<QString, QByteArray>{{"Cd.txt", "Castle\r\nCD/DVD #3\r\n 3 \r\n"}}));
    // The tree lists files only, so the empty media folders of a disc without media need checks of
    // their own.
    EXPECT_TRUE(QFileInfo(fixture.disc(3) + castle + "Frames").isDir());
    EXPECT_TRUE(QFileInfo(fixture.disc(3) + castle + "Areas").isDir());
    // Guards the comparisons above: if the compiled name equalled the plain one, they could not
    // show that the media were renamed on the disc.
    EXPECT_NE(storage::GetCompiledFileName("hall.bmp", false, false), "hall.bmp");
    fixture.expectCleanedUp();

    QString log;
    ASSERT_EQ(RunInstaller(fixture.disc(1) + "Castle Setup", {"--silent", "--dir", fixture.root + "installed"}, fixture.root + "xdg", &log), 0) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fixture.root + "installed/RunFromCD.dat"));
    EXPECT_FALSE(QFileInfo::exists(fixture.root + "installed/Frames/" + storage::GetCompiledFileName("hall.bmp", false, true)));
}

TEST(InstallerBuildJob, CdSetStopsBeforeWritingWhereItMust)
{
    NEEDS_SETUP_COMPILER();
    {
        SCOPED_TRACE("a Write_this_on name in the location");
        CdFixture fixture;
        // A plain file is enough to refuse the location, as only the start of the name counts. The
        // refusal is the one box shown, so it comes before the instructions.
        WriteFile(fixture.desktop + "Write_this_on_list.txt", "");
        fixture.buildSet();
        EXPECT_EQ(fixture.texts(), QStringList{"The location you specified already contains a folder with a project ready for CD distribution. Please remove that folder or select a different location."});
    }
    {
        SCOPED_TRACE("frames operations cancelled");
        CdFixture fixture;
        fixture.framesCancelled = true;
        fixture.buildSet();
        EXPECT_TRUE(fixture.boxes.shown().isEmpty());
        // Compiling is missing from the list: cancelling the frames operations ends the build
        // before the compiler starts and before any box.
        EXPECT_EQ(fixture.phases, QList<InstallerBuildJob::Phase>{InstallerBuildJob::Phase::Idle});
        fixture.expectCleanedUp();
    }
    {
        SCOPED_TRACE("Cancel in the copy box");
        CdFixture fixture;
        for (int i = 0; i < 2; ++i)
            fixture.boxes.queueAnswer(AnswerOk);
        // The first two answers pass the instructions, so this one meets the copy box. By then the
        // setup is compiled and stays in the output folder, but no disc folder has been made yet.
        fixture.boxes.queueAnswer(AnswerCancel);
        fixture.buildSet();
        EXPECT_EQ(fixture.texts().last(), "Operation Canceled");
        EXPECT_TRUE(QFileInfo::exists(fixture.output + "Setup"));
        EXPECT_TRUE(QDir(fixture.desktop).entryList({"Write_this_on*"}, QDir::AllEntries).isEmpty());
        fixture.expectCleanedUp();
    }
    {
        SCOPED_TRACE("a copy that fails");
        CdFixture fixture;
        // The blocking folder has to appear during the build. Made beforehand, its "Write_this_on"
        // parent would get the location refused and the copying would never be reached. The inner
        // folder keeps it from being empty, so it can't simply be removed to make room for the
        // file.
        CdFixture blocked;
        // While the author chooses the locations, a folder takes the place of a disc file.
        blocked.duringFramesOperations = [&] {
            QDir().mkpath(blocked.disc(1) + "Data/Castle/Frames/" + storage::GetCompiledFileName("hall.bmp", false, false) + "/inside");
        };
        blocked.buildSet();
        EXPECT_TRUE(blocked.texts().last().startsWith("The following files could not be copied:\r\n"));
        EXPECT_TRUE(blocked.texts().last().contains("hall.bmp"));
        EXPECT_TRUE(blocked.texts().last().endsWith("\r\n\r\nOperation Aborted"));
        // A failed copy doesn't count as a finished build: the dialog is not closed and the
        // compiled setup stays where it is.
        EXPECT_EQ(blocked.closed, 0);
        EXPECT_TRUE(QFileInfo::exists(blocked.output + "Setup"));
        blocked.expectCleanedUp();
    }
}
