// The New Project and Project Properties dialogs in the real editor on a private X server with a
// temporary home: a project is created for Windows through the main menu's "New Project...", the
// project dialog takes an author and the windowed option, OK without a change leaves the settings
// files byte for byte, and `run` copied into the project shows its title screen in a window. On
// the Plugins page an installed plugin's description opens and its configuration utility starts.
#include "../../properties/e2e/PropertyDialogScreen.h"
#include "EditorEndToEndTest.h"
#include "EditorWindows.h"
#include "GameScreen.h"
#include "RunningGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginInfo.h"

namespace {

using run_e2e::EditorSession;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;

namespace pp = run_e2e::project_properties;

class ProjectDialogsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // Clicks the row button of a skinned box that has that caption.
    void ClickBoxButton(const QString& title, const char* caption)
    {
        if (WaitForWindow(title, "project-no-box"))
            ClickToClose(BoxButton(caption), title, "project-box-stays");
    }
    // Clicks the project dialog's OK until the dialog has gone (a click while the window is still
    // settling is lost); false when it stays.
    bool ClickOkUntilClosed()
    {
        return ClickUntil(editor->at(pp::OkLink), "the Project Properties dialog closed",
                          [&] { return x.visibleWindows("^Project Properties$").isEmpty(); });
    }

    // Opens Project Properties from the Project panel, which slides in after its tip; the dialog
    // once still.
    std::optional<XWindow> OpenProperties(QPoint)
    {
        if (!ClickUntil(editor->at(run_e2e::main_menu::ProjectPropertiesButton), "the Project Properties dialog open",
                                  [&] { return !x.visibleWindows("^Project Properties$").isEmpty(); }))
            return std::nullopt;
        return SteadyWindow("^Project Properties$");
    }
    QString ProjectFolder(const QString& name) const
    {
        return editor->documents() + "/Projects/" + name + "/";
    }
};

} // namespace

TEST_F(ProjectDialogsEndToEnd, NewProjectThenPropertiesOkKeepsTheFiles)
{
    const std::optional<QPoint> start = editor->start(true); // first use copies the samples
    ASSERT_TRUE(start.has_value());
    const QPoint menu = *start;

    x.click(editor->at(run_e2e::main_menu::NewProjectButton));
    const std::optional<XWindow> dialog = x.waitForWindow("^New Project$", WindowTimeoutMs);
    ASSERT_TRUE(dialog.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "project-no-new").toStdString();
    editor->type(*dialog, "Castle");
    x.pressKey(*dialog, "Return");
    ClickBoxButton("^Question$", "OK"); // with "Windows" chosen
    ClickBoxButton("^Information$", "Continue");
    ASSERT_TRUE(x.waitForNoWindow("^New Project$", WindowTimeoutMs));
    const QString project = ProjectFolder("Castle");
    ASSERT_TRUE(QFileInfo::exists(project + "Config/General")) << run_e2e::SaveForDiagnosis(x.screenshot(), "project-not-made").toStdString();
    ASSERT_TRUE(editor->dismissTip(WindowTimeoutMs)); // the Project Menu's tip

    QFile file(project + "Config/General");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QFile texts(project + "Config/Texts");
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    texts.close();
    EXPECT_TRUE(before.contains("\"Castle\"\r\n"));
    EXPECT_TRUE(before.contains("\r\n2\r\n")) << "640 x 480";

    std::optional<XWindow> properties = OpenProperties(menu);
    ASSERT_TRUE(properties.has_value());
    x.click(editor->at(pp::AuthorBox));
    editor->type(*properties, "Ann Author");
    ClickAndWaitForChange(editor->at(pp::Tab("Options")), properties->geometry, "the Options tab");
    ClickAndWaitForChange(editor->at(pp::RunInWindowBox), properties->geometry, "the windowed option ticked");
    ClickAndWaitForChange(editor->at(pp::Tab("Text")), properties->geometry, "the Text tab");
    ClickAndWaitForChange(editor->at(pp::OtherTextsOption), properties->geometry, "the other texts shown");
    x.click(editor->at(pp::FirstTextBox));
    x.pressKey(*properties, "ctrl+a");
    editor->type(*properties, "Begin");
    ClickAndWaitForChange(editor->at(pp::Tab("Menu")), properties->geometry, "the Menu tab");
    x.click(editor->at(pp::NewSchemeButton));
    const std::optional<XWindow> createScheme = x.waitForWindow("^Create New Scheme$", WindowTimeoutMs);
    ASSERT_TRUE(createScheme.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "project-no-scheme-box").toStdString();
    x.pressKey(*createScheme, "Return");
    const std::optional<XWindow> schemeName = x.waitForWindow("^Enter Scheme Name$", WindowTimeoutMs);
    ASSERT_TRUE(schemeName.has_value()) << run_e2e::SaveForDiagnosis(x.screenshot(), "project-no-scheme-name").toStdString();
    editor->type(*schemeName, "Night");
    x.pressKey(*schemeName, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Enter Scheme Name$", WindowTimeoutMs));
    const QString scheme = editor->documents() + "/Shared/Schemes/Night/";
    run_e2e::WaitForFile(x, scheme + "Scheme.txt");
    PictureOnceSteady(properties->geometry, "project-properties-menu");
    EXPECT_TRUE(QFileInfo::exists(scheme + "Scheme.txt")) << "written at once";
    ASSERT_TRUE(ClickOkUntilClosed())
        << run_e2e::SaveForDiagnosis(x.screenshot(), "project-properties-stays").toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray edited = file.readAll();
    file.close();
    EXPECT_TRUE(edited.contains("\"Ann Author\""));
    EXPECT_TRUE(edited.contains("\"Night\""));
    EXPECT_NE(edited, before);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    const QByteArray editedTexts = texts.readAll();
    texts.close();
    EXPECT_TRUE(editedTexts.startsWith("2\r\n"));
    EXPECT_TRUE(editedTexts.contains("\"Begin\""));

    // Reopened and left with OK unchanged, the files stay byte for byte.
    properties = OpenProperties(menu);
    ASSERT_TRUE(properties.has_value());
    ASSERT_TRUE(ClickOkUntilClosed())
        << run_e2e::SaveForDiagnosis(x.screenshot(), "project-properties-reopened").toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), edited);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    EXPECT_EQ(texts.readAll(), editedTexts);

    // `run` copied into the project shows the title screen in a window under the title.
    // The scheme travels in the game's "Schemes" folder.
    QDir().mkpath(project + "Schemes/Night");
    QFile::copy(scheme + "Scheme.txt", project + "Schemes/Night/Scheme.txt");
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, QStringLiteral("Castle"));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<XWindow> title = SteadyWindow("^Castle$");
    ASSERT_TRUE(title.has_value()) << game.errorOutput().toStdString();
    EXPECT_LT(title->geometry.width(), XSession::ScreenWidth) << "windowed";
    run_e2e::SaveForDiagnosis(x.screenshot(), "project-title-screen");
    game.killGroup();
}

TEST_F(ProjectDialogsEndToEnd, PluginsPageShowsADescriptionAndStartsTheConfigurationUtility)
{
    // A plugin with a description and a configuration utility: a script that writes its argument.
    const QString plugins = temp.path() + "/home/Documents/Varnholt v4.7/Shared/Plugins/";
    ASSERT_TRUE(QDir().mkpath(plugins));
    const QString written = temp.path() + "/utility-argument.txt";
    {
        QFile utility(plugins + "fogsetup");
        ASSERT_TRUE(utility.open(QIODevice::WriteOnly));
        utility.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + written.toLocal8Bit() + "'\n");
        utility.close();
        utility.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    scripting::PluginInfo fog;
    fog.Compiled = false;
    fog.FileName = "Fog";
    fog.Name = "Fog machine";
    fog.InternalName = "fog";
    fog.Description = "Thick fog over the frame.";
    fog.ConfigurationUtility = "fogsetup";
    scripting::WritePluginFile(plugins + "Fog.pl1", fog, QDate(2026, 3, 14));

    QString project;
    const std::optional<QPoint> menu = StartOnProject(
        "Moor", [](ProjectFixture& fixture) { fixture.createAsEditor(); }, &project);
    ASSERT_TRUE(menu.has_value());
    const std::optional<XWindow> properties = OpenProperties(*menu);
    ASSERT_TRUE(properties.has_value()) << Shot("plugins-no-properties");

    // The Plugins page is the last of the seven tab captions.
    const QList<QPoint> tabs = properties_e2e::TabCaptions(*editor, "frmProjectProperties");
    ASSERT_EQ(tabs.size(), 7) << tabs.size() << " tab captions; " << Shot("plugins-no-tabs");
    x.click(tabs.last());
    // Its links stand under the list; the list's one row leaves its bottom empty.
    const std::optional<QRect> list = editor->rectOf(pp::PluginsList);
    ASSERT_TRUE(list) << Shot("plugins-no-list");
    const QPoint belowTheRows(list->center().x(), list->bottom() - 10);
    const QPoint viewDescription = editor->at(pp::ViewDescriptionLink);
    const QPoint configure = editor->at(pp::ConfigureLink);

    // The one plugin is selected with the keyboard from the list's empty part, above the links.
    x.click(belowTheRows);
    x.pressKey(*properties, "Home");
    x.click(viewDescription);
    const std::optional<XWindow> description = WaitForWindow("^Plugin Description$", "plugins-no-description");
    ASSERT_TRUE(description.has_value());
    EXPECT_TRUE(x.visibleWindows("^No Plugin Selected$").isEmpty());
    run_e2e::SaveForDiagnosis(x.screenshot(), "plugins-description");
    x.pressKey(*description, "Escape");
    ASSERT_TRUE(x.waitForNoWindow("^Plugin Description$", WindowTimeoutMs)) << Shot("plugins-description-stays");

    // The utility runs with the project folder, with its trailing separator, as its argument.
    x.click(configure);
    QByteArray argument;
    ASSERT_TRUE(run_e2e::WaitUntil(
        [&] {
            QFile file(written);
            return file.open(QIODevice::ReadOnly) && !(argument = file.readAll()).isEmpty();
        },
        WindowTimeoutMs))
        << Shot("plugins-utility-not-run");
    const QString folder = QString::fromLocal8Bit(argument);
    EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(project).canonicalFilePath());

    x.pressKey(*properties, "Escape");
    EXPECT_TRUE(x.waitForNoWindow("^Project Properties$", WindowTimeoutMs)) << Shot("plugins-properties-stays");
}
