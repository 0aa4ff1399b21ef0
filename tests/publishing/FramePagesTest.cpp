// The frame pages that both exports write, recorded byte for byte for three games: the shipped sample,
// the handheld test game and the web test game, each through the web export and the handheld
// package. The frame pages of the two exports come from one writer; these records keep its bytes.
// VH_UPDATE_GOLDEN=1 rewrites the records.
#include "../fixtures_support/TempFolder.h"
#include "PortableGame.h"
#include "WebGame.h"
#include "ExportQuestionsRecorder.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;

namespace {

void CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// The one folder the export made in parent.
QString MadeFolder(const QString& parent)
{
    const QStringList made = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return made.size() == 1 ? parent + u'/' + made[0] + u'/' : QString();
}

// The frame pages of the folder (the pages that list hotspots), by name.
QStringList FramePages(const QString& folder)
{
    QStringList pages;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QByteArray bytes = FileBytes(folder + name);
        if (bytes.startsWith("<html") && bytes.contains("\r\nvar hotspotsCount = "))
            pages.append(name);
    }
    return pages;
}

TEST(FramePages, BothExportsOfThreeGamesKeepTheirBytes)
{
    const bool update = qEnvironmentVariableIsSet("VH_UPDATE_GOLDEN");
    storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    for (const char* game : {"sample", "portable", "web"}) {
        for (const char* exportKind : {"web", "portable"}) {
            SCOPED_TRACE(std::string(game) + " through the " + exportKind + " export");
            QTemporaryDir projectFolder, outputFolder;
            ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
            std::unique_ptr<ProjectFixture> project;
            if (QString(game) == "sample") {
                const QString copy = projectFolder.path() + "/VarnholtKey";
                CopyTree(QStringLiteral(VH_SAMPLES_DIR "/VarnholtKey"), copy);
                storage::SetProjectPaths(copy);
                platform::MessageRequests problems;
                storage::LoadProjectInformation(problems);
                ASSERT_TRUE(problems.isEmpty());
            } else if (QString(game) == "portable") {
                project = std::make_unique<ProjectFixture>(projectFolder.path(), "Quest");
                portable_game::Write(*project);
            } else {
                project = std::make_unique<ProjectFixture>(projectFolder.path(), "Web");
                web_game::Write(*project);
            }
            {
                platform::ScopedRecordingSkinnedMessageBox boxes;
                ExportQuestionsRecorder questions;
                if (QString(exportKind) == "web")
                    CompileHTML(outputFolder.path(), false, questions);
                else
                    CompilePortable(outputFolder.path(), questions);
            }
            const QString output = MadeFolder(outputFolder.path());
            ASSERT_FALSE(output.isEmpty());
            const QString records = QStringLiteral(VH_PUBLISHING_GOLDEN_DIR "/frame_pages/") + game + u'/' + exportKind + u'/';
            const QStringList pages = FramePages(output);
            ASSERT_GE(pages.size(), 2);
            if (update) {
                QDir(records).removeRecursively();
                QDir().mkpath(records);
            }
            for (const QString& name : pages) {
                SCOPED_TRACE(name.toStdString());
                const QByteArray written = FileBytes(output + name);
                if (update) {
                    QFile file(records + name);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(written);
                }
                EXPECT_EQ(written, FileBytes(records + name));
            }
            EXPECT_EQ(pages, QDir(records).entryList(QDir::Files, QDir::Name));
            storage::ResetProjectPaths();
        }
    }
    storage::ApplicationPaths().AppPath.clear();
}

} // namespace
