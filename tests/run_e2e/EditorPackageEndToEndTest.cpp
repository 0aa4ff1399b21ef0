// The editor started with a package on a private X server, as a player meets it: the skinned
// "Varnholt" window shows its pie growing while the package unpacks, the game's title screen
// follows, and its Exit button ends the program with nothing left in the shared temporary folder.
// Clicking the skin's "Abort" instead ends with "Operation aborted." and leaves nothing either.
// Each scenario runs on bare Xvfb and under a window manager (openbox) when one is installed.
#include "GameInstaller.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "XSessionTest.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;
using run_e2e::XWindow;

// The pie's fill colour.
bool IsPieFill(QRgb pixel)
{
    return qAbs(qRed(pixel) - 0xD0) < 3 && qAbs(qGreen(pixel) - 0xD0) < 3 && qAbs(qBlue(pixel) - 0xD0) < 3;
}

// Fill pixels in the pie's square: 64 x 64 at (103, 10) in the white frame, which starts at (8, 29).
int PieFillPixels(const QImage& screen, QRect window)
{
    int count = 0;
    const QRect area = QRect(window.topLeft() + QPoint(8 + 103, 29 + 10), QSize(64, 64)).intersected(screen.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsPieFill(screen.pixel(x, y));
    return count;
}

using run_e2e::SaveScreenshot;

class EditorPackageEndToEnd : public run_e2e::XSessionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && QStandardPaths::findExecutable("openbox").isEmpty())
            GTEST_SKIP() << "needs openbox";
        XSessionTest::SetUp();
        if (!Ready())
            return;
        if (GetParam()) {
            windowManager.setProgram("openbox");
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DISPLAY", x.display());
            environment.insert("HOME", temp.filePath("wmhome"));
            windowManager.setProcessEnvironment(environment);
            windowManager.start();
            ASSERT_TRUE(windowManager.waitForStarted(30000));
            ASSERT_TRUE(run_e2e::WaitForWindowManager(x));
        }
        BuildPackage();
    }

    void TearDown() override
    {
        XSessionTest::TearDown();
        for (QProcess* process : {&editor, &windowManager})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // A package with enough incompressible data to stay unpacking for a while.
    void BuildPackage()
    {
        package = temp.filePath("Castle.vh1");
        ProjectFixture project(temp.filePath("Projects"), "Castle");
        project.settings().SoftwareTitle = "The Castle";
        project.createAsEditor();
        QRandomGenerator random(7);
        for (int i = 0; i < 6; ++i) {
            QFile file(project.path() + QString("FramesData/ballast%1.dat").arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray bytes(4 * 1024 * 1024, '\0');
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            file.write(bytes);
        }
        const QString failure = run_e2e::BuildPackage(project.path(), temp.path() + u'/', package, "Castle", "The Castle");
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    void StartEditor()
    {
        ASSERT_TRUE(run_e2e::StartEditorOnPackage(editor, QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1", package,
                                                  temp.path() + u'/', x.display()))
            << editor.errorString().toStdString();
    }

    QString SharedTemp() const { return run_e2e::EditorSharedTemp(temp.path() + u'/'); }
    bool SharedTempEmpty() const
    {
        return QDir(SharedTemp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }
    QString Suffix() const { return GetParam() ? "-openbox" : "-bare"; }

    QProcess windowManager;
    QProcess editor;
    QString package;
};

TEST_P(EditorPackageEndToEnd, ShowsTheSkinnedWindowWithItsPieThenTheTitleScreen)
{
    StartEditor();
    const std::optional<XWindow> window = x.waitForWindow("^Varnholt$", run_e2e::EffectTimeoutMs, 50);
    ASSERT_TRUE(window.has_value()) << editor.readAllStandardError().toStdString();
    // Watch the pie grow past 0 while the package unpacks.
    QImage shot;
    int fill = 0;
    run_e2e::WaitUntil(
        [&] {
            shot = x.screenshot();
            fill = PieFillPixels(shot, window->geometry);
            return fill >= 40 || x.visibleWindows("^Varnholt$").isEmpty();
        },
        run_e2e::EffectTimeoutMs, 0);
    SaveScreenshot(shot, "editor-unpacking" + Suffix());
    EXPECT_GE(fill, 40) << "the pie never showed progress";
    // The skin's title bar: the gradient's light top row across the window.
    const QPoint titleBar = window->geometry.topLeft() + QPoint(window->geometry.width() / 2, 1);
    EXPECT_GT(qGray(shot.pixel(titleBar)), 200);

    // The title screen takes the click once it stands still.
    XWindow title;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^The Castle$", &title)) << "the title screen did not follow";
    SaveScreenshot(x.screenshot(), "editor-titlescreen" + Suffix());
    // The title screen's Exit button (the same place as on every title screen).
    x.click(title.geometry.topLeft() + QPoint(sample_game::TitleExit.x, sample_game::TitleExit.y));
    ASSERT_TRUE(editor.waitForFinished(run_e2e::EffectTimeoutMs)) << "the program did not end";
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(SharedTempEmpty());
}

TEST_P(EditorPackageEndToEnd, AbortEndsWithTheMessageAndLeavesNothing)
{
    StartEditor();
    const std::optional<XWindow> window = x.waitForWindow("^Varnholt$", run_e2e::EffectTimeoutMs, 50);
    ASSERT_TRUE(window.has_value()) << editor.readAllStandardError().toStdString();
    // "Abort", the only row button: right-aligned 15 pixels from the right edge, its middle 16
    // pixels above the bottom.
    const QRect place = window->geometry;
    x.click(QPoint(place.right() - 15 - 18, place.bottom() - 16));
    const std::optional<XWindow> aborted = x.waitForWindow("^Aborted$", run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(aborted.has_value()) << "no abort message";
    SaveScreenshot(x.screenshot(), "editor-aborted" + Suffix());
    x.pressKey(*aborted, "Return");
    ASSERT_TRUE(editor.waitForFinished(run_e2e::EffectTimeoutMs)) << "the program did not end";
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(SharedTempEmpty());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, EditorPackageEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "BareXvfb"; });

} // namespace
