// Each deliverable starts and keeps its window open until it is closed. The programs get a
// settings folder of their own, so no installed-editor record of the user is followed.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStringTokenizer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramCase {
    const char* program;
    QStringList arguments;
};

class ProgramStarts : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramStarts, StaysUpUntilTerminated)
{
    QTemporaryDir settings;
    QProcess program;
    program.setProgram(QString(VH_BINARY_DIR) + "/apps/" + GetParam().program);
    program.setArguments(GetParam().arguments);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", settings.path());
    environment.insert("HOME", settings.path());
    program.setProcessEnvironment(environment);
    program.start();
    ASSERT_TRUE(program.waitForStarted(5000)) << program.errorString().toStdString();
    EXPECT_FALSE(program.waitForFinished(1500)) << "exited early: " << program.readAllStandardError().toStdString();
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
}

// The files a process maps, as /proc/<pid>/maps names them.
QString MappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

// Whether the maps hold a library as code: Qt maps every plugin it looks at for a moment to read
// its description, as data; only a loaded library has an executable mapping.
bool LoadedAsCode(const QString& mapped, const QString& library)
{
    for (const QStringView line : QStringTokenizer(mapped, u'\n')) {
        const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() >= 6 && fields[1].contains(u'x') && line.endsWith(library))
            return true;
    }
    return false;
}

// Copied into a folder whose qt.conf points Qt's plugins at the folder, which holds libraries
// that look like Qt's platform and picture plugins (each writes a marker beside itself when
// loaded): the program takes its platform plugin from Qt's own folder, loads none of them, and
// Qt does not even look in the folder for plugins.
TEST_P(ProgramStarts, TakesNoQtPluginFromItsFolder)
{
    // Also in a folder whose name holds the separator of Qt's list of plugin folders.
    for (const QString& name : {QStringLiteral("Game"), QStringLiteral("Quest: Reborn")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkdir(name));
        const QDir folder(root.filePath(name));
        const QString program = folder.filePath(QString(GetParam().program).section('/', -1));
        ASSERT_TRUE(QFile::copy(QString(VH_BINARY_DIR) + "/apps/" + GetParam().program, program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        QFile conf(folder.filePath("qt.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[Paths]\nPrefix=.\nPlugins=.\n");
        conf.close();
        QDir().mkpath(folder.filePath("platforms"));
        QDir().mkpath(folder.filePath("imageformats"));
        ASSERT_TRUE(QFile::copy(VH_PLANTED_PLATFORM_PLUGIN, folder.filePath("platforms/libqoffscreen.so")));
        ASSERT_TRUE(QFile::copy(VH_PLANTED_IMAGE_PLUGIN, folder.filePath("imageformats/libqplanted.so")));

        QTemporaryDir settings;
        QProcess process;
        process.setProgram(program);
        process.setArguments(GetParam().arguments);
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", settings.path());
        environment.insert("HOME", settings.path());
        environment.insert("QT_DEBUG_PLUGINS", "1"); // Qt's account of its plugin search
        process.setProcessEnvironment(environment);
        process.start();
        ASSERT_TRUE(process.waitForStarted(5000)) << process.errorString().toStdString();
        const QString qtPlatformPlugin = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath() + "/platforms/libqoffscreen.so";
        // One reading of the maps serves both the wait and the checks below.
        QDeadlineTimer deadline(60000);
        QString mapped = MappedFiles(process.processId());
        while (!deadline.hasExpired() && process.state() == QProcess::Running && !LoadedAsCode(mapped, qtPlatformPlugin)) {
            process.waitForFinished(50);
            mapped = MappedFiles(process.processId());
        }
        EXPECT_TRUE(LoadedAsCode(mapped, qtPlatformPlugin))
            << (process.state() == QProcess::Running ? "no platform plugin loaded within a minute" : "the program ended");
        EXPECT_FALSE(mapped.contains(QDir(folder.path()).canonicalPath() + "/platforms/"));
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
        const QStringList searched = QString::fromLocal8Bit(process.readAllStandardError())
                                         .split(u'\n')
                                         .filter("qt.core.")
                                         .filter(QDir(folder.path()).canonicalPath());
        EXPECT_EQ(searched, QStringList());
        QDirIterator markers(folder.path(), {"*.loaded"}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(markers.hasNext()) << markers.next().toStdString() << " was loaded";
    }
}

// The player launcher with a package but no installed editor waits on its failure box.
INSTANTIATE_TEST_SUITE_P(Deliverables, ProgramStarts,
                         ::testing::Values(ProgramCase{"Varnholt v4.7.1", {}}, ProgramCase{"run", {}},
                                           ProgramCase{"Varnholt Player", {"package.vh1"}},
                                           ProgramCase{"Varnholt Launcher", {}}, ProgramCase{"Icon Editor", {}}),
                         [](const auto& info) {
                             QString name = QString(info.param.program).remove(' ').remove('.');
                             return name.toStdString();
                         });

} // namespace
