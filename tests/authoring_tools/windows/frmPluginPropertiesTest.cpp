// The plugin properties dialog over a plugins folder: the file's items to the fields and back, the
// checks before saving, the parameter, variable and component commands, and saving under a new
// name.
#include "EditorWindowFixture.h"
#include "authoring_tools/windows/frmPluginProperties.h"
#include "platform/SequentialFile.h"
#include "kit/ClickableLabel.h"
#include "tests/authoring_tools/PluginFolderFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

using authoring_tools::frmPluginProperties;
using plugin_fixture::PluginContent;
using scripting::PluginInfo;

class PluginPropertiesTest : public ::testing::Test, public PluginFolderFixture {
protected:
    void SetUp() override { storage::SetOpenFileDialogService(&inputs); }
    void TearDown() override { storage::SetOpenFileDialogService(nullptr); }

    // A dialog whose fields pass every check.
    std::unique_ptr<frmPluginProperties> validDialog()
    {
        auto dialog = std::make_unique<frmPluginProperties>();
        dialog->txtPluginFileName->setText("Fog");
        dialog->txtPluginName->setText("Fog machine");
        dialog->SetInternalName("plugin12345");
        return dialog;
    }
    QStringList rows(const frmPluginProperties& dialog) const
    {
        QStringList list;
        for (int i = 0; i < dialog.ListParameters->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.ListParameters->topLevelItem(i);
            list << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join('|');
        }
        return list;
    }

    ScriptedInputBoxes inputs;
};

void ExpectSamePlugin(const PluginInfo& got, const PluginInfo& expected)
{
    for (const auto& [left, right] :
         {std::pair{got.ConfigurationUtility, expected.ConfigurationUtility}, std::pair{got.Name, expected.Name},
          std::pair{got.Description, expected.Description}, std::pair{got.InternalName, expected.InternalName},
          std::pair{got.OnLoadCode, expected.OnLoadCode}, std::pair{got.OnFrameBeforeCode, expected.OnFrameBeforeCode},
          std::pair{got.GlobalProcedures, expected.GlobalProcedures},
          std::pair{got.HotspotCaption, expected.HotspotCaption},
          std::pair{got.HotspotItemCaption, expected.HotspotItemCaption},
          std::pair{got.HotspotProcedure, expected.HotspotProcedure}, std::pair{got.FrameCaption, expected.FrameCaption},
          std::pair{got.FrameProcedure, expected.FrameProcedure},
          std::pair{got.OnFrameAfterCode, expected.OnFrameAfterCode}})
        EXPECT_EQ(left, right);
    EXPECT_EQ(got.IntegerVariables, expected.IntegerVariables);
    EXPECT_EQ(got.VariantVariables, expected.VariantVariables);
    EXPECT_EQ(got.HasHotspotCommand, expected.HasHotspotCommand);
    EXPECT_EQ(got.HasFrameCommand, expected.HasFrameCommand);
    EXPECT_EQ(got.ParameterCaptions, expected.ParameterCaptions);
    EXPECT_EQ(got.ParameterTypes, expected.ParameterTypes);
    EXPECT_EQ(got.ParameterDefaults, expected.ParameterDefaults);
    EXPECT_EQ(got.ParameterFolders, expected.ParameterFolders);
    EXPECT_EQ(got.Components, expected.Components);
    EXPECT_EQ(got.UsesDirectX7, expected.UsesDirectX7);
}

TEST_F(PluginPropertiesTest, EveryItemRoundTripsThroughTheFieldsAndSavingWritesVersionFive)
{
    for (int version = 1; version <= 5; ++version) {
        PluginContent content = Plain("Stored", "Fog machine", "fog");
        content.parameters.append({"File", 2, "", "5"});
        PluginInfo source = plugin_fixture::PluginOf(content);
        source.ConfigurationUtility = "";
        installBytes("Fog.pl1", scripting::PluginFileBytes(source, QDate(2020, 1, 2), version));
        // What the older versions do not hold comes back empty.
        if (version < 2) {
            for (QString& value : source.ParameterDefaults)
                value.clear();
            for (QString& value : source.ParameterFolders)
                value.clear();
        }
        if (version < 3)
            source.OnFrameAfterCode.clear();
        if (version < 5)
            source.UsesDirectX7 = false;

        frmPluginProperties dialog;
        dialog.LoadPlugin("Fog.pl1");
        EXPECT_EQ(dialog.txtPluginFileName->text(), "Fog");   // the file's name, not the stored one
        ExpectSamePlugin(dialog.PluginFromFields(), source);
        EXPECT_FALSE(dialog.txtHotspot[2]->isHidden());
        ASSERT_TRUE(dialog.ClickOK()) << version << " " << lastText().toStdString();
        int written = 0;
        const PluginInfo saved = scripting::ReadPluginFile(pluginsPath() + "Fog.pl1", &written);
        EXPECT_EQ(written, 5);
        EXPECT_EQ(saved.FileName, "Fog");
        EXPECT_EQ(saved.SaveDate, QDate::currentDate().toString("MM/dd/yyyy"));
        EXPECT_FALSE(saved.Compiled || saved.Encrypted);
        ExpectSamePlugin(saved, source);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << lastText().toStdString();
}

TEST_F(PluginPropertiesTest, ANewPluginSavedAtOnceHoldsEmptyFieldsAndQuotesComeBack)
{
    auto dialog = validDialog();
    EXPECT_FALSE(dialog->txtHotspot[0]->isVisibleTo(dialog.get()));
    dialog->txtOnLoad->setPlainText("Action.Message \"Fog\"");
    ASSERT_TRUE(dialog->ClickOK());
    const QByteArray bytes = [&] { QFile f(pluginsPath() + "Fog.pl1"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_TRUE(bytes.contains("\"Action.Message ~Fog~\""));
    const PluginInfo saved = scripting::ReadPluginFile(pluginsPath() + "Fog.pl1");
    EXPECT_EQ(saved.InternalName, "plugin12345");
    EXPECT_TRUE(saved.IntegerVariables.isEmpty() && saved.ParameterCaptions.isEmpty());
    EXPECT_FALSE(saved.HasHotspotCommand || saved.HasFrameCommand || saved.UsesDirectX7);

    frmPluginProperties again;
    again.LoadPlugin("Fog.pl1");
    EXPECT_EQ(again.txtOnLoad->toPlainText(), "Action.Message \"Fog\"");
}

TEST_F(PluginPropertiesTest, ChecksRefuseTheFirstFaultOnItsTab)
{
    temp.write("Shared/Plugins/notes.txt", "x");
    struct Case {
        QString name;
        std::function<void(frmPluginProperties&)> spoil;
        int tab;
        QString title;
    };
    const QList<Case> cases{
        {"empty file name", [](auto& d) { d.txtPluginFileName->clear(); }, 0, "No File Name Entered"},
        {"file name", [](auto& d) { d.txtPluginFileName->setText("a/b"); }, 0, ""},
        {"internal name", [](auto& d) { d.txtPluginInternalName->setText("a,b"); }, 0, ""},
        {"utility name", [](auto& d) { d.txtConfigurationUtility->setText("a*b"); }, 0, ""},
        {"utility not executable", [](auto& d) { d.txtConfigurationUtility->setText("notes.txt"); }, 0, "Not An Executable"},
        {"utility missing", [](auto& d) { d.txtConfigurationUtility->setText("abc"); }, 0, "File Not Found"},
        {"name", [](auto& d) { d.txtPluginName->clear(); }, 0, "No Name Entered"},
        {"no internal name", [](auto& d) { d.txtPluginInternalName->clear(); }, 0, "No Internal Name Entered"},
        {"code", [](auto& d) { d.txtOnFrameAfter->setPlainText("a ~ b"); }, 1, "Invalid Character"},
        {"procedures", [](auto& d) { d.txtGlobalProcedures->setPlainText("~"); }, 2, "Invalid Character"},
        {"description", [](auto& d) { d.txtPluginDescription->setPlainText("~"); }, 0, "Invalid Character"},
        {"parameter", [](auto& d) { new QTreeWidgetItem(d.ListParameters, {"a~", "Label", "", ""}); }, 4, "Invalid Character"},
        {"caption", [](auto& d) { d.txtFrame[0]->setText("~"); }, 4, "Invalid Character"},
        {"hotspot procedure", [](auto& d) { d.chkHotspot->setChecked(true); }, 4, "No VBScript Procedure Specified"},
        {"frame procedure", [](auto& d) { d.chkFrame->setChecked(true); }, 4, "No VBScript Procedure Specified"},
        {"quoted name", [](auto& d) { d.txtPluginName->setText("a\"b"); }, 0, "Invalid Character"},
        {"integer", [](auto& d) { d.ListInteger->addItem("a\"b"); }, 3, "Invalid Character"},
        {"variant", [](auto& d) { d.ListVariant->addItem("a\"b"); }, 3, "Invalid Character"},
        {"component", [](auto& d) { d.ListComponents->addItem("a\"b"); }, 5, "Invalid Character"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        auto dialog = validDialog();
        dialog->SSTab1->setCurrentIndex(c.tab == 0 ? 5 : 0);
        c.spoil(*dialog);
        boxes.queueAnswer(platform::AnswerNo);
        EXPECT_FALSE(dialog->CheckValidity()) << c.name.toStdString();
        EXPECT_EQ(dialog->CurrentTab(), c.tab) << c.name.toStdString();
        ASSERT_EQ(boxes.shown().size(), 1) << c.name.toStdString();
        EXPECT_EQ(boxes.shown()[0].title, c.title) << c.name.toStdString();
        boxes.queueAnswer(platform::AnswerNo);
        EXPECT_FALSE(dialog->ClickOK());
        EXPECT_FALSE(QFile::exists(pluginsPath() + "Fog.pl1"));
    }
    // A utility that is there and runs passes; one answered Yes goes on.
    QFile tool(temp.write("Shared/Plugins/Tool.EXE", "#!/bin/sh\n"));
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);
    auto dialog = validDialog();
    dialog->txtConfigurationUtility->setText("Tool.EXE");
    boxes.clear();
    EXPECT_TRUE(dialog->CheckValidity());
    dialog->txtConfigurationUtility->setText("gone.exe");
    boxes.queueAnswer(platform::AnswerYes);
    EXPECT_TRUE(dialog->CheckValidity());
    dialog->txtConfigurationUtility->setText(" ");
    EXPECT_TRUE(dialog->CheckValidity());
    EXPECT_EQ(dialog->txtConfigurationUtility->text(), "");
}

TEST_F(PluginPropertiesTest, ParametersAreAskedForCheckedEditedAndMoved)
{
    frmPluginProperties dialog;
    // Check box: "2" and "0.5" are refused, then "1".
    inputs.answers = {"Thick", "2", "0.5", "1"};
    EXPECT_EQ(dialog.AddParameter(0, "", "", "", ""), 1);
    EXPECT_EQ(titles(), (QStringList{"Invalid Number", "Invalid Number"}));
    EXPECT_EQ(boxes.shown()[0].text, "You must enter either 0 or 1.");
    EXPECT_TRUE(inputs.asked[1].endsWith("|Add Parameter|0"));
    // File box: "0", "10" and "x" are refused.
    boxes.clear();
    inputs.answers = {"Sound", "0", "10", "x", "5"};
    EXPECT_EQ(dialog.AddParameter(2, "", "", "", ""), 2);
    EXPECT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, "You must enter a number between 1 and 9");
    inputs.answers = {"Colour", ""};
    EXPECT_EQ(dialog.AddParameter(1, "", "", "", ""), 3);   // an empty default is taken
    inputs.answers = {"Note"};
    EXPECT_EQ(dialog.AddParameter(3, "", "", "", ""), 4);
    inputs.answers = {"Cancelled"};
    EXPECT_EQ(dialog.AddParameter(0, "", "", "", ""), 0);   // cancelled at the position
    EXPECT_EQ(rows(dialog), (QStringList{"Thick|CheckBox (bool)|1|", "Sound|FileBox (string)||5",
                                          "Colour|TextBox (string)||", "Note|Label||"}));

    // Editing keeps the row's type and place and offers its values.
    inputs.asked.clear();
    inputs.answers = {"Loud", "7"};
    dialog.ListParameters->topLevelItem(1)->setSelected(true);
    dialog.cmdEdit_Click();
    EXPECT_EQ(inputs.asked, (QStringList{"Enter parameter caption:|Add Parameter|Sound"}) + QStringList{inputs.asked.value(1)});
    EXPECT_TRUE(inputs.asked.value(1).endsWith("|Add Parameter|5"));
    EXPECT_EQ(rows(dialog)[1], "Loud|FileBox (string)||7");
    EXPECT_EQ(rows(dialog).size(), 4);
    inputs.answers = {};   // cancelled: nothing changes
    dialog.cmdEdit_Click();
    EXPECT_EQ(rows(dialog)[1], "Loud|FileBox (string)||7");

    // Moving follows the selection; the ends do nothing.
    dialog.ListParameters->clearSelection();
    dialog.ListParameters->topLevelItem(0)->setSelected(true);
    const QStringList before = rows(dialog);
    dialog.cmdMoveParameterUp_Click();
    EXPECT_EQ(rows(dialog), before);
    dialog.cmdMoveParameterDown_Click();
    EXPECT_EQ(rows(dialog)[1], before[0]);
    EXPECT_TRUE(dialog.ListParameters->topLevelItem(1)->isSelected());
    dialog.ListParameters->clearSelection();
    dialog.ListParameters->topLevelItem(3)->setSelected(true);
    const QStringList moved = rows(dialog);
    dialog.cmdMoveParameterDown_Click();
    EXPECT_EQ(rows(dialog), moved);
    EXPECT_FALSE(dialog.SwapParameters(1, 5));
    EXPECT_TRUE(dialog.SwapParameters(2, 2));
    dialog.cmdRemoveParameter_Click();
    EXPECT_EQ(rows(dialog).size(), 3);
}

TEST_F(PluginPropertiesTest, VariablesAndComponentsAreAddedWithTheirRefusals)
{
    frmPluginProperties dialog;
    inputs.answers = {"FogOn", "a\"b", ""};
    dialog.cmdAddInteger_Click();
    dialog.cmdAddInteger_Click();
    dialog.cmdAddInteger_Click();
    EXPECT_EQ(dialog.ListInteger->count(), 1);
    EXPECT_EQ(boxes.shown().size(), 1);   // no quotes
    EXPECT_TRUE(inputs.asked[0].startsWith("Enter integer variable|Add Variable"));

    boxes.clear();
    temp.write("Shared/Plugins/x.ocx", "x");
    QStringList picks{"x.ocx", "X.OCX", "y.ocx", "../x.ocx", ""};
    dialog.chooseComponent = [&] { return picks.takeFirst(); };
    for (int i = 0; i < 5; ++i)
        dialog.cmdAddComponent_Click();
    EXPECT_EQ(dialog.ListComponents->count(), 1);
    EXPECT_EQ(titles(), (QStringList{"File Already Added", "File Not Found", "File Not Found"}));
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("The file \"y.ocx\" was not found."));
}

TEST_F(PluginPropertiesTest, EnlargeLinksOpenTheScriptEditorInTheirModes)
{
    frmPluginProperties dialog;
    QList<std::tuple<QWidget*, int, bool>> opened;
    dialog.enlarge = [&](QWidget* box, int mode, bool procedures) { opened.append({box, mode, procedures}); };
    for (kit::ClickableLabel* link : dialog.lblEnlarge)
        emit link->clicked();
    const QList<std::tuple<QWidget*, int, bool>> expected{
        {dialog.txtPluginDescription, 2, false}, {dialog.txtOnLoad, 1, false}, {dialog.txtOnFrameBefore, 1, false},
        {dialog.txtOnFrameAfter, 1, false}, {dialog.txtGlobalProcedures, 1, true}};
    EXPECT_EQ(opened, expected);
}

TEST_F(PluginPropertiesTest, RenamingWritesTheNewFileBeforeRemovingTheOld)
{
    install(Plain("Old", "Fog machine", "fog"));
    {
        frmPluginProperties dialog;
        dialog.LoadPlugin("Old.pl1");
        dialog.txtPluginFileName->setText("OLD");
        ASSERT_TRUE(dialog.ClickOK());
    }
    EXPECT_EQ(QDir(pluginsPath()).entryList(QDir::Files), QStringList{"OLD.pl1"});
    {
        frmPluginProperties dialog;
        dialog.LoadPlugin("OLD.pl1");
        dialog.txtPluginFileName->setText("New");
        ASSERT_TRUE(dialog.ClickOK());
    }
    EXPECT_EQ(QDir(pluginsPath()).entryList(QDir::Files), QStringList{"New.pl1"});

    // A save that fails keeps the dialog open and the old file.
    frmPluginProperties dialog;
    dialog.LoadPlugin("New.pl1");
    dialog.txtPluginFileName->setText("Newer");
    temp.mkdir("Shared/Plugins/Newer.pl1");   // a folder where the file would go
    EXPECT_FALSE(dialog.ClickOK());
    EXPECT_EQ(titles(), QStringList{"Error"});
    EXPECT_TRUE(lastText().startsWith("Error saving plugin information.\n\n"));
    EXPECT_TRUE(QFile::exists(pluginsPath() + "New.pl1"));
}

TEST_F(PluginPropertiesTest, ADamagedFileKeepsWhatWasReadWithAMessage)
{
    const QByteArray whole = plugin_fixture::PluginBytes(Plain("Fog", "Fog machine", "fog"));
    installBytes("Cut.pl1", whole.left(whole.indexOf("fog") + 4));
    frmPluginProperties dialog;
    dialog.LoadPlugin("Cut.pl1");
    EXPECT_EQ(titles(), QStringList{"Error"});
    EXPECT_TRUE(lastText().startsWith("Error loading plugin information.\n\n"));
    EXPECT_EQ(dialog.txtPluginName->text(), "Fog machine");
    EXPECT_EQ(dialog.txtPluginFileName->text(), "Cut");
}

} // namespace
