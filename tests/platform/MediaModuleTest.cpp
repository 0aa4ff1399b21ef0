// The editor's media module, loaded from a folder on first use, against the library linked in.
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/QtMediaLibrary.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString ModuleFolder = QStringLiteral(VH_BINARY_DIR "/apps");

// A mono 16-bit PCM WAV file of 0.3 seconds of silence.
void WriteShortWav(const QString& path)
{
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * 3 / 10;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    file.write(QByteArray(int(dataBytes), '\0'));
}

bool PlaysToItsEnd(QtMediaPlayer& player, const QString& file)
{
    player.setFileName(file);
    bool sawPlaying = false;
    return QTest::qWaitFor(
        [&] {
            sawPlaying = sawPlaying || player.PlayState() == PlayStatePlaying;
            return sawPlaying && player.PlayState() == PlayStateStopped;
        },
        60000);
}

// A quiet sound written into folder plays to its end through the library named, with no error.
void ExpectAShortSoundPlaysToItsEnd(const QTemporaryDir& folder)
{
    const QString sound = folder.filePath("quiet.wav");
    WriteShortWav(sound);
    QtMediaPlayer player;
    player.setVolume(-3000);
    EXPECT_TRUE(PlaysToItsEnd(player, sound));
    EXPECT_EQ(player.lastError(), "");
}

class MediaModule : public ::testing::Test {
protected:
    void TearDown() override { UseLinkedMediaLibrary(); }
    QTemporaryDir folder;
};

} // namespace

TEST_F(MediaModule, LoadsOnFirstUseFromItsFolderAndPlaysASoundToItsEnd)
{
    if (!QFile::exists(ModuleFolder + "/" + MediaModuleFileName))
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    int asked = 0;
    SetMediaLibrary([&asked] {
        ++asked;
        return nullptr;
    });
    EXPECT_EQ(asked, 0); // naming a library finds nothing yet
    EXPECT_EQ(CurrentMediaLibrary(), nullptr);
    EXPECT_EQ(CurrentMediaLibrary(), nullptr);
    EXPECT_EQ(asked, 1); // asked once, however often used

    UseMediaModule(ModuleFolder);
    MediaLibrary* library = CurrentMediaLibrary();
    ASSERT_NE(library, nullptr) << qPrintable(MediaLibraryError());
    EXPECT_EQ(MediaLibraryError(), "");
    QWidget parent;
    QWidget* video = NewVideoWidget(&parent, Qt::IgnoreAspectRatio);
    EXPECT_EQ(video->parentWidget(), &parent);
    // The library's video widget is made in the surface when a player first needs it.
    auto* surface = dynamic_cast<VideoSurface*>(video);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(video->findChildren<QWidget*>().isEmpty());
    video->resize(64, 48);
    ASSERT_NE(surface->content(), nullptr);
    EXPECT_STREQ(surface->content()->metaObject()->className(), "QVideoWidget");
    EXPECT_EQ(surface->content()->geometry(), QRect(0, 0, 64, 48));

    ExpectAShortSoundPlaysToItsEnd(folder);
}

// `run`'s way: the module's bytes held in memory, loaded from there on first use, with no file
// of it anywhere.
TEST_F(MediaModule, LoadsFromItsBytesInMemoryAndPlaysASoundToItsEnd)
{
    QFile module(ModuleFolder + "/" + MediaModuleFileName);
    if (!module.exists())
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    ASSERT_TRUE(module.open(QIODevice::ReadOnly));
    const QByteArray image = module.readAll();
    UseMediaModuleImage(reinterpret_cast<const unsigned char*>(image.constData()), std::size_t(image.size()));
    ASSERT_NE(CurrentMediaLibrary(), nullptr) << qPrintable(MediaLibraryError());
    EXPECT_EQ(MediaLibraryError(), "");

    ExpectAShortSoundPlaysToItsEnd(folder);
}

TEST_F(MediaModule, BytesThatAreNoModuleGiveNoLibraryAndSayWhy)
{
    const QByteArray cases[] = {QByteArray(), QByteArray("not a shared object"), QByteArray(4096, '\x7f')};
    for (const QByteArray& image : cases) {
        SCOPED_TRACE(image.left(20).toStdString());
        UseMediaModuleImage(reinterpret_cast<const unsigned char*>(image.constData()), std::size_t(image.size()));
        EXPECT_EQ(CurrentMediaLibrary(), nullptr);
        EXPECT_TRUE(MediaLibraryError().startsWith("Sound and video are not available: ")) << qPrintable(MediaLibraryError());
        EXPECT_GT(MediaLibraryError().size(), QString("Sound and video are not available: ").size());
    }
}

// A module that is not there, or a file that is no module: nothing plays, the player stays
// stopped and says why, and a video gets a plain widget.
TEST_F(MediaModule, WithoutAModuleNothingPlaysAndThePlayerSaysWhy)
{
    QFile notAModule(folder.filePath(MediaModuleFileName));
    ASSERT_TRUE(notAModule.open(QIODevice::WriteOnly));
    notAModule.write("not a shared object");
    notAModule.close();
    QTemporaryDir empty;
    const QString sound = folder.filePath("quiet.wav");
    WriteShortWav(sound);
    for (const QString& where : {empty.path(), folder.path()}) {
        SCOPED_TRACE(qPrintable(where));
        UseMediaModule(where);
        EXPECT_EQ(CurrentMediaLibrary(), nullptr);
        EXPECT_TRUE(MediaLibraryError().contains(MediaModuleFileName)) << qPrintable(MediaLibraryError());
        QWidget parent;
        auto* video = dynamic_cast<VideoSurface*>(NewVideoWidget(&parent));
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->content(), nullptr); // stays a plain widget

        QtMediaPlayer player;
        player.setFileName(sound);
        EXPECT_EQ(player.PlayState(), PlayStateStopped);
        EXPECT_EQ(player.lastError(), MediaLibraryError());
        player.Play();
        player.setCurrentPosition(2);
        EXPECT_EQ(player.PlayState(), PlayStateStopped);
        EXPECT_EQ(player.CurrentPosition(), 0.0);
        EXPECT_EQ(player.ImageSourceSize(), std::nullopt);
    }
}

// Nothing of the library is set up before a file plays: making players and video places, and
// setting them up, asks for no library. A silent player never asks, and plays nothing at once.
TEST_F(MediaModule, TheLibraryIsSetUpOnlyWhenAFilePlays)
{
    QTemporaryDir folder;
    const QString sound = folder.filePath("quiet.wav");
    WriteShortWav(sound);
    int asked = 0;
    SetMediaLibrary([&asked]() -> MediaLibrary* {
        ++asked;
        return nullptr;
    });
    QWidget parent;
    QWidget* video = NewVideoWidget(&parent);
    QtMediaPlayer player;
    player.setVolume(-2000);
    player.setPlayCount(0);
    player.setRate(1.5);
    player.setVideoOutput(video);
    player.Play();
    player.setFileName(QString());
    EXPECT_EQ(player.PlayState(), PlayStateStopped);
    EXPECT_EQ(asked, 0);

    QtMediaPlayer silent(QtMediaPlayer::Output::Silent);
    silent.setFileName(sound);
    silent.Play();
    EXPECT_EQ(silent.PlayState(), PlayStateStopped);
    EXPECT_EQ(silent.lastError(), "");
    EXPECT_EQ(asked, 0);

    player.setFileName(sound);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(player.lastError(), MediaLibraryError());
}

