/*
 * Tests splitting a command line into arguments and running a program until it ends. Both forms of
 * RunAndWait return a message when the program cannot be started and nothing when it ran; showing
 * the message is left to the caller, which the recording message box confirms by staying empty.
 * The argument-list form also fills a ProgramRun with output, exit code and whether the run was
 * stopped.
 */
#include "storage/ProcessHelpers.h"

#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "TempFolder.h"

#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

using namespace storage;

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules)
{
    struct Case { const char* line; QStringList parts; };
    // Backslashes are special only before a quote: c\\d keeps both, but in a\\"b c" the pair
    // becomes one backslash and the quote opens a quoted part, giving a\b c. A doubled quote
    // inside quotes gives one quote, and an empty pair gives an empty argument.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"notepad", {"notepad"}},
        {"Notepad \"/games/My Game/readme.txt\"", {"Notepad", "/games/My Game/readme.txt"}},
        {"\"C:\\Program Files\\tool.exe\" a  b", {"C:\\Program Files\\tool.exe", "a", "b"}},
        {"C:\\tools\\x.exe a\\b c\\\\d", {"C:\\tools\\x.exe", "a\\b", "c\\\\d"}},
        {"p \"a\\\"b\"", {"p", "a\"b"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"p \"\"", {"p", ""}},
        {"p \"unclosed arg", {"p", "unclosed arg"}},
        {"p a;rm -rf ~ | x", {"p", "a;rm", "-rf", "~", "|", "x"}},
        {"\t p\targ ", {"p", "arg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.parts);
    }
}

TEST(RunAndWait, PassesArgumentsWithoutAShellAndWaitsForTheEnd)
{
    platform::ScopedRecordingMessageBox boxes;
    TempFolder dir;
    const QString touch = QStandardPaths::findExecutable("touch");
    const QString shell = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(touch.isEmpty());
    ASSERT_FALSE(shell.isEmpty());

    // Shell syntax stays part of the one argument: the file is named after all of it.
    EXPECT_FALSE(RunAndWait("touch \"" + dir.path() + "a b;rm -rf x $(echo y)\"", false));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "a b;rm -rf x $(echo y)"));

    // The call returns only after the program has ended, and window events run meanwhile.
    bool timerRan = false;
    // The timer is due after 20 ms and the program sleeps for 300, so it can fire in time only if
    // the wait keeps handling events.
    QTimer::singleShot(20, [&] { timerRan = true; });
    EXPECT_FALSE(RunAndWait(shell + " -c \"sleep 0.3; touch '" + dir.path() + "done'\"", false));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "done"));
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(RunAndWait, AProgramThatCannotStartIsReportedAsAsked)
{
    const QString command = "/no/such/program --flag";
    platform::ScopedRecordingMessageBox boxes;
    {
        const std::optional<platform::MessageRequest> box = RunAndWait(command, false);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Error");
        EXPECT_EQ(box->icon, platform::MessageIcon::Information);
        EXPECT_EQ(box->text, "Error launching external application. Probably file not found (/no/such/program --flag).");
    }
    {
        SetDefaultTexts(true);
        InterfaceTexts().Texts[30] = "Something failed.";
        const std::optional<platform::MessageRequest> box = RunAndWait(command, true);
        // Reset before the checks, because a failing ASSERT leaves the test at once and would
        // leave the changed texts to later tests.
        ResetInterfaceTexts();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Error");
        EXPECT_EQ(box->icon, platform::MessageIcon::Critical);
        EXPECT_EQ(box->text, "Something failed.\n\nError description: Error opening the file titled '"
                             "/no/such/program --flag'.\n\nFile not found");
    }
    // An empty command counts as a failed start in both message styles.
    for (bool gameStyle : {false, true})
        EXPECT_TRUE(RunAndWait("", gameStyle)) << gameStyle;
    // The library shows nothing itself.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(RunAndWait, TheArgumentListFormKeepsBlanksAndReportsOutputErrorsAndStops)
{
    platform::ScopedRecordingMessageBox boxes;
    TempFolder dir;
    // The script prints its first argument to standard output and its second to standard error,
    // sleeps for the third and exits with 4, so each part of ProgramRun has a known value.
    const QString program = dir.write("App Folder/tool", "#!/bin/sh\necho \"progress $1\"\necho \"$2:3: bad\" >&2\nsleep \"$3\"\nexit 4\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProgramRun run;
    QList<QByteArray> lines;
    run.outputLine = [&](const QByteArray& line) { lines << line; };
    // Exit code 4 is no launch failure, so no message comes back; the code is found only in
    // run.exitCode.
    EXPECT_FALSE(RunAndWait(program, {"40", dir.path() + "my script.iss", "0"}, &run));
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(lines, QList<QByteArray>{"progress 40"});
    // The blank in "my script.iss" survives because each list entry arrives as one argument. Error
    // output keeps its line end, while the lines passed to outputLine have none.
    EXPECT_EQ(run.errorOutput, dir.path() + "my script.iss:3: bad\n");

    // A stop request kills the program at the next poll.
    ProgramRun stopped;
    stopped.outputLine = [&](const QByteArray&) {};
    stopped.stop = [&] { return true; };
    // The script would sleep for 30 seconds, but stop answers true at once. A killed run reports
    // -1, not the script's 4.
    RunAndWait(program, {"1", "x", "30"}, &stopped);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.exitCode, -1);
    EXPECT_TRUE(boxes.shown().isEmpty());

    ProgramRun missing;
    const std::optional<platform::MessageRequest> box = RunAndWait(dir.path() + "App Folder/none", {"/cc", "x"}, &missing);
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_TRUE(box);
    // For the message the program and its arguments are joined with blanks, without quotes.
    EXPECT_EQ(box->text, "Error launching external application. Probably file not found (" + dir.path() + "App Folder/none /cc x).");
}
