// Shows the script editor and the variables window on a small project and saves a picture of each
// (authoring_screens <output folder>), for a person to look at under a real X server.
#include "authoring_tools/windows/PluginPage.h"
#include "authoring_tools/windows/frmPluginProperties.h"
#include "authoring_tools/windows/frmVBScript.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "ProjectFixture.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>
#include <array>

namespace {

void Save(QWidget& window, const QString& folder, const QString& name)
{
    window.show();
    QTest::qWait(300);
    window.grab().save(QDir(folder).filePath(name + ".png"));
}

class Lists : public authoring_tools::VariableSmallLists {
public:
    QListWidget* SmallList(int index) override { return &lists[static_cast<std::size_t>(index)]; }
    int SmallListNumber() const override { return 2; }
    std::array<QListWidget, 5> lists;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir temp;
    platform::SettingsStore::SetDefaultRootFolder(temp.filePath("settings"));
    ProjectFixture project(temp.path());
    project.writeVariables({"Score", "DoorOpen", "gold coins"}, {"PlayerName"});
    project.writeProcedures("' Greets the player\r\nSub Greet()\r\n  Action.Message \"Hello\"\r\nEnd Sub\r\n\r\n"
                            "Function Twice(n)\r\n  Dim r\r\n  r = n * 2 ' doubled\r\n  Twice = r\r\nEnd Function");
    project.makeCurrent();
    if (argc > 2)
        storage::ApplicationPaths().AppPath = QString::fromLocal8Bit(argv[2]);

    {
        authoring_tools::frmVBScript window;
        window.SetType(0, nullptr, false, "", "", false, "", false);
        window.RTF1_KeyDown(Qt::Key_A, Qt::NoModifier); // shows Apply
        Save(window, output, "procedures");
    }
    {
        authoring_tools::frmVBScript window;
        window.SetType(1, nullptr, true, "Sub Hotspot_Click()\r\n  Action.LoadFrame \"Hall\"\r\nEnd Sub",
                       "The code below is about to be executed.", true, "", true);
        Save(window, output, "intercepted");
    }
    {
        authoring_tools::HiddenTextHolder holder("Opens the door when the player has the key.");
        authoring_tools::frmVBScript window;
        window.SetType(2, &holder, false, holder.Text(), "Plugin Description", false, "", false);
        Save(window, output, "text");
    }
    {
        authoring_tools::frmVBScript window;
        window.SetType(1, nullptr, false, "", "Enter the VBScript code that you want to execute and click OK.", false,
                       "", true);
        Save(window, output, "execute");
    }
    {
        authoring_tools::frmVBScriptVariables window;
        window.DisableVariablesSelection();
        Save(window, output, "variables");
    }
    {
        Lists lists;
        authoring_tools::frmVBScriptVariables window;
        window.EnableVariablesSelection(&lists);
        Save(window, output, "variables_selection");
    }
    {
        storage::ProjectSettings().TargetPlatform = 1;
        authoring_tools::frmVBScriptVariables window;
        window.DisableVariablesSelection();
        Save(window, output, "variables_handheld");
    }
    {
        authoring_tools::frmPluginProperties window;
        window.txtPluginFileName->setText("Fog");
        window.txtPluginName->setText("Fog machine");
        window.SetInternalName("plugin12345");
        window.chkHotspot->setChecked(true);
        window.chkFrame->setChecked(true);
        new QTreeWidgetItem(window.ListParameters, {"Thick", "CheckBox (bool)", "1", ""});
        for (int tab = 0; tab < 6; ++tab) {
            window.SSTab1->setCurrentIndex(tab);
            Save(window, output, QStringLiteral("plugin_tab%1").arg(tab));
        }
    }
    {
        scripting::PluginInfo fog;
        fog.InternalName = "fog";
        fog.HasHotspotCommand = true;
        fog.HotspotCaption = "Fill the room with fog";
        fog.ParameterCaptions = {"Thick", "Colour", "Sound", "Note"};
        fog.ParameterTypes = {0, 1, 2, 3};
        fog.ParameterDefaults = {"1", "grey", "", ""};
        fog.ParameterFolders = {"", "", "5", ""};
        scripting::PluginInfo rain = fog;
        rain.InternalName = "rain";
        rain.HotspotCaption = "Rain";
        QWidget host;
        host.resize(360, 320);
        auto* page = new authoring::PluginPage(&host);
        page->resize(host.size());
        page->Prepare(authoring::PluginPageKind::Hotspot, {fog, rain});
        page->chkPlugin(1)->setChecked(true);
        Save(host, output, "plugin_page");
        page->Prepare(authoring::PluginPageKind::Frame, {fog});
        Save(host, output, "plugin_page_empty");
    }
    return 0;
}
