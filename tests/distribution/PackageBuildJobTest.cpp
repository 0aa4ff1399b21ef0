/*
 * Builds packages from the fixture's small project with PackageBuildJob and checks the row
 * captions, the boxes, the package's content and what is left on disk. A test changes the project,
 * queues an answer for the closing question, runs the job and then unpacks the package to compare
 * it with the source. To step in during a build, tests use the row listener, which is told the
 * number of the row that changed; those numbers follow the order of the build's steps, so a step
 * added or moved means going through them. Aborted and failed builds must leave neither the
 * temporary copy nor a package of their own.
 */
#include "PackageFixture.h"

#include "distribution/CompressionControl.h"
#include "distribution/ExternalFilesLeftOut.h"
#include "distribution/FolderArchive.h"
#include "storage/MediaNames.h"

#include <QTimer>
#include <sys/stat.h>
#include "distribution/modAddInfoToFile.h"

using namespace distribution;
using platform::JobPointer;
using namespace distribution_test;

namespace {

// An empty subclass, so that the tests run under their own suite name on the shared fixture.
class PackageBuildJobTest : public PackageFixture {};

// Compared both with the trailer read from the package and with the Config.ini packed inside it,
// byte for byte, so the order of the keys and the CR LF endings matter.
const QString ExpectedConfig = QStringLiteral(
    "[General]\r\nProjectName=Castle\r\nProjectTitle=The Castle\r\nProjectAuthor=Ann Author\r\n"
    "ProjectComments=1.0 first release\r\nProjectEmail=ann@example.org\r\nProjectHomepage=http://example.org\r\n"
    "EngineVersion=Version 4.7.1\r\n");

} // namespace

TEST_F(PackageBuildJobTest, BuildsAPackageOfTheFiveFoldersWithCompiledPictureNames)
{
    // Left in the folder the build copies into. If the build did not clear that folder first, this
    // file would turn up in the package and break the comparison of the trees below.
    WriteFile(sharedTemp + "/You_can_safely_delete_this_folder/Frames/stale.fme", "from an earlier build");
    WriteFile(package, "an older package of the same name");
    messages.queueAnswer(platform::AnswerNo);
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    ASSERT_EQ(job.run(), PackageBuildJob::Outcome::Completed);

    EXPECT_EQ(job.rowCaption(0), "Removing temporary folder...done");
    EXPECT_EQ(job.rowCaption(3), "Copying files from Frames folder to temporary folder...done");
    EXPECT_EQ(job.rowCaption(7), "Building archive...(100%) done");
    EXPECT_EQ(job.rowCaption(8), "Compressing archive...(100%) done");
    EXPECT_EQ(job.rowCaption(10), "Removing temporary files...done");
    for (int row = 0; row < PackageBuildJob::RowCount; ++row)
        EXPECT_TRUE(job.rowChecked(row)) << row;
    // The temporary copy has to go after a successful build too, not only after an abort or a
    // failure.
    EXPECT_FALSE(QFileInfo::exists(job.temporaryCopyPath()));

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().title, "Compilation Completed");
    EXPECT_EQ(messages.shown().first().buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(messages.shown().first().text.contains("The compiled file (Castle.vh1) was created in the following folder:\r\n"
                                                       + temp.filePath("Desktop") + "/\r\n"));

    // Read from the trailer behind the archive, without unpacking anything.
    EXPECT_EQ(ReadInfoToFile(package, problems), ExpectedConfig);
    const QString unpacked = temp.filePath("unpacked");
    // Nine files: Config.ini, which the build adds, two each from Areas, Config and Frames, and
    // one each from FramesData and Icons. The hidden file in Frames and the folders External, Temp
    // and Thumbnails add none.
    ASSERT_EQ(CompressionControl().ExtractFilesFromArchiv(package, unpacked, true, problems), 9);
    const QMap<QString, QByteArray> source = Tree(project);
    // Only the two pictures and the cursor change their names; the sound, the frame files and the
    // Config files keep theirs. The content is the source's in each case, apart from the
    // Config.ini made by the build.
    const QMap<QString, QByteArray> expected{
        {"Config.ini", ExpectedConfig.toLatin1()},
        {"Areas/" + storage::GetCompiledFileName("door.bmp", false, false), source["Areas/door.bmp"]},
        {"Areas/Step.wav", source["Areas/Step.wav"]},
        {"Config/General", source["Config/General"]},
        {"Config/Texts", source["Config/Texts"]},
        {"Frames/Hall.fme", source["Frames/Hall.fme"]},
        {"Frames/" + storage::GetCompiledFileName("Hall.jpg", false, false), source["Frames/Hall.jpg"]},
        {"FramesData/Hall.fm2", source["FramesData/Hall.fm2"]},
        {"Icons/" + storage::GetCompiledFileName("hand.cur", false, false), source["Icons/hand.cur"]},
    };
    QMap<QString, QByteArray> got = Tree(unpacked);
    // Comparing the names first makes a missing or extra file readable in the failure report,
    // before the whole content is compared.
    EXPECT_EQ(got.keys(), expected.keys());
    EXPECT_EQ(got, expected);
    // The expected names come from the same function that the build is tested against. Should it
    // hand names back unchanged, the map above would match a package without any renaming, and
    // this line would tell.
    EXPECT_NE(storage::GetCompiledFileName("Hall.jpg", false, false), "Hall.jpg");
}

TEST_F(PackageBuildJobTest, LeavesOutLinksAndPipesOfTheProject)
{
    WriteFile(temp.filePath("secret.txt"), "outside the project");
    ASSERT_TRUE(QFile::link(temp.filePath("secret.txt"), project + "/Config/linked.txt"));
    // The target is the temporary folder that also holds the project, so a copy that followed the
    // link would come back to the project and go round in a circle.
    ASSERT_TRUE(QFile::link(temp.path(), project + "/Frames/linked-folder"));
    // Opening a pipe for reading waits until somebody writes to it, so a build that tried to copy
    // this one would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(project + "/Areas/pipe").constData(), 0600), 0);
    messages.queueAnswer(platform::AnswerNo);
    ASSERT_EQ(PackageBuildJob(Input()).run(), PackageBuildJob::Outcome::Completed);
    std::vector<ArchiveEntry> entries;
    QStringList names;
    QByteArray archive = ReadFile(package);
    // The entries are read straight from the decoded archive rather than from an unpacked folder,
    // which shows the names exactly as the package holds them. The bytes are decoded in place.
    ASSERT_TRUE(clsHuffman().DecodeByte(archive, static_cast<qint32>(archive.size())));
    for (const ArchiveEntry& entry : ReadFolderArchive(archive))
        names << entry.relativePath;
    EXPECT_FALSE(names.contains("Config/linked.txt"));
    EXPECT_FALSE(names.contains("Areas/pipe"));
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const QString& n) { return n.contains("linked-folder"); }));
    // The same count as for the untouched project: nothing was added, and nothing else was lost
    // along with the links and the pipe.
    EXPECT_EQ(names.size(), 9);
}

TEST_F(PackageBuildJobTest, LeavesOutTheCopiesKeptOfDamagedFilesNamesThemAndKeepsThemInTheProject)
{
    // The editor keeps a copy beside the file it copies.
    const QMap<QString, QByteArray> kept{
        {"Config/Merge.damaged", "a damaged merge list"},
        {"Config/Merge.damaged2", "an older damaged merge list"},
        {"FramesData/Hall.fm2.damaged", "a damaged frame pack"},
        {"Areas/Key_on_Door.drg.damaged", "a damaged item event"},
    };
    for (auto copy = kept.begin(); copy != kept.end(); ++copy)
        WriteFile(project + '/' + copy.key(), copy.value());
    // A file counts as a kept copy only while its original stands beside it, so the originals have
    // to exist. Merge and Key_on_Door.drg are written here; Hall.fm2 is already part of the
    // fixture.
    WriteFile(project + "/Config/Merge", "the merge list");
    WriteFile(project + "/Areas/Key_on_Door.drg", "the item event");
    // The author's own files of such names: no original beside them, or not a kept copy's name.
    const QMap<QString, QByteArray> authors{
        {"Areas/car.damaged", "the author's wrecked car"},
        {"Frames/Old.damaged2", "the author's second wreck"},
        {"Config/Merge.damaged.txt", "the author's own notes"},
    };
    for (auto file = authors.begin(); file != authors.end(); ++file)
        WriteFile(project + '/' + file.key(), file.value());
    messages.queueAnswer(platform::AnswerNo);
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    ASSERT_EQ(job.run(), PackageBuildJob::Outcome::Completed);

    const QString unpacked = temp.filePath("unpacked");
    CompressionControl().ExtractFilesFromArchiv(package, unpacked, true, problems);
    ASSERT_TRUE(problems.isEmpty());
    const QMap<QString, QByteArray> got = Tree(unpacked);
    EXPECT_EQ(got.value("Config/Merge"), "the merge list");
    // The first two of these have the ending of a kept copy but no file "car" or "Old" beside
    // them; the third has its original, but goes on after the ending. All three must be packed.
    for (auto file = authors.begin(); file != authors.end(); ++file)
        EXPECT_EQ(got.value(file.key()), file.value()) << file.key().toStdString();
    for (auto copy = kept.begin(); copy != kept.end(); ++copy) {
        EXPECT_FALSE(got.contains(copy.key())) << copy.key().toStdString();
        // Leaving a copy out of the package must not touch it in the project, where it may be all
        // that is left of the damaged data.
        EXPECT_EQ(ReadFile(project + '/' + copy.key()), copy.value()) << copy.key().toStdString();
    }
    // The closing report names what was left out, and only that.
    ASSERT_EQ(messages.shown().size(), 1);
    // The list stands between the closing text and the question, sorted by path, with one file on
    // each line.
    EXPECT_TRUE(messages.shown().first().text.contains(
        "To launch it, simply double-click it from the file manager.\r\n\r\n"
        "These copies that Varnholt kept of damaged project files stay in the project folder and were left out:\r\n"
        "Areas/Key_on_Door.drg.damaged\r\nConfig/Merge.damaged\r\nConfig/Merge.damaged2\r\nFramesData/Hall.fm2.damaged\r\n\r\n"
        "Do you want to open that folder"))
        << messages.shown().first().text.toStdString();
}

TEST_F(PackageBuildJobTest, YesOpensThePackagesFolder)
{
    messages.queueAnswer(platform::AnswerYes);
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    QString opened;
    // Takes the place of the file manager, so the test can see which folder would be opened.
    job.setOpenFolder([&](const QString& folder) { opened = folder; });
    ASSERT_EQ(job.run(), PackageBuildJob::Outcome::Completed);
    // The folder is passed with its trailing slash.
    EXPECT_EQ(opened, temp.filePath("Desktop") + "/");
}

TEST_F(PackageBuildJobTest, AbortLeavesNoCopyAndNoPackageOfItsOwn)
{
    // The predicate is asked on each row report and decides whether to abort at that moment, so
    // one loop can cover very different points of the build.
    struct Case {
        const char* when;
        std::function<bool(const PackageBuildJob&, int)> abortOn;
    };
    // Row 2 is one of the copy steps, before there is any archive. Row 8 is taken only once its
    // caption shows a percentage, which means that compressing has begun. At row 9 the package
    // file is already written, so that abort has to delete it again.
    const Case cases[] = {
        {"during the copy steps", [](const PackageBuildJob&, int row) { return row == 2; }},
        {"while compressing", [](const PackageBuildJob& job, int row) { return row == 8 && job.rowCaption(8).contains('%'); }},
        {"while saving the version", [](const PackageBuildJob&, int row) { return row == 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The rounds share one fixture, so the recorded boxes and the package of the round before
        // have to go first.
        messages.clear();
        QFile::remove(package);
        PackageBuildJob job(Input());
        job.setAsk(platform::AskWithBox());
        job.setRowListener([&](int row) { if (c.abortOn(job, row)) job.abort(); });
        // The pointer is the default one for the message, the hourglass while the copy goes.
        QStringList pointers;
        // Each change of the pointer is noted together with the number of boxes shown so far and
        // whether the copy still exists. That turns the order of the closing steps into three
        // comparable strings.
        job.setPointer([&](JobPointer pointer) {
            pointers << QStringLiteral("%1 after %2 message(s), copy %3")
                            .arg(pointer == JobPointer::Hourglass ? "hourglass" : "default")
                            .arg(messages.shown().size())
                            .arg(QFileInfo::exists(job.temporaryCopyPath()) ? "there" : "gone");
        });
        EXPECT_EQ(job.run(), PackageBuildJob::Outcome::Aborted);
        // The order asked for is: default pointer, message, hourglass, removal of the copy,
        // default pointer. Removing the copy before the message or leaving the hourglass on would
        // change one of the strings.
        EXPECT_EQ(pointers, QStringList({"default after 0 message(s), copy there", "hourglass after 1 message(s), copy there",
                                         "default after 1 message(s), copy gone"}));
        EXPECT_FALSE(QFileInfo::exists(package));
        EXPECT_FALSE(QFileInfo::exists(job.temporaryCopyPath()));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().text, "Compilation aborted.");
        EXPECT_EQ(messages.shown().first().title, "Aborted");
    }
    // A package that was there before this build and was not yet replaced is kept.
    WriteFile(package, "the author's earlier package");
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    // Row 3 is still a copy step, well before the package is written, so the file in its place is
    // the author's and must survive the clean-up.
    job.setRowListener([&](int row) { if (row == 3) job.abort(); });
    EXPECT_EQ(job.run(), PackageBuildJob::Outcome::Aborted);
    EXPECT_EQ(ReadFile(package), "the author's earlier package");
}

// The External folder, which the package leaves out, is walked by the build itself: the first
// row counts the entries as they go, the window's events run meanwhile (its Abort answers), and
// the warning that names the files can end the build before anything is made.
TEST_F(PackageBuildJobTest, TheBuildWalksTheExternalFolderInItsFirstRowAndItsWarningCanEndIt)
{
    // Twice the reporting interval, so that the walk reports exactly two intermediate counts.
    for (int n = 0; n < 2 * distribution::WalkReportEvery; ++n)
        WriteFile(project + QString("/External/many/f%1.txt").arg(n), "");
    struct Run {
        PackageBuildJob::Outcome outcome;
        QStringList captions;   // of the first row, until the warning
        qsizetype named = -1;   // the files the warning was given; -1 when it was not shown
    };
    const auto build = [&](bool goOn, bool abortAtOnce) {
        Run result;
        messages.clear();
        PackageBuildJob job(Input());
        job.setAsk(platform::AskWithBox());
        job.setRowListener([&](int row) {
            // Stops collecting once the warning was shown, as later reports of this row belong to
            // the build proper.
            if (row == 0 && result.named == -1)
                result.captions << job.rowCaption(0);
        });
        job.setConfirmLeftOut([&](const QStringList& files) {
            result.named = files.size();
            return goOn;
        });
        // A timer of zero milliseconds fires only when events are processed, so the abort can
        // arrive during the walk only if the job lets events through while it walks.
        if (abortAtOnce)
            QTimer::singleShot(0, [&] { job.abort(); });
        result.outcome = job.run();
        return result;
    };

    const Run cancelled = build(false, false);
    EXPECT_EQ(cancelled.outcome, PackageBuildJob::Outcome::Aborted);
    // The extra one is the fixture's own notes.txt, which lies in External beside the new folder.
    EXPECT_EQ(cancelled.named, 2 * distribution::WalkReportEvery + 1);
    // The counts are spelled out, so this line ties the reporting interval to 256; another
    // interval needs other captions here. The last caption, without a count, comes after the walk.
    EXPECT_EQ(cancelled.captions, (QStringList{"Initializing... (External folder: 256 entries)",
                                               "Initializing... (External folder: 512 entries)", "Initializing..."}));
    EXPECT_TRUE(messages.shown().isEmpty()) << "the author's Cancel needs no box";
    EXPECT_FALSE(QFileInfo::exists(package));
    // The warning comes before the temporary copy is begun, so a Cancel leaves nothing to clean
    // up.
    EXPECT_FALSE(QFileInfo::exists(sharedTemp + "/You_can_safely_delete_this_folder"));

    const Run aborted = build(true, true);
    EXPECT_EQ(aborted.outcome, PackageBuildJob::Outcome::Aborted);
    EXPECT_EQ(aborted.named, -1) << "the Abort of the window stopped the walk";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().text, "Compilation aborted.");

    const Run continued = build(true, false);
    EXPECT_EQ(continued.outcome, PackageBuildJob::Outcome::Completed);
    // The same number as in the cancelled run: neither of the two earlier runs changed the
    // External folder.
    EXPECT_EQ(continued.named, 2 * distribution::WalkReportEvery + 1);
    EXPECT_TRUE(QFileInfo::exists(package));
}

TEST_F(PackageBuildJobTest, AFailedStepIsNamedAndLeavesNothingBehind)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        // The caption of the row without its "...done" ending, as failedStep() returns it.
        QString step;
    };
    // Each damage is caught at a different stage: while copying, while the pictures get their
    // compiled names, and while the archive is put together. The last uses a Cyrillic letter,
    // which Western single-byte code pages cannot express.
    const Case cases[] = {
        {"a missing folder", [&] { QDir(project + "/Icons").removeRecursively(); },
         "Copying files from Icons folder to temporary folder"},
        {"a compiled name already taken", [&] { WriteFile(project + "/Frames/" + storage::GetCompiledFileName("Hall.jpg", false, false), "x"); },
         "Preparing files"},
        {"a file name a package cannot hold", [&] { WriteFile(project + QString::fromUtf8("/Frames/\u0416.txt"), "x"); },
         "Building archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() only writes files and would not remove what the last case added, so the project
        // is deleted before it is laid out again. The temporary folder itself stays the same.
        QDir(project).removeRecursively();
        SetUp();
        c.damage();
        messages.clear();
        PackageBuildJob job(Input());
        job.setAsk(platform::AskWithBox());
        EXPECT_EQ(job.run(), PackageBuildJob::Outcome::Failed);
        EXPECT_EQ(job.failedStep(), c.step);
        EXPECT_FALSE(QFileInfo::exists(package));
        EXPECT_FALSE(QFileInfo::exists(job.temporaryCopyPath()));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().title, "Error");
        EXPECT_TRUE(messages.shown().first().text.startsWith("Error compiling the project. Please make sure"));
        EXPECT_TRUE(messages.shown().first().text.contains("The step \"" + c.step + "\" failed: "));
    }

    // A step that fails after the package was written removes the package too.
    QDir(project).removeRecursively();
    SetUp();
    messages.clear();
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    // Swaps the finished package for a file that seems to have a trailer already, just before the
    // version is saved, which makes that step fail. The test on rowChecked() keeps the listener
    // from writing again once the row is done.
    job.setRowListener([&](int row) {
        if (row == 9 && !job.rowChecked(9))
            WriteFile(package, "a file that already ends with a trailer000000002^");
    });
    EXPECT_EQ(job.run(), PackageBuildJob::Outcome::Failed);
    EXPECT_EQ(job.failedStep(), "Saving version information");
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(QFileInfo::exists(job.temporaryCopyPath()));
}
