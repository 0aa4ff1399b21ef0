// The installer builder window over the fixture project: what it opens with, the volume and
// folder lists, Esc, the panels and links through a build, the abort of the compiler, and a real
// installer built from its OK link.
#include "../InstallerBuildFixture.h"

#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "platform/SkinnedMessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/ProgressCircle.h"
#include "storage/EngineStatus.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace distribution;
using distribution_test::BuildFixture;
using distribution_test::ReadFile;
using distribution_test::WriteFile;

namespace {

// The fixture's project opened in the editor, with a home folder and its desktop.
struct WindowFixture : BuildFixture {
    // Both members are initialised before the constructor body runs, so they hold the values from
    // before this fixture overwrites them.
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    WindowFixture()
    {
        // On Linux, Qt finds the desktop folder through HOME and the user-dirs.dirs file in
        // XDG_CONFIG_HOME. Moving both under the fixture's root keeps the machine's own folders
        // out of the results.
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "config").toUtf8());
        storage::ProjectPaths() = input.project;
        storage::ApplicationPaths() = input.application;
        storage::ProjectSettings().SoftwareTitle = input.SoftwareTitle;
        storage::ProjectSettings().ProjectName = input.ProjectName;
        storage::ProjectSettings().SchemeName = input.SchemeName;
    }
    ~WindowFixture()
    {
        qputenv("HOME", oldHome);
        // qgetenv returns an empty array for an unset variable, so an empty old value is put back
        // by removing the variable.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        storage::ClearProjectSettings();
        // The first test installs a lambda that captures its fixture by reference; left in place,
        // it would refer to a destroyed object once the test ends.
        storage::MultiCdPlaySeams().listDrives = nullptr;
    }
};

// sendEvent delivers the key directly and synchronously: the window needs no keyboard focus, and
// its handler has finished when this returns.
void PressEscape(QWidget* window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
}

// What the window shows at one moment: the two pages, the waiting label and the links.
struct Panels {
    bool frame1, frame2, label2, ok, cancel;
    friend bool operator==(const Panels&, const Panels&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Panels. A failed comparison then prints five digits, such as 10011 for the idle window.
void PrintTo(const Panels& p, std::ostream* out)
{
    *out << p.frame1 << p.frame2 << p.label2 << p.ok << p.cancel;
}
// isVisible also depends on the parents, so a closed window yields five false values. Take the
// snapshot while the window is open.
Panels PanelsOf(const frmCompile& window)
{
    return {window.fmeFileLocation->isVisible(), window.fmeProgress->isVisible(), window.lblPleaseWait->isVisible(),
            window.lblStatusBarLink[0]->isVisible(), window.lblStatusBarLink[1]->isVisible()};
}

} // namespace

TEST(InstallerBuilderWindow, OpensWithTheTitleTheHomeVolumeAndTheDesktop)
{
    WindowFixture fixture;
    // The home folder lies under both "/" and the fixture's root. The index 1 expected below shows
    // that the closer volume is chosen, not the first one that matches.
    storage::MultiCdPlaySeams().listDrives = [&] {
        return QList<storage::DriveInfo>{{"/", storage::DriveType::Fixed},
                                         {fixture.root, storage::DriveType::Fixed},
                                         {fixture.root + "no-medium/", storage::DriveType::CdRom}};
    };
    // Set here so that the check after Esc can show that closing the window clears it.
    storage::SetRunningFromEditor(true);
    frmCompile window;
    window.show();
    EXPECT_EQ(window.txtFileName->text(), "Hall Game");
    EXPECT_EQ(window.cboDrive->currentIndex(), 1);
    EXPECT_EQ(window.lstFolders->path(), fixture.root + "Desktop");
    EXPECT_EQ(window.lblStatusBarLink[0]->text(), "OK   ");
    EXPECT_EQ(PanelsOf(window), (Panels{true, false, false, true, true}));
    EXPECT_EQ(window.size(), QSize(300, 349));

    // A volume that cannot be read: nothing changes, silently.
    window.cboDrive->setCurrentIndex(2);
    window.cboDrive_Change();
    // The choice returns from 2 to 1, the volume in use before, and the folder list keeps its
    // path.
    EXPECT_EQ(window.cboDrive->currentIndex(), 1);
    EXPECT_EQ(window.lstFolders->path(), fixture.root + "Desktop");
    window.cboDrive->setCurrentIndex(0);
    window.cboDrive_Change();
    EXPECT_EQ(window.lstFolders->path(), "/");
    EXPECT_TRUE(fixture.boxes.shown().isEmpty());

    // Activating an entry opens it; the opened folder shows highlighted.
    window.lstFolders->setPath(fixture.root);
    // The fixture's root ends in a slash while the chosen path has none, hence the cleanPath.
    EXPECT_EQ(window.lstFolders->chosenPath(), QDir::cleanPath(fixture.root));
    const QList<QListWidgetItem*> desktop = window.lstFolders->findItems("Desktop", Qt::MatchEndsWith);
    // A fatal check, because first() on an empty list is undefined.
    ASSERT_EQ(desktop.size(), 1);
    emit window.lstFolders->itemActivated(desktop.first());
    EXPECT_EQ(window.lstFolders->path(), fixture.root + "Desktop");
    EXPECT_EQ(window.lstFolders->chosenPath(), fixture.root + "Desktop");

    PressEscape(&window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(storage::IsRunningFromEditor());

    // A home without a desktop folder: the tree opens at home, not at the volume's root.
    ASSERT_TRUE(QDir(fixture.root + "Desktop").removeRecursively());
    // Replaces the three volumes before the second window is built. With "/" alone, index 0 is the
    // only possible choice, so the folder path is what tells home from the volume's root.
    storage::MultiCdPlaySeams().listDrives = [] {
        return QList<storage::DriveInfo>{{"/", storage::DriveType::Fixed}};
    };
    frmCompile noDesktop;
    noDesktop.show();
    EXPECT_EQ(noDesktop.cboDrive->currentIndex(), 0);
    EXPECT_EQ(noDesktop.lstFolders->path(), QDir::cleanPath(fixture.root));
    EXPECT_TRUE(fixture.boxes.shown().isEmpty());
}

TEST(InstallerBuilderWindow, PanelsFollowTheBuildAndEscIsIgnoredWhileItRuns)
{
    WindowFixture fixture;
    // The script stands in for the compiler. It reports 40 percent, then leaves a file holding "x"
    // as Output/Setup beside the file named by its second argument: for /a/b.txt that is
    // /a/Output/Setup.
    fixture.useCompilerScript("echo progress 40\nsleep 0.3\nmkdir -p \"$(dirname \"$2\")/Output\"\nprintf x > \"$(dirname \"$2\")/Output/Setup\"\n");
    frmCompile window;
    window.show();
    QList<Panels> seen;
    // The window's own handler is kept and called first, so the snapshot and the circle's value
    // show the window after it has reacted to the report.
    auto original = window.job().progress;
    window.job().progress = [&](int percent) {
        original(percent);
        seen << PanelsOf(window);
        EXPECT_EQ(window.ProgressCircle1->Value(), 40);
        PressEscape(&window);
        EXPECT_TRUE(window.isVisible());
    };
    // Answers must be queued beforehand, since ClickOK returns only when the build is over.
    fixture.boxes.queueAnswer(platform::AnswerOk);
    window.ClickOK();
    // The script prints one progress line, so exactly one snapshot is expected: the progress page
    // alone, with both links hidden.
    EXPECT_EQ(seen, QList<Panels>{(Panels{false, true, false, false, false})});
    EXPECT_FALSE(window.isVisible()); // a successful build closes the window
    // The compiler's Output/Setup has arrived on the desktop under the software title, with its
    // content intact.
    EXPECT_EQ(ReadFile(fixture.desktop + "Hall Game"), "x");
}

TEST(InstallerBuilderWindow, AnAbortedOrFailedBuildLeavesTheWindowIdle)
{
    WindowFixture fixture;
    // After its report the script would sleep for 20 seconds, which leaves the build running when
    // the abort comes.
    fixture.useCompilerScript("echo progress 10\nsleep 20\n");
    frmCompile window;
    window.show();
    auto original = window.job().progress;
    window.job().progress = [&](int percent) {
        original(percent);
        // Emits the link's signal from within the progress callback, so the abort arrives in the
        // middle of the build without any timing by the test.
        window.lblAbort->clicked();
    };
    fixture.boxes.queueAnswer(platform::AnswerOk);
    window.ClickOK();
    EXPECT_EQ(fixture.texts().last(), "Operation Canceled");
    EXPECT_TRUE(window.isVisible());
    // The same five values as a freshly opened window: the folder page and both links are back, so
    // another build can be started.
    EXPECT_EQ(PanelsOf(window), (Panels{true, false, false, true, true}));
    fixture.expectCleanedUp();
}

TEST(InstallerBuilderWindow, TheCdAssemblyHidesBothPages)
{
    NEEDS_SETUP_COMPILER();
    WindowFixture fixture;
    // No script replaces the compiler in this test. The CD contents and the options must be on
    // disk before the build reads them.
    WriteFile(fixture.input.project.ConfigPath + "CDContents", distribution_test::CdContents({{"Hall.jpg", 1, 1}}));
    DistributionOptions options;
    options.DistributionMode = 3;
    WriteFile(fixture.input.project.ConfigPath + "Distribution", DistributionOptionsBytes(options, QDate(2026, 1, 2)));
    frmCompile window;
    window.show();
    // The assembly creates its Write_this_on_CD#1 folder inside the folder chosen here.
    window.lstFolders->setPath(fixture.desktop);
    // The copy box is the first box of the assembly: the pages as it shows.
    class Snapshot : public platform::RecordingMessageBox {
    public:
        // Takes the snapshot while the box is being asked, then leaves the recording and the
        // answer to the base class.
        platform::MessageAnswer show(const platform::MessageRequest& request) override
        {
            if (request.text.startsWith("Varnholt will now copy"))
                during = PanelsOf(*window);
            return platform::RecordingMessageBox::show(request);
        }
        frmCompile* window = nullptr;
        // Stays all false if the copy box never appears. The expected value has the waiting label
        // set, so a missing box fails the test too.
        Panels during{};
    } snapshot;
    // Must be set before the service is installed, because show() dereferences it.
    snapshot.window = &window;
    platform::SetMessageBoxService(&snapshot);
    window.ClickOK();
    // The fixture's recorder goes back in before the local one is destroyed, so the service never
    // points to a dead object.
    platform::SetMessageBoxService(&fixture.boxes);
    EXPECT_EQ(snapshot.during, (Panels{false, false, true, false, false}));
    EXPECT_TRUE(QFileInfo::exists(fixture.desktop + "Write_this_on_CD#1/Hall Game"));
    EXPECT_FALSE(window.isVisible());
}

TEST(InstallerBuilderWindow, TheInstallerCommandAsksForFramesAndOptionsFirst)
{
    WindowFixture fixture;
    platform::ScopedRecordingSkinnedMessageBox skinned;
    // Without a saved options file the command has to ask for the options first, and the checks
    // further down can tell whether OK or Cancel wrote one.
    QFile::remove(fixture.input.project.ConfigPath + "Distribution");

    StartInstallerBuild();
    EXPECT_EQ(fixture.texts(), QStringList{"To distribute your program (or game) you must create at least one frame.\r\n\r\n"
                                           "To create a new frame, click 'Create New Frames...'."});

    // The file's content does not matter for this check: with one frame present, the command moves
    // on to the missing initial frame, reported by a skinned box instead of a plain one.
    WriteFile(fixture.input.project.FramesPath + "Hall.fme", "x");
    fixture.boxes.clear();
    StartInstallerBuild();
    EXPECT_EQ(skinned.shown().size(), 1); // no initial frame chosen
    storage::ProjectSettings().InitialFrame = "Hall";

    // The windows shown modally, answered as they come: the options window by Cancel, then by OK.
    QStringList seen;
    bool confirmOptions = false;
    QTimer answer;
    // StartInstallerBuild blocks while a modal window is open, so a repeating timer answers from
    // inside that window's event loop. Ticks that find neither window do nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* options = qobject_cast<frmCompileProperties*>(modal)) {
            seen << options->objectName();
            confirmOptions ? options->ClickOK() : options->ClickCancel();
        } else if (auto* builder = qobject_cast<frmCompile*>(modal)) {
            seen << builder->objectName();
            builder->ClickCancel();
        }
    });
    answer.start(20);
    StartInstallerBuild();
    // Cancel in the options window ends the command: the builder window never opens and no options
    // file is written.
    EXPECT_EQ(seen, QStringList{"frmCompileProperties"});
    EXPECT_FALSE(QFileInfo::exists(fixture.input.project.ConfigPath + "Distribution"));
    confirmOptions = true;
    seen.clear();
    StartInstallerBuild();
    // OK saves the options and leads on to the builder window, which the timer cancels, so nothing
    // is built.
    EXPECT_EQ(seen, (QStringList{"frmCompileProperties", "frmCompile"}));
    EXPECT_TRUE(QFileInfo::exists(fixture.input.project.ConfigPath + "Distribution"));
    EXPECT_TRUE(fixture.boxes.shown().isEmpty());
}

// The author double-clicks a work folder, clicks its sub-folder "out" (highlighted, not opened)
// and clicks OK: the installer lands in "out" and the closing box names it.
TEST(InstallerBuilderWindow, TheInstallerGoesToTheHighlightedFolder)
{
    WindowFixture fixture;
    fixture.useCompilerScript("mkdir -p \"$(dirname \"$2\")/Output\"\nprintf x > \"$(dirname \"$2\")/Output/Setup\"\n");
    const QString work = fixture.desktop + "work";
    ASSERT_TRUE(QDir().mkpath(work + "/out"));
    frmCompile window;
    window.show();
    // The clicks below are aimed at item rectangles, which need a window that is laid out and on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The two leading spaces match the indentation of the entries, so "work" does not match a
    // folder such as "homework". Anything but exactly one match gives null, which the callers
    // assert against.
    auto entry = [&](const QString& name) {
        const QList<QListWidgetItem*> found = window.lstFolders->findItems("  " + name, Qt::MatchEndsWith);
        return found.size() == 1 ? found.first() : nullptr;
    };
    QListWidgetItem* workEntry = entry("work");
    ASSERT_NE(workEntry, nullptr);
    // visualItemRect is in viewport coordinates, so the clicks go to the viewport and not to the
    // list itself.
    const QPoint atWork = window.lstFolders->visualItemRect(workEntry).center();
    QTest::mouseClick(window.lstFolders->viewport(), Qt::LeftButton, {}, atWork);
    QTest::mouseDClick(window.lstFolders->viewport(), Qt::LeftButton, {}, atWork);
    ASSERT_EQ(window.lstFolders->path(), work);
    // Looked up only now, because "out" is listed once its parent folder has been opened.
    QListWidgetItem* outEntry = entry("out");
    ASSERT_NE(outEntry, nullptr);
    // An entry scrolled out of view has a rectangle outside the viewport, where a click would miss
    // it.
    window.lstFolders->scrollToItem(outEntry);
    QTest::mouseClick(window.lstFolders->viewport(), Qt::LeftButton, {}, window.lstFolders->visualItemRect(outEntry).center());
    ASSERT_TRUE(outEntry->isSelected());
    EXPECT_EQ(window.lstFolders->path(), work); // highlighted, not opened

    fixture.boxes.queueAnswer(platform::AnswerOk);
    window.ClickOK();
    EXPECT_EQ(ReadFile(work + "/out/Hall Game"), "x");
    // The opened folder must stay without an installer, which rules out a copy in both places.
    EXPECT_FALSE(QFileInfo::exists(work + "/Hall Game"));
    ASSERT_FALSE(fixture.texts().isEmpty());
    EXPECT_TRUE(fixture.texts().last().contains(work + "/out/Hall Game")) << fixture.texts().last().toStdString();
}
