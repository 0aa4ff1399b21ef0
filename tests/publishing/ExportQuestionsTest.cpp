// Both exports asked through a recorder of their questions (no windows): the pages they write keep
// the golden bytes, the questions come in order, and each failure arrives as its kind.
#include "../fixtures_support/TempFolder.h"
#include "ExportQuestionsRecorder.h"
#include "PortableGame.h"
#include "WebGame.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/PortableUtilities.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ShellOpen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;

namespace {

QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(PublishingUtilities, PageWritersWriteWindows1252WithCrLf)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PrintToFile(buffer, "");
    EXPECT_TRUE(bytes.isEmpty());
    PrintLineToFile(buffer, "");
    EXPECT_EQ(bytes, "\r\n");
    PrintToFile(buffer, QString::fromUtf8("é"));
    PrintLineToFile(buffer, "<a>");
    EXPECT_EQ(bytes, QByteArray("\r\n\xE9<a>\r\n"));

    QBuffer closed;
    EXPECT_THROW(PrintLineToFile(closed, "x"), platform::FileError);
}

TEST(PublishingUtilities, CollectionToJSArrayJoinsTheIds)
{
    ProjectCollection variables;
    for (const char* name : {"Key", "Lamp", "Mood"}) {
        ProjectRecord& variable = AddRecord(variables, name);
        variable.add("id", QString("v0000") + QString::number(variables.Count()));
    }
    EXPECT_EQ(CollectionToJSArray({"Key", "MOOD"}, variables), "'v00001','v00003'");
    EXPECT_EQ(CollectionToJSArray({"lamp"}, variables), "'v00002'");
    EXPECT_EQ(CollectionToJSArray({}, variables), "");
    EXPECT_THROW(CollectionToJSArray({"Key", "Door"}, variables), vb::VbError);
}

TEST(PublishingUtilities, ConvertColorGivesRedGreenBlue)
{
    const std::pair<qint64, const char*> cases[] = {
        {255, "FF0000"}, {0, "000000"}, {0x00FF00, "00FF00"}, {0x123456, "563412"}, {0x7F123456, "563412"},
        {-1, "FFFFFF"}, {8421504, "808080"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ConvertColor(3, {value}), expected) << value;
}

TEST(PublishingUtilities, PercentEncodeWritesEveryCharacter)
{
    EXPECT_EQ(PercentEncode("Hi"), "%48%69");
    EXPECT_EQ(PercentEncode("\r\n"), "%D%A");
    EXPECT_EQ(PercentEncode(QString::fromUtf8("é€")), "%E9%80");
    EXPECT_EQ(PercentEncode(""), "");
}

// The web game or the handheld game, exported into a temporary folder with the shipped files of
// the build.
class ExportQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
        storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    }
    void TearDown() override { storage::ApplicationPaths().AppPath.clear(); }
    void webGame()
    {
        project = std::make_unique<ProjectFixture>(projectFolder.path(), "Web");
        web_game::Write(*project);
    }
    void portableGame()
    {
        project = std::make_unique<ProjectFixture>(portableFolder.path(), "Quest");
        portable_game::Write(*project);
    }
    QString output(const QString& name) const { return outputFolder.path() + '/' + name + '/'; }
    void expectGolden(const QString& folder, const QString& goldenFolder, const QStringList& names) const
    {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(FileBytes(folder + name), FileBytes(QStringLiteral(VH_PUBLISHING_GOLDEN_DIR "/") + goldenFolder + name));
        }
    }

    QTemporaryDir projectFolder, portableFolder, outputFolder;
    std::unique_ptr<ProjectFixture> project;
    // Nothing may show a box here: the recorder would list it.
    platform::ScopedRecordingSkinnedMessageBox boxes;
    storage::RecordingShellOpener shell;
    ExportQuestionsRecorder questions;
};

TEST_F(ExportQuestionsTest, BothExportsAskInOrderAndKeepTheirGoldenPages)
{
    webGame();
    questions.openFolder = true;
    ASSERT_TRUE(CompileHTML(outputFolder.path(), false, questions));
    EXPECT_EQ(questions.asked, QStringList({"warnings", "create Web Game output", "open Web Game output"}));
    EXPECT_FALSE(questions.warnings.isEmpty());
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(output("Web Game output")));
    expectGolden(output("Web Game output"), "", {"index.html", "00008.htm", "00009.htm", "00010.htm"});

    portableGame();
    questions = ExportQuestionsRecorder();
    CompilePortable(outputFolder.path(), questions);
    EXPECT_EQ(questions.asked, QStringList({"create Quest output", "open Quest output"}));
    expectGolden(output("Quest output"), "portable/", {"00008.a", "00009.a", "00010.a"});
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ExportQuestionsTest, NoToAQuestionWritesNothingAndPublishingAsksOnlyAboutWarnings)
{
    webGame();
    questions.goOn = false;
    EXPECT_FALSE(CompileHTML(outputFolder.path(), false, questions));
    EXPECT_EQ(questions.asked, QStringList({"warnings"}));
    questions = ExportQuestionsRecorder();
    EXPECT_TRUE(CompileHTML(outputFolder.path(), true, questions));
    EXPECT_EQ(questions.asked, QStringList({"warnings"}));
    EXPECT_TRUE(QFileInfo(outputFolder.path() + "/index.html").isFile());

    QTemporaryDir other;
    questions = ExportQuestionsRecorder();
    questions.goOn = false;
    portableGame();
    CompilePortable(other.path(), questions);
    EXPECT_EQ(questions.asked, QStringList({"create Quest output"}));
    EXPECT_TRUE(FolderEntries(other.path()).isEmpty());
}

TEST_F(ExportQuestionsTest, FailuresArriveAsTheirKinds)
{
    webGame();
    EXPECT_FALSE(CompileHTML(outputFolder.path() + "/gone", false, questions));
    ASSERT_EQ(questions.failures.size(), 1);
    EXPECT_EQ(questions.failures[0].kind(), ExportFailure::FolderNotFound);
    EXPECT_EQ(questions.failures[0].file(), outputFolder.path() + "/gone/");

    // A page engine that is missing: the pages are not generated and the new folder goes again.
    QTemporaryDir application;
    for (const QString& name : ShippedExportFiles())
        if (name != "export.a")
            QFile::copy(QString(VH_APPLICATION_DIR) + name, application.path() + '/' + name);
    storage::ApplicationPaths().AppPath = application.path() + '/';
    questions = ExportQuestionsRecorder();
    EXPECT_FALSE(CompileHTML(outputFolder.path(), false, questions));
    EXPECT_EQ(questions.asked, QStringList({"warnings", "create Web Game output", "failed"}));
    EXPECT_EQ(questions.failures[0].kind(), ExportFailure::PagesNotGenerated);
    EXPECT_EQ(questions.failures[0].item(), "GenerateHTMLFilesNotPortable");
    EXPECT_TRUE(questions.failures[0].words().contains("export.a")) << questions.failures[0].words().toStdString();
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
    storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;

    // A title that is no folder name.
    portableGame();
    storage::ProjectSettings().SoftwareTitle = "../Escape";
    questions = ExportQuestionsRecorder();
    CompilePortable(outputFolder.path(), questions);
    EXPECT_EQ(questions.asked, QStringList({"failed"}));
    EXPECT_EQ(questions.failures[0].kind(), ExportFailure::BadDestination);
    EXPECT_EQ(questions.failures[0].words(), "Bad file name or number");
    EXPECT_TRUE(FolderEntries(outputFolder.path()).isEmpty());
}

} // namespace
