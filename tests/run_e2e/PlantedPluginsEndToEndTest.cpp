// Game folders holding what would make a program load native code from them: a qt.conf that points
// Qt's plugins at the folder itself, libraries that look like Qt's platform, picture and media
// plugins in its platforms/, imageformats/ and multimedia/ folders, and a media module. Each
// planted library writes a marker beside itself when a program loads it. The game is played as a
// player meets it, on a private X server: installed by its installer, from its folder, and from
// a single-file package that the editor unpacks and plays. Its picture shows and its sound plays
// (the media library and Qt's own media plugin are mapped), no marker appears, the playing
// program maps no file of the game's folder but its own program file, and Qt's account of its
// plugin search (QT_DEBUG_PLUGINS) names no folder of the game's.
#include "FrameFixtures.h"
#include "GameInstaller.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "distribution/CompressionControl.h"
#include "distribution/modAddInfoToFile.h"
#include "platform/MessageBox.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

const QString Title = QStringLiteral("Planted Porch");
const QColor PictureColour(200, 40, 160);
constexpr int WindowTimeoutMs = 60000;

struct PlantedFile {
    const char* path;    // in the game's folder
    const char* library; // the planted library copied there
};
const PlantedFile PlantedPlugins[] = {
    {"platforms/libqxcb.so", VH_PLANTED_PLATFORM_PLUGIN},
    {"platforms/libqoffscreen.so", VH_PLANTED_PLATFORM_PLUGIN},
    {"imageformats/libqplanted.so", VH_PLANTED_IMAGE_PLUGIN},
    {"multimedia/libgstreamermediaplugin.so", VH_PLANTED_MEDIA_PLUGIN},
};
// Beside the program: Qt would take its plugins from the game's folder.
const QByteArray PlantedQtConf = "[Paths]\nPrefix=.\nPlugins=.\n";

bool CopyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The qt.conf and the media module, which an author's project can carry into the game's folder.
void PlantBesideTheProgram(const QString& folder)
{
    QFile conf(folder + QStringLiteral("/qt.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(PlantedQtConf);
    conf.close();
    ASSERT_TRUE(CopyFile(QStringLiteral(VH_PLANTED_MEDIA_PLUGIN), folder + QStringLiteral("/varnholt-media.so")));
}

void PlantPlugins(const QString& folder)
{
    for (const PlantedFile& planted : PlantedPlugins)
        ASSERT_TRUE(CopyFile(QString::fromLatin1(planted.library), folder + u'/' + QString::fromLatin1(planted.path)));
}

// A mono 16-bit PCM WAV file of two seconds of silence.
QByteArray QuietWav()
{
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    bytes.append(QByteArray(int(dataBytes), '\0'));
    return bytes;
}

// One frame that shows a picture of one colour and plays a sound when it opens.
void WriteGameWithPictureAndSound(ProjectFixture& project)
{
    WriteGameStartingOn(project, QStringLiteral("Porch"), Title);
    // A BMP, which Qt reads itself after asking each picture plugin whether it knows the file.
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(PictureColour);
    QDir().mkpath(project.file(QStringLiteral("Frames")));
    ASSERT_TRUE(picture.save(project.file(QStringLiteral("Frames/porch.bmp")), "BMP"));
    project.writeFile(QStringLiteral("Areas/chime.wav"), QuietWav());
    storage::FrameSettings frame;
    frame.FrameStyle = 1;
    frame.FrameBackground = QStringLiteral("porch.bmp");
    frame.OldSoundFile = QStringLiteral("chime.wav");
    frame.OldSoundLoops = false;
    WriteFrameSettings(project, QStringLiteral("Porch"), frame);
}

// The files a process maps, as /proc/<pid>/maps names them (" (deleted)" kept).
QStringList MappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        const qsizetype bracket = line.indexOf('[');
        if (slash >= 0 && (bracket < 0 || slash < bracket))
            files.append(QString::fromLocal8Bit(line.mid(slash)));
    }
    files.removeDuplicates();
    return files;
}

// What shows that a sound has played: the media library is loaded (`run`'s from memory, the
// editor's from beside its program) and GStreamer has loaded its plug-ins from its own folder.
bool SoundLibrariesLoaded(qint64 pid, const QString& mediaModule)
{
    const QStringList files = MappedFiles(pid);
    return std::any_of(files.begin(), files.end(), [&](const QString& file) { return file.startsWith(mediaModule); }) &&
           std::any_of(files.begin(), files.end(), [](const QString& file) { return file.contains(QStringLiteral("/gstreamer-1.0/")); });
}

QStringList MarkersBelow(const QString& folder)
{
    QStringList markers;
    QDirIterator files(folder, {QStringLiteral("*.loaded")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        markers.append(files.next());
    return markers;
}

// The game's picture shows in its window and its sound plays; then no planted library is loaded
// and the process maps no file of the folder but the program.
void ExpectPlayedWithNothingOfTheFolderLoaded(const XSession& x, qint64 pid, const QString& gameFolder,
                                              const QString& program, const QString& mediaModule,
                                              const std::function<QString()>& errors)
{
    const std::optional<run_e2e::XWindow> window = x.waitForWindow(Title + u'$', WindowTimeoutMs);
    ASSERT_TRUE(window.has_value()) << "no game window: " << errors().toStdString();
    EXPECT_TRUE(run_e2e::WaitForPixel(x, window->geometry.center(), PictureColour, 12)) << errors().toStdString();
    EXPECT_TRUE(run_e2e::WaitFor(x, "the sound libraries loaded", [&] { return SoundLibrariesLoaded(pid, mediaModule); }))
        << MappedFiles(pid).join(u'\n').toStdString() << "\n" << errors().toStdString();

    EXPECT_EQ(MarkersBelow(gameFolder), QStringList());
    const QString folder = QDir(gameFolder).canonicalPath() + u'/';
    const QString programFile = QFileInfo(program).canonicalFilePath();
    QStringList inside;
    for (const QString& file : MappedFiles(pid))
        if (file.startsWith(folder) && file != programFile)
            inside.append(file);
    EXPECT_EQ(inside, QStringList());
}

// Qt's account of its plugin search (QT_DEBUG_PLUGINS) in what the program wrote to its standard
// error by its end names no folder of the game's.
void ExpectNoPluginSearchIn(const QString& gameFolder, const QString& errorOutput)
{
    ASSERT_TRUE(errorOutput.contains(QStringLiteral("qt.core.plugin"))) << "no account of the plugin search";
    const QStringList searched =
        errorOutput.split(u'\n').filter(QStringLiteral("qt.core.")).filter(QDir(gameFolder).canonicalPath() + u'/');
    EXPECT_EQ(searched, QStringList());
}

// The programs play a frame's sound only where a sound server seems to be (a machine without one
// plays its sounds silently, with no sound library): one is named that is not there.
const char SoundServer[] = "unix:/nonexistent/pulse/native";

class PlantedPluginsEndToEnd : public run_e2e::XSessionTest {
protected:
    void SetUp() override
    {
        XSessionTest::SetUp();
        hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
        server_ = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", SoundServer);
        qputenv("QT_DEBUG_PLUGINS", "1");
    }
    void TearDown() override
    {
        if (hadServer_)
            qputenv("PULSE_SERVER", server_);
        else
            qunsetenv("PULSE_SERVER");
        qunsetenv("QT_DEBUG_PLUGINS");
        XSessionTest::TearDown();
    }

private:
    bool hadServer_ = false;
    QByteArray server_;
};

} // namespace

TEST_F(PlantedPluginsEndToEnd, AGamePlayedFromItsFolderLoadsNothingOfIt)
{
    ProjectFixture project(temp.path(), QStringLiteral("Porch"));
    WriteGameWithPictureAndSound(project);
    PlantBesideTheProgram(project.path());
    PlantPlugins(project.path());
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), QStringLiteral("Porch"));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    ExpectPlayedWithNothingOfTheFolderLoaded(x, game.processId(), game.gameFolder(), game.gameFolder() + QStringLiteral("/Porch"),
                                             QStringLiteral("/memfd:varnholt-media.so"), [&] { return game.errorOutput(); });
    game.killGroup();
    ExpectNoPluginSearchIn(game.gameFolder(), game.errorOutput());
}

// The installer carries the project's Root folder (here the qt.conf and the module) into the
// game's folder; the plugin folders are put there afterwards, as anything may be.
TEST_F(PlantedPluginsEndToEnd, AnInstalledGameLoadsNothingOfItsFolder)
{
    const QString root = temp.path() + u'/';
    ProjectFixture project(root + QStringLiteral("projects"), QStringLiteral("Porch"));
    WriteGameWithPictureAndSound(project);
    PlantBesideTheProgram(project.file(QStringLiteral("Root")));
    const distribution::InstallerScriptInput input = run_e2e::WriteInstallerScript(project.path(), root, {});
    const QString installed = root + QStringLiteral("installed");
    const QString failure = run_e2e::CompileAndInstall(input, root, installed);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(QFileInfo::exists(installed + QStringLiteral("/qt.conf")));
    ASSERT_TRUE(QFileInfo::exists(installed + QStringLiteral("/varnholt-media.so")));
    PlantPlugins(installed);

    RunningGame game(installed + u'/' + input.SoftwareTitle, installed, input.SoftwareTitle);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    ExpectPlayedWithNothingOfTheFolderLoaded(x, game.processId(), game.gameFolder(),
                                             game.gameFolder() + u'/' + input.SoftwareTitle,
                                             QStringLiteral("/memfd:varnholt-media.so"), [&] { return game.errorOutput(); });
    game.killGroup();
    ExpectNoPluginSearchIn(game.gameFolder(), game.errorOutput());
}

// A package is built from the project, then made again with the planted files at the top of its
// folder, as anyone can make one; the editor unpacks it into its shared temporary folder and
// plays it in its own process.
TEST_F(PlantedPluginsEndToEnd, AGameFromAPackageLoadsNothingOfItsFolder)
{
    const QString root = temp.path() + u'/';
    ProjectFixture project(root + QStringLiteral("projects"), QStringLiteral("Porch"));
    WriteGameWithPictureAndSound(project);
    const QString built = root + QStringLiteral("Porch.vh1");
    const QString failure = run_e2e::BuildPackage(project.path(), root, built, QStringLiteral("Porch"), Title);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QString staged = root + QStringLiteral("staged");
    const QString package = root + QStringLiteral("Planted.vh1");
    {
        distribution::CompressionControl compression;
        platform::MessageRequests problems;
        ASSERT_GT(compression.ExtractFilesFromArchiv(built, staged, true, problems), 0);
        PlantBesideTheProgram(staged);
        PlantPlugins(staged);
        ASSERT_GT(compression.SaveFilesToArchiv(staged, package, true), 0);
        ASSERT_TRUE(distribution::AddInfoToFile(package, distribution::ReadInfoToFile(built, problems), problems));
        EXPECT_TRUE(problems.isEmpty());
    }

    QProcess editor;
    ASSERT_TRUE(run_e2e::StartEditorOnPackage(editor, QStringLiteral(VH_EDITOR_PROGRAM), package, root, x.display()))
        << editor.errorString().toStdString();
    const QString sharedTemp = run_e2e::EditorSharedTemp(root);
    QString unpacked;
    EXPECT_TRUE(run_e2e::WaitFor(x, "the package unpacked", [&] {
        for (const QString& name : QDir(sharedTemp).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(sharedTemp + name + QStringLiteral("/Config/General")) &&
                QFileInfo::exists(sharedTemp + name + QStringLiteral("/platforms/libqxcb.so")))
                unpacked = sharedTemp + name;
        return !unpacked.isEmpty();
    }));
    ASSERT_FALSE(unpacked.isEmpty()) << editor.readAllStandardError().toStdString();
    const QString editorModule = QFileInfo(QStringLiteral(VH_EDITOR_PROGRAM)).canonicalPath() + QStringLiteral("/varnholt-media.so");
    ExpectPlayedWithNothingOfTheFolderLoaded(x, editor.processId(), unpacked, QStringLiteral(VH_EDITOR_PROGRAM), editorModule,
                                             [&] { return QString::fromLocal8Bit(editor.readAllStandardError()); });
    editor.kill();
    editor.waitForFinished(30000);
    ExpectNoPluginSearchIn(unpacked, QString::fromLocal8Bit(editor.readAllStandardError()));
}
