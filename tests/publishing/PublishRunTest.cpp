/*
 * Runs a PublishRun against a loopback HTTP service and an uploader that records its calls, then
 * compares what the run reported with the expected texts. A test first sets the fixture's fields
 * (exporter, failing operations, abort point, hand-off, service pages), then calls run(), which
 * wires the listeners to lists in the fixture. Those lists grow from run to run, so a test that
 * runs more than once clears the ones it compares. The tests cover a completed run, an export
 * folder that resists removal, a table of failures and the exact words of some problems.
 */
#include "LoopbackServers.h"

#include "publishing/PublishRun.h"
#include "publishing/PublishingService.h"
#include "publishing/PublishingSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace publishing;
using namespace publishing_test;
using Kind = PublishProblem::Kind;

namespace {

// The ASSERT leaves this helper but not its caller: a file that cannot be opened fails the test,
// yet the test goes on. The bytes are flushed when file goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The server side as a record of calls; an operation named in `failing` fails.
class RecordingUploader : public PublishUploader {
public:
    bool Connect(const QString& server, const QString& user, const QString& password) override
    {
        return take("connect " + server + ' ' + user + ' ' + password, "connect");
    }
    bool CreateFolder(const QString& folder) override { return take("mkdir " + folder, "mkdir"); }
    bool ChangeDir(const QString& folder) override { return take("cd " + folder, "cd"); }
    bool UploadFile(const QString& path) override
    {
        // The hook runs before the call is recorded, so an abort set off here arrives while the
        // upload is under way; the upload itself is still recorded and may still succeed.
        if (onUpload)
            onUpload(path);
        // Only the file name is kept because the folders are temporary. The operation carries the
        // name too, so failing = {"put _icon.jpg"} stops that one file and lets the others
        // through.
        return take("put " + QFileInfo(path).fileName(), "put " + QFileInfo(path).fileName());
    }
    bool Disconnect(bool dontBlockExecution) override
    {
        // The two ways of closing are separate operations: failing "quit" makes the normal close
        // fail while "quit at once" still succeeds.
        return take(dontBlockExecution ? "quit at once" : "quit", dontBlockExecution ? "quit at once" : "quit");
    }
    void ForgetPassword() override { calls.append("forget"); }

    QStringList calls;
    QStringList failing;
    std::function<void(const QString& path)> onUpload;

private:
    // Records first and decides afterwards, so refused calls show up in calls as well. With
    // failing = {"mkdir"}, CreateFolder("game") appends "mkdir game" and returns false.
    bool take(const QString& call, const QString& operation)
    {
        calls.append(call);
        return !failing.contains(operation);
    }
};

class PublishRunTest : public ::testing::Test {
public:
    // Also called by the failure table before each case, to put back the pictures, the service
    // pages and the hand-off that an earlier case changed. It leaves the uploader, the exporter
    // and the result lists alone.
    void SetUp() override
    {
        SetServiceTimeoutMilliseconds(3000);
        ASSERT_TRUE(folder.isValid());
        WriteFile(folder.screenshotPath(), "screenshot");
        WriteFile(folder.iconPath(), "icon");
        // The run takes its values from these pairs: a, fu and fp end up in "connect host:21
        // publisher abc", d in "mkdir game" and "cd game", and v is the code given to the
        // confirmation.
        service.pages["/account?x=1"] = "a=host:21&fu=publisher&fp=abc&d=game&v=AB 12";
        // The code "AB 12" replaces {0} in the failure address percent-encoded, hence the %20 in
        // the page expected here.
        service.pages["/cancel?code=AB%2012"] = "ok";
        handOff = {service.base() + "/account?x=1", service.base() + "/cancel?code={0}", "", "", "", "",
                   folder.path()};
    }
    void TearDown() override { folder.Remove(); }

    // Builds a fresh job from the current fixture fields, so changes to them must be made before
    // the call. The captions are read after the job has ended and show its final state.
    PublishRun::Outcome run()
    {
        // Keeps the target so that a test can check later whether the run removed it. File names
        // are appended directly, so target has to end with a slash.
        PublishRun job(handOff, uploader, [this](const QString& target) {
            exportFolder = target;
            if (exporter)
                return exporter(target);
            QDir().mkpath(target);
            WriteFile(target + "index.html", "start");
            WriteFile(target + "00005.a", "picture");
            return true;
        });
        job.setProblemListener([this](const PublishProblem& problem) {
            kinds.append(problem.kind());
            words.append(problem.words());
        });
        job.setUploadShown([this](bool shown) { uploadShown.append(shown); });
        job.setConfirmation([this](const QString& code) { confirmed.append(code); });
        // Reads the caption back at the moment of the notice, which catches passing texts such as
        // "5 Uploading files... (2 of 2)" that the final captions no longer show.
        job.setRowListener([&job, this](int row) { rows.append(QString::number(row) + ' ' + job.rowCaption(row)); });
        // The hook refers to the local job and stays in the uploader after run() returns, so the
        // uploader must be replaced before another run.
        if (abortAtUpload)
            uploader.onUpload = [&job, this](const QString& path) {
                if (path.endsWith(abortAtUpload))
                    job.abort();
            };
        const PublishRun::Outcome outcome = job.run();
        for (int row = 0; row < PublishRun::RowCount; ++row)
            captions.append(job.rowCaption(row) + (job.rowChecked(row) ? " [x]" : ""));
        return outcome;
    }

    HttpService service;
    PublicationFolder folder;
    PublicationHandOff handOff;
    RecordingUploader uploader;
    // Replaces the default export of two files when set; returning false refuses the export.
    std::function<bool(const QString&)> exporter;
    // The end of the path whose upload triggers the abort; null means no abort.
    const char* abortAtUpload = nullptr;
    QString exportFolder;
    QList<Kind> kinds;
    QStringList words, rows, captions, confirmed;
    QList<bool> uploadShown;
};

TEST_F(PublishRunTest, RunsTheEightStepsAndHandsTheCodeToTheConfirmation)
{
    EXPECT_EQ(run(), PublishRun::Outcome::Completed);
    EXPECT_TRUE(kinds.isEmpty()) << words.join('|').toStdString();
    EXPECT_EQ(captions, (QStringList{"Initializing... done [x]", "Generating HTML files... done [x]",
                                     "Requesting account on server... done [x]", "Connecting to the server... done [x]",
                                     "Creating directory and changing directory... done [x]",
                                     "2 files successfully uploaded. [x]", "Closing the server connection... done [x]",
                                     "Removing the temporary files... done [x]"}));
    // Rows count from 0, so 5 is the sixth step. Its final caption replaces both of these texts,
    // which is why they are looked up in rows.
    EXPECT_TRUE(rows.contains("5 Uploading the screenshot..."));
    EXPECT_TRUE(rows.contains("5 Uploading files... (2 of 2)"));
    // The two pictures go up before the exported files.
    EXPECT_EQ(uploader.calls, (QStringList{"connect host:21 publisher abc", "mkdir game", "cd game", "put _screenshot.jpg",
                                           "put _icon.jpg", "put 00005.a", "put index.html", "quit", "forget", "forget"}));
    EXPECT_EQ(uploadShown, (QList<bool>{true, false}));
    EXPECT_EQ(confirmed, QStringList{"AB 12"});
    // A completed run sends no cancel notice, so the account request stands alone.
    EXPECT_EQ(service.requests, QStringList{"/account?x=1"});
    EXPECT_FALSE(QFileInfo::exists(exportFolder));
    EXPECT_FALSE(QFileInfo::exists(folder.path())); // the pictures and the folder are gone
}

// A failed clean-up does not spoil the publication: the outcome stays Completed and the problem
// arrives as Kind::Box, for the listener to show.
TEST_F(PublishRunTest, AnExportFolderThatCannotBeRemovedIsHandedOverAsItsBox)
{
    exporter = [](const QString& target) {
        QDir().mkpath(target);
        WriteFile(target + "index.html", "start");
        WriteFile(target + ".left", "a hidden file stays, and so does its folder");
        return true;
    };
    // Has to exist before run() to catch a box opened during it.
    platform::ScopedRecordingMessageBox boxes;
    EXPECT_EQ(run(), PublishRun::Outcome::Completed);
    ASSERT_EQ(kinds, QList<Kind>{Kind::Box});
    EXPECT_TRUE(words[0].startsWith("Unable to remove the following temporary folder:\n"));
    EXPECT_TRUE(QFileInfo::exists(exportFolder));
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the run opens no box itself";
}

// Each case arranges one disturbance and states the problems in order, the requests the service
// saw and the outcome. Refusals and aborts end as Aborted, exceptions and an unreachable account
// service as Failed.
TEST_F(PublishRunTest, FailuresAreHandedOverAndTheRunCancels)
{
    struct Case {
        const char* name;
        std::function<void(PublishRunTest&)> arrange;
        QList<Kind> kinds;
        QStringList requests;
        PublishRun::Outcome outcome;
    };
    // The cancel notice follows only when an account was obtained. Cases that stop earlier expect
    // the account request alone, or nothing when the export already fails, since the export comes
    // first.
    const QStringList both = {"/account?x=1", "/cancel?code=AB%2012"};
    // When both folder commands fail, two Connection problems are expected: the change of folder
    // is still tried after the creation was refused.
    const QList<Case> cases = {
        {"export refused", [](PublishRunTest& t) { t.exporter = [](const QString&) { return false; }; },
         {Kind::Aborted}, {}, PublishRun::Outcome::Aborted},
        {"no account answer", [](PublishRunTest& t) { t.service.pages["/account?x=1"] = ""; },
         {Kind::NoAccountAnswer, Kind::Aborted}, {"/account?x=1"}, PublishRun::Outcome::Aborted},
        {"garbled account answer", [](PublishRunTest& t) { t.service.pages["/account?x=1"] = "a=x&&fu=u"; },
         {Kind::IncompatibleAnswer, Kind::Aborted}, {"/account?x=1"}, PublishRun::Outcome::Aborted},
        {"connection", [](PublishRunTest& t) { t.uploader.failing = {"connect"}; },
         {Kind::Connection, Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"both folder commands", [](PublishRunTest& t) { t.uploader.failing = {"mkdir", "cd"}; },
         {Kind::Connection, Kind::Connection, Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"a picture", [](PublishRunTest& t) { t.uploader.failing = {"put _icon.jpg"}; },
         {Kind::Connection, Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"an exported file", [](PublishRunTest& t) { t.uploader.failing = {"put 00005.a"}; },
         {Kind::Connection, Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"closing", [](PublishRunTest& t) { t.uploader.failing = {"quit"}; },
         {Kind::Connection, Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"cancel notice refused",
         [](PublishRunTest& t) {
             // The failed connection is what makes the run send a cancel notice. The ftp address
             // then keeps the notice from the service, so CancelNotice comes after Aborted and the
             // outcome does not change.
             t.uploader.failing = {"connect"};
             t.handOff.failureURL = "ftp://127.0.0.1/cancel?code={0}";
         },
         {Kind::Connection, Kind::Aborted, Kind::CancelNotice}, {"/account?x=1"}, PublishRun::Outcome::Aborted},
        {"abort during the uploads", [](PublishRunTest& t) { t.abortAtUpload = "00005.a"; },
         {Kind::Aborted}, both, PublishRun::Outcome::Aborted},
        {"account service unreachable", [](PublishRunTest& t) { t.handOff.requestURL = "http://127.0.0.1:1/account"; },
         {Kind::Failure}, {}, PublishRun::Outcome::Failed},
        {"export throws",
         [](PublishRunTest& t) {
             // The return type must be spelled out: a body that only throws would deduce void,
             // which does not fit a function returning bool.
             t.exporter = [](const QString& target) -> bool {
                 // Creates the folder before throwing, so that the later check on exportFolder
                 // proves its removal.
                 QDir().mkpath(target);
                 throw std::runtime_error("the disk went away");
             };
         },
         {Kind::Failure}, {}, PublishRun::Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case completes, so the publication folder and its pictures stay.
        uploader = RecordingUploader();
        exporter = {};
        abortAtUpload = nullptr;
        service.requests.clear();
        kinds.clear();
        words.clear();
        // Must come before arrange, or it would overwrite the case's own pages and hand-off.
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(run(), c.outcome);
        EXPECT_EQ(kinds, c.kinds) << words.join('|').toStdString();
        EXPECT_EQ(service.requests, c.requests);
        // This list is not cleared between cases, so a code confirmed in an earlier case would
        // show here too.
        EXPECT_TRUE(confirmed.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(exportFolder)) << exportFolder.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder.screenshotPath())); // the pictures stay for another try
        // value() gives an empty string for index -1, so a run without any calls fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(uploader.calls.value(uploader.calls.size() - 1), "forget"); // the password goes in any case
        if (c.outcome == PublishRun::Outcome::Aborted) {
            EXPECT_TRUE(uploader.calls.contains("quit at once"));
        }
    }
}

TEST_F(PublishRunTest, TheFailuresKeepTheirWords)
{
    // The picture is set to fail too, but no words are expected for it: the run stops after the
    // two folder commands.
    uploader.failing = {"mkdir", "cd", "put _screenshot.jpg"};
    run();
    EXPECT_EQ(words, (QStringList{"Unable to create the directory on the server.", "Unable to set the directory on the server.",
                                  "The operation was cancelled."}));
    kinds.clear();
    words.clear();
    service.pages["/account?x=1"] = "nonsense";
    run();
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0], IncompatibleAnswerWords("nonsense"));
    EXPECT_TRUE(words[0].contains("The server returned the following value:\r\n\r\nnonsense\r\n\r\n"));

    // The service still answers "nonsense" here, so the single expected text also shows that the
    // run ends before it reads an account answer.
    handOff.publicationFolder = folder.path() + "missing/";
    words.clear();
    EXPECT_EQ(run(), PublishRun::Outcome::Failed);
    EXPECT_EQ(words, QStringList{"Error: the folder of the publication is missing."});

    // With the real folder back, the run gets as far as the export; the exception's text is handed
    // over behind "Error: ".
    handOff.publicationFolder = folder.path();
    exporter = [](const QString&) -> bool { throw std::runtime_error("the disk went away"); };
    words.clear();
    EXPECT_EQ(run(), PublishRun::Outcome::Failed);
    EXPECT_EQ(words, QStringList{"Error: the disk went away"});
}

} // namespace
