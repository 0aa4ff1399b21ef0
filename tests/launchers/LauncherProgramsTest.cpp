// The two launcher programs, started as the user starts them, with a stand-in editor that
// records how it was started.
#include "ArgumentRecorder.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace launchers::test_support;

namespace {

// Gives each test a temporary tree with its own settings, program folder and editors, so that
// neither installed editors nor the user's settings play a part. A test installs a launcher,
// plants recorder scripts as editors, starts the launcher, and reads back which script ran and
// with what arguments.
class LauncherProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root_.path()).mkpath("config/Varnholt"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("bin"));
        ASSERT_TRUE(QDir(root_.path()).mkpath("editors"));
    }

    // A copy of the program in bin/, so that its own folder is one the test controls.
    QString install(const QString& program)
    {
        const QString copy = root_.filePath("bin/" + program);
        EXPECT_TRUE(QFile::copy(QString(VH_BINARY_DIR) + "/apps/" + program, copy));
        return copy;
    }

    void startProgram(QProcess& process, const QString& program, const QStringList& arguments)
    {
        // The launcher passes its environment on to the editor it starts, which is how the
        // recorder script learns where to write.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", root_.filePath("config"));
        environment.insert("VH_ARGV_FILE", record());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    QStringList waitForRecord()
    {
        QElapsedTimer waited;
        waited.start();
        // The script renames its finished file into place, so once the file exists it is complete.
        // After 15 seconds without one the returned list is empty.
        while (!QFile::exists(record()) && waited.elapsed() < 15000)
            QThread::msleep(50);
        return ReadRecordedArguments(record());
    }

    QString record() const { return root_.filePath("argv"); }

    // The same folder that XDG_CONFIG_HOME leads the launcher to, so it finds what the test saves
    // here.
    platform::SettingsStore store() const { return platform::SettingsStore(root_.filePath("config/Varnholt")); }

    QTemporaryDir root_;
};

// Arguments that change if they pass through a shell or are joined and split again: quotes, a
// double space, an empty string and shell characters. "-style" is also the name of a QApplication
// option and must still reach the editor.
const QStringList Awkward = {"\"/games/My Game.vh1\"", "two  spaces", "", "it's; $HOME | `ls` *", "-style"};

TEST_F(LauncherProgramsTest, EditorLauncherStartsTheLastEditorOfItsFolderWithItsArguments)
{
    const QString launcher = install("Varnholt Launcher");
    ASSERT_TRUE(WriteArgumentRecorder(root_.filePath("bin/Varnholt v4.10")));
    ASSERT_TRUE(WriteArgumentRecorder(root_.filePath("bin/Varnholt v4.9")));
    // A recorded path outside the launcher's folder, which must not win over the editors beside
    // it.
    store().SaveSetting("Settings", "VH path", "Version 4.0", root_.filePath("elsewhere"));

    QProcess process;
    startProgram(process, launcher, Awkward);
    const QStringList recorded = waitForRecord();
    ASSERT_FALSE(recorded.isEmpty()) << "no editor was started";
    // Last means last by name: "4.9" sorts after "4.10" because '9' follows '1', where a numeric
    // comparison would pick 4.10.
    EXPECT_EQ(recorded.first(), root_.filePath("bin/Varnholt v4.9"));
    EXPECT_EQ(recorded.mid(1), Awkward);
    EXPECT_EQ(process.state(), QProcess::Running); // the splash stays until its unload timer
    process.terminate();
    process.waitForFinished(5000);
}

TEST_F(LauncherProgramsTest, PlayerLauncherHandsItsArgumentsToTheBestRecordedEditorAndEnds)
{
    const QString launcher = install("Varnholt Player");
    ASSERT_TRUE(WriteArgumentRecorder(root_.filePath("editors/Varnholt v4.7.1")));
    // The lower version points to a folder that holds only the launcher, so the expected editor is
    // both the highest recorded one and the one that exists.
    store().SaveSetting("Settings", "VP", "Version 4.6", root_.filePath("bin"));
    store().SaveSetting("Settings", "VP", "Version 4.7.1", root_.filePath("editors"));

    QProcess process;
    startProgram(process, launcher, Awkward);
    const QStringList recorded = waitForRecord();
    ASSERT_FALSE(recorded.isEmpty()) << "no editor was started";
    EXPECT_EQ(recorded.first(), root_.filePath("editors/Varnholt v4.7.1"));
    EXPECT_EQ(recorded.mid(1), Awkward);
    // Unlike the editor launcher, this one must end by itself.
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(LauncherProgramsTest, PlayerLauncherWithoutArgumentsEndsWithoutStartingAnything)
{
    const QString launcher = install("Varnholt Player");
    // An editor and its setting are in place, so if nothing is recorded the cause is the empty
    // argument list.
    ASSERT_TRUE(WriteArgumentRecorder(root_.filePath("editors/Varnholt v4.7.1")));
    store().SaveSetting("Settings", "VP", "Version 4.7.1", root_.filePath("editors"));
    QProcess process;
    startProgram(process, launcher, {});
    EXPECT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(record()));
}

} // namespace
