// The editor's media module, loaded from a folder on first use, against the library linked in;
// and the library's players, which never hold the window thread.
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/SystemMediaLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString ModuleFolder = QStringLiteral(VH_BINARY_DIR "/apps");

// A WAV file of 0.3 seconds of silence.
void WriteShortWav(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::SilentWav(300));
}

bool PlaysToItsEnd(QtMediaPlayer& player, const QString& file)
{
    player.setFileName(file);
    return fixtures::PlaysToItsEnd(player);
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

// The module's bytes as `run` carries them.
QByteArray ModuleImage()
{
    QFile module(ModuleFolder + "/" + MediaModuleFileName);
    return module.open(QIODevice::ReadOnly) ? module.readAll() : QByteArray();
}

// The libraries that a 64-bit ELF file names as needed (DT_NEEDED in its dynamic section).
QStringList NeededLibraries(const QByteArray& elf)
{
    QStringList needed;
    Elf64_Ehdr header{};
    if (elf.size() < qsizetype(sizeof header) || !elf.startsWith(ELFMAG))
        return needed;
    std::memcpy(&header, elf.constData(), sizeof header);
    const auto section = [&elf, &header](quint64 index) {
        Elf64_Shdr read{};
        const quint64 at = header.e_shoff + index * header.e_shentsize;
        if (index < header.e_shnum && at + sizeof read <= quint64(elf.size()))
            std::memcpy(&read, elf.constData() + at, sizeof read);
        return read;
    };
    for (quint64 index = 0; index < header.e_shnum; ++index) {
        const Elf64_Shdr dynamic = section(index);
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        const Elf64_Shdr names = section(dynamic.sh_link);
        for (quint64 at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size
                                             && at + sizeof(Elf64_Dyn) <= quint64(elf.size());
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, elf.constData() + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            const quint64 name = names.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < quint64(elf.size()))
                needed << QString::fromLatin1(elf.constData() + name);
        }
    }
    return needed;
}

void UseImage(const QByteArray& image, InMemoryFileMaker maker)
{
    UseMediaModuleImage(reinterpret_cast<const unsigned char*>(image.constData()), std::size_t(image.size()), maker);
}

// A second descriptor of the last in-memory file made, to look at it after the module loaded.
int keptInMemoryFile = -1;

int KeepingMaker(const char* name, unsigned int flags)
{
    const int file = memfd_create(name, flags);
    keptInMemoryFile = file < 0 ? -1 : ::dup(file);
    return file;
}
// A system without in-memory files.
int RefusingMaker(const char*, unsigned int)
{
    errno = ENOSYS;
    return -1;
}
// A system whose in-memory files cannot be sealed.
int UnsealableMaker(const char* name, unsigned int)
{
    return memfd_create(name, MFD_CLOEXEC);
}

// The warnings given while it lives.
class CapturedWarnings {
public:
    CapturedWarnings() { previous_ = qInstallMessageHandler(&CapturedWarnings::Handle); }
    ~CapturedWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& texts()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { texts().append(text); }
    QtMessageHandler previous_ = nullptr;
};

// Points an environment variable elsewhere while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class MediaModule : public ::testing::Test {
protected:
    void TearDown() override { UseLinkedMediaLibrary(); }
    QTemporaryDir folder;
};

} // namespace

// The module does not need FluidSynth to load: where it is missing, sound files and videos play,
// and MIDI files, which load it themselves, say why they do not.
TEST_F(MediaModule, NeedsNoFluidSynthToLoad)
{
    if (!QFile::exists(ModuleFolder + "/" + MediaModuleFileName))
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    const QStringList needed = NeededLibraries(ModuleImage());
    ASSERT_TRUE(needed.contains("libgstreamer-1.0.so.0")) << qPrintable(needed.join(' '));
    for (const QString& library : needed)
        EXPECT_FALSE(library.contains("fluidsynth")) << qPrintable(library);
}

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


// `run`'s module is loaded from an in-memory file sealed against writing, growing and shrinking.
TEST_F(MediaModule, TheInMemoryFileIsSealedBeforeTheModuleLoads)
{
    const QByteArray image = ModuleImage();
    if (image.isEmpty())
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    UseImage(image, KeepingMaker);
    ASSERT_NE(CurrentMediaLibrary(), nullptr) << qPrintable(MediaLibraryError());
    ASSERT_GE(keptInMemoryFile, 0);
    const auto closeKept = qScopeGuard([] { ::close(keptInMemoryFile); });
    const int seals = ::fcntl(keptInMemoryFile, F_GET_SEALS);
    EXPECT_EQ(seals & (F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK), F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK);
    EXPECT_LT(::pwrite(keptInMemoryFile, "x", 1, 0), 0);
    EXPECT_NE(::ftruncate(keptInMemoryFile, 0), 0);
}

// Where the system refuses an in-memory file, or cannot seal one, the module is loaded from a
// private file in the session's runtime folder, or in a private folder made in the temporary
// folder when the runtime folder is not private; the file (and the folder made) is gone once the
// module is loaded, a sound plays, and the log says where the module came from.
TEST_F(MediaModule, ARefusedInMemoryFileFallsBackToAPrivateFile)
{
    const QByteArray image = ModuleImage();
    if (image.isEmpty())
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    struct Case {
        const char* name;
        InMemoryFileMaker maker;
        bool privateRuntimeFolder;
        const char* refusal;
    };
    const Case cases[] = {{"no in-memory files", RefusingMaker, true, "no in-memory file"},
                          {"no seals", UnsealableMaker, true, "cannot seal the in-memory file"},
                          {"runtime folder open to others", RefusingMaker, false, "no in-memory file"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir runtime;
        QTemporaryDir temporary;
        QFile::setPermissions(runtime.path(), test.privateRuntimeFolder ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                              QFile::ReadOther | QFile::ExeOther);
        ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        ScopedVariable temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
        CapturedWarnings warnings;
        CapturedWarnings::texts().clear();
        UseImage(image, test.maker);
        ASSERT_NE(CurrentMediaLibrary(), nullptr) << qPrintable(MediaLibraryError());
        const QString used = test.privateRuntimeFolder ? runtime.path() : temporary.path();
        const QStringList said = CapturedWarnings::texts().filter("The system refused an in-memory file for the media module");
        ASSERT_EQ(said.size(), 1) << qPrintable(CapturedWarnings::texts().join(u'\n'));
        const QString& warning = said.first();
        EXPECT_TRUE(warning.contains(test.refusal)) << qPrintable(warning);
        EXPECT_TRUE(warning.contains(used + "/")) << qPrintable(warning);
        EXPECT_TRUE(QDir(runtime.path()).isEmpty());
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
        // The loaded module is mapped from the removed private file.
        QFile maps("/proc/self/maps");
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        EXPECT_TRUE(maps.readAll().contains(QFile::encodeName(used + "/")));
    }
    ExpectAShortSoundPlaysToItsEnd(folder);
}

// With neither an in-memory file nor a private folder, there is no library and the reason says
// both; players stay stopped (a game without sound plays on).
TEST_F(MediaModule, WithNoPlaceForTheModuleNothingPlaysAndTheReasonSaysWhy)
{
    const QByteArray image = ModuleImage();
    if (image.isEmpty())
        GTEST_SKIP() << "this build makes no media module (the sanitizer build)";
    ScopedVariable runtimeFolder("XDG_RUNTIME_DIR", QByteArray());
    ScopedVariable temporaryFolder("TMPDIR", QFile::encodeName(folder.filePath("missing")));
    UseImage(image, RefusingMaker);
    EXPECT_EQ(CurrentMediaLibrary(), nullptr);
    EXPECT_TRUE(MediaLibraryError().startsWith("Sound and video are not available: no in-memory file: "))
        << qPrintable(MediaLibraryError());
    EXPECT_TRUE(MediaLibraryError().contains("; no private folder for the module: ")) << qPrintable(MediaLibraryError());
    const QString sound = folder.filePath("quiet.wav");
    WriteShortWav(sound);
    QtMediaPlayer player;
    player.setFileName(sound);
    player.Play();
    EXPECT_EQ(player.PlayState(), PlayStateStopped);
    EXPECT_EQ(player.lastError(), MediaLibraryError());
}
