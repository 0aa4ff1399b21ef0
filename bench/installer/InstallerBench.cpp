// The installer against tar and gzip on the same generated project in the same run: a project of
// media and packs (VH_BENCH_MB megabytes, 200 by default) is built into an installer by the setup
// compiler (from the script that CreateFiles writes) and into a .tar.gz by "tar czf"; then the
// installer installs it silently and "tar xzf" unpacks the archive. Reports wall-clock times,
// sizes and our ratios to tar's. Goals: build no slower than tar czf, size within 5 %, install
// within 1.2x of tar xzf.
#include "distribution/InstallerScript.h"
#include "installer/SetupCompiler.h"
#include "installer/SetupInstaller.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <cstdio>
#include <sys/resource.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Scenery as a scanner gives it: smooth shading with noise (compresses about 3:1).
QByteArray Picture(qsizetype size, QRandomGenerator& random)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i / 3 % 640 + i / 1920) % 200 + random.bounded(8));
    return QByteArray("BM") + bytes;
}

QByteArray Sound(qsizetype size, QRandomGenerator& random)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        const auto sample = qint16(6000 * std::sin(double(i) * 0.025) + random.bounded(400) - 200);
        bytes[i] = char(sample & 0xFF);
        bytes[i + 1] = char(sample >> 8);
    }
    return QByteArray("RIFF") + bytes;
}

// Already compressed media (JPEG, MP3, video): random bytes.
QByteArray Packed(qsizetype size, QRandomGenerator& random)
{
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray Pack(int index, QRandomGenerator& random)
{
    QByteArray text;
    for (int line = 0; line < 20000; ++line)
        text += "\"Frame" + QByteArray::number(index) + "\"\r\n" + QByteArray::number(random.bounded(100000) * 15) + "\r\n#TRUE#\r\n";
    return text;
}

// Fills project with about megabytes of files: a third pictures, a fifth sounds, a third
// compressed media, the rest frame packs and settings.
void MakeProject(const QString& project, qint64 megabytes)
{
    QRandomGenerator random(39);
    const qint64 total = megabytes * 1024 * 1024;
    qint64 written = 0;
    for (int i = 0; written < total; ++i) {
        QByteArray bytes;
        QString name;
        switch (i % 6) {
        case 0: case 1: bytes = Picture(2'400'000, random); name = QStringLiteral("Frames/Scene%1.bmp").arg(i); break;
        case 2: bytes = Sound(2'000'000, random); name = QStringLiteral("Areas/Sound%1.wav").arg(i); break;
        case 3: case 4: bytes = Packed(2'000'000, random); name = QStringLiteral("Frames/Clip%1.jpg").arg(i); break;
        default: bytes = Pack(i, random); name = QStringLiteral("FramesData/Frame%1.fm3").arg(i); break;
        }
        Write(project + name, bytes);
        written += bytes.size();
    }
    Write(project + "Config/General", "\"General\"\r\n");
}

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor seconds (user and system) of this process and of the children it has waited for.
double ProcessorSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// Wall-clock and processor seconds of the work; on a busy shared machine the processor time is
// the steadier comparison.
struct Timing {
    double wall = 0;
    double processor = 0;
};
Timing Measure(const std::function<void()>& work)
{
    const double before = ProcessorSeconds();
    Timing timing;
    timing.wall = Seconds(work);
    timing.processor = ProcessorSeconds() - before;
    return timing;
}

void Run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const qint64 megabytes = qEnvironmentVariableIsSet("VH_BENCH_MB") ? qEnvironmentVariableIntValue("VH_BENCH_MB") : 200;
    QTemporaryDir temp;
    const QString root = temp.path() + u'/';
    const QString project = root + QStringLiteral("Bench Game/");
    std::printf("generating a project of %lld MB ...\n", static_cast<long long>(megabytes));
    MakeProject(project, megabytes);

    distribution::InstallerScriptInput input;
    storage::SetProjectPaths(project);
    input.project = storage::ProjectPaths();
    input.ProjectName = QStringLiteral("Bench");
    input.SoftwareTitle = QStringLiteral("Bench Game");
    input.SchemeName = QStringLiteral("None");
    input.application.UserDataPath = root + QStringLiteral("user/");
    input.BuildFolder = root + QStringLiteral("build/");
    QDir().mkpath(input.application.UserDataPath);
    Write(input.BuildFolder + input.SoftwareTitle, "runtime");
    platform::MessageRequests problems;
    if (!distribution::CreateFiles(input, problems))
        qFatal("the script could not be written");
    installer::SetupCompileOptions options;
    options.installerProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/../../apps/Data/installer-stub");
    if (!QFileInfo::exists(options.installerProgram))
        options.installerProgram = QCoreApplication::applicationFilePath();

    QStringList written;
    const Timing build = Measure([&] { written = installer::CompileSetupScript(distribution::InstallerScriptPath(input), options); });
    const Timing tarBuild = Measure([&] { Run(QStringLiteral("tar"), {"czf", root + "game.tar.gz", "Bench Game"}, root); });
    const qint64 setupSize = QFileInfo(written.first()).size() - QFileInfo(options.installerProgram).size();
    const qint64 tarSize = QFileInfo(root + "game.tar.gz").size();

    qputenv("XDG_DATA_HOME", (root + "xdg").toUtf8());
    // The installer's whole work: checking every chunk, then installing.
    Timing check;
    const Timing install = Measure([&] {
        installer::OpenedSetup setup;
        check = Measure([&] { setup = installer::OpenSetup(written.first(), {}); });
        installer::InstallSetup(setup, root + "installed");
    });
    QDir().mkpath(root + "untarred");
    const Timing tarInstall = Measure([&] { Run(QStringLiteral("tar"), {"xzf", root + "game.tar.gz"}, root + "untarred"); });

    std::printf("%-22s %8.2f s   tar czf %8.2f s   %5.2fx   (processor %6.2f s / %6.2f s  %5.2fx)\n", "build installer", build.wall,
                tarBuild.wall, build.wall / tarBuild.wall, build.processor, tarBuild.processor, build.processor / tarBuild.processor);
    std::printf("%-22s %8.1f MB  tar.gz  %8.1f MB  %5.3fx\n", "payload size", setupSize / 1048576.0, tarSize / 1048576.0,
                double(setupSize) / double(tarSize));
    std::printf("%-22s %8.2f s   tar xzf %8.2f s   %5.2fx   (processor %6.2f s / %6.2f s  %5.2fx)\n", "silent install", install.wall,
                tarInstall.wall, install.wall / tarInstall.wall, install.processor, tarInstall.processor,
                install.processor / tarInstall.processor);
    std::printf("%-22s %8.2f s   (checking every chunk before the first write; processor %.2f s)\n", "  of which checking", check.wall,
                check.processor);
    return 0;
}
