// The handheld package of the PSP test game played in headless Chromium at 480 x 272, served
// from loopback by a server that types the ".a" files by their content.
#include "PortableGame.h"
#include "ExportQuestionsRecorder.h"
#include "WebDriverSession.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/PortableExport.h"
#include "storage/ProjectPaths.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Exports the package once per test and starts chromedriver and a Python server for it, each on a
// loopback port of its own. SetUp can stop at any of its checks and TearDown still runs, so
// TearDown must cope with a null driver and with processes that never started.
class PortableBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tools are looked up before anything is written or started, so a machine without them
        // skips the test instead of failing it.
        if (ChromiumBinary().isEmpty() || QStandardPaths::findExecutable("chromedriver").isEmpty() ||
            QStandardPaths::findExecutable("python3").isEmpty())
            GTEST_SKIP() << "needs chromium, chromium-driver and python3 (scripts/install-deps.sh)";
        ASSERT_TRUE(projectFolder.isValid() && site.isValid() && profile.isValid());
        project = std::make_unique<ProjectFixture>(projectFolder.path(), "Quest");
        portable_game::Write(*project);
        storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
        ExportQuestionsRecorder questions;
        publishing::CompilePortable(site.path(), questions);
        // The whole list is compared, so an additional question from the export fails here too.
        ASSERT_EQ(questions.asked, QStringList({"create Quest output", "open Quest output"}));
        package = site.path() + "/Quest output";
        // 00011.a is the page the test opens first. Checking it here makes an incomplete package
        // fail before any process is started.
        ASSERT_TRUE(QFileInfo(package + "/00011.a").isFile());

        // The port is picked first because chromedriver gets it on its command line.
        // waitForStarted only shows that the process runs; WaitForPort is what makes sure that it
        // can be reached before the driver object is used.
        const quint16 driverPort = FreeLoopbackPort();
        driverProcess.start("chromedriver", {QString("--port=%1").arg(driverPort), "--allowed-ips=127.0.0.1"});
        ASSERT_TRUE(driverProcess.waitForStarted());
        ASSERT_TRUE(WaitForPort(driverPort));
        driver = std::make_unique<WebDriver>(driverPort);

        const quint16 port =
            StartPythonServer(serverProcess, package, {QStringLiteral(VH_PUBLISHING_GOLDEN_DIR "/../serve_package.py")});
        // Port 0 means that the server didn't come up, so no base address can be built from it.
        ASSERT_NE(port, 0);
        base = QString("http://127.0.0.1:%1/").arg(port);
        // The window is larger than the 480 x 272 game, so the whole game fits in a screenshot.
        // Scale factor 1 makes one page pixel one screenshot pixel, on which pixel() and the
        // hotspot coordinates depend. The temporary profile keeps the run apart from the user's
        // own browser data.
        ASSERT_TRUE(driver->start({"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                                   "--window-size=640,480", "--hide-scrollbars", "--force-device-scale-factor=1",
                                   "--no-first-run", "--disable-sync", "--disable-background-networking",
                                   "--disable-component-update", "--disable-default-apps"},
                                  profile.path()))
            << driver->lastError.toStdString();
    }
    void TearDown() override
    {
        // The browser is quit through chromedriver, so this has to come before the process is
        // ended below.
        if (driver)
            driver->quit();
        // A process gets 5 s to end by itself and is killed after that. The second wait lets a
        // killed process finish before its QProcess object is destroyed.
        for (QProcess* process : {&driverProcess, &serverProcess}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        // The path is global to the test program and would otherwise carry over into the tests
        // that run after this one.
        storage::ApplicationPaths().AppPath.clear();
    }
    // Being the current page is not enough: the child document must have finished loading and the
    // hourglass must be hidden, or a screenshot could catch a half-drawn frame. The result is
    // false when waitFor gives up.
    bool showing(const QString& page)
    {
        return driver->waitFor("currentPage == '" + page + "' && childWindow().document.readyState == 'complete' && " +
                               "childElement('hourglass').style.visibility == 'hidden'");
    }
    // A pixel of the game's 480 x 272 screen: the child frame sits at the page's top left.
    static QColor pixel(const QImage& shot, QPoint at) { return shot.pixelColor(at); }

    // Members are destroyed in reverse order: the driver goes first, then the processes, and the
    // folders that these served or wrote to go last.
    QTemporaryDir projectFolder, site, profile;
    QString package, base;
    std::unique_ptr<ProjectFixture> project;
    // Lives as long as the fixture, so it is in place during the export in SetUp as well as in the
    // test body.
    platform::ScopedRecordingSkinnedMessageBox boxes;
    QProcess driverProcess, serverProcess;
    std::unique_ptr<WebDriver> driver;
};

TEST_F(PortableBrowserTest, BookmarkOpensTheGameWhichPlays)
{
    // The bookmark page 00011.a leads on to the start page 00008.a, which shows the initial frame
    // Hall, 00009.a, in its child frame.
    driver->go(base + "00011.a");
    ASSERT_TRUE(driver->waitFor("location.pathname == '/00008.a'"));
    ASSERT_TRUE(showing("00009.a"));
    // Called before Vault is entered, so that the timer Vault starts is on record when TimerToLoad
    // asks for it below.
    RecordFrameTimers(*driver);
    QImage shot = driver->screenshot("psp-1-hall");
    // (20, 200) lies below hotspot 1, which ends at y = 70, and left of the other two, so the
    // background picture shows there.
    EXPECT_TRUE(Near(pixel(shot, {20, 200}), portable_game::HallColour)) << pixel(shot, {20, 200}).name().toStdString();
    // MessageSpot (182, 52) is the centre of hotspot 2: 150 + 32 and 20 + 32. Door's colour there
    // proves that its picture is drawn over the background.
    EXPECT_TRUE(Near(pixel(shot, portable_game::MessageSpot), portable_game::DoorColour));

    // Over hotspot 1 the hand cursor picture follows the pointer.
    driver->script("var e = childElement('hotspot1'); e.dispatchEvent(new MouseEvent('mouseover', {clientX: 60, clientY: 45,"
                   " bubbles: true}));");
    // The event's point (60, 45) is the centre of hotspot 1: 10 + 50 and 20 + 25.
    EXPECT_EQ(driver->script("return currentHotspotIndex;").toInt(), 1);
    EXPECT_EQ(driver->script("return childElement('cursor').style.visibility;").toString(), "visible");
    EXPECT_TRUE(driver->script("return childElement('cursorImage').src;").toString().endsWith("/00007.a"));
    shot = driver->screenshot("psp-2-cursor");
    EXPECT_TRUE(Near(pixel(shot, portable_game::HallLink), portable_game::HandColour))
        << pixel(shot, portable_game::HallLink).name().toStdString();

    // Hotspot 2 shows its message.
    driver->script("doHotspotClick(2);");
    EXPECT_EQ(driver->script("return childElement('message').textContent;").toString(), "Don't go <b>now</b>");
    EXPECT_EQ(driver->script("return childElement('message').style.visibility;").toString(), "visible");

    // A click on the cursor picture clicks hotspot 1: Key becomes 1 and Vault shows.
    driver->enterGameFrame();
    // A driver click, unlike the scripted events above, lands on whatever is topmost, here the
    // cursor picture. The element is in the game's frame, so the driver has to be switched into
    // it, and back out before the scripts below, which address the top page.
    driver->click("#cursor img");
    driver->leaveFrame();
    ASSERT_TRUE(showing("00010.a"));
    // v00001 belongs to Key, the first variable of the project.
    EXPECT_EQ(driver->script("return v00001;").toInt(), 1);
    shot = driver->screenshot("psp-3-vault");
    EXPECT_TRUE(Near(pixel(shot, {20, 20}), portable_game::VaultColour));

    // Vault's 1 s timer goes back to Hall after 1,000 + 1,500 ms, where hotspot 3 now shows.
    ASSERT_TRUE(showing("00009.a"));
    // The expected delay is 2,500 ms; the check accepts up to 5 ms less.
    EXPECT_GE(TimerToLoad(*driver, "00009.a"), 2495);
    // Hotspot 3 is shown only while Key is 1. That it appears now proves that the variable
    // outlived the change from Hall to Vault and back.
    EXPECT_TRUE(driver->waitFor("childElement('hotspot3').style.visibility == 'visible'"));
    EXPECT_TRUE(driver->script("return childElement('hotspotImg3').src;").toString().endsWith("/00005.a"));
}

} // namespace
