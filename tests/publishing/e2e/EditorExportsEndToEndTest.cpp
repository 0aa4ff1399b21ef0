// The exports through the real editor on a private X server with a temporary home, each played
// afterwards in headless Chromium from a loopback web server:
// - the web pages: the sample loaded, "Create HTML (experimental)" clicked, the notices answered
//   and a folder typed into the folder dialog; the key's message shows and the door leads to the
//   Hall;
// - the handheld package: a PSP project loaded, "COMPILE for the PSP" pressed, a folder typed,
//   Continue, Close; the package plays at 480 x 272 through a link to its second frame;
// - the publication: the sample made an iPhone project, the wizard walked through (the service and
//   its account answer served by Python's web server on loopback), the pages uploaded to
//   pyftpdlib on loopback byte for byte with both pictures; one account request, no cancel.
#include "EditorEndToEndTest.h"
#include "EditorWindows.h"
#include "GameScreen.h"
#include "PortableGame.h"
#include "SampleGameWalkthrough.h"
#include "WebDriverSession.h"
#include "Waits.h"
#include "XSession.h"

#include "platform/SettingsStore.h"
#include "publishing/PublishingSettings.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/TextCipher.h"
#include "LoopbackServers.h"
#include "RunningGame.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using run_e2e::EditorSession;
using run_e2e::XSession;
using run_e2e::SaveScreenshot;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
namespace pw = run_e2e::publish_wizard;

class EditorExportsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    void SetUp() override
    {
        if (ChromiumBinary().isEmpty() || QStandardPaths::findExecutable("chromedriver").isEmpty())
            GTEST_SKIP() << "needs chromium and chromium-driver (scripts/install-deps.sh)";
        ASSERT_TRUE(profile.isValid());
        EditorEndToEndTest::SetUp();
    }

    // Types folder into the folder dialog titled by the pattern and confirms it.
    bool chooseFolder(const QString& titlePattern, const QString& folder, const QString& picture)
    {
        const std::optional<XWindow> dialog = SteadyWindow(titlePattern);
        if (!dialog)
            return false;
        x.pressKey(*dialog, "ctrl+a");
        editor->type(*dialog, folder);
        PictureOnceSteady(dialog->geometry, picture);
        x.pressKey(*dialog, "Return");
        const bool closed = x.waitForNoWindow(titlePattern, WindowTimeoutMs);
        EXPECT_TRUE(closed) << run_e2e::SaveForDiagnosis(x.screenshot(), "folder-dialog-stays").toStdString();
        return closed;
    }

    // Waits for the success box, keeps a picture of it and closes it with Esc (nothing opens).
    bool closeSuccess(const QString& picture)
    {
        const std::optional<XWindow> done = SteadyWindow("^Success$", picture);
        if (!done)
            return false;
        x.pressKey(*done, "Escape");
        return x.waitForNoWindow("^Success$", WindowTimeoutMs);
    }

    // Opens the resources window by the picker button, selects the row-th file listed and uses it.
    bool pickResource(const run_e2e::Target& picker, int row, const QString& picture)
    {
        x.click(editor->at(picker));
        const std::optional<XWindow> resources = SteadyWindow("^Resources$");
        if (!resources)
            return false;
        // The row may be the one selected already.
        x.click(editor->at(run_e2e::resources_window::Row(row)));
        PictureOnceSteady(resources->geometry, picture);
        const bool closed = ClickToClose(editor->at(run_e2e::resources_window::UseSelectedFile), "^Resources$", "picker-stays");
        return closed && run_e2e::WaitForSteadyScreen(x, "the wizard with the picked file");
    }

    // Waits for a skinned notice, keeps a picture of it and clicks its first button, which has
    // that caption.
    bool answer(const QString& title, const char* caption, const QString& picture)
    {
        const std::optional<XWindow> box = SteadyWindow(title, picture);
        if (!box)
            return false;
        return ClickToClose(BoxButton(caption), title, "web-stays-" + picture);
    }

    // Clicks a link of the wizard's status bar until the wizard's page changes (a click while the
    // wizard is still settling is lost), then waits for the page to stand still. The status bar,
    // where the pointer lights the link up, is left out of the comparison.
    bool clickWizardLink(const XWindow& wizard, QPoint link, const QString& what)
    {
        const QRect page = wizard.geometry.adjusted(0, 30, 0, -40);
        const QImage before = x.screenshot().copy(page);
        return ClickUntil(link, what, [&] { return x.screenshot().copy(page) != before; })
            && run_e2e::WaitForSteadyScreen(x, what, wizard.geometry);
    }

    QTemporaryDir profile;
    BrowserRig browser;
};

TEST_F(EditorExportsEndToEnd, ExportedSamplePlaysInTheBrowser)
{
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu.has_value());
    const QString site = temp.filePath("site");
    ASSERT_TRUE(QDir().mkpath(site));

    x.click(editor->at(EditorSession::ProjectMenuLink(1)));
    ASSERT_TRUE(answer("^Information$", "Continue", "web-experimental"));
    // The sample's hotspots and dialogues have scripts, which the pages cannot run.
    ASSERT_TRUE(answer("^Warning!$", "Continue", "web-scripting"));
    ASSERT_TRUE(chooseFolder(QStringLiteral("^Choose the folder where you want to save the HTML files"), site,
                             "web-folder-typed"));
    // The sample's integrity warnings, when it has any, then the new folder's notice.
    ASSERT_TRUE(run_e2e::WaitFor(x, "the integrity warnings or the new folder's notice", [&] {
        return !x.visibleWindows("^(Warning!|Information)$").isEmpty();
    }));
    if (!x.visibleWindows("^Warning!$").isEmpty()) {
        ASSERT_TRUE(answer("^Warning!$", "Continue anyway", "web-warnings"));
    }
    ASSERT_TRUE(answer("^Information$", "Continue", "web-new-folder"));
    ASSERT_TRUE(closeSuccess("web-success"));
    const QStringList made = QDir(site).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
    const QString output = QDir(site).filePath(made.first());
    ASSERT_TRUE(QFileInfo(output + "/index.html").isFile());
    editor->stop();

    // The pages from a loopback web server in headless Chromium.
    const QString base = browser.start(output, {"-m", "http.server", "--bind", "127.0.0.1"}, profile.path(), {800, 700});
    ASSERT_FALSE(base.isEmpty());
    WebDriver* driver = browser.driver.get();
    driver->go(base + "index.html");
    const QString visible = "document.getElementById('gameFrame').style.visibility == 'visible'";
    ASSERT_TRUE(driver->waitFor("currentPage != '' && " + visible));
    const QString first = driver->script("return currentPage;").toString();

    // The key (the Courtyard's first hotspot) shows its message.
    driver->enterGameFrame();
    driver->click("#hotspotImg1");
    EXPECT_EQ(driver->script("return document.getElementById('message').textContent;").toString(),
              "You pick up an old iron key.");
    driver->leaveFrame();
    driver->screenshot("editor-web-1-key");

    // The door (the second) leads to the Hall, told by its colour at the probe.
    driver->enterGameFrame();
    driver->click("#hotspotImg2");
    driver->leaveFrame();
    ASSERT_TRUE(driver->waitFor("currentPage != '" + first + "' && " + visible));
    const QJsonObject box = driver->script("var r = document.getElementById('gameFrame').getBoundingClientRect();"
                                           "return {x: r.left, y: r.top};")
                                .toObject();
    const sample_game::FrameProbe& hall = sample_game::FrameProbes[1];
    // The page is drawn once the probe shows the Hall's colour (or the wait runs out).
    QImage shot;
    QColor probe;
    run_e2e::WaitUntil(
        [&] {
            shot = driver->screenshot("editor-web-2-hall");
            probe = shot.pixelColor(int(box.value("x").toDouble()) + hall.x, int(box.value("y").toDouble()) + hall.y);
            return Near(probe, QColor(hall.colour.red, hall.colour.green, hall.colour.blue));
        },
        run_e2e::EffectTimeoutMs, 200);
    EXPECT_TRUE(Near(probe, QColor(hall.colour.red, hall.colour.green, hall.colour.blue))) << probe.name().toStdString();
}

TEST_F(EditorExportsEndToEnd, HandheldPackagePlaysInTheBrowser)
{
    const std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu.has_value());
    // The PSP project is the only one in the Projects folder.
    const QString projects = editor->documents() + "/Projects";
    ASSERT_TRUE(QDir(editor->sampleFolder()).removeRecursively());
    {
        ProjectFixture project(projects, "Quest");
        portable_game::Write(project);
        project.sign(); // as the editor signs the projects it creates
    }
    ASSERT_TRUE(editor->loadFirstProject(*menu));
    const QString site = temp.filePath("card");
    ASSERT_TRUE(QDir().mkpath(site));

    x.click(editor->at(EditorSession::CreatePackageButton));
    ASSERT_TRUE(chooseFolder(QStringLiteral("^Choose the folder where you want to save the compiled files"), site,
                             "psp-folder-typed"));
    ASSERT_TRUE(answer("^Information$", "Continue", "psp-new-folder"));
    ASSERT_TRUE(closeSuccess("psp-success"));
    const QString package = site + "/Quest output";
    ASSERT_TRUE(QFileInfo(package + "/00011.a").isFile()) << QDir(site).entryList().join(", ").toStdString();
    editor->stop();

    // The bookmark page opens the start page, which plays the first frame in its 480 x 272 child
    // frame at the page's corner; a link leads to the second.
    const QString base = browser.start(package, {VH_PUBLISHING_TEST_DIR "/serve_package.py"}, profile.path(), {640, 480});
    ASSERT_FALSE(base.isEmpty());
    WebDriver* driver = browser.driver.get();
    driver->go(base + "00011.a");
    ASSERT_TRUE(driver->waitFor("location.pathname == '/00008.a'"));
    const auto showing = [driver](const QString& page) {
        return driver->waitFor("currentPage == '" + page + "' && childWindow().document.readyState == 'complete' && "
                               + "childElement('hourglass').style.visibility == 'hidden'");
    };
    ASSERT_TRUE(showing("00009.a"));
    QImage shot = driver->screenshot("editor-psp-1-hall");
    EXPECT_TRUE(Near(shot.pixelColor(20, 200), portable_game::HallColour)) << shot.pixelColor(20, 200).name().toStdString();
    // The pointer over the first hotspot, then a click on the cursor picture that follows it.
    driver->script("var e = childElement('hotspot1'); e.dispatchEvent(new MouseEvent('mouseover', {clientX: 60, clientY: 45,"
                   " bubbles: true}));");
    driver->enterGameFrame();
    driver->click("#cursor img");
    driver->leaveFrame();
    ASSERT_TRUE(showing("00010.a"));
    shot = driver->screenshot("editor-psp-2-vault");
    EXPECT_TRUE(Near(shot.pixelColor(20, 20), portable_game::VaultColour)) << shot.pixelColor(20, 20).name().toStdString();
}

TEST_F(EditorExportsEndToEnd, PublicationUploadsThePagesAndPictures)
{
    publishing_test::PyFtpServer ftp;
    if (!ftp.running())
        GTEST_SKIP() << "needs python3-pyftpdlib (scripts/install-deps.sh)";
    // The service: its file and the account answer, served from a folder; requests go to the log.
    const QString serviceFolder = temp.filePath("service");
    ASSERT_TRUE(QDir().mkpath(serviceFolder));
    const quint16 servicePort = FreeLoopbackPort();
    const QString service = QString("http://127.0.0.1:%1").arg(servicePort);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(serviceFolder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("wexla.ini",
          "[v1]\r\nIsAvailable= TRUE \r\nMessageTitle=Closed\r\nMessageBody=Come back later\r\n"
          "RequestURL=" + storage::EncryptText93Trimmed(service + "/account?x=1", 0).toLatin1() + "\r\n"
          "FailureURL=" + storage::EncryptText93Trimmed(service + "/cancel?code={0}", 0).toLatin1() + "\r\n"
          "IntroTitle=Welcome\r\nIntro=Publish your game.\r\nAboutTitle=About us\r\nAbout=We host games.\r\n"
          "TermsAndConditions=Be nice.\r\nConfirmationTitle=Done\r\nConfirmationText=Code {0}\r\n"
          "ClaimOwnershipButtonText=Claim it\r\nClaimOwnershipURL=" + service.toLatin1() + "/claim?c={0}\r\n");
    write("account", "a=" + ftp.address().toLatin1() + "&fu=publisher&fp=abc&d=game&v=AB12");
    QProcess http;
    http.setWorkingDirectory(serviceFolder);
    http.setProcessChannelMode(QProcess::MergedChannels);
    http.start("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(servicePort)});
    ASSERT_TRUE(http.waitForStarted());
    ASSERT_TRUE(WaitForPort(servicePort));
    platform::SettingsStore::SetDefaultRootFolder(temp.filePath("config") + "/Varnholt");
    publishing::SetServiceAddress(service);
    platform::SettingsStore::SetDefaultRootFolder(QString());

    const std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu.has_value());
    // The sample becomes an iPhone project.
    storage::SetProjectPaths(editor->sampleFolder());
    platform::MessageRequests problems;
    ASSERT_FALSE(storage::LoadProjectInformation(problems).has_value());
    storage::ProjectSettings().TargetPlatform = 3;
    storage::WriteProjectSettingsFile(editor->sampleFolder() + "/Config/General", storage::ProjectSettings());
    ASSERT_TRUE(editor->loadFirstProject(*menu));

    // The package button leads to the publishing panel, whose second button opens the wizard.
    // The sample's scripts are asked about first, as for every package.
    x.click(editor->at(EditorSession::CreatePackageButton));
    ASSERT_TRUE(answer("^Warning!$", "Continue", "publish-scripting"));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the publishing panel"));
    SaveScreenshot(x.screenshot(), "publish-panel");
    x.click(editor->at(run_e2e::main_menu::PublishButton));
    const std::optional<XWindow> wizard = SteadyWindow("^Publish to Wexla$");
    ASSERT_TRUE(wizard);
    // The wizard checks the service first (only "Cancel" shows), then offers "Next >>".
    ASSERT_TRUE(editor->rectOf(pw::NextLink)) << "no \"Next >>\" in the wizard";
    PictureOnceSteady(wizard->geometry, "publish-1-intro");
    ASSERT_TRUE(clickWizardLink(*wizard, editor->at(pw::NextLink), "the wizard's pictures page"));
    SaveScreenshot(x.screenshot(), "publish-2-pictures");
    ASSERT_TRUE(pickResource(pw::ScreenshotPicker, 0, "publish-3-picker"));
    ASSERT_TRUE(pickResource(pw::ThumbnailPicker, 2, "publish-4-picker"));
    SaveScreenshot(x.screenshot(), "publish-5-pictures");
    // The slider's handle dragged from its first value to the third past it.
    const std::optional<QRect> zoom = editor->rectOf(pw::ZoomSlider);
    ASSERT_TRUE(zoom);
    QImage zoomed;
    ASSERT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the picture zoomed",
        [&] {
            x.drag(run_e2e::SliderHandleAt(*zoom, pw::ZoomMinimum, pw::ZoomMaximum, pw::ZoomMinimum),
                   run_e2e::SliderHandleAt(*zoom, pw::ZoomMinimum, pw::ZoomMaximum, pw::ZoomMinimum + 3));
        },
        wizard->geometry, &zoomed));
    SaveScreenshot(zoomed, "publish-6-zoomed");
    ASSERT_TRUE(clickWizardLink(*wizard, editor->at(pw::NextLink), "the wizard's terms page"));
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(pw::AgreeBox), wizard->geometry, "the terms agreed"));
    SaveScreenshot(x.screenshot(), "publish-7-terms");
    ASSERT_TRUE(ClickUntil(editor->at(pw::FinishLink), "the run after Finish", [&] {
        return !x.visibleWindows("^(Processing\\.\\.\\.|Success)$").isEmpty();
    }));

    // The run: export, account, upload; then its confirmation, closed.
    const std::optional<XWindow> run = x.waitForWindow("^Processing\\.\\.\\.$", WindowTimeoutMs);
    ASSERT_TRUE(run) << run_e2e::SaveForDiagnosis(x.screenshot(), "publish-no-run").toStdString();
    const std::optional<XWindow> done = x.waitForWindow("^Success$", 120000);
    ASSERT_TRUE(done) << run_e2e::SaveForDiagnosis(x.screenshot(), "publish-no-confirmation").toStdString();
    PictureOnceSteady(done->geometry, "publish-8-confirmation");
    x.click(BoxButton("Close"));
    ASSERT_TRUE(x.waitForNoWindow("^Success$", WindowTimeoutMs));
    EXPECT_TRUE(x.waitForNoWindow("^Processing\\.\\.\\.$", WindowTimeoutMs));
    EXPECT_EQ(editor->process().state(), QProcess::Running);

    // The server's folder: the pages, the project's pictures and the shipped files byte for byte,
    // and both pictures.
    const QString remote = ftp.root() + "game/";
    const QStringList uploaded = QDir(remote).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(uploaded.contains("index.html")) << uploaded.join(", ").toStdString();
    EXPECT_EQ(uploaded.filter(QRegularExpression("^\\d{5}\\.htm$")).size(), 5) << uploaded.join(", ").toStdString();
    QSet<QByteArray> projectFiles;
    for (const char* folder : {"Areas", "Frames"})
        for (const QFileInfo& file : QDir(editor->sampleFolder() + "/" + QString::fromLatin1(folder)).entryInfoList(QDir::Files))
            projectFiles.insert(publishing_test::Sha256OfFile(file.filePath()));
    const QStringList numbered = uploaded.filter(QRegularExpression("^\\d{5}\\.a$"));
    EXPECT_FALSE(numbered.isEmpty());
    for (const QString& file : numbered)
        EXPECT_TRUE(projectFiles.contains(publishing_test::Sha256OfFile(remote + file))) << file.toStdString();
    const QString apps = QStringLiteral(VH_BINARY_DIR "/apps/");
    for (const auto& [shipped, name] : QList<std::pair<QString, QString>>{{"portablehrglss.a", "hourglass.png"},
                                                                       {"pngfix.js", "pngfix.js"},
                                                                       {"transparent.gif", "transparent.gif"}})
        EXPECT_EQ(publishing_test::Sha256OfFile(remote + name), publishing_test::Sha256OfFile(apps + shipped)) << name.toStdString();
    EXPECT_EQ(QImage(remote + "_screenshot.jpg").size(), QSize(108, 152));
    EXPECT_EQ(QImage(remote + "_icon.jpg").size(), QSize(60, 58));
    // One account request and no cancel notice, in the service's log.
    http.kill();
    http.waitForFinished(5000);
    const QString log = QString::fromUtf8(http.readAll());
    EXPECT_EQ(log.count("GET /account?x=1 "), 1) << log.toStdString();
    EXPECT_EQ(log.count("GET /cancel"), 0) << log.toStdString();
}

} // namespace
