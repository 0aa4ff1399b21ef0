// Handheld-target hiding, over stand-in windows that carry the controls by name.
#include "shell/windows/ShowHidePortable.h"

#include "platform/MessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinnedTabs.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/LinkLabels.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QWidget* Add(QWidget* window, const QString& name, int index = -1)
{
    QWidget* control = name.startsWith("lbl") ? static_cast<QWidget*>(new QLabel(name, window))
                                              : static_cast<QWidget*>(new QCheckBox(name, window));
    control->setObjectName(name);
    if (index >= 0)
        control->setProperty("Index", index);
    return control;
}

struct Window {
    std::unique_ptr<QWidget> widget;
    QWidget* operator->() const { return widget.get(); }
    QWidget* get() const { return widget.get(); }
    QWidget* control(const QString& name, int index = -1) const { return shell::FindControl(widget.get(), name, index); }
    QLabel* tab(const QString& caption) const
    {
        QLabel* label = kit::GetTabLabelByCaption(widget.get(), caption);
        EXPECT_NE(label, nullptr) << caption.toStdString();
        static QLabel missing;
        return label ? label : &missing;
    }
};

// A window with the named controls and, when given, tabbed pages with those captions.
Window MakeWindow(const QString& name, const QStringList& controls, const QStringList& tabs = {})
{
    Window window{std::make_unique<QWidget>()};
    window->setObjectName(name);
    for (const QString& control : controls) {
        const int open = control.indexOf(u'(');
        if (open < 0)
            Add(window.get(), control);
        else
            Add(window.get(), control.left(open), control.mid(open + 1, control.size() - open - 2).toInt());
    }
    if (!tabs.isEmpty()) {
        auto* pages = new QTabWidget(window.get());
        pages->setObjectName(QStringLiteral("SSTab1"));
        for (const QString& tab : tabs)
            pages->addTab(new QWidget, tab);
        new kit::TabStrip(window.get());
        kit::CreateTabsFromSSTab(window.get());
    }
    return window;
}

const QList<int> MenuLinks = {4, 9, 10, 24, 25, 28, 29, 13, 16, 14, 17, 36, 43, 44};

Window MainMenu()
{
    QStringList controls = {"cpvManageInventoryItems"};
    for (int link : MenuLinks)
        controls << QStringLiteral("lblLink(%1)").arg(link);
    controls << "lblLink(0)";
    Window window = MakeWindow("frmMenu", controls);
    auto* package = new QPushButton(window.get());
    package->setObjectName(QStringLiteral("cpvCreatePackage"));
    return window;
}

const QStringList AreaControls = {"OptionPopupWindow(0)", "Action(3)", "Action(4)", "Action(5)", "Action(7)",
                                  "Action(10)", "Action(11)", "Action(1)", "FrameTransition", "IsAnimatedGifOption",
                                  "AppearanceOption(2)", "StretchOption", "lblAnigifNote", "chkRestartAnimation"};
const QStringList AreaTabs = {"actions", "audio", "item", "advanced", "plugins"};

class ShowHidePortableTest : public ::testing::Test {
protected:
    void TearDown() override { storage::ProjectSettings().TargetPlatform = 0; }
    platform::ScopedRecordingMessageBox boxes;
};

} // namespace

TEST_F(ShowHidePortableTest, MainMenuGoesHandheldAndBackToWindows)
{
    Window menu = MainMenu();
    storage::ProjectSettings().TargetPlatform = 1;
    shell::ShowHidePortable(menu.get(), true);
    for (int link : MenuLinks)
        EXPECT_FALSE(storage::IsLinkLabelEnabled(qobject_cast<QLabel*>(menu.control("lblLink", link)))) << link;
    EXPECT_TRUE(menu.control("lblLink", 0)->isEnabled());
    EXPECT_FALSE(menu.control("cpvManageInventoryItems")->isEnabled());
    EXPECT_EQ(qobject_cast<QPushButton*>(menu.control("cpvCreatePackage"))->text(),
              "  COMPILE               for " + storage::TargetPlatformName(storage::ProjectSettings().TargetPlatform));

    shell::ShowHidePortable(menu.get(), false);
    for (int link : MenuLinks)
        EXPECT_TRUE(storage::IsLinkLabelEnabled(qobject_cast<QLabel*>(menu.control("lblLink", link)))) << link;
    EXPECT_TRUE(menu.control("cpvManageInventoryItems")->isEnabled());
    EXPECT_EQ(qobject_cast<QPushButton*>(menu.control("cpvCreatePackage"))->text(),
              QStringLiteral(" Create package   for distribution...  (no VBS/plugins)"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShowHidePortableTest, HotspotDialogKeepsItsHandheldOnlyChanges)
{
    Window area = MakeWindow("frmAreaProperties", AreaControls, AreaTabs);
    area->show();
    storage::ProjectSettings().TargetPlatform = 2;
    shell::ShowHidePortable(area.get(), true);
    shell::ShowHidePortable(area.get(), false);

    for (const char* tab : {"audio", "item", "advanced", "plugins"})
        EXPECT_TRUE(area.tab(tab)->isEnabled()) << tab;
    EXPECT_FALSE(area.control("OptionPopupWindow", 0)->isEnabled());
    for (int action : {3, 4, 5, 7, 10})
        EXPECT_FALSE(area.control("Action", action)->isEnabled()) << action;
    EXPECT_TRUE(area.control("Action", 1)->isEnabled());
    for (QWidget* hidden : {area.control("Action", 11), area.control("FrameTransition"), area.control("IsAnimatedGifOption"),
                            area.control("AppearanceOption", 2), area.control("StretchOption")})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(area.control("lblAnigifNote")->isHidden());
    EXPECT_TRUE(area.control("chkRestartAnimation")->isHidden()) << "an iPhone project";
}

TEST_F(ShowHidePortableTest, RestartAnimationShowsForThePspOnly)
{
    const QList<std::pair<int, bool>> cases = {{0, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [platform, shown] : cases) {
        Window area = MakeWindow("frmAreaProperties", AreaControls, AreaTabs);
        storage::ProjectSettings().TargetPlatform = platform;
        shell::ShowHidePortable(area.get(), platform != 0);
        EXPECT_EQ(!area.control("chkRestartAnimation")->isHidden(), shown) << platform;
        EXPECT_EQ(area.tab("audio")->isEnabled(), platform == 0) << platform;
    }
}

TEST_F(ShowHidePortableTest, FramePropertiesAndVariablesChangeOnlyForHandheld)
{
    Window frame = MakeWindow("frmFrameProperties",
                              {"CheckTILED", "CheckTransition", "FrameTransition", "ComboTransitions",
                               "lblTransitionDuration", "txtTransitionDuration"},
                              {"general", "action", "audio", "advanced", "plugins"});
    shell::ShowHidePortable(frame.get(), false);
    EXPECT_TRUE(frame.control("CheckTILED")->isEnabled());
    EXPECT_FALSE(frame.control("ComboTransitions")->isHidden());
    shell::ShowHidePortable(frame.get(), true);
    EXPECT_FALSE(frame.control("CheckTILED")->isEnabled());
    EXPECT_FALSE(frame.control("CheckTransition")->isEnabled());
    for (const char* name : {"FrameTransition", "ComboTransitions", "lblTransitionDuration", "txtTransitionDuration"})
        EXPECT_TRUE(frame.control(name)->isHidden()) << name;
    EXPECT_FALSE(frame.tab("action")->isEnabled());
    EXPECT_TRUE(frame.tab("general")->isEnabled());

    Window variables = MakeWindow("frmVBScriptVariables", {"cpvNewVariantVariable", "lblVariablesNote2"});
    shell::ShowHidePortable(variables.get(), true);
    shell::ShowHidePortable(variables.get(), false);
    EXPECT_FALSE(variables.control("cpvNewVariantVariable")->isEnabled());
    EXPECT_TRUE(variables.control("lblVariablesNote2")->isHidden());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShowHidePortableTest, OtherWindowsStayAsTheyWere)
{
    for (const char* name : {"frmFrames", "frmMain"}) {
        Window other = MakeWindow(name, {"CheckTILED", "lblLink(4)", "chkRestartAnimation"});
        shell::ShowHidePortable(other.get(), true);
        EXPECT_TRUE(other.control("CheckTILED")->isEnabled()) << name;
        EXPECT_TRUE(other.control("lblLink", 4)->isEnabled()) << name;
        EXPECT_FALSE(other.control("chkRestartAnimation")->isHidden()) << name;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShowHidePortableTest, AMissingTabIsReportedAndTheOtherListsStillApply)
{
    // The properties dialog lacks its "inventory" tab: "menu" (after it in that list) stays.
    Window properties = MakeWindow(
        "frmProjectProperties",
        {"fmeFrameSizeContainer", "CheckWindowed", "chkBypassInitialScreen", "chkHideDisableTransitions",
         "chkHideDisableEffects", "CheckHideLoad", "CheckHideSave", "ChkDisableDropDownMenu", "chkChangeResolution",
         "chkRightClickOpensInventory", "chkShowOptionToToggleFullScreen", "chkHideCursorDuringVideoPlayback",
         "chkDontSkipVideosOnClick", "fmeChangeResolution", "fmeDefaultCursor"},
        {"general", "text", "menu", "advanced", "plugins"});
    shell::ShowHidePortable(properties.get(), true);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The tab named \"inventory\" was not found. "));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(properties.tab("text")->isEnabled());
    EXPECT_TRUE(properties.tab("menu")->isEnabled());
    EXPECT_FALSE(properties.control("CheckWindowed")->isEnabled());
    EXPECT_TRUE(properties.control("fmeDefaultCursor")->isHidden());
    EXPECT_FALSE(properties.tab("plugins")->isEnabled());
}

TEST_F(ShowHidePortableTest, AMissingControlStopsWithTheErrorBox)
{
    Window menu = MakeWindow("frmMenu", {"lblLink(4)", "lblLink(9)"});
    shell::ShowHidePortable(menu.get(), true);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Error in ShowHidePortable. "));
    EXPECT_FALSE(menu.control("lblLink", 9)->isEnabled()) << "changes before the failure stay";
}
