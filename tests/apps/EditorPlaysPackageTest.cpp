// The editor program started with the path of a package: it unpacks the package into its shared
// temporary folder and loads the game's title screen, which records where the game is in the
// program's own settings. The program runs in a home and settings folder of its own.
#include "ProjectFixture.h"

#include "distribution/PackageBuildJob.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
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

    void Start(const QStringList& arguments)
    {
        program.setProgram(QString(VH_BINARY_DIR) + "/apps/Varnholt v4.7.1");
        program.setArguments(arguments);
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        program.setProcessEnvironment(environment);
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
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

    QTemporaryDir temp;
    QString package;
    QProcess program;
};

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
    const QString sharedTemp = temp.filePath("home") + "/Documents/Varnholt v4.7/Shared/Temp/";
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(sharedTemp) + "\\d{5}/$").match(recorded).hasMatch())
        << recorded.toStdString();
    EXPECT_TRUE(QFileInfo(recorded + "Config/General").isFile());
    EXPECT_TRUE(QFileInfo(recorded + "EmbeddedConfig.ini").isFile());
    // The title screen keeps the program running.
    EXPECT_FALSE(program.waitForFinished(1000));
}
