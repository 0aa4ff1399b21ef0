// The plugin folders our programs leave Qt: the user's QT_PLUGIN_PATH folders that exist, each
// once, then Qt's installed folder. That the programs keep to them is checked by
// tests/apps/ProgramsStartTest.cpp and tests/run_e2e/PlantedPluginsEndToEndTest.cpp.
#include "platform/QtPluginFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets QT_PLUGIN_PATH while it lives.
class ScopedPluginPath {
public:
    explicit ScopedPluginPath(const QByteArray& value)
        : had_(qEnvironmentVariableIsSet("QT_PLUGIN_PATH")), old_(qgetenv("QT_PLUGIN_PATH"))
    {
        qputenv("QT_PLUGIN_PATH", value);
    }
    ~ScopedPluginPath()
    {
        if (had_)
            qputenv("QT_PLUGIN_PATH", old_);
        else
            qunsetenv("QT_PLUGIN_PATH");
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace

TEST(QtPluginFolders, AreTheUsersExistingFoldersThenQtsOwn)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString installed = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
    ASSERT_FALSE(installed.isEmpty());
    const QString a = QDir(first.path()).canonicalPath();
    const QString b = QDir(second.path()).canonicalPath();
    const struct {
        QByteArray variable;
        QStringList folders;
    } cases[] = {
        {QByteArray(), {installed}},
        {QFile::encodeName(a + ":" + first.filePath("missing") + "::" + b + ":" + a), {a, b, installed}},
        {QFile::encodeName(installed + ":" + a), {installed, a}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.variable.toStdString());
        ScopedPluginPath path(test.variable);
        EXPECT_EQ(platform::QtPluginFolders(), test.folders);
    }
}
