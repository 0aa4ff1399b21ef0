// Each deliverable starts and keeps its window open until it is closed. The programs get a
// settings folder of their own, so no installed-editor record of the user is followed.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramCase {
    const char* program;
    QStringList arguments;
};

class ProgramStarts : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramStarts, StaysUpUntilTerminated)
{
    QTemporaryDir settings;
    QProcess program;
    program.setProgram(QString(VH_BINARY_DIR) + "/apps/" + GetParam().program);
    program.setArguments(GetParam().arguments);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", settings.path());
    environment.insert("HOME", settings.path());
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    EXPECT_FALSE(program.waitForFinished(1500)) << "exited early: " << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
}

// The player launcher with a package but no installed editor waits on its failure box.
INSTANTIATE_TEST_SUITE_P(Deliverables, ProgramStarts,
                         ::testing::Values(ProgramCase{"Varnholt v4.7.1", {}}, ProgramCase{"run", {}},
                                           ProgramCase{"Varnholt Player", {"package.vh1"}},
                                           ProgramCase{"Varnholt Launcher", {}}),
                         [](const auto& info) {
                             QString name = QString(info.param.program).remove(' ').remove('.');
                             return name.toStdString();
                         });

} // namespace
