// The one picture reader meets WMF and EMF files: found by their content whatever their name
// (a distributed game hides it), drawn, and a damaged one named in the reason.
#include "MetafileFixtures.h"
#include "TempFolder.h"

#include "storage/windows/FrameDrawing.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PictureReaderMetafiles, MetafilesAreDrawnWhateverTheirName)
{
    TempFolder folder;
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        const QString hidden = folder.file(QStringLiteral("%1.123").arg(QLatin1String(name)));
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), hidden));
        QString error;
        const QImage picture = storage::LoadPictureByContent(hidden, error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        for (const auto& probe : metafile_fixtures::Probes)
            EXPECT_TRUE(metafile_fixtures::Near(picture.pixelColor(probe.at), probe.colour)) << name << ": " << probe.what;
    }
}

TEST(PictureReaderMetafiles, ADamagedMetafileNamesItsFileAndWhatIsWrong)
{
    TempFolder folder;
    QFile source(metafile_fixtures::Path("scene.emf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray emf = source.readAll();
    const QString cut = folder.write("Frames/cut.emf", emf.left(emf.size() / 2));
    QString error;
    EXPECT_TRUE(storage::LoadPictureByContent(cut, error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot load the picture \"%1\": the metafile is damaged").arg(cut)))
        << error.toStdString();

    // A metafile larger than a picture may be is refused before it is read.
    const QString huge = folder.write("Frames/huge.wmf", emf.left(0));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("d7cdc69a"));
        ASSERT_TRUE(file.resize(qint64(65) << 20));
    }
    error.clear();
    EXPECT_TRUE(storage::LoadPictureByContent(huge, error).isNull());
    EXPECT_TRUE(error.contains("huge.wmf") && error.contains("larger than 64 MB")) << error.toStdString();
}

} // namespace
