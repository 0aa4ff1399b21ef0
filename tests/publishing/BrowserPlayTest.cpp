// The exported test game played in headless Chromium, driven through chromedriver's WebDriver
// protocol (JSON over loopback HTTP); the export is served by Python's small web server on
// loopback. Screenshots go to the build tree's tests/publishing/screenshots.
#include "ExportQuestionsRecorder.h"
#include "WebDriverSession.h"
#include "WebGame.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Exports a small test game to a temporary site folder and starts chromedriver, but no browser:
// each test starts its own session with the options it needs and loads the game from the web
// server or from disk. TearDown ends whatever was started.
class BrowserPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without these programs the tests are skipped, not failed. TearDown still runs after a
        // skip, which is why it checks for a missing driver and for processes that never started.
        if (ChromiumBinary().isEmpty() || QStandardPaths::findExecutable("chromedriver").isEmpty() ||
            QStandardPaths::findExecutable("python3").isEmpty())
            GTEST_SKIP() << "needs chromium, chromium-driver and python3 (scripts/install-deps.sh)";
        ASSERT_TRUE(projectFolder.isValid() && site.isValid() && profile.isValid());
        project = std::make_unique<ProjectFixture>(projectFolder.path(), "Web");
        web_game::Write(*project);
        storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
        ExportQuestionsRecorder questions;
        ASSERT_TRUE(publishing::CompileHTML(site.path(), true, questions));
        // The export must ask exactly one question, the one about warnings; another question, or
        // none, fails the setup.
        ASSERT_EQ(questions.asked, QStringList({"warnings"}));

        const quint16 driverPort = FreeLoopbackPort();
        driverProcess.start("chromedriver", {QString("--port=%1").arg(driverPort), "--allowed-ips=127.0.0.1"});
        ASSERT_TRUE(driverProcess.waitForStarted());
        // A started process is not yet listening, so wait for the port before the first request is
        // sent to it.
        ASSERT_TRUE(WaitForPort(driverPort));
        driver = std::make_unique<WebDriver>(driverPort);
    }
    void TearDown() override
    {
        // End the session first, while chromedriver still runs and can close its browser. Each
        // process then gets five seconds to stop by itself before it is killed.
        if (driver)
            driver->quit();
        for (QProcess* process : {&driverProcess, &serverProcess}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        storage::ApplicationPaths().AppPath.clear();
    }
    QString serve()
    {
        const quint16 port = StartPythonServer(serverProcess, site.path(), {"-m", "http.server", "--bind", "127.0.0.1"});
        // An ASSERT macro needs a function returning void, so a port of 0 is only recorded as a
        // failure here and the address is returned all the same.
        EXPECT_NE(port, 0);
        return QString("http://127.0.0.1:%1/index.html").arg(port);
    }
    QStringList headless() const
    {
        // The fixed window size, the scale factor of 1 and the hidden scroll bars make one page
        // unit equal one pixel of the screenshot, which scenePixel() relies on.
        return {"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=640,480",
                "--hide-scrollbars", "--force-device-scale-factor=1", "--no-first-run", "--disable-sync",
                "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
                "--disable-domain-reliability", "--disable-features=OptimizationHints,MediaRouter,Translate"};
    }
    // A pixel of the game's scene, by its position in the scene.
    QColor scenePixel(const QImage& shot, QPoint scene)
    {
        // Adds the frame's offset in the page to the scene position: with the frame at (10, 30),
        // scene point (20, 200) is pixel (30, 230). The script looks for gameFrame in the outer
        // page, so the driver must have left the frame before.
        const QJsonObject box =
            driver->script("var r = document.getElementById('gameFrame').getBoundingClientRect();"
                           "return {x: r.left, y: r.top};")
                .toObject();
        return shot.pixelColor(int(box.value("x").toDouble()) + scene.x(), int(box.value("y").toDouble()) + scene.y());
    }
    // Waits for both the page name and the visible frame, since the name alone does not say that
    // the scene can be seen. Call it from the outer page too.
    bool showing(const QString& page)
    {
        return driver->waitFor("currentPage == '" + page +
                               "' && document.getElementById('gameFrame').style.visibility == 'visible'");
    }

    // secondProfile outlives the session that TearDown ends.
    QTemporaryDir projectFolder, site, profile, secondProfile;
    std::unique_ptr<ProjectFixture> project;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    QProcess driverProcess, serverProcess;
    std::unique_ptr<WebDriver> driver;
};

TEST_F(BrowserPlayTest, GamePlaysFromAWebServer)
{
    ASSERT_TRUE(driver->start(headless(), profile.path())) << driver->lastError.toStdString();
    driver->go(serve());
    ASSERT_TRUE(showing("00009.htm"));
    // Log the frame timer's start and the page changes with the browser's clock.
    RecordFrameTimers(*driver);

    QImage shot = driver->screenshot("web-1-hall");
    EXPECT_TRUE(Near(scenePixel(shot, {20, 200}), web_game::HallColour)) << scenePixel(shot, {20, 200}).name().toStdString();
    EXPECT_TRUE(Near(scenePixel(shot, web_game::MessageSpot), web_game::DoorColour));
    // Hotspot 3 shows only while Key is 1.
    EXPECT_TRUE(Near(scenePixel(shot, web_game::LampSpot), web_game::HallColour));
    EXPECT_EQ(driver->script("return v00001;").toInt(), 0);

    // Hotspots and the message are in the inner document, so clicks and queries on them need this
    // step. Variables such as v00001 and the page name are read after leaving it.
    driver->enterGameFrame();
    driver->click("#hotspotImg2");
    EXPECT_EQ(driver->script("return document.getElementById('message').textContent;").toString(),
              QString::fromUtf8("Le café <b>est</b> froid"));
    EXPECT_EQ(driver->script("return document.getElementById('message').style.visibility;").toString(), "visible");
    // No child elements means that the b tags are shown as plain characters and not taken as
    // markup.
    EXPECT_EQ(driver->script("return document.getElementById('message').children.length;").toInt(), 0);
    driver->leaveFrame();
    driver->screenshot("web-2-message");

    driver->enterGameFrame();
    driver->click("#hotspotImg1");
    driver->leaveFrame();
    ASSERT_TRUE(showing("00010.htm"));
    // The click on hotspot 1 has changed this from 0 to 1 on the way to Vault.
    EXPECT_EQ(driver->script("return v00001;").toInt(), 1);
    shot = driver->screenshot("web-3-vault");
    EXPECT_TRUE(Near(scenePixel(shot, {160, 120}), web_game::VaultColour));

    // Vault's 0.1 s timer goes back to Hall 1,600 ms after the page showed; Hall now shows hotspot 3.
    ASSERT_TRUE(showing("00009.htm"));
    // The limit lies 5 ms under the expected 1,600 ms.
    EXPECT_GE(TimerToLoad(*driver, "00009.htm"), 1595);
    // Gives the hotspot time to appear before the picture is taken; the pixel check after it
    // decides.
    driver->waitFor("childWindow().document.getElementById('hotspot3').style.visibility == 'visible'");
    shot = driver->screenshot("web-4-hall-again");
    EXPECT_TRUE(Near(scenePixel(shot, web_game::LampSpot), web_game::DoorColour));

    driver->enterGameFrame();
    driver->click("#hotspotImg3");
    driver->leaveFrame();
    EXPECT_EQ(driver->script("return v00002;").toInt(), 1);
}

TEST_F(BrowserPlayTest, FromDiskTheEngineExplainsOrPlays)
{
    const QString page = QUrl::fromLocalFile(site.path() + "/index.html").toString();
    ASSERT_TRUE(driver->start(headless(), profile.path())) << driver->lastError.toStdString();
    driver->go(page);
    EXPECT_TRUE(driver->waitFor("document.getElementById('localNote').style.display == 'block'"));
    driver->screenshot("disk-1-note");
    driver->quit();

    // Chromium does not let a page from disk read other local files unless this switch is given.
    // It is read when the browser starts, hence a new session, with a profile folder of its own.
    ASSERT_TRUE(driver->start(headless() << "--allow-file-access-from-files", secondProfile.path()));
    driver->go(page);
    EXPECT_TRUE(showing("00009.htm"));
    // An empty inline style means that the note was never switched on, unlike the "block" of the
    // first session.
    EXPECT_EQ(driver->script("return document.getElementById('localNote').style.display;").toString(), "");
    const QImage shot = driver->screenshot("disk-2-plays");
    EXPECT_TRUE(Near(scenePixel(shot, web_game::MessageSpot), web_game::DoorColour));
}

} // namespace
