/*
 * Drives the frame editor's text boxes from the mouse to the disk. A right click on the picture
 * asks for the words and then for a font, and the tests check the resulting .lbl file, the label
 * in window().Text and the stored font settings. Dialog answers are queued in the fixture before
 * the click that uses them, and an empty queue acts as Cancel. Files hold positions at 15 units
 * per pixel, so 150,300 is pixel 10,20. Texts are numbered from 1, so window().Text has one more
 * slot than there are texts.
 */
#include "FrameEditorFixture.h"

#include "frame_editor/TextFont.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmText.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/TextBoxFile.h"

#include <QDir>
#include <QPlainTextEdit>

using namespace frame_editor;

namespace {

// Positions are in file units, not pixels. The default colour 0x008000 has a value in the middle
// byte alone, so it is the same green whichever end red is on.
storage::TextBoxFile TextAt(const QString& caption, double x, double y, qint32 colour = 0x008000)
{
    storage::TextBoxFile text;
    text.Caption = caption;
    text.X = x;
    text.Y = y;
    text.FontName = "Arial";
    text.FontSize = 12;
    text.ForeColor = colour;
    return text;
}

// Lists the folder again at each call, so a test sees the files as they are at that moment.
QStringList TextFiles()
{
    return QDir(storage::ProjectPaths().ProjectTempPath).entryList({"*.lbl"}, QDir::Files, QDir::Name);
}

} // namespace

TEST_F(FrameEditorTest, CreatingATextWritesItsFileTooltipAndFont)
{
    // The hotspot is there for the stacking check below; without it there would be no Area[1] to
    // compare with.
    colourFrame("Hall", {{HotspotRect(5, 5, 30, 30), {}, {}}});
    OpenFrameInEditor("Hall");
    answerText("Hello\r\nworld");
    dialogs.fonts.append(Font("Arial", 12, 0x008000));
    press(window().picBack, {10, 20}, Qt::RightButton);

    ASSERT_EQ(textAsked.size(), 1);
    // Index 0 with an empty proposal asks for a new text. An existing text is asked for with its
    // own number and words, as {1, "Sign"} in a later test.
    EXPECT_EQ(textAsked[0], (std::pair<int, QString>{0, QString()}));
    // The dialog proposed the settings' font: Arial 12, regular, dark green.
    ASSERT_EQ(dialogs.shownFonts.size(), 1);
    // 32768 is 0x008000 in decimal, the same number that is expected as a setting at the end of
    // the creation.
    EXPECT_EQ(dialogs.shownFonts[0], Font("Arial", 12, 32768));
    EXPECT_EQ(TextFiles(), QStringList{"Text01.lbl"});
    const storage::TextBoxFile file = storage::LoadTextBoxFile(temp("Text01.lbl"));
    EXPECT_EQ(file.X, 150);
    EXPECT_EQ(file.Y, 300);
    EXPECT_EQ(file.Caption, "Hello\r\nworld");
    ASSERT_EQ(window().Text.size(), 2u);
    EXPECT_EQ(window().Text[1]->toolTip(), " TextBox #1  Pos:(10,20)  Font: Arial  Size: 12 ");
    // The hotspot is restacked above the new text.
    const QObjectList order = window().picBack->children();
    // Qt paints later children over earlier ones, so a smaller index means lower in the stack. A
    // text above the hotspot would cover it.
    EXPECT_LT(order.indexOf(window().Text[1]), order.indexOf(window().Area[1]));
    EXPECT_EQ(platform::SettingsStore().GetSetting("Settings", "A", "LastFontColor"), "32768");

    // Packing and unpacking keep the lines.
    OpenFrameInEditor("Hall");
    EXPECT_EQ(window().Text[1]->text(), "Hello\r\nworld");
    EXPECT_EQ(storage::LoadTextBoxFile(temp("Text01.lbl")).Caption, "Hello\r\nworld");
}

// The number comes from the files on disk and is the lowest one not in use: 1 to 3 taken gives 4,
// removing 2 gives 2 again, and 1 to 99 taken gives 100. Numbers are padded to two digits, and 100
// simply grows to three.
TEST_F(FrameEditorTest, TextFilesTakeTheFirstFreeNumber)
{
    QList<storage::TextBoxFile> texts;
    for (int n = 1; n <= 3; ++n)
        texts.append(TextAt(QString("t%1").arg(n), n * 150, 150));
    colourFrame("Hall", {}, texts);
    OpenFrameInEditor("Hall");
    EXPECT_EQ(window().FreeTextIndex(), temp("Text04.lbl"));
    window().SelectedTextIndex = 2;
    window().RemoveSelectedText();
    // The removed text leaves a null slot, so text 3 keeps its index and still matches Text03.lbl.
    // Code that walks window().Text has to expect such gaps.
    EXPECT_EQ(window().Text[2], nullptr);
    EXPECT_EQ(window().FreeTextIndex(), temp("Text02.lbl"));
    // These files are written without labels in the window, where slot 2 is still empty. An answer
    // of 100 therefore shows that the files are searched and not window().Text.
    for (int n = 1; n <= 99; ++n)
        storage::SaveTextBoxFile(temp(storage::TextBoxFileName(n)), TextAt("x", 0, 0));
    EXPECT_EQ(window().FreeTextIndex(), temp("Text100.lbl"));
}

TEST_F(FrameEditorTest, CancellingTheTextOrTheFontLeavesNoLabelFileOrSetting)
{
    colourFrame("Hall");
    OpenFrameInEditor("Hall");
    press(window().picBack, {10, 20}, Qt::RightButton); // the text dialog cancelled
    answerText("Words");
    press(window().picBack, {10, 20}, Qt::RightButton); // the font dialog cancelled
    // Two clicks but one font dialog: the first click ended at the cancelled text dialog and did
    // not go on to the font.
    EXPECT_EQ(dialogs.shownFonts.size(), 1);
    EXPECT_EQ(window().Text.size(), 1u);
    EXPECT_TRUE(TextFiles().isEmpty());
    EXPECT_TRUE(platform::SettingsStore().GetSetting("Settings", "A", "LastFontName").isEmpty());
}

TEST_F(FrameEditorTest, ChangingATextKeepsAnExactColourAndWritesOnlyRealChanges)
{
    const qint32 exact = 0x2050A0; // none of the sixteen
    colourFrame("Hall", {}, {TextAt("Sign", 150, 300, exact)});
    OpenFrameInEditor("Hall");
    // ChangeText works on the selected text, so the index has to be set before the first call.
    window().SelectedTextIndex = 1;
    const QByteArray before = project->readFile("Temp/Text01.lbl");

    // The same text, or none, writes nothing.
    answerText("Sign");
    // ChangeText(0) goes through the text dialog and ChangeText(1) through the font dialog. One
    // answer is queued for two calls, so the first gets the unchanged "Sign" and the second is
    // cancelled.
    window().ChangeText(0);
    window().ChangeText(0);
    EXPECT_EQ(project->readFile("Temp/Text01.lbl"), before);
    EXPECT_EQ(textAsked.last(), (std::pair<int, QString>{1, QString("Sign")}));

    // "Change font..." with the preselected colour left alone keeps the exact colour.
    ASSERT_EQ(dialogs.fonts.size(), 0);
    // A cancelled font dialog still records what it proposed. This round is used to learn the
    // preselected colour, which the next round hands back as if the user had not touched it.
    dialogs.fonts.append(std::nullopt);
    window().ChangeText(1);
    ASSERT_EQ(dialogs.shownFonts.size(), 1);
    const qint32 preselected = dialogs.shownFonts[0].colour;
    // The exact colour cannot be preselected, so the dialog proposes another one. If that proposal
    // were saved as it comes back, a change of font alone would alter the colour.
    EXPECT_NE(preselected, exact);
    EXPECT_EQ(project->readFile("Temp/Text01.lbl"), before);
    dialogs.fonts.append(Font("Verdana", 20, preselected));
    window().ChangeText(1);
    storage::TextBoxFile file = storage::LoadTextBoxFile(temp("Text01.lbl"));
    EXPECT_EQ(file.ForeColor, exact);
    EXPECT_EQ(file.FontName, "Verdana");
    EXPECT_EQ(file.X, 150);
    // Only creation stores the font.
    EXPECT_TRUE(platform::SettingsStore().GetSetting("Settings", "A", "LastFontName").isEmpty());
    // The text changed or moved last proposes the next font.
    EXPECT_EQ(window().CurrentFont.name, "Verdana");

    // Moving by dragging: the grasped point lands under the pointer.
    QLabel* label = window().Text[1];
    // The label is grasped 3 pixels right of and 4 below its corner. Releasing at 203,104
    // therefore puts the corner at 200,100, which the file holds as 3000 and 1500.
    press(label, label->pos() + QPoint(3, 4));
    release(window().picBack, {203, 104});
    file = storage::LoadTextBoxFile(temp("Text01.lbl"));
    EXPECT_EQ(file.X, 200 * 15);
    EXPECT_EQ(file.Y, 100 * 15);
    EXPECT_EQ(label->pos(), QPoint(200, 100));
}

TEST_F(FrameEditorTest, ChangeTextWritesNothingAfterAFailedRead)
{
    colourFrame("Hall", {}, {TextAt("Sign", 150, 300)});
    OpenFrameInEditor("Hall");
    // The file is cut short after the frame was opened, so the read that fails is the one inside
    // ChangeText and not the one that loads the frame. The bytes must be the same afterwards, or a
    // half-read text would replace the user's file.
    project->writeFile("Temp/Text01.lbl", "\"Sign\"\r\n150\r\n");
    window().SelectedTextIndex = 1;
    window().ChangeText(3, {50, 50});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to load or modify text information."));
    EXPECT_EQ(project->readFile("Temp/Text01.lbl"), "\"Sign\"\r\n150\r\n");
}

TEST_F(FrameEditorTest, ABrokenThirdTextOfFiveShowsTwoAndTheMessage)
{
    QList<storage::TextBoxFile> texts;
    for (int n = 1; n <= 5; ++n)
        texts.append(TextAt(QString("t%1").arg(n), n * 150, 150));
    colourFrame("Hall", {}, texts);
    OpenFrameInEditor("Hall");
    // The working copy is broken after the frame was opened, and the reload then reads it again.
    project->writeFile("Temp/Text03.lbl", "\"t3\"\r\n");
    ReloadCurrentFrame();
    // Slots 0 to 3: the third label exists by the time its file fails, but stays hidden, and texts
    // 4 and 5 get no label at all.
    ASSERT_EQ(window().Text.size(), 4u);
    // isVisibleTo asks whether the label would show if the picture did, so the result does not
    // depend on the window being on screen.
    EXPECT_TRUE(window().Text[1]->isVisibleTo(window().picBack));
    EXPECT_TRUE(window().Text[2]->isVisibleTo(window().picBack));
    EXPECT_FALSE(window().Text[3]->isVisibleTo(window().picBack));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error Loading TextBox");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Error loading TextBox #3. The remaining TextBoxes (if any) will NOT "
                                                 "be loaded. The error description is: "));
}

TEST_F(FrameEditorTest, AHandheldProjectShowsTheNoticeInsteadOfTheTextDialog)
{
    colourFrame("Hall");
    OpenFrameInEditor("Hall");
    storage::ProjectSettings().TargetPlatform = 1;
    // The notice goes through the skinned message box, which has its own recorder. It must exist
    // before the click, while the ordinary boxes are expected to stay empty.
    platform::ScopedRecordingSkinnedMessageBox notices;
    press(window().picBack, {10, 20}, Qt::RightButton);
    EXPECT_TRUE(textAsked.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(notices.shown().size(), 1);
    const platform::SkinnedMessageRequest& notice = notices.shown()[0];
    EXPECT_EQ(notice.title, "Text creation currently disabled");
    // The eight backslashes in the source are four in the text itself.
    EXPECT_TRUE(notice.text.contains("some text.\\\\\\\\However, this feature"));
    EXPECT_TRUE(notice.text.contains("for the PSP. The feature"));
    EXPECT_EQ(notice.buttons, QStringList{"Close"});
    EXPECT_EQ(notice.icon, platform::SkinnedIcon::Information);
    EXPECT_EQ(notice.placement, platform::SkinnedPlacement::ScreenCentre);
    EXPECT_FALSE(notice.neverDisplayAgainOption);
}

TEST_F(FrameEditorTest, TheTextDialogRefusesNoTextAndQuotesAndStaysOpen)
{
    struct Case {
        QString entered;
        QString message;
    };
    const Case cases[] = {{"", "No text entered."}, {"say \"hi\"", "You cannot use quotation marks."}};
    for (const Case& c : cases) {
        // The recorder keeps the boxes of the previous round, so without this the second case
        // would count two.
        boxes.clear();
        frmText dialog(0, QString());
        dialog.show();
        dialog.txtText->setPlainText(c.entered);
        dialog.ClickOK();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_TRUE(dialog.isVisible());
        // The dialog hands out its text after an accepted OK. A refused entry must not be readable
        // here, or a caller could store the quotation marks.
        EXPECT_TRUE(dialog.TextDialogText().isEmpty());
    }
    // The accepted path: an existing text, index 1, is confirmed without a change. It comes back
    // with its line break and the dialog closes.
    frmText dialog(1, "One\ntwo");
    EXPECT_EQ(dialog.lblFormCaption->text(), "Edit Text");
    dialog.show();
    dialog.ClickOK();
    EXPECT_EQ(dialog.TextDialogText(), "One\ntwo");
    EXPECT_FALSE(dialog.isVisible());
}
