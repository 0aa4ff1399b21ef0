// Each deliverable starts and keeps its window open until it is closed.
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class ProgramStarts : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramStarts, StaysUpUntilTerminated)
{
    QProcess program;
    program.setProgram(QString(VH_BINARY_DIR) + "/apps/" + GetParam());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    EXPECT_FALSE(program.waitForFinished(1500)) << "exited early: " << program.readAllStandardError().toStdString();
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, ProgramStarts,
                         ::testing::Values("Varnholt v4.7.1", "run", "Varnholt Player", "Varnholt Launcher"));

} // namespace
