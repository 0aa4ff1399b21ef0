/*
 * Plays packages with PackagePlayJob and follows them to the end of the game: the version check,
 * unpacking into a numbered folder below the shared temporary folder, the start of the title
 * screen, and the removal of the folder by EndCompiledProject. Packages come either from a real
 * build or from WritePackage(), which can hold entries and trailers that a build would not
 * produce. The unpacked path, the running mode and the program ender are global, so the fixture
 * resets them before and after each test. Tests that end without a game also check that no folder
 * is left.
 */
#include "PackageFixture.h"

#include "distribution/CompiledProject.h"
#include "distribution/PackagePlayJob.h"
#include "distribution/modAddInfoToFile.h"
#include "storage/RunningMode.h"

#include <QRegularExpression>
#include <sys/stat.h>

using namespace distribution;
using platform::JobPointer;
using namespace distribution_test;

namespace {

// Notes the folder it is given instead of opening a window, so a test can tell whether, how often
// and for which folder the game was started.
class RecordingTitleScreen : public TitleScreenStarter {
public:
    void StartTitleScreen(const QString& projectPath) override { started << projectPath; }
    QStringList started;
};

class PackagePlayJobTest : public PackageFixture {
protected:
    void SetUp() override
    {
        PackageFixture::SetUp();
        ResetCompiledProject();
        storage::ResetRunningMode();
        storage::RunningMode().RunCompiledProjectMode = true;
        // Ending a game calls this function; counting the calls lets the test go on and check
        // them.
        SetProgramEnder([this] { ++programEnds; });
    }
    void TearDown() override
    {
        // The ender holds a pointer to this fixture, so it must be gone before the fixture is.
        SetProgramEnder(nullptr);
        storage::ResetRunningMode();
        ResetCompiledProject();
        PackageFixture::TearDown();
    }

    // Builds the fixture's project for real and then forgets the boxes of the build, so that a
    // test sees only those of playing. The assertion leaves just this helper when it fails; the
    // calling test runs on.
    void BuildPackage()
    {
        messages.queueAnswer(platform::AnswerNo);
        ASSERT_EQ(PackageBuildJob(Input()).run(), PackageBuildJob::Outcome::Completed);
        messages.clear();
    }

    // A package whose archive holds the given entries and whose trailer is the given text.
    void WritePackage(const QByteArray& archive, const QString& trailer)
    {
        WriteFile(temp.filePath("raw.arc"), archive);
        clsHuffman coder;
        ASSERT_TRUE(coder.EncodeFile(temp.filePath("raw.arc"), package));
        // An empty text means a package with no trailer at all, which differs from a trailer that
        // lacks a key.
        if (!trailer.isEmpty()) {
            ASSERT_TRUE(AddInfoToFile(package, trailer, problems));
        }
    }

    // Runs a new job on the current package file. The progress values are appended to the member
    // and not cleared, so a second call in one test adds to those of the first.
    PackagePlayJob::Outcome Play()
    {
        PackagePlayJob job({package, sharedTemp}, titleScreen);
        job.setAsk(platform::AskWithBox());
        job.setProgressListener([this](int value) { progress.push_back(value); });
        return job.run();
    }

    // Lists folders only, so plain files beside them do not count; a shared folder that does not
    // exist gives an empty list.
    QStringList FoldersLeft() const { return QDir(sharedTemp).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    RecordingTitleScreen titleScreen;
    std::vector<int> progress;
    int programEnds = 0;
};

} // namespace

TEST_F(PackagePlayJobTest, UnpacksABuiltPackageIntoAPrivateFolderAndStartsTheTitleScreen)
{
    BuildPackage();
    ASSERT_EQ(Play(), PackagePlayJob::Outcome::Playing);
    ASSERT_EQ(titleScreen.started.size(), 1);
    const QString folder = titleScreen.started.first();
    // The folder is the shared path followed by exactly five digits and a slash. The path is
    // escaped because it may hold characters with a meaning in the pattern.
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(QDir(sharedTemp).absolutePath()) + "/\\d{5}/$").match(folder).hasMatch()) << folder.toStdString();
    EXPECT_EQ(CompiledProject().ExtractedProjectPath, folder);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The mask strips the file type bits, leaving the permissions: full rights for the owner and
    // none for anybody else.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    EXPECT_EQ(ReadFile(folder + "EmbeddedConfig.ini"), ReadFile(folder + "Config.ini"));
    EXPECT_TRUE(ReadFile(folder + "Config.ini").contains("EngineVersion=Version 4.7.1\r\n"));
    // The package's folders, and the External folder that an installed game has.
    for (const char* name : {"Areas", "Config", "Frames", "FramesData", "Icons", "External"})
        EXPECT_TRUE(QFileInfo(folder + name).isDir()) << name;
    EXPECT_EQ(ReadFile(folder + "Frames/Hall.fme"), ReadFile(project + "/Frames/Hall.fme"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // The bar may pause but never go back; equal neighbours count as sorted.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The game ends: the folder goes under the hourglass and the program ends.
    int hidden = 0;
    QStringList pointers;
    // The pointer callback looks at the disk at each change, which shows that the folder
    // disappears between the hourglass and the default pointer.
    EndCompiledProject(platform::AskWithBox(), false, [&] { ++hidden; }, [&](JobPointer pointer) {
        pointers << QString(pointer == JobPointer::Hourglass ? "hourglass" : "default")
                        + (QFileInfo::exists(folder) ? " before" : " after");
    });
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(pointers, QStringList({"hourglass before", "default after"}));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(FoldersLeft().isEmpty());
}

TEST_F(PackagePlayJobTest, NeverReusesAnExistingFolderNumber)
{
    BuildPackage();
    // From 31998 on, 31998 and 31999 exist and 00000 is a link to a folder elsewhere: the search
    // goes round to 00001.
    QDir().mkpath(sharedTemp + "/31998");
    QDir().mkpath(sharedTemp + "/31999");
    QDir().mkpath(temp.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(temp.filePath("elsewhere"), sharedTemp + "/00000"));
    PackagePlayJob job({package, sharedTemp}, titleScreen);
    job.setAsk(platform::AskWithBox());
    // Fixes the first number tried, which a plain Play() call does not allow. The numbers then run
    // 31998 (taken), 31999 (taken), 00000 (taken by the link) and 00001, so the search wraps round
    // after 31999.
    job.setFolderNumberSource([] { return 31998; });
    ASSERT_EQ(job.run(), PackagePlayJob::Outcome::Playing);
    EXPECT_EQ(titleScreen.started, QStringList{QDir(sharedTemp).absolutePath() + "/00001/"});
    // A search that took the link for a free or usable folder would have unpacked the game into
    // its target.
    EXPECT_TRUE(QDir(temp.filePath("elsewhere")).isEmpty());
    EXPECT_TRUE(QDir(sharedTemp + "/31998").isEmpty());
}

TEST_F(PackagePlayJobTest, ComparesEngineVersionsByTheirFirstTwoDigits)
{
    // Against 4.7.1, the version 4.7.9 is not newer, because the third number is ignored, while
    // 4.8.0 and 5.0.0 are. A version of only two numbers is not taken as newer either, even 4.8.
    const struct {
        const char* version;
        bool newer;
    } cases[] = {
        {"Version 4.7.1", false}, {"Version 4.7.9", false}, {"Version 4.6", false},
        {"Version 4.8", false}, {"Version 4.8.0", true}, {"Version 5.0.0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackagePlayJob::IsNewerEngineVersion(c.version, "Version 4.7.1"), c.newer) << c.version;
}

TEST_F(PackagePlayJobTest, RefusesANewerPackageBeforeUnpackingAnything)
{
    // The archive starts with the number of its entries, here one, followed by the entry itself.
    WritePackage(Int32(1) + Entry("Config.ini", "x"), "[General]\r\nEngineVersion=Version 4.8.0\r\n");
    EXPECT_EQ(Play(), PackagePlayJob::Outcome::Refused);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().title, "Varnholt Version 4.7.1");
    EXPECT_EQ(messages.shown().first().text,
              "The file cannot be played because it was created with Varnholt Version 4.8.0, which is newer than the current one.\r\n\r\n"
              "Please download the latest version of Varnholt from:\r\nhttps://www.varnholt.net/");
    // No progress was reported, so the refusal came before any decompressing.
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(titleScreen.started.isEmpty());
    EXPECT_TRUE(FoldersLeft().isEmpty());
    // The private folder exists by the time of the refusal, and the fake clock adds up the wait
    // without the test taking that long.
    EXPECT_GE(clock.totalWaited(), 5000) << "the folder is removed after the 5-second wait";
}

TEST_F(PackagePlayJobTest, APackageWithoutVersionInformationIsRefused)
{
    struct Case {
        const char* what;
        QByteArray package;
        QStringList messages;
    };
    const QString missing = "The file does not contain correct version information.";
    WritePackage(Int32(1) + Entry("Config.ini", "x"), "[General]\r\nProjectName=Castle\r\n");
    // Both packages are written to the same path, so each is read into memory and put back when
    // its case comes up.
    const QByteArray noKey = ReadFile(package);
    WritePackage(Int32(1) + Entry("Config.ini", "x"), QString());
    const QByteArray noTrailer = ReadFile(package);
    // A file too short to be a package gives two boxes, first for the file and then for the
    // version information it therefore lacks.
    const Case cases[] = {
        {"no EngineVersion", noKey, {missing}},
        {"no trailer", noTrailer, {missing}},
        {"too short", "HE0\r", {"Invalid file.", missing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        WriteFile(package, c.package);
        EXPECT_EQ(Play(), PackagePlayJob::Outcome::Refused);
        QStringList shown;
        for (const platform::MessageRequest& request : messages.shown())
            shown << request.text;
        EXPECT_EQ(shown, c.messages);
        EXPECT_TRUE(FoldersLeft().isEmpty());
    }
}

TEST_F(PackagePlayJobTest, DamagedAndHostilePackagesGiveTheUnpackingErrorAndLeaveNothing)
{
    BuildPackage();
    QByteArray damaged = ReadFile(package);
    // Flips a single bit inside the compressed data and leaves the trailer alone, so the version
    // check still passes and the damage shows only while unpacking.
    damaged[200] = static_cast<char>(damaged[200] ^ 0x10);
    const QString trailer = "[General]\r\nEngineVersion=Version 4.7.1\r\n";
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // Except for the version case, the packages carry an acceptable version, which gets them past
    // the refusal and into unpacking. A version number that cannot be read also ends as a failure,
    // not as a refusal. The two entries with bad paths test that names from the archive are
    // checked before they are used to write files.
    const Case cases[] = {
        {"flipped bit", [&] { WriteFile(package, damaged); }},
        {"entry leaving the folder", [&] { WritePackage(Int32(2) + Entry("Config.ini", "x") + Entry("..\\..\\evil.txt", "x"), trailer); }},
        {"absolute entry", [&] { WritePackage(Int32(1) + Entry("/tmp/evil.txt", "x"), trailer); }},
        {"not a container", [&] { WriteFile(package, "PK\x03\x04 something else"); ASSERT_TRUE(AddInfoToFile(package, trailer, problems)); }},
        {"version that is no number", [&] { WritePackage(Int32(1) + Entry("Config.ini", "x"), "[General]\r\nEngineVersion=Version 99999999\r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        messages.clear();
        EXPECT_EQ(Play(), PackagePlayJob::Outcome::Failed);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown().first().text.startsWith(
            "Error unpacking file. Please make sure that you have not launched several instances of Varnholt at the same time. "))
            << messages.shown().first().text.toStdString();
        EXPECT_TRUE(titleScreen.started.isEmpty());
        EXPECT_TRUE(FoldersLeft().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("evil.txt")));
    }
}

TEST_F(PackagePlayJobTest, AbortDuringDecompressionRemovesTheFolder)
{
    BuildPackage();
    PackagePlayJob job({package, sharedTemp}, titleScreen);
    job.setAsk(platform::AskWithBox());
    // Aborts on the first progress report, when the folder exists and decompressing has begun.
    job.setProgressListener([&](int) { job.abort(); });
    // The pointer is the default one for the message, the hourglass while the folder goes.
    QStringList pointers;
    job.setPointer([&](JobPointer pointer) {
        pointers << QStringLiteral("%1 after %2 message(s), %3 folder(s)")
                        .arg(pointer == JobPointer::Hourglass ? "hourglass" : "default")
                        .arg(messages.shown().size())
                        .arg(FoldersLeft().size());
    });
    EXPECT_EQ(job.run(), PackagePlayJob::Outcome::Aborted);
    // The same closing order as for an aborted build: the folder is still there while the message
    // is up and is removed afterwards under the hourglass.
    EXPECT_EQ(pointers, QStringList({"default after 0 message(s), 1 folder(s)", "hourglass after 1 message(s), 1 folder(s)",
                                     "default after 1 message(s), 0 folder(s)"}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, "Operation aborted.");
    EXPECT_EQ(messages.shown().first().title, "Aborted");
    EXPECT_TRUE(FoldersLeft().isEmpty());
    EXPECT_TRUE(titleScreen.started.isEmpty());
}

TEST_F(PackagePlayJobTest, EndingEarlyWaitsFiveSecondsBeforeRemovingTheFolder)
{
    for (const bool noWait : {false, true}) {
        SCOPED_TRACE(noWait);
        const QString folder = sharedTemp + "/00042/";
        QDir().mkpath(folder + "Frames");
        // Setting the path by hand puts the program in the state of a running game, so no package
        // has to be built or played.
        CompiledProject().ExtractedProjectPath = folder;
        const qint64 before = clock.totalWaited();
        EndCompiledProject(platform::AskWithBox(), noWait);
        // The fake clock runs on over both rounds, so only the difference counts. 520 milliseconds
        // pass in either case; without noWait the five seconds come on top, which makes 5520.
        EXPECT_EQ(clock.totalWaited() - before, noWait ? 520 : 5520);
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    // One for each round, as the counter is not reset between them.
    EXPECT_EQ(programEnds, 2);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PackagePlayJobTest, EndingWithoutAnUnpackedFolderIsReported)
{
    // SetUp() has reset the compiled project, so no path is set. The mistake is reported, but the
    // program must end all the same.
    EndCompiledProject(platform::AskWithBox(), true);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text,
              "Error in EndCompiledProject: no extracted project path specified. Please inform the authors of Varnholt.");
    EXPECT_EQ(programEnds, 1);
}
