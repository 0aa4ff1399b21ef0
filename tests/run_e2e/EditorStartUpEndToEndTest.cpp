// The editor started by a new user on a private X server: the first start shows the progress
// window while it copies the samples, then the main menu inside the backdrop 30 and 18 pixels from
// the corner with its shadow and the welcome notice; ticking the notice's option, Continue and the
// close glyph end the program. A second start copies nothing, shows no notice and leaves the user
// data folder byte for byte as it was. Then the player launcher, given a package of the sample
// game, finds this editor through its record and the editor plays the package to its title screen.
#include "Controls.h"
#include "EditorWindows.h"
#include "GameInstaller.h"
#include "GameScreen.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "XSessionTest.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/FolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;
using run_e2e::XWindow;

using run_e2e::SaveScreenshot;

// Every file and folder below root with its bytes.
QMap<QString, QByteArray> Tree(const QString& root)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        found.insert(QDir(root).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<folder>") : (file.open(QIODevice::ReadOnly), file.readAll()));
    }
    return found;
}

// Where the main menu stands (pixels on the screen; the bare server's work area is the whole
// screen) and how wide it is.
const QPoint MenuCorner(30, 18);
const int MenuWidth = 236;

class EditorStartUpEndToEnd : public run_e2e::XSessionTest {
protected:
    void SetUp() override
    {
        XSessionTest::SetUp();
        if (!Ready())
            return;
        QDir().mkpath(temp.filePath("runtime"));
        QFile::setPermissions(temp.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        LayOutApplicationFolder();
    }

    void TearDown() override
    {
        XSessionTest::TearDown();
        for (QProcess* process : {&editor, &launcher})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // The editor in a folder of its own, beside the build's application folder with enough sample
    // projects that the first-use copy stays on the screen for a moment.
    void LayOutApplicationFolder()
    {
        app = temp.filePath("app") + "/";
        const QString built = QString(VH_BINARY_DIR) + "/apps/";
        ASSERT_EQ(storage::CopyFolder(built + "Projects", app + "Projects"), storage::CopyFolderResult::Copied);
        for (const char* folder : {"Schemes", "Presets", "Inventory", "SoftwareIcons", "Messages", "Tutorial graphics"})
            ASSERT_EQ(storage::CopyFolder(built + folder, app + folder), storage::CopyFolderResult::Copied) << folder;
        ASSERT_TRUE(QFile::copy(built + "Varnholt v4.7.1", app + "Varnholt v4.7.1"));
        QDir().mkpath(app + "Projects/Ballast");
        const QByteArray bytes(64 * 1024, 'x');
        for (int i = 0; i < 800; ++i) {
            QFile file(app + QString("Projects/Ballast/part%1.dat").arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    QProcessEnvironment Environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", x.display());
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        environment.insert("XDG_RUNTIME_DIR", temp.filePath("runtime"));
        environment.insert("VH_WIDGET_LISTING", temp.filePath("widget-listing.txt"));
        return environment;
    }

    void StartEditor()
    {
        editor.setProgram(app + "Varnholt v4.7.1");
        editor.setProcessEnvironment(Environment());
        editor.start();
        ASSERT_TRUE(editor.waitForStarted(30000)) << editor.errorString().toStdString();
    }

    QString UserData() const { return temp.filePath("home") + "/Documents/Varnholt v4.7/"; }
    platform::SettingsStore Settings() const { return platform::SettingsStore(temp.filePath("config") + "/Varnholt"); }

    // A package of the sample game, built as the editor builds one.
    QString BuildSamplePackage()
    {
        const QString project = temp.filePath("SampleProject");
        EXPECT_EQ(storage::CopyFolder(QString(VH_SAMPLES_DIR) + "/VarnholtKey", project), storage::CopyFolderResult::Copied);
        QDir().mkpath(project + "/Icons"); // opening the project in the editor would add it
        const QString package = temp.filePath("Key.vh1");
        const QString failure
            = run_e2e::BuildPackage(project + "/", temp.path() + u'/', package, "VarnholtKey", sample_game::GameTitle);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return package;
    }

    QString app;
    QProcess editor;
    QProcess launcher;
    // Where the editor's controls stand, from the listing it writes.
    run_e2e::Controls controls{x, temp.filePath("widget-listing.txt")};
};

TEST_F(EditorStartUpEndToEnd, FirstStartSecondStartAndAPackageFromThePlayerLauncher)
{
    // First start.
    StartEditor();
    const std::optional<XWindow> progress = x.waitForWindow("^Preparing for first use\\.\\.\\.$", run_e2e::EffectTimeoutMs, 20);
    ASSERT_TRUE(progress.has_value()) << editor.readAllStandardError().toStdString();
    SaveScreenshot(x.screenshot(), "editor-first-use");

    const std::optional<XWindow> tips = x.waitForWindow("^Tips$", 60000);
    ASSERT_TRUE(tips.has_value()) << "no welcome notice: " << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(x.visibleWindows("^Preparing for first use\\.\\.\\.$").isEmpty());
    // The main menu's title bar (the gradient's light top row) starts at the corner, on the
    // backdrop's dark picture.
    QImage shot;
    const auto grayAt = [&](QPoint point) { return shot.isNull() ? -1 : qGray(shot.pixel(point)); };
    ASSERT_TRUE(run_e2e::WaitFor(x, "the main menu's title bar at the corner, with the welcome notice", [&] {
        shot = x.screenshot();
        return grayAt(MenuCorner + QPoint(100, 1)) > 200 && grayAt(MenuCorner + QPoint(100, -4)) >= 0
               && grayAt(MenuCorner + QPoint(100, -4)) < 150 && grayAt(MenuCorner + QPoint(-4, 100)) >= 0
               && grayAt(MenuCorner + QPoint(-4, 100)) < 150;
    })) << "title bar " << grayAt(MenuCorner + QPoint(100, 1)) << ", above it " << grayAt(MenuCorner + QPoint(100, -4))
        << ", left of the menu " << grayAt(MenuCorner + QPoint(-4, 100));
    SaveScreenshot(shot, "editor-main-menu-welcome");

    // Tick "never display again", then Continue.
    EXPECT_TRUE(run_e2e::ActAndWaitForChange(
        x, "\"never display again\" ticked",
        [&] { x.click(controls.at(run_e2e::message_box::NeverDisplayAgain, 60000)); }, tips->geometry));
    x.click(controls.at(run_e2e::message_box::Button("Continue"), 60000));
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Tips$"));
    // The white panel, and its shadow on the right: darker than the backdrop further out. The
    // screen where the notice was is drawn again some time after it goes.
    const QPoint panel = MenuCorner + QPoint(10, 60);
    const QPoint besideMenu = MenuCorner + QPoint(MenuWidth + 6, 120);
    const QPoint furtherOut = besideMenu + QPoint(60, 0);
    ASSERT_TRUE(run_e2e::WaitFor(x, "the main menu's white panel with its shadow beside it", [&] {
        shot = x.screenshot();
        return grayAt(panel) > 230 && grayAt(besideMenu) >= 0 && grayAt(besideMenu) < grayAt(furtherOut);
    })) << "panel " << grayAt(panel) << ", beside the menu " << grayAt(besideMenu) << ", further out " << grayAt(furtherOut);
    SaveScreenshot(shot, "editor-main-menu");

    x.click(controls.at(run_e2e::main_menu::CloseButton, 60000));
    ASSERT_TRUE(editor.waitForFinished(run_e2e::EffectTimeoutMs)) << "the program did not end";
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_FALSE(Settings().GetAllSettings("Settings", "NeverDisplayAgain").isEmpty());
    EXPECT_EQ(Settings().GetSetting("Settings", "VP", "Version 4.7.1"), app);
    EXPECT_EQ(Settings().GetSetting("Settings", "VH", "Version 4.7.1"), app);
    const QMap<QString, QByteArray> before = Tree(UserData());
    EXPECT_TRUE(before.contains("Projects/VarnholtKey/Config/General"));
    EXPECT_TRUE(before.contains("Shared/Presets/English.pre"));

    // Second start: no progress window, no notice, nothing in the user data folder changes.
    StartEditor();
    // Watched from the start until the backdrop has shown for two seconds.
    const auto progressOrNotice = [&] {
        return !x.visibleWindows("^(Preparing for first use\\.\\.\\.|Tips)$").isEmpty();
    };
    const bool backdropSeen = run_e2e::WaitUntil(
        [&] {
            EXPECT_FALSE(progressOrNotice());
            return !x.visibleWindows("^Varnholt$").isEmpty();
        },
        run_e2e::EffectTimeoutMs, 20);
    ASSERT_TRUE(backdropSeen) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "a progress window or a notice on the second start", 2000,
                                          progressOrNotice, 20));
    SaveScreenshot(x.screenshot(), "editor-second-start");
    x.click(controls.at(run_e2e::main_menu::CloseButton, 60000));
    ASSERT_TRUE(editor.waitForFinished(run_e2e::EffectTimeoutMs)) << "the program did not end";
    EXPECT_TRUE(Tree(UserData()) == before) << "the user data folder changed";

    // The player launcher hands a package to this editor, which plays it.
    const QString package = BuildSamplePackage();
    launcher.setProgram(QString(VH_BINARY_DIR) + "/apps/Varnholt Player");
    launcher.setArguments({package});
    launcher.setProcessEnvironment(Environment());
    launcher.start();
    ASSERT_TRUE(launcher.waitForStarted(30000));
    // The title screen takes the click once it stands still.
    XWindow title;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, QString("^%1$").arg(sample_game::GameTitle), &title))
        << "the title screen did not show";
    SaveScreenshot(x.screenshot(), "editor-launched-title-screen");
    x.click(title.geometry.topLeft() + QPoint(sample_game::TitleExit.x, sample_game::TitleExit.y));
    EXPECT_TRUE(x.waitForNoWindow(QString("^%1$").arg(sample_game::GameTitle), run_e2e::EffectTimeoutMs));
    EXPECT_TRUE(x.waitForNoWindow("^Varnholt$", run_e2e::EffectTimeoutMs));
}

} // namespace
