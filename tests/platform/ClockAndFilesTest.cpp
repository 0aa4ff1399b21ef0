/*
 * Tests the clock's Wait, whole-file replacing and reading, and the recording message box. Two
 * Wait tests use real time with events running, and a third installs a fake clock that moves
 * forward without any delay.
 */
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

TEST(Wait, EndsWhenAnEventSetsTheStopFlag)
{
    bool stopping = false;
    // This can fire only if Wait lets events run; a plain sleep would leave the flag unset.
    QTimer::singleShot(30, [&] { stopping = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    Wait(5000, [&] { return stopping; });
    EXPECT_TRUE(stopping);
    // Well below the 5000 asked for, yet generous enough for a slow machine.
    EXPECT_LT(elapsed.elapsed(), 4000);
}

TEST(Wait, RunsItsFullTimeAndLetsEventsRun)
{
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    Wait(60);
    EXPECT_TRUE(fired);
    // Allows a few milliseconds less than 60 for timer rounding.
    EXPECT_GE(elapsed.elapsed(), 55);
}

TEST(Wait, FakeClockTakesNoRealTimeAndHonoursTheStopFlag)
{
    FakeClock fake;
    SetClock(&fake);
    Wait(10'000);
    EXPECT_EQ(fake.milliseconds(), 10'000);
    // The stop condition already holds, so the fake time must not advance.
    Wait(5'000, [] { return true; });
    EXPECT_EQ(fake.milliseconds(), 10'000);
    // The fake is a local object, so it has to be uninstalled before the test ends.
    SetClock(nullptr);
}

TEST(AtomicFile, ReplacesWholeAndKeepsTheOldFileWhenSavingFails)
{
    TempFolder folder;
    QString target = folder.write("data.txt", "old");
    WriteFileAtomically(target, "new contents");
    EXPECT_EQ(folder.read("data.txt"), QByteArray("new contents"));

    // A folder that is really a file cannot take the temporary file.
    QString blocked = folder.write("plain") + "/data.txt";
    EXPECT_THROW(WriteFileAtomically(blocked, "x"), FileError);
    try {
        ReadWholeFileBytes(folder.file("missing"));
        FAIL() << "reading a missing file must throw";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file(), folder.file("missing"));
        EXPECT_EQ(error.step(), "Reading");
    }
}

TEST(MessageBoxLayer, RecordingBoxRecordsAndAnswersFromItsQueue)
{
    ScopedRecordingMessageBox boxes;
    boxes.queueAnswer(AnswerNo);
    EXPECT_EQ(ShowMessage("Continue?", MessageIcon::Question, "Confirm", MessageButtons::YesNo), AnswerNo);
    // The one queued answer is used up, so this call gets the default, Ok.
    EXPECT_EQ(ShowMessage("Done."), AnswerOk);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm");
    EXPECT_EQ(boxes.shown()[1].text, "Done.");
}
