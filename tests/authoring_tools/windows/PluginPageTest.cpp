// The plugins page of the property dialogs on a host window: the stacking of boxes and frames in
// twips, the parameter controls and their defaults, and the plugin data text both ways.
#include "authoring_tools/windows/PluginPage.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginInfo.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using authoring::PluginPage;
using authoring::PluginPageKind;
using scripting::PluginInfo;

struct Parameter {
    QString caption;
    int type;
    QString defaultValue;
    QString category;
};

PluginInfo Plugin(const QString& internalName, const QList<Parameter>& parameters, bool hotspot = true, bool frame = true)
{
    PluginInfo plugin;
    plugin.InternalName = internalName;
    plugin.HasHotspotCommand = hotspot;
    plugin.HasFrameCommand = frame;
    plugin.HotspotCaption = internalName + " on hotspot";
    plugin.HotspotItemCaption = internalName + " with item";
    plugin.FrameCaption = internalName + " in frame";
    for (const Parameter& parameter : parameters) {
        plugin.ParameterCaptions << parameter.caption;
        plugin.ParameterTypes << parameter.type;
        plugin.ParameterDefaults << parameter.defaultValue;
        plugin.ParameterFolders << parameter.category;
    }
    return plugin;
}

class PluginPageTest : public ::testing::Test {
protected:
    void SetUp() override { storage::ProjectSettings().ProjectWidth = 640; }
    void TearDown() override { storage::ClearProjectSettings(); }

    QRect twips(const QWidget* control) const { return PluginPage::TwipsGeometry(control); }
    template <class T> T* control(int plugin, int parameter) const
    {
        return qobject_cast<T*>(page->ParameterControls(plugin).value(parameter));
    }

    platform::ScopedRecordingMessageBox boxes;
    QWidget host;
    PluginPage* page = new PluginPage(&host);
};

TEST_F(PluginPageTest, WithoutQualifyingPluginsOnlyTheNoteShows)
{
    host.show();
    page->Prepare(PluginPageKind::Frame, {Plugin("fog", {}, true, false)});
    EXPECT_EQ(page->chkPlugin(1), nullptr);
    ASSERT_TRUE(page->txtNoPlugins()->isVisible());
    const QRect note = twips(page->txtNoPlugins());
    EXPECT_EQ(note.topLeft(), QPoint(360, 240));
    EXPECT_EQ(twips(page->picPlugins()).height(), note.y() + note.height() + 240);
    // The whole note shows, without scrolling, at the font in use.
    QApplication::processEvents();
    EXPECT_EQ(page->txtNoPlugins()->verticalScrollBar()->maximum(), 0);
}

TEST_F(PluginPageTest, BoxesAndFramesStackDownThePage)
{
    host.show();
    page->Prepare(PluginPageKind::Hotspot, {Plugin("fog", {{"Thick", 0, "1", ""}, {"Colour", 1, "grey", ""}}),
                                            Plugin("frameonly", {}, false, true),
                                            Plugin("rain", {{"Drops", 1, "", ""}})});
    EXPECT_EQ(page->chkPlugin(2), nullptr);
    EXPECT_EQ(page->chkPlugin(1)->text(), "fog on hotspot");
    page->chkPlugin(1)->click();
    EXPECT_FALSE(page->txtNoPlugins()->isVisible());
    EXPECT_EQ(twips(page->chkPlugin(1)).topLeft(), QPoint(240, 240));
    EXPECT_EQ(twips(page->fmePlugin(1)).topLeft(), QPoint(120, 240));
    EXPECT_EQ(twips(page->fmePlugin(1)).height(), 1050);
    EXPECT_TRUE(page->fmePlugin(1)->isVisible());
    EXPECT_EQ(twips(page->chkPlugin(3)).top(), 1590);
    EXPECT_FALSE(page->fmePlugin(3)->isVisible());
    EXPECT_EQ(twips(page->picPlugins()).height(), 1890);

    // The controls sit in the frame: a check box at 240, a caption and its text box beside it.
    EXPECT_EQ(twips(control<QCheckBox>(1, 0)).topLeft(), QPoint(240, 360));
    const QRect edit = twips(control<QLineEdit>(1, 1));
    EXPECT_EQ(edit.top(), 630);
    EXPECT_EQ(edit.left() + edit.width(), 4815 - 240);

    // The item-usage page captions its boxes for the item.
    page->Prepare(PluginPageKind::ItemUsage, {Plugin("fog", {})});
    EXPECT_EQ(page->chkPlugin(1)->text(), "fog with item");
}

TEST_F(PluginPageTest, DefaultsFillTheControls)
{
    page->Prepare(PluginPageKind::Frame,
                  {Plugin("fog", {{"One", 0, "1", ""}, {"True", 0, "True", ""}, {"Width", 1, "GetProjectWIDTH", ""},
                                  {"Text", 1, "grey", ""}, {"File", 2, "", "5"}, {"Note", 3, "", ""}})});
    page->chkPlugin(1)->setChecked(true);
    EXPECT_TRUE(control<QCheckBox>(1, 0)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(1, 1)->isChecked());
    EXPECT_EQ(control<QLineEdit>(1, 2)->text(), "640");
    EXPECT_EQ(control<QPushButton>(1, 4)->text(), "Click here to select a file...");
    EXPECT_EQ(control<QLabel>(1, 5)->text(), "Note");
    EXPECT_EQ(page->GetPluginsData(), "{fog}True}False}640}grey}");

    // The file link asks the picker for its category and shows the answer.
    QList<int> categories;
    page->chooseFile = [&](int category, const QString&) { categories << category; return QString("fog.wav"); };
    control<QPushButton>(1, 4)->click();
    EXPECT_EQ(categories, QList<int>{5});
    EXPECT_EQ(page->GetPluginsData(), "{fog}True}False}640}grey}fog.wav");
}

TEST_F(PluginPageTest, DataTextTicksPluginsAndFillsTheirControls)
{
    const QList<PluginInfo> plugins{Plugin("fog", {{"A", 1, "", ""}, {"Note", 3, "", ""}, {"B", 1, "", ""}}),
                                    Plugin("bare", {}), Plugin("box", {{"On", 0, "1", ""}})};
    struct Case { QString data; QString stored; };
    const QList<Case> cases{
        {"{fog}one}two", "{fog}one}two"},
        {QString("%1fog%2one%2two%1bare").arg(QChar(164), QChar(165)), "{fog}one}two{bare"},
        {"{box}true", "{box}False"},              // only "True" ticks
        {"{box}True}extra", "{box}True"},         // values beyond the last are ignored
        {"{box", "{box}True"},                    // no value keeps the defaults
        {"", ""},
    };
    for (const Case& c : cases) {
        page->Prepare(PluginPageKind::Hotspot, plugins);
        page->SetPluginsData(c.data);
        EXPECT_EQ(page->GetPluginsData(), c.stored) << c.data.toStdString();
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PluginPageTest, DataThatDoesNotFitShowsTheErrorAndStops)
{
    const QList<PluginInfo> plugins{Plugin("fog", {{"A", 1, "", ""}, {"B", 1, "", ""}}), Plugin("rain", {}),
                                    Plugin("frame", {}, false, true)};
    page->Prepare(PluginPageKind::Hotspot, plugins);
    page->SetPluginsData("{rain{fog}only one{rain");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error Loading Plugins Information");
    EXPECT_TRUE(page->chkPlugin(2)->isChecked());
    EXPECT_EQ(control<QLineEdit>(1, 0)->text(), "only one");

    boxes.clear();
    page->Prepare(PluginPageKind::Hotspot, plugins);
    page->SetPluginsData("{frame{rain");   // enabled, but no box on the hotspot page
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(page->chkPlugin(2)->isChecked());
}

TEST_F(PluginPageTest, DataOfAPluginThatIsNotEnabledIsKeptUnchanged)
{
    page->Prepare(PluginPageKind::Hotspot, {Plugin("fog", {{"A", 1, "", ""}})});
    page->SetPluginsData("{gone}x}y{fog}typed");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(page->GetPluginsData(), "{fog}typed{gone}x}y");
    page->chkPlugin(1)->setChecked(false);
    EXPECT_EQ(page->GetPluginsData(), "{gone}x}y");
}

TEST_F(PluginPageTest, UntickingAndTickingAgainKeepsTypedValues)
{
    host.show();
    page->Prepare(PluginPageKind::Hotspot, {Plugin("fog", {{"A", 1, "start", ""}})});
    page->chkPlugin(1)->click();
    QLineEdit* edit = control<QLineEdit>(1, 0);
    edit->setText("typed");
    page->chkPlugin(1)->click();
    EXPECT_FALSE(page->fmePlugin(1)->isVisible());
    EXPECT_EQ(page->GetPluginsData(), "");
    page->chkPlugin(1)->click();
    EXPECT_EQ(control<QLineEdit>(1, 0), edit);
    EXPECT_EQ(page->GetPluginsData(), "{fog}typed");
}

TEST_F(PluginPageTest, SeparatorsInTextValuesAreRefused)
{
    page->Prepare(PluginPageKind::Hotspot, {Plugin("fog", {{"A", 1, "", ""}})});
    page->chkPlugin(1)->setChecked(true);
    QLineEdit* edit = control<QLineEdit>(1, 0);
    EXPECT_TRUE(page->CheckPluginValues());
    for (const QString& bad : {QString("a{b"), QString("a}b"), QString(QChar(164)), QString(QChar(165))}) {
        boxes.clear();
        edit->setText(bad);
        EXPECT_FALSE(page->CheckPluginValues());
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    // Typed, they are taken out with the same message.
    boxes.clear();
    edit->clear();
    QTest::keyClicks(edit, "x{y");
    EXPECT_EQ(edit->text(), "xy");
    EXPECT_EQ(boxes.shown().size(), 1);
}

} // namespace
