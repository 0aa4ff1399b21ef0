#include "shell/MainMenuRules.h"

#include "storage/EngineSeams.h"
#include "storage/PathHelpers.h"
#include "storage/ScreenUnits.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

namespace shell {

QString SecondInstanceQuestionText()
{
    return QStringLiteral("Varnholt (or a project created with Varnholt) is already runnning. Look for its icon in the "
                          "taskbar to bring it to the front.\n\nDo you want to create a new instance of the program "
                          "(NOT RECOMMENDED)?");
}

QString WelcomeNoticeTitle()
{
    return QStringLiteral("Welcome to Varnholt!");
}

QString WelcomeNoticeText()
{
    return QStringLiteral(R"(Click "Load Project" to open one of the sample games included in the package.\\\\Click "New Project" to start creating your own software.)");
}

bool PanelHasTip(int n)
{
    return n == 0 || n == 3 || n == 8 || n == 2;
}

QString PanelTipTitle(int n, bool projectHasFrames)
{
    switch (n) {
    case 0:
        return projectHasFrames ? QStringLiteral("How to play the project?") : QStringLiteral("How to create your software?");
    case 3:
        return QStringLiteral("You have entered the Frame Editor.");
    case 8:
        return QStringLiteral("About the external programs");
    case 2:
        return QStringLiteral(R"(About the "Create/Modify Plugins")");
    default:
        return QString();
    }
}

QString PanelTipText(int n, bool projectHasFrames)
{
    switch (n) {
    case 0:
        return projectHasFrames
                   ? QStringLiteral(R"(Click "Run Project (start)..." from the menu on the left to play the project.\\\\A project is made of "frames" (aka "scenes" or "slides"), which are basically pictures containing hotspots and other objects.\\\\The "Frames Management" window below lists all the frames of your project.)")
                   : QStringLiteral(R"(The concept is very simple: you import your pictures (photos, drawings...), you create some hotspots to link the pictures to one another, and you are done!\\\\A project is made of "frames" (aka "scenes" or "slides"), which are basically pictures containing hotspots and other objects.\\\\The "Frames Management" window below lists all the frames of your project.\\\\To import your pictures, simply click "Create New Frames...".\\To add some hotspots, simply double-click on the new frames.)");
    case 3:
        return QStringLiteral(R"(This screen allows you to add hotspots and other objects to your frame.\\\\To create a new hotspot, simply create a rectangle on the frame background, as if you were using a drawing program.\\\\To change the properties of a hotspot, just double-click on it. For other options, right-click on it.\\\\To add text, just right-click on an empty area of the frame.\\\\When you have done, click "Back to Project Menu".)");
    case 8:
        return QStringLiteral(R"(This screen allows you to launch some additional tools that are included in the package of Varnholt.\\\\You can also create shortcuts to your own tools. To do so, just click [customize...]. To remove a shortcut, just right-click on it.)");
    case 2:
        return QStringLiteral(R"(This screen contains a list of all the plugins that are located inside the "Plugins" folder that is inside the Varnholt folder.\\\\To install a plugin, just copy it to that folder.\\\\To use a plugin with a project, you must enable it under the "Plugins" tab of the Project Properties window.)");
    default:
        return QString();
    }
}

QString EditorInstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("varnholt-editor.lock"));
}

int StackedPanelTopTwips(int k, int headerTwips)
{
    return 420 + (k - 1) * (headerTwips - int(storage::TwipsPerPixel));
}

bool FolderHasFrames(const QString& framesFolder)
{
    return !framesFolder.isEmpty()
           && !QDir(framesFolder).entryList({QStringLiteral("*.fme")}, QDir::Files | QDir::Hidden).isEmpty();
}

QStringList RegisterPluginComponentFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.ocx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList offered;
    for (const QString& file : files) {
        offered << folder + file;
        try {
            storage::ComponentRegistration().RegisterComponent(folder + file);
        } catch (const std::exception&) {
            // A failed registration is not reported and does not stop the others.
        }
    }
    return offered;
}

QString LastProjectName(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return storage::ExtractFileName(folder.left(folder.size() - 1));
}

} // namespace shell
