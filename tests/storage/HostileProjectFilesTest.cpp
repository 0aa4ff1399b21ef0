#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSignature.h"
#include "storage/ProjectVariables.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// Random, truncated and mutated versions of good project files fed to every project-file reader:
// each returns with at most its one message, and nothing appears outside the project folder.
class HostileProjectFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetProjectVariables();
        ClearProjectSettings();
        ResetInterfaceTexts();
        ResetProjectPaths();
        ResetLoadFailures();
    }
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
};

QByteArray Mutate(const QByteArray& good, QRandomGenerator& random)
{
    switch (random.bounded(4)) {
    case 0: return good.left(random.bounded(good.size() + 1));
    case 1: {
        QByteArray bytes(random.bounded(400), '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        return bytes;
    }
    case 2: {
        QByteArray bytes = good;
        for (int i = random.bounded(1, 8); i > 0 && !bytes.isEmpty(); --i)
            bytes[random.bounded(bytes.size())] = "\"\r\n,#~|9-"[random.bounded(9)];
        return bytes;
    }
    default: return good + QByteArray("\r\n\"2147483647\"\r\n99999999999\r\n#ERROR 5#\r\n\"..\\\\..\\\\x\"");
    }
}

} // namespace

TEST_F(HostileProjectFilesTest, EveryReaderSurvivesDamagedFiles)
{
    project.settings().ScriptOnLoad = "MsgBox \"hi\"";
    project.createAsEditor();
    project.writeTexts(2, QStringList(52, "text"));
    project.writeVariables({"Door", "Key"}, {"Mood"});
    project.writeProcedures("Sub A()\r\nEnd Sub");
    const QStringList files = {"Config/General", "Config/Texts", "Config/Variables", "Config/Procedures", "Project.dat"};
    QList<QByteArray> good;
    for (const QString& file : files)
        good << project.readFile(file);
    const QStringList before = QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QRandomGenerator random(20261214);
    for (int round = 0; round < 200; ++round) {
        for (qsizetype i = 0; i < files.size(); ++i)
            project.writeFile(files[i], Mutate(good[i], random));
        ResetLoadFailures();
        boxes.clear();
        platform::MessageRequests problems;
        LoadProjectInformation(problems);
        LoadInterfaceTexts(problems);
        LoadVariables(problems);
        LoadProjectProcedures(problems);
        CheckProjectSignature();
        problems = boxes.shown() + problems;
        EXPECT_LE(problems.size(), 4) << round;
        for (const platform::MessageRequest& box : problems)
            EXPECT_FALSE(box.text.isEmpty());
    }
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}
