/*
 * Checks making, removing and copying folders, and looking up system folders, against real files
 * in a temporary folder. A typical test builds a small tree, calls the storage function, then
 * compares the result code, what is left on disk and the messages raised. Messages travel by
 * different routes: tree removal fills a list the caller passes in, while a copy talks to the
 * feedback object registered at that moment. The recording message box stands by to prove that
 * nothing was shown directly.
 */
#include "storage/FolderCopy.h"
#include "storage/FolderHelpers.h"
#include "storage/SpecialFolders.h"

#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// QFileInfo::exists follows a link and says false when its target is gone, so the second test is
// what makes a broken link count as present.
bool Exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The %1 takes the folder's path without a trailing slash, as the expectations below fill it in.
const QString RemoveFolderText = QStringLiteral(
    "Unable to remove the following temporary folder:\n%1\n\nThe folder may be in use by another program, or it "
    "may be set to \"Read-Only\". Please close all the open programs, and then try again. If the error persists, "
    "please remove the folder manually from Explorer.\n\nIf you still have problems, please contact the authors "
    "of Varnholt.");

// Registers itself on construction and clears the registration on destruction, so a copy reports
// to it only while it is in scope. Use one at a time: the destructor sets null whatever was
// registered in between.
class ScriptedFeedback : public FolderCopyFeedback {
public:
    ScriptedFeedback() { SetFolderCopyFeedback(this); }
    ~ScriptedFeedback() override { SetFolderCopyFeedback(nullptr); }
    void begin(int fileCount) override { total = fileCount; }
    // Returning false asks the copy to stop. With abortAfter at 1 the first report stops it; the
    // default of -1 matches no file count, so the copy runs through.
    bool fileCopied(int filesDone) override { done = filesDone; return filesDone != abortAfter; }
    ReplaceAnswer askReplace(const QString& targetFile) override
    {
        // Keeps the bare file name, so expectations don't depend on where the temporary folder
        // lies.
        asked.append(QFileInfo(targetFile).fileName());
        return answer;
    }
    void end() override { ended = true; }
    void tell(const platform::MessageRequest& box) override { told.append(box); }

    // A total still at -1 shows that begin was never called, which 0 could not tell from an empty
    // copy.
    int total = -1, done = 0, abortAfter = -1;
    bool ended = false;
    ReplaceAnswer answer = ReplaceAnswer::Replace;
    QStringList asked;
    platform::MessageRequests told;
};

} // namespace

// "FRAMES/" must be matched to the existing "Frames", so no second folder differing only in case
// appears. "Missing/Deep/" has no parent, and neither level may be made. The check on "FRAMES"
// needs a file system that tells case apart.
TEST(FolderHelpers, MakeFolderCreatesOneLevelAndIgnoresErrors)
{
    TempFolder dir;
    dir.mkdir("Frames");
    MakeFolder(dir.path() + "Areas/");
    MakeFolder(dir.path() + "FRAMES/");
    MakeFolder(dir.path() + "Missing/Deep/");
    EXPECT_TRUE(QFileInfo(dir.file("Areas")).isDir());
    EXPECT_FALSE(Exists(dir.file("FRAMES")));
    EXPECT_FALSE(Exists(dir.file("Missing")));
}

// The wrong case and the trailing slash in "empty/" must still find "Empty", while a folder
// holding a file is left alone.
TEST(FolderHelpers, RemoveFolderRemovesOnlyAnEmptyFolder)
{
    TempFolder dir;
    dir.mkdir("Empty");
    dir.write("Full/file.dat");
    RemoveFolder(dir.path() + "empty/");
    RemoveFolder(dir.path() + "Full");
    EXPECT_FALSE(Exists(dir.file("Empty")));
    EXPECT_TRUE(Exists(dir.file("Full/file.dat")));
}

TEST(FolderHelpers, RemoveFolderTreeDeletesEverythingVisible)
{
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    TempFolder dir;
    dir.write("Temp/a.dat");
    dir.write("Temp/Sub/b.dat");
    dir.write("Temp/Sub/Deeper/c.dat");
    dir.mkdir("Temp/EmptySub");
    // The path differs from the disk in case and ends in a backslash; both must be resolved before
    // anything is deleted.
    EXPECT_EQ(RemoveFolderTree(dir.path() + "temp\\", problems), FolderTreeRemoved);
    EXPECT_FALSE(Exists(dir.file("Temp")));
    // A folder that isn't there counts as removed, so callers can repeat the call without getting
    // a problem.
    EXPECT_EQ(RemoveFolderTree(dir.path() + "Temp", problems), FolderTreeRemoved); // already gone
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(FolderHelpers, RemoveFolderTreeReportsEveryLevelAboveAHiddenFile)
{
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    TempFolder dir;
    dir.write("Temp/a.dat");
    dir.write("Temp/Sub/.hidden");
    EXPECT_EQ(RemoveFolderTree(dir.path() + "Temp/", problems), FolderTreeNotRemoved);
    EXPECT_TRUE(Exists(dir.file("Temp/Sub/.hidden")));
    // The hidden file is kept, so Sub can't be removed, and then Temp can't either because Sub is
    // still in it. That gives two problems, the deepest folder first.
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].title, "Error Removing Temporary Folder");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(problems[0].text, RemoveFolderText.arg(dir.path() + "Temp/Sub"));
    EXPECT_EQ(problems[1].title, "Error Removing Temporary Folder");
    EXPECT_EQ(problems[1].text, RemoveFolderText.arg(dir.path() + "Temp"));
    // Problems are handed back in the list only; showing them is left to the caller.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(FolderHelpers, RemoveFolderTreeRefusesEmptyRelativeAndRootPaths)
{
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    TempFolder dir;
    const QString saved = QDir::currentPath();
    dir.write("victim/file.dat");
    // Makes "victim" and "./victim" name a folder that really exists. Otherwise the relative paths
    // would point at nothing and the test could not show that the file survives a refusal.
    QDir::setCurrent(dir.path());
    // Besides the plain roots, "/tmp/.." becomes the root only once it is resolved, so comparing
    // the raw text with "/" would not be enough.
    for (const char* path : {"", "/", "\\", "victim", "./victim", "/tmp/..", "C:\\"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RemoveFolderTree(path, problems), FolderTreeNotRemoved);
    }
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and later tests run.
    QDir::setCurrent(saved);
    EXPECT_TRUE(Exists(dir.file("victim/file.dat")));
    // A refusal is told by the result alone, with no problem added.
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(FolderHelpers, RemoveFolderTreeDoesNotFollowLinksOutOfTheFolder)
{
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    TempFolder dir;
    dir.write("outside/precious.dat", "keep");
    dir.write("Temp/a.dat");
    ASSERT_TRUE(QFile::link(dir.file("outside"), dir.file("Temp/linkedFolder")));
    ASSERT_TRUE(QFile::link(dir.file("outside/precious.dat"), dir.file("Temp/linkedFile")));
    // A link to nothing looks absent to a check that follows links; if it were left behind, Temp
    // would not be empty and could not be removed.
    ASSERT_TRUE(QFile::link(dir.file("nowhere"), dir.file("Temp/broken")));
    ASSERT_TRUE(QFile::link(dir.file("outside"), dir.file("GivenLink")));

    EXPECT_EQ(RemoveFolderTree(dir.path() + "Temp", problems), FolderTreeRemoved);
    EXPECT_FALSE(Exists(dir.file("Temp")));
    // The trailing slash would normally lead through the link to "outside". The link itself must
    // go, and the folder behind it must keep its contents.
    EXPECT_EQ(RemoveFolderTree(dir.path() + "GivenLink/", problems), FolderTreeRemoved);
    EXPECT_FALSE(Exists(dir.file("GivenLink")));
    EXPECT_EQ(dir.read("outside/precious.dat"), "keep");
}

TEST(FolderCopy, CopiesIntoAnExistingFolderAsASubfolderAndElseCreatesTheTarget)
{
    // Both ways of syncing must give the same tree, so the whole scenario runs once for each, in a
    // fresh folder.
    for (CopySync sync : {CopySync::EachFile, CopySync::Deferred}) {
        SCOPED_TRACE(int(sync));
        platform::ScopedRecordingMessageBox boxes;
        TempFolder dir;
        dir.write("Shared/Schemes/Scheme.txt", "scheme");
        dir.write("Shared/Schemes/Pics/back.bmp", "bmp");
        dir.write("Shared/Schemes/.hidden", "h");
        dir.write("Shared/Schemes/tool.sh", "#!/bin/sh");
        QFile::setPermissions(dir.file("Shared/Schemes/tool.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir.mkdir("Shared/Schemes/Empty");
        dir.mkdir("User");

        // User exists, so the copy lands in a subfolder of it. That subfolder takes its name from
        // the disk, "Schemes", not from the "schemes" that was passed.
        EXPECT_EQ(CopyFolder(dir.path() + "shared/schemes", dir.path() + "User", sync), CopyFolderResult::Copied);
        EXPECT_EQ(dir.read("User/Schemes/Scheme.txt"), "scheme");
        EXPECT_EQ(dir.read("User/Schemes/Pics/back.bmp"), "bmp");
        EXPECT_EQ(dir.read("User/Schemes/.hidden"), "h");
        // ReadOther is in the mask but not in the expected value, so a copy that gave the file
        // wider default permissions would fail here.
        EXPECT_EQ(QFile::permissions(dir.file("User/Schemes/tool.sh")) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(QFileInfo(dir.file("User/Schemes/Empty")).isDir());

        // User/Copy doesn't exist yet, so it becomes the copy itself and Pics sits directly below
        // it, with no Schemes level between.
        EXPECT_EQ(CopyFolder(dir.path() + "Shared/Schemes", dir.path() + "User/Copy", sync), CopyFolderResult::Copied);
        EXPECT_EQ(dir.read("User/Copy/Pics/back.bmp"), "bmp");
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST(FolderCopy, AsksBeforeReplacingAndReportsProgress)
{
    platform::ScopedRecordingMessageBox boxes;
    TempFolder dir;
    dir.write("Source/a.txt", "new a");
    dir.write("Source/b.txt", "new b");
    dir.write("Target/Source/a.txt", "old a");
    ScriptedFeedback feedback;

    feedback.answer = ReplaceAnswer::Skip;
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target/"), CopyFolderResult::Copied);
    EXPECT_EQ(dir.read("Target/Source/a.txt"), "old a");
    EXPECT_EQ(dir.read("Target/Source/b.txt"), "new b");
    // Only a.txt is already in the target, so it alone raises the question. This is checked before
    // the second copy, which adds to the same list.
    EXPECT_EQ(feedback.asked, QStringList({"a.txt"}));
    EXPECT_EQ(feedback.total, 2);
    // The skipped file counts as done too: progress reaches 2 of 2 although only b.txt was
    // written.
    EXPECT_EQ(feedback.done, 2);
    EXPECT_TRUE(feedback.ended);

    feedback.answer = ReplaceAnswer::Replace;
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target/"), CopyFolderResult::Copied);
    EXPECT_EQ(dir.read("Target/Source/a.txt"), "new a");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(FolderCopy, AFailedWriteKeepsTheOldFileAndEndsTheCopy)
{
    // However the copy syncs, a file it replaces is written beside it first.
    for (CopySync sync : {CopySync::EachFile, CopySync::Deferred}) {
        SCOPED_TRACE(int(sync));
        platform::ScopedRecordingMessageBox boxes;
        TempFolder dir;
        dir.write("Source/a.txt", "new a, longer than the old one");
        dir.write("Target/Source/a.txt", "old a");
        // Text returned for a step makes that step fail with it, and an empty string lets it pass.
        // Only the Write step fails here, for as long as this object lives.
        platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString&) {
            return step == platform::AtomicWriteStep::Write ? QStringLiteral("No space left on device") : QString();
        });
        EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target", sync), CopyFolderResult::Failed);
        EXPECT_EQ(dir.read("Target/Source/a.txt"), "old a");
        // Hidden files are listed as well, so a half-written file left beside the old one would
        // show up.
        EXPECT_EQ(QDir(dir.file("Target/Source")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt"}));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST(FolderCopy, AnAbortedCopyShowsTheAbortBox)
{
    // The copy can be stopped in two ways: by cancelling the question about a.txt, or by the
    // progress report refusing to go on after the first file. Both must end alike.
    for (bool cancelQuestion : {true, false}) {
        SCOPED_TRACE(cancelQuestion);
        platform::ScopedRecordingMessageBox boxes;
        TempFolder dir;
        dir.write("Source/a.txt", "new");
        dir.write("Source/b.txt", "new");
        dir.write("Target/Source/a.txt", "old");
        ScriptedFeedback feedback;
        if (cancelQuestion)
            feedback.answer = ReplaceAnswer::Cancel;
        else
            feedback.abortAfter = 1;
        EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target"), CopyFolderResult::Aborted);
        EXPECT_TRUE(boxes.shown().isEmpty());
        // With a feedback registered, the abort message goes to it once and not to the platform's
        // message box.
        ASSERT_EQ(feedback.told.size(), 1);
        EXPECT_EQ(feedback.told[0].title, "Operation Aborted");
        EXPECT_EQ(feedback.told[0].text, "The file copy operation has failed");
        EXPECT_EQ(feedback.told[0].icon, platform::MessageIcon::Critical);
        // An aborted copy still calls end, so a progress display can be closed.
        EXPECT_TRUE(feedback.ended);
    }
}

TEST(FolderCopy, ACopyThatCannotStartShowsTheErrorBox)
{
    platform::ScopedRecordingMessageBox boxes;
    ScriptedFeedback feedback;
    TempFolder dir;
    dir.write("Source/a.txt");
    const QString missing = dir.path() + "Missing";
    const QString target = dir.path() + "Target";
    // Three reasons not to start follow: the source is missing, the target lies inside the source,
    // and the target is the source. Each adds one box, which makes the three counted below.
    EXPECT_EQ(CopyFolder(missing, target), CopyFolderResult::NotStarted);
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Source/Inner"), CopyFolderResult::NotStarted);
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Source"), CopyFolderResult::NotStarted);
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(feedback.told.size(), 3);
    EXPECT_EQ(feedback.told[0].title, "Error");
    EXPECT_EQ(feedback.told[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(feedback.told[0].text, "Error while copying '" + missing + "' to '" + target + "'.\n\nPath not found");
    // A refused copy must leave no trace, not even an empty target folder.
    EXPECT_FALSE(Exists(target));
    EXPECT_FALSE(Exists(dir.file("Source/Inner")));
    EXPECT_FALSE(Exists(dir.file("Source/Source")));
}

TEST(FolderCopy, LinksAreCopiedAsLinks)
{
    TempFolder dir;
    dir.write("outside/big.dat", "data");
    dir.write("Source/a.txt");
    ASSERT_TRUE(QFile::link(dir.file("outside"), dir.file("Source/loop")));
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target"), CopyFolderResult::Copied);
    // Target didn't exist, so the link is directly inside it. It must still point at the outside
    // folder rather than hold a copy of big.dat.
    EXPECT_TRUE(QFileInfo(dir.file("Target/loop")).isSymLink());
    EXPECT_EQ(QFileInfo(dir.file("Target/loop")).symLinkTarget(), QFileInfo(dir.file("outside")).absoluteFilePath());
}

TEST(SpecialFolders, FoldersOfTheSystem)
{
    EXPECT_EQ(GetWindowsFolder(), "");
    EXPECT_EQ(GetSystemFolder(), "");
    // The temporary folder ends in a slash and the special folders don't, so code that appends a
    // file name must treat the two differently.
    EXPECT_TRUE(GetTempFolder().endsWith(u'/'));
    EXPECT_EQ(GetTempFolder(), QDir::tempPath() + '/');
    const QString documents = GetSpecialFolder(SpecialFolderDocuments);
    EXPECT_EQ(documents, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(documents.endsWith(u'/'));
    EXPECT_EQ(GetSpecialFolder(SpecialFolderDesktop),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // An id without a folder here gives an empty string.
    EXPECT_EQ(GetSpecialFolder(38), "");
}
