// A project whose frames have WMF and EMF backgrounds (the Inkscape fixtures): the package
// carries both files byte for byte under their compiled names.
#include "../fixtures_support/MetafileFixtures.h"
#include "PackageFixture.h"

#include "distribution/CompressionControl.h"
#include "storage/MediaNames.h"

using namespace distribution;
using namespace distribution_test;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class MetafilePackageTest : public PackageFixture {};

TEST_F(MetafilePackageTest, ThePackageCarriesWmfAndEmfBackgroundsUnchanged)
{
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), project + "/Frames/" + QLatin1String(name)));
    // The third line of a frame file names its background picture, as in the fixture's Hall.fme.
    WriteFile(project + "/Frames/Plan.fme", "\"Plan\"\r\n1\r\n\"scene.wmf\"\r\n");
    WriteFile(project + "/Frames/Map.fme", "\"Map\"\r\n1\r\n\"scene.emf\"\r\n");
    // Answers the closing question whether to open the package's folder.
    messages.queueAnswer(platform::AnswerNo);
    PackageBuildJob job(Input());
    job.setAsk(platform::AskWithBox());
    ASSERT_EQ(job.run(), PackageBuildJob::Outcome::Completed);

    const QString unpacked = temp.filePath("unpacked");
    ASSERT_GT(CompressionControl().ExtractFilesFromArchiv(package, unpacked, true, problems), 0);
    const QMap<QString, QByteArray> got = Tree(unpacked);
    const QMap<QString, QByteArray> source = Tree(project);
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        // The package stores pictures under a derived name, so the lookup has to derive it in the
        // same way as the build.
        const QString compiled = "Frames/" + storage::GetCompiledFileName(QLatin1String(name), false, false);
        ASSERT_TRUE(got.contains(compiled)) << compiled.toStdString();
        EXPECT_EQ(got[compiled], source["Frames/" + QLatin1String(name)]) << name;
        // Two empty files would also be equal, so the comparison above proves nothing unless there
        // is content.
        EXPECT_FALSE(got[compiled].isEmpty());
    }
}

} // namespace
