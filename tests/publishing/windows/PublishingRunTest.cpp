/*
 * Runs the publishing window from start to close against an FTP server and an HTTP service on
 * loopback, then checks what arrived on the server, which addresses were requested, which boxes
 * appeared and which local files are gone. The fixture holds the shared state: both servers, the
 * picture folder, the recorded boxes and the files that the exporter writes. A test changes that
 * state first and then calls run(), which builds a window from handOff(), waits until it hides and
 * collects its row captions. Tests of the window's layout and boxes build it without the fixture
 * and start no run.
 */
#include "../LoopbackServers.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "publishing/FTPUploadControl.h"
#include "publishing/PublishingSettings.h"
#include "publishing/windows/frmPublishHTML.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "kit/CheckBoxControl2.h"
#include "storage/ShellOpen.h"

#include <QDir>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace publishing;
using namespace publishing_test;

namespace {

// Keeps the order in which the boxes were shown, so one comparison checks their number, order and
// titles.
QStringList Titles(const platform::RecordingSkinnedMessageBox& boxes)
{
    QStringList titles;
    for (const auto& request : boxes.shown())
        titles.append(request.title);
    return titles;
}

// One publication against the loopback FTP server and HTTP service; the export writes the
// files of `exported`.
class PublishingRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings go to a folder of the test, so a run neither reads nor changes those of the
        // user; TearDown puts the default back.
        platform::SettingsStore::SetDefaultRootFolder(settings_.path());
        // Set again for each test, because AnUnreachableAccountServiceEndsWithTheSystemBox lowers
        // it to 500.
        SetServiceTimeoutMilliseconds(3000);
        ASSERT_TRUE(ftp.running()) << "python3-pyftpdlib is needed (scripts/install-deps.sh)";
        ASSERT_TRUE(folder.isValid());
        writeFile(folder.screenshotPath(), "screenshot bytes");
        writeFile(folder.iconPath(), "icon bytes");
        // Pages are keyed by path and query together. The code "AB 12" from the account answer
        // reaches the cancel address with its space encoded, hence the key with %20.
        service.pages["/account?x=1"] = account();
        service.pages["/cancel?code=AB%2012"] = "ok";
        // The exporter is held by the class, not by a window, and captures this fixture, so
        // TearDown has to clear it before the fixture is gone. File names are appended straight to
        // `target`, which therefore has to end in a separator.
        frmPublishHTML::SetExporter([this](const QString& target) {
            exportFolders.append(target);
            QDir().mkpath(target);
            for (auto it = exported.cbegin(); it != exported.cend(); ++it)
                writeFile(target + it.key(), it.value());
            return exportSucceeds;
        });
        // The exporter reads this map when the run calls it, so a test may still change the
        // entries after SetUp.
        exported = {{"index.html", "<html>start</html>"}, {"00005.a", QByteArray(9000, 'x')}, {"00006.html", "frame"}};
    }
    void TearDown() override
    {
        frmPublishHTML::SetExporter({});
        platform::SettingsStore::SetDefaultRootFolder(QString());
        folder.Remove();
    }
    // Opening with WriteOnly empties an existing file, so the same path can be written again
    // between runs.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // An answer the window accepts: d names the folder below the server root where the files
    // arrive, and v is the code that replaces {0}. The space in v shows whether an address encodes
    // it while the message text keeps it.
    QByteArray account() const { return "a=" + ftp.address().toLatin1() + "&fu=publisher&fp=abc&d=game&v=AB 12"; }

    PublicationHandOff handOff() const
    {
        return {service.base() + "/account?x=1", service.base() + "/cancel?code={0}", "Published",
                "Your code is {0}, again {0}.", "Claim it", "http://127.0.0.1:1/claim?c={0}", folder.path()};
    }

    // Runs the window to its end; `during` is called at each status of the FTP control.
    void run(std::function<void(frmPublishHTML&, const QString&)> during = {})
    {
        // Everything below has to be set before Start(). Without the status delay and the timer
        // interval, a run takes only as long as its transfers.
        frmPublishHTML window(nullptr, handOff());
        window.FTPUploadControl1->setStatusDelayMilliseconds(0);
        window.FTPUploadControl1->setTimeoutMilliseconds(3000);
        window.TimerCompile->setInterval(0);
        if (during)
            QObject::connect(window.FTPUploadControl1, &FTPUploadControl::StatusNotification,
                             [&](const QString& status) { during(window, status); });
        // The window must be visible before the wait, which ends as soon as the window is hidden.
        // A run that hangs leaves the wait after 60 seconds and fails at the check that follows.
        window.Start();
        window.show();
        platform::Wait(60000, [&] { return !window.isVisible(); });
        EXPECT_FALSE(window.isVisible());
        // Read while the window still exists. Captions are appended, so after two runs in one test
        // the second run's rows follow those of the first.
        for (const auto* box : window.CheckBoxControl)
            captions.append(box->Caption());
    }

    QTemporaryDir settings_;
    PyFtpServer ftp;
    HttpService service;
    PublicationFolder folder;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    platform::ScopedRecordingMessageBox systemBoxes;
    storage::RecordingShellOpener shell;
    // Maps a file name to its content; the names are relative to the export folder.
    QMap<QString, QByteArray> exported;
    // What the exporter returns; the files are written in either case.
    bool exportSucceeds = true;
    QStringList exportFolders;
    QStringList captions;
};

TEST_F(PublishingRun, UploadsEverythingAndShowsTheConfirmation)
{
    run();
    // The folder comes from d=game in the account answer.
    const QString remote = ftp.root() + "game/";
    for (auto it = exported.cbegin(); it != exported.cend(); ++it)
        EXPECT_EQ(Sha256OfFile(remote + it.key()), QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(Sha256OfFile(remote + "_screenshot.jpg"),
              QCryptographicHash::hash("screenshot bytes", QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(QFileInfo::exists(remote + "_icon.jpg"));
    // The upload row counts the exported files only: three here, although five files arrive with
    // the two pictures.
    EXPECT_EQ(captions, (QStringList{"Initializing... done", "Generating HTML files... done",
                                     "Requesting account on server... done", "Connecting to the server... done",
                                     "Creating directory and changing directory... done",
                                     "3 files successfully uploaded.", "Closing the server connection... done",
                                     "Removing the temporary files... done"}));
    // A successful run asks for the account once and sends no cancel notice.
    EXPECT_EQ(service.requests, QStringList{"/account?x=1"});
    ASSERT_EQ(Titles(boxes), QStringList{"Published"});
    EXPECT_EQ(boxes.shown()[0].text, "Your code is AB 12, again AB 12.");
    EXPECT_EQ(boxes.shown()[0].buttons, (QStringList{"Claim it", "Close"}));
    // No answer was queued for the box, and the run goes on as if "Claim it" had been pressed.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0].toString(QUrl::FullyEncoded), "http://127.0.0.1:1/claim?c=AB%2012");
    // After success both the export folder and the chosen pictures are gone.
    EXPECT_FALSE(QFileInfo::exists(exportFolders.value(0)));
    EXPECT_FALSE(QFileInfo::exists(folder.screenshotPath()));
}

TEST_F(PublishingRun, OnlyTheClaimButtonOpensTheClaimPage)
{
    for (const QString answer : {"close", "cancel"}) {
        boxes.queueAnswer(answer);
        // The finished run before this one removed the pictures, so each pass writes them anew.
        writeFile(folder.screenshotPath(), "s");
        writeFile(folder.iconPath(), "i");
        run();
    }
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(PublishingRun, BadAccountAnswersAbortWithoutACancelNotice)
{
    // Each body breaks one rule: no empty part between or after the & signs, no key twice, all of
    // the keys present, no line break inside a value. "FU=w" counts as a repeat of "fu" because
    // keys are compared without regard to case.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"trailing &", account() + "&"},
        {"doubled &", "a=x&&fu=u&fp=p&d=d&v=1"},
        {"key twice", "a=x&fu=u&fp=p&d=d&v=1&FU=w"},
        {"key missing", "a=x&fu=u&fp=p&d=d"},
        {"control character", "a=x&fu=u&fp=p&d=d\r\nDELE x&v=1"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        service.pages["/account?x=1"] = body;
        service.requests.clear();
        // The recorder keeps the boxes of the earlier cases, so only those after this position
        // belong to the current one.
        const qsizetype before = boxes.shown().size();
        run();
        EXPECT_EQ(Titles(boxes).mid(before), (QStringList{"Incompatible server response", "Operation Aborted"}));
        // The cancel address is not requested after a refused answer.
        EXPECT_EQ(service.requests, QStringList{"/account?x=1"});
        EXPECT_FALSE(QFileInfo::exists(exportFolders.last()));
    }
    // An empty answer is treated as a failed request, not as a malformed one, so the first title
    // differs while the abort box stays the same.
    service.pages["/account?x=1"] = "";
    run();
    EXPECT_EQ(Titles(boxes).mid(Titles(boxes).size() - 2),
              (QStringList{"Unable to request the account", "Operation Aborted"}));
}

TEST_F(PublishingRun, AccountAnswerParsing)
{
    // Another order, an extra key, one trailing line break.
    const auto pairs = ParseAccountAnswer("v=7&d=dir&extra=1&A=host:21&fp=p=q&fu=u\r\n");
    ASSERT_TRUE(pairs);
    // Keys are found in lower case although the answer had "A".
    EXPECT_EQ(pairs->value("a"), "host:21");
    // The value ends at the second equals sign: "fp=p=q" gives "p".
    EXPECT_EQ(pairs->value("fp"), "p");
    EXPECT_EQ(pairs->value("fu"), "u");
    // One line break at the end is accepted, two are refused.
    EXPECT_FALSE(ParseAccountAnswer("a=1&fu=u&fp=p&d=d&v=1\r\n\r\n"));
    // The code is percent-encoded at every {0}; a bare & in "a&b" would otherwise start a new
    // parameter.
    EXPECT_EQ(ReplacePublicationCodeInAddress("http://x/?a={0}&b={0}", "a&b"), "http://x/?a=a%26b&b=a%26b");
}

TEST_F(PublishingRun, FailingFolderCommandsAreBothTried)
{
    // A plain file with the folder's name makes both creating and entering the folder fail. The
    // first failure does not stop the second command, so each shows its own box before the abort.
    writeFile(ftp.root() + "game", "a file in the way");
    run();
    EXPECT_EQ(Titles(boxes), (QStringList{"Connection Error", "Connection Error", "Operation Aborted"}));
    EXPECT_EQ(boxes.shown()[0].text, "Unable to create the directory on the server.");
    EXPECT_EQ(boxes.shown()[1].text, "Unable to set the directory on the server.");
    // The account had already been granted, so the abort also requests the cancel address with the
    // code filled in.
    EXPECT_EQ(service.requests, (QStringList{"/account?x=1", "/cancel?code=AB%2012"}));
}

TEST_F(PublishingRun, NoExportedFilesUploadsThePicturesOnly)
{
    exported.clear();
    run();
    // Row 5 is the upload row; the exporter still creates its folder, only with nothing in it.
    EXPECT_EQ(captions.value(5), "0 files successfully uploaded.");
    EXPECT_EQ(QDir(ftp.root() + "game").entryList(QDir::Files), (QStringList{"_icon.jpg", "_screenshot.jpg"}));
}

TEST_F(PublishingRun, AFailedExportTakesTheCancelPath)
{
    exportSucceeds = false;
    run();
    EXPECT_EQ(Titles(boxes), QStringList{"Operation Aborted"});
    // The export comes before the account request, so after its failure there is no account to
    // cancel and the service hears nothing.
    EXPECT_TRUE(service.requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(exportFolders.value(0)));
}

TEST_F(PublishingRun, AbortMidUploadFinishesThatFileAndCancels)
{
    // Makes the click happen once, since the status is reported again for later files.
    bool aborted = false;
    run([&](frmPublishHTML& window, const QString& status) {
        // Row 5 tells which exported file is being handled, so the abort is clicked from within
        // the status signal of the first one.
        if (!aborted && status == "Ready to upload" && window.CheckBoxControl[5]->Caption().startsWith("Uploading files... (1 of")) {
            aborted = true;
            window.ClickRowButton("abort");
            EXPECT_EQ(window.lblPleaseWait->text(), "Please wait about 20 seconds...");
        }
    });
    ASSERT_TRUE(aborted);
    // One exported file of three is there, and complete. Both pictures are there too, so they go
    // up ahead of the exported files.
    EXPECT_EQ(QDir(ftp.root() + "game").entryList(QDir::Files), (QStringList{"00005.a", "_icon.jpg", "_screenshot.jpg"}));
    EXPECT_EQ(Sha256OfFile(ftp.root() + "game/00005.a"),
              QCryptographicHash::hash(QByteArray(9000, 'x'), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(Titles(boxes), QStringList{"Operation Aborted"});
    EXPECT_EQ(service.requests, (QStringList{"/account?x=1", "/cancel?code=AB%2012"}));
    EXPECT_FALSE(QFileInfo::exists(exportFolders.value(0)));
    // Unlike a successful run, an abort keeps the chosen pictures and removes only the export
    // folder.
    EXPECT_TRUE(QFileInfo::exists(folder.screenshotPath()));
    EXPECT_TRUE(QFileInfo::exists(folder.iconPath()));
}

TEST_F(PublishingRun, AnUnreachableAccountServiceEndsWithTheSystemBox)
{
    // The service takes the request but holds its answer back, so the run meets the 500
    // millisecond limit. That ends in one system box, without the skinned abort box.
    service.holdAnswers = true;
    SetServiceTimeoutMilliseconds(500);
    run();
    ASSERT_EQ(systemBoxes.shown().size(), 1);
    EXPECT_EQ(systemBoxes.shown()[0].title, "Error");
    EXPECT_TRUE(systemBoxes.shown()[0].text.startsWith("Error: "));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(exportFolders.value(0)));
}

} // namespace

namespace {

TEST(PublishingRunWindow, TheLongestCaptionsFitBesideTheProgress)
{
    frmPublishHTML window(nullptr, {});
    window.show();
    // One caption for each row, in row order; the upload row gets four-digit counts to make it as
    // wide as it is likely to be.
    const QStringList longest = {"Initializing... done", "Generating HTML files... done",
                                 "Requesting account on server... done", "Connecting to the server... done",
                                 "Creating directory and changing directory... done", "Uploading files... (9999 of 9999)",
                                 "Closing the server connection... done", "Removing the temporary files... done"};
    for (int row = 0; row < frmPublishHTML::RowCount; ++row) {
        kit::CheckBoxControl2* box = window.CheckBoxControl[static_cast<std::size_t>(row)];
        box->setCaption(longest[row]);
        EXPECT_LE(box->x() + box->lblCaption->geometry().right(), window.WhiteFrame->width()) << longest[row].toStdString();
        if (row > 0) {
            // QRect::bottom() is the last row of pixels inside: a box at y 20 with height 20 ends
            // at 39, and the next may start at 39 or below.
            EXPECT_GE(box->y(), window.CheckBoxControl[static_cast<std::size_t>(row - 1)]->geometry().bottom());
        }
    }
    window.FTPUploadControl1->show();
    kit::CheckBoxControl2* uploads = window.CheckBoxControl[5];
    EXPECT_LT(uploads->x() + uploads->lblCaption->geometry().right(), window.FTPUploadControl1->x());
    EXPECT_GE(window.lblOperationsHeading->width(), window.lblOperationsHeading->sizeHint().width());
}

TEST(PublishingRunWindow, TheUploadControlsProblemsAreShownInCloseBoxes)
{
    platform::ScopedRecordingSkinnedMessageBox boxes;
    frmPublishHTML window(nullptr, {});
    // The signals are emitted by hand without a started run, so the window must connect them while
    // it is built. The last argument picks the icon: true gives Error, false gives Information.
    emit window.FTPUploadControl1->Problem("Unable to upload file", "Unable to open the following file:\r\n\r\n/a.bin", true);
    emit window.FTPUploadControl1->Problem("Connection Problem", "There was a problem in ipeer. ", false);
    ASSERT_EQ(Titles(boxes), (QStringList{"Unable to upload file", "Connection Problem"}));
    EXPECT_EQ(boxes.shown()[0].text, "Unable to open the following file:\r\n\r\n/a.bin");
    EXPECT_EQ(boxes.shown()[0].buttons, QStringList{"Close"});
    EXPECT_EQ(boxes.shown()[0].icon, platform::SkinnedIcon::Error);
    EXPECT_EQ(boxes.shown()[0].placement, platform::SkinnedPlacement::ScreenCentre);
    EXPECT_EQ(boxes.shown()[1].icon, platform::SkinnedIcon::Information);
}

} // namespace

namespace {

TEST_F(PublishingRun, AnUnexpectedFailureStillRemovesTheExportFolder)
{
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // folder is recorded and filled before the throw, so the check below has something that must
    // disappear.
    frmPublishHTML::SetExporter([this](const QString& target) -> bool {
        exportFolders.append(target);
        QDir().mkpath(target);
        writeFile(target + "index.html", "x");
        throw std::runtime_error("the disk went away");
    });
    run();
    ASSERT_EQ(systemBoxes.shown().size(), 1);
    // The text of the exception follows the "Error: " prefix in the system box.
    EXPECT_EQ(systemBoxes.shown()[0].text, "Error: the disk went away");
    EXPECT_FALSE(QFileInfo::exists(exportFolders.value(0)));
    EXPECT_TRUE(service.requests.isEmpty());
}

} // namespace

TEST(PublishingRunWindow, TheWindowLooksAsRecorded)
{
    frmPublishHTML window(nullptr, {});
    window_pictures::ExpectRecordedPicture(&window, "publishing-run-fresh");
    // The state of a running upload is set by hand, so the picture depends on neither server nor
    // timing.
    window.CheckBoxControl[0]->setChecked(true);
    window.CheckBoxControl[0]->setCaption("Initializing... done");
    window.FTPUploadControl1->show();
    window_pictures::ExpectRecordedPicture(&window, "publishing-run-uploading");
}
