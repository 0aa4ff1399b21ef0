// The web export of a game whose frames have WMF and EMF backgrounds (the Inkscape fixtures):
// the exported folder carries both files byte for byte.
#include "../fixtures_support/MetafileFixtures.h"
#include "ExportQuestionsRecorder.h"
#include "WebGame.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened gives an empty array, the same as a file with no content, so a
// caller that compares contents has to rule out the empty result first.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MetafileWebExport, TheExportCarriesWmfAndEmfBackgroundsUnchanged)
{
    QTemporaryDir projectFolder, outputFolder;
    ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
    ProjectFixture project(projectFolder.path(), "Web");
    web_game::Write(project);
    // The copies keep the fixture names, which the two frames below name as their backgrounds.
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), project.file("Frames/" + QLatin1String(name))));
    WriteNewFrame(project, "Hall", 1, "scene.wmf");
    WriteNewFrame(project, "Attic", 1, "scene.emf");
    storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    {
        // Both recorders live only for this block, which holds the export and the checks on what
        // it asked and showed.
        platform::ScopedRecordingSkinnedMessageBox boxes;
        ExportQuestionsRecorder questions;
        EXPECT_TRUE(publishing::CompileHTML(outputFolder.path(), false, questions));
        EXPECT_EQ(questions.asked, QStringList({"warnings", "create Web Game output", "open Web Game output"}));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    storage::ApplicationPaths().AppPath.clear();

    // The test doesn't assume the names that the export gives its files: it reads the whole folder
    // and looks for the contents.
    QList<QByteArray> exported;
    const QString output = outputFolder.path() + "/Web Game output/";
    for (const QString& name : QDir(output).entryList(QDir::Files))
        exported.append(Bytes(output + name));
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        const QByteArray source = Bytes(metafile_fixtures::Path(QLatin1String(name)));
        // Without this check an unreadable fixture would be an empty array, which an empty
        // exported file would match.
        ASSERT_FALSE(source.isEmpty());
        EXPECT_TRUE(exported.contains(source)) << name << " is not in the exported folder unchanged";
    }
}

} // namespace
