// The editor program started with the path of a package: it unpacks the package into its shared
// temporary folder and loads the game's title screen, which records where the game is in the
// program's own settings. Under a private X server the program is seen to its end: the title
// screen's Escape, or the OK of a refusal, ends it and leaves nothing in the temporary folder.
// The program runs in a home and settings folder of its own.
#include "ProjectFixture.h"

#include "distribution/PackageBuildJob.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class EditorProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        platform::SettingsStore::SetDefaultRootFolder(temp.filePath("build-settings"));
        package = temp.filePath("Castle.vh1");
        ProjectFixture project(temp.filePath("Projects"), "Castle");
        project.settings().SoftwareTitle = "The Castle";
        project.createAsEditor();
        distribution::PackageBuildInput input;
        input.projectPath = project.path();
        input.sharedTempPath = temp.filePath("BuildTemp");
        input.packagePath = package;
        input.settings = {"Castle", "The Castle", "", "1.0", "", ""};
        platform::ScopedRecordingMessageBox messages;
        messages.queueAnswer(platform::AnswerNo);
        platform::FakeClock clock; // the build's pauses take no time
        platform::SetClock(&clock);
        const auto built = distribution::PackageBuildJob(input).run();
        platform::SetClock(nullptr);
        ASSERT_EQ(built, distribution::PackageBuildJob::Outcome::Completed);
        storage::ResetProjectPaths();
        storage::ClearProjectSettings();
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    void Start(const QStringList& arguments) { StartEditor(program, arguments); }
    void StartEditor(QProcess& editor, const QStringList& arguments)
    {
        editor.setProgram(QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1");
        editor.setArguments(arguments);
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        editor.setProcessEnvironment(environment);
        editor.start();
        ASSERT_TRUE(editor.waitForStarted(5000)) << editor.errorString().toStdString();
    }
    // The unpack folders whose game has been unpacked whole.
    QStringList UnpackedFolders() const
    {
        QStringList folders;
        for (const QString& name : QDir(SharedTemp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo(SharedTemp() + name + "/Config/General").isFile())
                folders.append(name);
        return folders;
    }
    // Waits until an unpacked folder other than the known ones appears; empty when none does.
    QString WaitForNewUnpackedFolder(const QStringList& known, QProcess& editor)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && editor.state() == QProcess::Running) {
            for (const QString& name : UnpackedFolders())
                if (!known.contains(name))
                    return name;
            editor.waitForFinished(200);
        }
        return QString();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(5000))
                program.kill();
            program.waitForFinished(5000);
        }
    }

    QString SharedTemp() const { return temp.filePath("home") + "/Documents/Varnholt v4.7/Shared/Temp/"; }

    QTemporaryDir temp;
    QString package;
    QProcess program;
};

// Under xvfb-run: starts the editor, waits for its window of the given title, presses a key in
// it and prints the editor's exit code once it has ended.
const char PlayScript[] = R"(
"$EDITOR_PROGRAM" "$@" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$WINDOW_TITLE\$" | head -n 1)
if [ -z "$window" ]; then kill $pid; echo "no window"; exit 3; fi
xdotool windowfocus --sync "$window" key "$KEY"
for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running"; exit 4; fi
wait $pid
echo "exit=$?"
)";

} // namespace

TEST_F(EditorProgram, StartedWithAPackageShowsTheGamesTitleScreen)
{
    Start({package});
    // The title screen's load records the game's folder in the game's section of the settings.
    const platform::SettingsStore settings(temp.filePath("config") + "/Varnholt");
    QString recorded;
    QDeadlineTimer deadline(30000);
    while (recorded.isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForFinished(200);
        recorded = settings.GetSetting("Software", "Castle", "Path");
    }
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(SharedTemp()) + "\\d{5}/$").match(recorded).hasMatch())
        << recorded.toStdString();
    EXPECT_TRUE(QFileInfo(recorded + "Config/General").isFile());
    EXPECT_TRUE(QFileInfo(recorded + "EmbeddedConfig.ini").isFile());
    // The title screen keeps the program running.
    EXPECT_FALSE(program.waitForFinished(1000));
}

TEST_F(EditorProgram, EndsWithTheGameOrAfterARefusalAndLeavesNothing)
{
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    QFile script(temp.filePath("play.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(PlayScript);
    script.close();

    QByteArray newer;
    {
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        newer = file.readAll();
        const qsizetype version = newer.lastIndexOf("EngineVersion=Version 4.7.1");
        ASSERT_GT(version, 0);
        newer.replace(version, 27, "EngineVersion=Version 4.8.0");
    }
    const QString newerPackage = temp.filePath("Newer.vh1");
    {
        QFile file(newerPackage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(newer);
    }

    const struct {
        const char* what;
        QString argument;
        QString window;
        const char* key;
    } cases[] = {
        {"the title screen's Escape", package, "The Castle", "Escape"},
        {"a newer package refused", newerPackage, "Varnholt Version 4.7.1", "Return"},
        {"a missing package", temp.filePath("Missing.vh1"), "Error", "Return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess run;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        environment.insert("EDITOR_PROGRAM", QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1");
        environment.insert("WINDOW_TITLE", c.window);
        environment.insert("KEY", c.key);
        run.setProcessEnvironment(environment);
        run.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24 -nolisten tcp", "bash", script.fileName(), c.argument});
        ASSERT_TRUE(run.waitForStarted(5000));
        ASSERT_TRUE(run.waitForFinished(90000)) << "the scenario did not end";
        const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
        EXPECT_TRUE(output.contains("exit=0")) << output.toStdString() << run.readAllStandardError().toStdString();
        EXPECT_TRUE(QDir(SharedTemp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    // Only the invalid command line stops the program before its folders are set up; the others
    // left the shared temporary folder empty behind them.
    EXPECT_TRUE(QFileInfo(SharedTemp()).isDir());
}

// An editor ended by a signal while it plays a package cannot remove its unpack folder; the next
// editor's start does, and never touches the folder of an editor that still plays.
TEST_F(EditorProgram, TheNextStartRemovesTheFolderOfAKilledEditorOnly)
{
    Start({package});
    const QString killed = WaitForNewUnpackedFolder({}, program);
    ASSERT_FALSE(killed.isEmpty()) << program.readAllStandardError().toStdString();

    QProcess playing;
    StartEditor(playing, {package});
    const QString kept = WaitForNewUnpackedFolder({killed}, playing);
    ASSERT_FALSE(kept.isEmpty()) << playing.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(SharedTemp() + killed).isDir()) << "a running editor's folder survives another's start";

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_TRUE(QFileInfo(SharedTemp() + killed + "/Config/General").isFile()) << "the signal leaves the folder behind";

    QProcess next;
    StartEditor(next, {package});
    const QString own = WaitForNewUnpackedFolder({killed, kept}, next);
    EXPECT_FALSE(own.isEmpty()) << next.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(SharedTemp() + killed));
    EXPECT_FALSE(QFileInfo::exists(SharedTemp() + killed + ".lock"));
    EXPECT_TRUE(QFileInfo(SharedTemp() + kept + "/Config/General").isFile());
    for (QProcess* editor : {&playing, &next}) {
        editor->terminate();
        if (!editor->waitForFinished(10000))
            editor->kill();
        editor->waitForFinished(5000);
    }
}
