// The web export through the real editor on a private X server with a temporary home: the sample
// loaded, "Create HTML (experimental)" clicked, the notices answered and a folder typed into the
// folder dialog; headless Chromium then plays the exported pages from a loopback web server: the
// key's message shows and the door leads to the Hall.
#include "EditorSession.h"
#include "GameScreen.h"
#include "SampleGameWalkthrough.h"
#include "WebDriverSession.h"
#include "XSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

using run_e2e::EditorSession;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
// The first of a skinned notice's two buttons ("Continue"), from the box's bottom right corner.
constexpr QPoint FirstOfTwoButtons(130, 17);

// Does nothing unless VH_SCREENSHOT_DIR is set, so ordinary runs leave no pictures. The folder is
// created on demand, and a picture that can't be written doesn't fail the test.
void SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + ".png"));
}

// Owns everything one run needs: the X server, the editor, chromedriver, the web server and two
// temporary folders. The test body starts the browser side itself, so TearDown must cope with a
// run that ended at any point before that.
class EditorWebExportEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tools are looked for before anything is started. A skip here keeps the test body
        // from running, but googletest still calls TearDown, which then finds null pointers and
        // processes that never ran.
        const QStringList missing = XSession::MissingTools();
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        if (ChromiumBinary().isEmpty() || QStandardPaths::findExecutable("chromedriver").isEmpty())
            GTEST_SKIP() << "needs chromium and chromium-driver (scripts/install-deps.sh)";
        ASSERT_TRUE(temp.isValid() && profile.isValid());
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        // Built only once the display is up, since the session works through x; temp is the folder
        // it is given to live in.
        editor = std::make_unique<EditorSession>(x, temp.path());
    }
    void TearDown() override
    {
        // Quit has to come before the kill below, because WebDriver talks to the browser through
        // chromedriver's port. The pointer is null when the test stopped before reaching the
        // browser.
        if (driver)
            driver->quit();
        for (QProcess* process : {&driverProcess, &serverProcess})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                // Waits for the killed process to end, so that QProcess isn't destroyed while its
                // child still runs.
                process->waitForFinished(5000);
            }
        editor.reset();
    }

    // Waits for a skinned notice, keeps a picture of it and clicks its first button.
    bool answer(const QString& title, const QString& picture)
    {
        // The title is a pattern and may match several notices of one export, so this returns only
        // after the box has gone. Otherwise a following call with the same title could pick up the
        // box just answered.
        const std::optional<XWindow> box = x.waitForWindow(title, WindowTimeoutMs);
        EXPECT_TRUE(box) << "no box " << title.toStdString() << "; "
                         << run_e2e::SaveForDiagnosis(x.screenshot(), "web-no-" + picture).toStdString();
        // EXPECT_TRUE records the failure but carries on, so the empty optional has to be turned
        // away before it is dereferenced.
        if (!box)
            return false;
        QThread::msleep(600);
        SaveScreenshot(x.screenshot(), picture);
        // The offset is taken back from the corner, so the box's size doesn't matter: for a box at
        // (100, 100) of 400 x 200, bottomRight is (499, 299) and the click lands at (369, 282).
        x.click(box->geometry.bottomRight() - FirstOfTwoButtons);
        const bool closed = x.waitForNoWindow(title, WindowTimeoutMs);
        EXPECT_TRUE(closed) << title.toStdString() << " stays; "
                            << run_e2e::SaveForDiagnosis(x.screenshot(), "web-stays-" + picture).toStdString();
        return closed;
    }

    // Declared first and so destroyed last, after the editor that was built on it.
    XSession x;
    QTemporaryDir temp, profile;
    std::unique_ptr<EditorSession> editor;
    QProcess driverProcess, serverProcess;
    std::unique_ptr<WebDriver> driver;
};

TEST_F(EditorWebExportEndToEnd, ExportedSamplePlaysInTheBrowser)
{
    // The point returned is the menu's place on the screen, to which the link's offset is added
    // below.
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    const QString site = temp.filePath("site");
    ASSERT_TRUE(QDir().mkpath(site));

    x.click(*menu + EditorSession::ProjectMenuLink(1));
    ASSERT_TRUE(answer("^Information$", "web-experimental"));
    const QString folderTitle = QStringLiteral("^Choose the folder where you want to save the HTML files");
    const std::optional<XWindow> folder = x.waitForWindow(folderTitle, WindowTimeoutMs);
    ASSERT_TRUE(folder) << run_e2e::SaveForDiagnosis(x.screenshot(), "web-no-folder-dialog").toStdString();
    QThread::msleep(800);
    // Selects whatever the dialog already has in its field, so that the typed path replaces it
    // instead of being added to it.
    x.pressKey(*folder, "ctrl+a");
    editor->type(*folder, site);
    QThread::msleep(300);
    SaveScreenshot(x.screenshot(), "web-folder-typed");
    x.pressKey(*folder, "Return");
    ASSERT_TRUE(x.waitForNoWindow(folderTitle, WindowTimeoutMs))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "web-folder-dialog-stays").toStdString();
    // The sample's integrity warnings, when it has any, then the new folder's notice.
    if (x.waitForWindow("^Warning!$", 3000))
        ASSERT_TRUE(answer("^Warning!$", "web-warnings"));
    ASSERT_TRUE(answer("^Information$", "web-new-folder"));
    // Waits longer than for the other boxes, as the export itself runs before this one appears.
    const std::optional<XWindow> done = x.waitForWindow("^Success$", 60000);
    ASSERT_TRUE(done) << run_e2e::SaveForDiagnosis(x.screenshot(), "web-no-success").toStdString();
    QThread::msleep(600);
    SaveScreenshot(x.screenshot(), "web-success");
    x.pressKey(*done, "Escape"); // Close: nothing opens
    ASSERT_TRUE(x.waitForNoWindow("^Success$", WindowTimeoutMs));
    // The export picks the name of its folder inside the chosen one, so the test requires exactly
    // one new folder and takes whatever name it has.
    const QStringList made = QDir(site).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
    const QString output = QDir(site).filePath(made.first());
    ASSERT_TRUE(QFileInfo(output + "/index.html").isFile());
    editor->stop();

    // The pages from a loopback web server in headless Chromium.
    const quint16 driverPort = FreeLoopbackPort();
    driverProcess.start("chromedriver", {QString("--port=%1").arg(driverPort), "--allowed-ips=127.0.0.1"});
    ASSERT_TRUE(driverProcess.waitForStarted());
    // A started process isn't listening yet, so the port is waited for before the first request;
    // the same goes for the web server below.
    ASSERT_TRUE(WaitForPort(driverPort));
    driver = std::make_unique<WebDriver>(driverPort);
    const quint16 port = FreeLoopbackPort();
    // http.server serves its working directory, which puts the exported index.html at the root of
    // the address.
    serverProcess.setWorkingDirectory(output);
    serverProcess.start("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(port)});
    ASSERT_TRUE(serverProcess.waitForStarted());
    ASSERT_TRUE(WaitForPort(port));
    // A scale factor of 1 makes a screenshot pixel equal to a CSS pixel, which the colour probe at
    // the end relies on. The profile is a temporary folder, so no earlier browser state comes in.
    ASSERT_TRUE(driver->start({"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                               "--window-size=800,700", "--hide-scrollbars", "--force-device-scale-factor=1",
                               "--no-first-run", "--disable-sync", "--disable-background-networking",
                               "--disable-component-update", "--disable-default-apps"},
                              profile.path()))
        << driver->lastError.toStdString();
    driver->go(QString("http://127.0.0.1:%1/index.html").arg(port));
    const QString visible = "document.getElementById('gameFrame').style.visibility == 'visible'";
    ASSERT_TRUE(driver->waitFor("currentPage != '' && " + visible));
    // Kept so that the door's effect can be told by a change of page, without assuming how the
    // export names its pages.
    const QString first = driver->script("return currentPage;").toString();

    // The key (the Courtyard's first hotspot) shows its message.
    driver->enterGameFrame();
    driver->click("#hotspotImg1");
    EXPECT_EQ(driver->script("return document.getElementById('message').textContent;").toString(),
              "You pick up an old iron key.");
    // currentPage and gameFrame are read from the outer document, so the driver must step out of
    // the frame before the next wait on them.
    driver->leaveFrame();
    driver->screenshot("editor-web-1-key");

    // The door (the second) leads to the Hall, told by its colour at the probe.
    driver->enterGameFrame();
    driver->click("#hotspotImg2");
    driver->leaveFrame();
    ASSERT_TRUE(driver->waitFor("currentPage != '" + first + "' && " + visible));
    // The frame being visible doesn't mean that its picture is painted yet, hence the pause before
    // the screenshot.
    QThread::msleep(500);
    const QImage shot = driver->screenshot("editor-web-2-hall");
    const QJsonObject box = driver->script("var r = document.getElementById('gameFrame').getBoundingClientRect();"
                                           "return {x: r.left, y: r.top};")
                                .toObject();
    const sample_game::FrameProbe& hall = sample_game::FrameProbes[1];
    // The probe is relative to the game frame, the screenshot to the whole page, so the frame's
    // corner is added, cut to whole pixels. With the corner at (8.5, 8) and a probe at (100, 50),
    // the pixel read is (108, 58).
    const QColor probe = shot.pixelColor(int(box.value("x").toDouble()) + hall.x, int(box.value("y").toDouble()) + hall.y);
    EXPECT_TRUE(Near(probe, QColor(hall.colour.red, hall.colour.green, hall.colour.blue))) << probe.name().toStdString();
}

} // namespace
