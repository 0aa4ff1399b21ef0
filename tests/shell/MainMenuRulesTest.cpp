#include "shell/MainMenuRules.h"
#include "storage/EngineSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace shell;

namespace {

// Records the files offered and refuses (throws for) those named "broken".
class RecordingRegistrar : public storage::ComponentRegistrar {
public:
    RecordingRegistrar() { storage::SetComponentRegistrar(this); }
    ~RecordingRegistrar() override { storage::SetComponentRegistrar(nullptr); }
    bool RegisterComponent(const QString& filePath) override
    {
        files << QFileInfo(filePath).fileName();
        if (filePath.contains("broken"))
            throw std::runtime_error("not a component");
        return true;
    }
    QStringList files;
};

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(MainMenuRules, OnlyFourPanelsHaveTipsAndTheProjectMenusDependsOnFrames)
{
    for (int n = -1; n <= 16; ++n) {
        const bool tip = n == 0 || n == 2 || n == 3 || n == 8;
        EXPECT_EQ(PanelHasTip(n), tip) << n;
        EXPECT_EQ(PanelTipTitle(n, false).isEmpty(), !tip) << n;
        EXPECT_EQ(PanelTipText(n, true).isEmpty(), !tip) << n;
    }
    EXPECT_EQ(PanelTipTitle(0, true), "How to play the project?");
    EXPECT_EQ(PanelTipTitle(0, false), "How to create your software?");
    EXPECT_NE(PanelTipText(0, true), PanelTipText(0, false));
    EXPECT_EQ(PanelTipText(3, true), PanelTipText(3, false));
}

TEST(MainMenuRules, PanelsStackBelowTheTitleOneHeaderBarApart)
{
    EXPECT_EQ(StackedPanelTopTwips(1, 360), 420);
    EXPECT_EQ(StackedPanelTopTwips(2, 360), 420 + 345);
    EXPECT_EQ(StackedPanelTopTwips(4, 360), 420 + 3 * 345);
}

TEST(MainMenuRules, TheLockFileLiesInTheRuntimeFolderElseTheTemporaryFolder)
{
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(EditorInstanceLockPath(), runtime.path() + "/varnholt-editor.lock");
    qputenv("XDG_RUNTIME_DIR", previous);
}

TEST(MainMenuRules, AFramesFolderHasFramesOnlyWithAFrameFile)
{
    QTemporaryDir project;
    const QString frames = project.path() + "/Frames/";
    EXPECT_FALSE(FolderHasFrames(QString()));
    EXPECT_FALSE(FolderHasFrames(frames)); // missing
    QDir().mkpath(frames);
    Touch(frames + "hall.jpg");
    Touch(frames + "notes.fme.bak");
    EXPECT_FALSE(FolderHasFrames(frames));
    Touch(frames + "Hall.FME");
    EXPECT_TRUE(FolderHasFrames(frames));
}

TEST(MainMenuRules, PluginComponentsAreOfferedInNameOrderAndAFailureStopsNothing)
{
    QTemporaryDir plugins;
    const QString folder = plugins.path() + "/";
    for (const char* name : {"Zeta.ocx", "broken.ocx", "alpha.OCX", "readme.txt"})
        Touch(folder + name);
    RecordingRegistrar registrar;
    const QStringList offered = RegisterPluginComponentFiles(folder);
    EXPECT_EQ(registrar.files, (QStringList{"alpha.OCX", "broken.ocx", "Zeta.ocx"}));
    EXPECT_EQ(offered, (QStringList{folder + "alpha.OCX", folder + "broken.ocx", folder + "Zeta.ocx"}));
    EXPECT_TRUE(RegisterPluginComponentFiles(QString()).isEmpty());
    EXPECT_TRUE(RegisterPluginComponentFiles(folder + "missing/").isEmpty());
}

TEST(MainMenuRules, TheLastProjectIsNamedAfterItsFolderWhileTheFolderExists)
{
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/Castle Tour");
    EXPECT_EQ(LastProjectName(root.path() + "/Castle Tour/"), "Castle Tour");
    EXPECT_TRUE(LastProjectName(root.path() + "/Gone/").isEmpty());
    EXPECT_TRUE(LastProjectName(QString()).isEmpty());
}
