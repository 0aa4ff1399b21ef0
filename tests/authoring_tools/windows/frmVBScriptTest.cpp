/*
 * Drives the script and text editing window with simulated keys and mouse clicks and with direct
 * calls to its Click methods. Tests build a window, let SetType choose the mode and the starting
 * text, and show it where keys or closing matter. Results are read from the caption, links, text
 * and colours, and from where the text ends up: the project's Procedures file in mode 0, or the
 * caller's ScriptTextHolder in modes 1 and 2. The fixture supplies the project files, the settings
 * and the record of message boxes.
 */
#include "authoring_tools/windows/frmVBScript.h"

#include "EditorWindowFixture.h"
#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "kit/ClickableLabel.h"
#include "storage/ProjectProcedures.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>

using namespace authoring_tools;

namespace {

// Collects tags, not captions, because a caption can be replaced, as with "Test now". isVisibleTo
// asks whether a link would show if the window did, so a window not yet shown does not empty the
// list.
QStringList ShownLinks(const frmVBScript& window)
{
    QStringList tags;
    for (const kit::ClickableLabel* link : window.lblStatusBarLink)
        if (link->isVisibleTo(&window))
            tags.append(link->property("Tag").toString());
    return tags;
}

QTextCharFormat FormatAt(const frmVBScript& window, int position)
{
    // QTextCursor::charFormat describes the character before the cursor, so the cursor goes one
    // past the wanted one: position 0 is read from cursor position 1.
    QTextCursor cursor(window.RTF1->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// A character with no foreground set gives a default QBrush, whose colour is black. Comparing with
// Qt::black therefore shows that nothing coloured it.
QColor ColourAt(const frmVBScript& window, int position)
{
    return FormatAt(window, position).foreground().color();
}

void PlaceCaret(frmVBScript& window, int position)
{
    // textCursor() returns a copy; moving it has no effect on the editor until setTextCursor hands
    // it back.
    QTextCursor cursor = window.RTF1->textCursor();
    cursor.setPosition(position);
    window.RTF1->setTextCursor(cursor);
}

class ScriptEditor : public EditorWindowTest {};

} // namespace

// Every call passes "given", so the expected text shows which source wins: mode 0 takes the stored
// procedures, mode 1 takes the box if there is one, and mode 2 keeps the given text even when it
// has a box.
TEST_F(ScriptEditor, SetTypePreparesEachMode)
{
    project.writeProcedures("Sub Greet()\r\nEnd Sub");
    HiddenTextHolder box("x = 1");
    struct Case {
        int mode;
        ScriptTextHolder* box;
        bool procedures;
        QString title;
        bool locked;
        bool disableApply;
        QString caption;
        QString text;
        QString font;
        bool wraps;
        QStringList linksAfterAKey;
    };
    // An empty title leaves the mode's own caption, and any other title replaces it. Locking
    // removes Cancel, and mode 2 has neither Apply nor Help even though disableApply is false.
    const QList<Case> cases = {
        {0, nullptr, false, "", false, false, "VBScript Global Procedures", "Sub Greet()\nEnd Sub", "Courier New", false,
         {"ok", "cancel", "apply", "help"}},
        {1, &box, false, "", false, false, "VBScript Code", "x = 1", "Courier New", false, {"ok", "cancel", "apply", "help"}},
        {1, nullptr, true, "", false, false, "VBScript Procedures", "given", "Courier New", false,
         {"ok", "cancel", "apply", "help"}},
        {1, nullptr, true, "The code below is about to be executed.", true, true,
         "The code below is about to be executed.", "given", "Courier New", false, {"ok", "help"}},
        {2, &box, false, "", false, false, "Text Editor", "given", "Arial", true, {"ok", "cancel"}},
        {2, nullptr, false, "Plugin Description", true, false, "Plugin Description", "given", "Arial", true, {"ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " " + std::to_string(c.mode));
        frmVBScript window;
        window.SetType(c.mode, c.box, c.procedures, "given", c.title, c.locked, QString(), c.disableApply);
        EXPECT_EQ(window.lblFormCaption->text(), c.caption);
        EXPECT_EQ(window.RTF1->toPlainText(), c.text);
        EXPECT_EQ(window.RTF1->font().family(), c.font);
        EXPECT_EQ(window.RTF1->lineWrapMode() != QTextEdit::NoWrap, c.wraps);
        EXPECT_EQ(window.RTF1->isReadOnly(), c.locked);
        EXPECT_EQ(window.lblLeftStatusBar->isVisibleTo(&window), !c.locked);
        window.show();
        // Apply appears only after a key has marked the line, so a key is pressed before the links
        // are read.
        QTest::keyClick(window.RTF1, Qt::Key_A);
        EXPECT_EQ(ShownLinks(window), c.linksAfterAKey);
        // Esc cancels whether or not Cancel is shown.
        QTest::keyClick(window.RTF1, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    // The windows that held this box were typed into and then cancelled, so its first text must
    // have survived.
    EXPECT_EQ(box.Text(), "x = 1");
}

TEST_F(ScriptEditor, ApplyCaptionAndCloseImage)
{
    frmVBScript window;
    window.SetType(1, nullptr, false, "x", "", false, "Test now", false);
    // The seventh argument of SetType names the link at index 2. The text can be checked while the
    // link is still hidden.
    EXPECT_EQ(window.lblStatusBarLink[2]->text(), "Test now");
    window.show();
    QTest::mouseClick(window.ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// A script with a syntax error must stop OK before anything is written: one box, no file and the
// window still open. The corrected script then passes through the same window, is saved and closes
// it.
TEST_F(ScriptEditor, ProceduresOkChecksSyntaxThenSavesEnciphered)
{
    // Starting from "0" proves that the "1" read later was set by the save.
    project.writeMoreValue("ProcEncr", "0");
    frmVBScript window;
    window.SetType(0, nullptr, false, "", "", false, "", false);
    window.show();
    window.RTF1->setPlainText("Sub Greet(\nEnd Sub");
    EXPECT_FALSE(window.ClickOK());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Script");
    EXPECT_FALSE(QFile::exists(project.file("Config/Procedures")));

    window.RTF1->setPlainText("Sub Greet()\n  Action.Message \"Hello\"\nEnd Sub");
    EXPECT_TRUE(window.ClickOK());
    EXPECT_FALSE(window.isVisible());
    // The heading stays readable in the file while the script below it does not, so the
    // procedure's name must not be found in the bytes.
    const QByteArray bytes = project.readFile("Config/Procedures");
    EXPECT_TRUE(bytes.startsWith("PROJECT PROCEDURES\r\n------------------\r\nVersion 4.7.1\r\n"));
    EXPECT_FALSE(bytes.contains("Greet"));
    EXPECT_EQ(storage::ReadMoreValue("ProcEncr"), "1");
    platform::MessageRequests problems;
    // Loading turns the saved bytes back into the script, with the editor's \n line breaks now
    // \r\n.
    EXPECT_EQ(storage::LoadProjectProcedures(problems), "Sub Greet()\r\n  Action.Message \"Hello\"\r\nEnd Sub");
}

TEST_F(ScriptEditor, FailedSaveKeepsTheWindowOpenWithItsText)
{
    frmVBScript window;
    window.SetType(0, nullptr, false, "", "", false, "", false);
    window.show();
    window.RTF1->setPlainText("Sub Keep()\nEnd Sub");
    {
        // The callback fails a step by returning an error text and lets it pass by returning an
        // empty string. Only a rename onto a path ending in "Procedures" fails here; other steps
        // and files are left alone.
        platform::ScopedAtomicWriteFault fault([](platform::AtomicWriteStep step, const QString& target) {
            return step == platform::AtomicWriteStep::Rename && target.endsWith("Procedures") ? QString("disk full")
                                                                                             : QString();
        });
        EXPECT_FALSE(window.ClickOK());
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.RTF1->toPlainText(), "Sub Keep()\nEnd Sub");
    // An assertion, because last() must not be called on an empty list.
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.startsWith("Error saving project procedures. "));
}

TEST_F(ScriptEditor, CodeModeWritesTheCallersBoxOnOkAndApply)
{
    HiddenTextHolder box("a = 1");
    frmVBScript window;
    window.SetType(1, &box, false, "", "", false, "", false);
    window.show();
    // "a = 1" has five characters, so position 5 is its end and typing 2 gives "a = 12".
    PlaceCaret(window, 5);
    QTest::keyClicks(window.RTF1, "2");
    EXPECT_TRUE(ShownLinks(window).contains("apply"));
    EXPECT_TRUE(window.ClickApply());
    EXPECT_EQ(box.Text(), "a = 12");
    EXPECT_TRUE(window.isVisible());
    // Applying hides the link again, until another key marks a line.
    EXPECT_FALSE(ShownLinks(window).contains("apply"));

    // A syntax error stores nothing.
    window.RTF1->setPlainText("a = = 1");
    EXPECT_FALSE(window.ClickOK());
    EXPECT_EQ(box.Text(), "a = 12");

    window.RTF1->setPlainText("a = 3\nb = 4");
    EXPECT_TRUE(window.ClickOK());
    // The box receives the editor's \n as it is, unlike the Procedures file, which is read back
    // with \r\n.
    EXPECT_EQ(box.Text(), "a = 3\nb = 4");
}

// OK returns true in both passes, but only the unlocked window writes to the box. Typing in this
// mode neither marks a line nor brings up Apply.
TEST_F(ScriptEditor, TextModeStoresOnlyWhenUnlocked)
{
    HiddenTextHolder box("old");
    for (bool locked : {false, true}) {
        frmVBScript window;
        window.SetType(2, &box, false, "new text", "", locked, "", false);
        window.show();
        QTest::keyClick(window.RTF1, Qt::Key_B);
        EXPECT_FALSE(ShownLinks(window).contains("apply"));
        EXPECT_FALSE(window.LineChanged());
        EXPECT_TRUE(window.ClickOK());
        // The caret starts before the text, so the typed letter lands in front: "bnew text". The
        // locked editor refuses the key and the box keeps "old".
        EXPECT_EQ(box.Text(), locked ? "old" : "bnew text");
        // Without this reset the second pass would start from "bnew text", and "old" could not
        // show that nothing was written.
        box.SetText("old");
    }
}

// Marking depends on the key, not on whether the text changed: Left and Right mark the line, while
// Shift with a letter and Enter do not. disableApply holds back only the link; the line is marked
// all the same.
TEST_F(ScriptEditor, KeysMarkTheLineAndShowApplyAsTheTableSays)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool disableApply;
        bool marks;
    };
    const QList<Case> cases = {
        {"plain letter", Qt::Key_A, Qt::NoModifier, false, true},
        {"letter with Apply disabled", Qt::Key_A, Qt::NoModifier, true, true},
        {"capital with Shift", Qt::Key_A, Qt::ShiftModifier, false, false},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false, false},
        {"Left", Qt::Key_Left, Qt::NoModifier, false, true},
        {"Right", Qt::Key_Right, Qt::NoModifier, false, true},
        {"Enter", Qt::Key_Return, Qt::NoModifier, false, false},
        {"Up", Qt::Key_Up, Qt::NoModifier, false, false},
        {"Down", Qt::Key_Down, Qt::NoModifier, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmVBScript window;
        window.SetType(1, nullptr, false, "x = 1\ny = 2", "", false, "", c.disableApply);
        window.show();
        // Position 3 is inside "x = 1", so Left and Right both have room to move and Down has a
        // line to go to.
        PlaceCaret(window, 3);
        QTest::keyClick(window.RTF1, c.key, c.modifiers);
        EXPECT_EQ(window.LineChanged(), c.marks);
        EXPECT_EQ(ShownLinks(window).contains("apply"), c.marks && !c.disableApply);
    }
}

// SetType colours the text at once, with no key pressed. The heading's "function" keeps its small
// letters, whereas "dim" is rewritten as "Dim".
TEST_F(ScriptEditor, OpeningColoursHeadingsKeywordsAndComments)
{
    frmVBScript window;
    window.SetType(1, nullptr, true, "function Go()\n  dim x ' note\nEnd Sub", "", false, "", false);
    const QTextCharFormat heading = FormatAt(window, 0);
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 12);
    EXPECT_EQ(heading.foreground().color(), QColor(0, 0, 192));
    EXPECT_EQ(FormatAt(window, 12).fontWeight(), QFont::Bold); // to the line end
    // "dim" takes the keyword's colour and letter case; the comment is green; "End Sub" is plain.
    EXPECT_EQ(window.RTF1->toPlainText(), "function Go()\n  Dim x ' note\nEnd Sub");
    // The first line has 13 characters and its break is position 13; after two spaces "Dim" starts
    // at 16. The apostrophe is at 22 and, past the break at 28, "End" starts at 29.
    EXPECT_EQ(ColourAt(window, 16), QColor(192, 0, 0));
    EXPECT_EQ(ColourAt(window, 22), QColor(0, 128, 0));
    EXPECT_NE(FormatAt(window, 29).fontWeight(), QFont::Bold);
    EXPECT_EQ(ColourAt(window, 29), QColor(128, 128, 0)); // "End", colour 6
}

TEST_F(ScriptEditor, DisabledHighlightFormatsNothing)
{
    // The setting must be in place before the window is built and colours its text.
    project.writeMoreValue("DisableSyntaxHighlight", "1");
    frmVBScript window;
    window.SetType(1, nullptr, true, "Sub A() ' dim", "", false, "", false);
    // Position 0 is in the heading, 9 is in the comment and 11 is the "i" of "dim", all places
    // that highlighting could have coloured.
    for (int position : {0, 9, 11})
        EXPECT_EQ(ColourAt(window, position), QColor(Qt::black));
    EXPECT_NE(FormatAt(window, 0).fontWeight(), QFont::Bold);
}

// Colouring waits until the caret leaves the line, whether by Down, Enter or a mouse press. The
// steps build on one another, since each goes on with the text the last one left.
TEST_F(ScriptEditor, LeavingAnEditedLineRecoloursIt)
{
    frmVBScript window;
    window.SetType(1, nullptr, false, "x = 1\ny = 2", "", false, "", false);
    window.show();
    PlaceCaret(window, 5);
    // The line becomes "x = 1 ' c" with its apostrophe at 6, so position 7 is inside the comment.
    QTest::keyClicks(window.RTF1, " ' c");
    EXPECT_TRUE(window.LineChanged());
    EXPECT_EQ(ColourAt(window, 7), QColor(Qt::black)); // typing alone colours nothing
    QTest::keyClick(window.RTF1, Qt::Key_Down);
    EXPECT_EQ(ColourAt(window, 7), QColor(0, 128, 0));
    EXPECT_FALSE(window.LineChanged());

    // Enter mid-line recolours the part before the caret and keeps the line marked.
    PlaceCaret(window, 0);
    // The first line is now "dim x = 1 ' c"; Enter after "dim " splits it there, and only the part
    // left behind is coloured.
    QTest::keyClicks(window.RTF1, "dim ");
    QTest::keyClick(window.RTF1, Qt::Key_Return);
    EXPECT_TRUE(window.RTF1->toPlainText().startsWith("Dim \nx = 1"));
    EXPECT_EQ(ColourAt(window, 0), QColor(192, 0, 0));
    EXPECT_TRUE(window.LineChanged());

    // A mouse press acts as Up.
    QTest::keyClicks(window.RTF1, "' z");
    // The caret stood at the start of the second line, so "' z" made that line a comment. The
    // click near the top left corner moves to the first line and so leaves the edited one. "Dim "
    // and its break fill positions 0 to 4, which puts the apostrophe at 5.
    QTest::mouseClick(window.RTF1->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(window.LineChanged());
    EXPECT_EQ(ColourAt(window, 5), QColor(0, 128, 0));
}

TEST_F(ScriptEditor, PasteKeysInsertPlainTextAndColourIt)
{
    for (auto [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        frmVBScript window;
        window.SetType(1, nullptr, false, "a\nb", "", false, "", false);
        window.show();
        // The clipboard offers HTML and plain text together, and the paste must take the plain
        // text. setMimeData passes ownership to the clipboard, so each round makes a new object
        // and nothing here deletes it.
        auto* mime = new QMimeData;
        mime->setHtml("<b>ignored</b>");
        mime->setText("msgbox 1 ' hi");
        QApplication::clipboard()->setMimeData(mime);
        PlaceCaret(window, 2);
        QTest::keyClick(window.RTF1, key, modifiers);
        // The text goes in before "b", at position 2, and the keyword gets its usual letter case.
        // That puts "MsgBox" at 2 and the apostrophe at 11.
        EXPECT_EQ(window.RTF1->toPlainText(), "a\nMsgBox 1 ' hib");
        EXPECT_EQ(ColourAt(window, 2), QColor(128, 0, 128));
        EXPECT_EQ(ColourAt(window, 11), QColor(0, 128, 0));
        EXPECT_NE(FormatAt(window, 2).fontWeight(), QFont::Bold);
    }
}

// Stored sizes are 15 units to the pixel. Whole-number division turns the default 8388 by 6552
// into 559 by 436 pixels, and 600 by 420 pixels are stored as 9000 by 6300.
TEST_F(ScriptEditor, PlaceAndSizeComeFromTheSettingsAndGoBack)
{
    {
        frmVBScript window;
        EXPECT_EQ(window.size(), QSize(8388 / 15, 6552 / 15));
        window.SetType(1, nullptr, false, "", "", false, "", false);
        window.show();
        window.setGeometry(40, 50, 600, 420);
        window.ClickCancel();
    }
    EXPECT_EQ(Setting("frmVBScript.Width"), "9000");
    EXPECT_EQ(Setting("frmVBScript.Height"), "6300");
    EXPECT_FALSE(Setting("frmVBScript.Left").isEmpty());
    // The size is taken up while the window is being built, so neither SetType nor show is needed
    // before the check.
    frmVBScript again;
    EXPECT_EQ(again.size(), QSize(600, 420));
}

TEST_F(ScriptEditor, TestRunEditorReturnsTheTypedCodeOnlyOnOk)
{
    // The debug command's editor: OK gives the text; the window is modal, so drive it from a timer.
    TestRunScriptEditor editor;
    // The timer is queued before the blocking call and fires once the modal window's event loop
    // runs. Only then does activeModalWidget find the editor.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<frmVBScript*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->lblFormCaption->text(), "Enter the VBScript code that you want to execute and click OK.");
        window->RTF1->setPlainText("Action.Message \"Hi\"");
        window->ClickOK();
    });
    EXPECT_EQ(editor.EditCodeToExecute("old"), std::optional<QString>("Action.Message \"Hi\""));

    QTimer::singleShot(0, [] { qobject_cast<frmVBScript*>(QApplication::activeModalWidget())->ClickCancel(); });
    // Cancel gives no value instead of the old text, so a caller can tell it from an OK that
    // changed nothing.
    EXPECT_EQ(editor.EditCodeToExecute("old"), std::nullopt);
}

TEST_F(ScriptEditor, CaptionsAndLinksFitBesideEachOther)
{
    const QStringList titles = {"", "Enter the VBScript code that you want to execute and click OK.",
                                "The code below is about to be executed."};
    for (const QString& title : titles) {
        frmVBScript window;
        window.SetType(1, nullptr, false, "x", title, false, "", false);
        window.show();
        QTest::keyClick(window.RTF1, Qt::Key_A);
        // Layout work still waiting in the event queue must be done before positions are read.
        QApplication::processEvents();
        SCOPED_TRACE(window.lblFormCaption->text().toStdString());
        EXPECT_LT(window.lblFormCaption->geometry().right(), window.ButtonClose->geometry().left());
        // Starts with the status label and gains each link after its check, so every pair of
        // visible items is compared once.
        QList<QRect> taken = {window.lblLeftStatusBar->geometry()};
        for (const kit::ClickableLabel* link : window.lblStatusBarLink) {
            if (!link->isVisible())
                continue;
            for (const QRect& other : taken)
                EXPECT_FALSE(link->geometry().intersects(other)) << link->text().toStdString();
            EXPECT_LE(link->geometry().right(), window.width());
            taken.append(link->geometry());
        }
    }
}
