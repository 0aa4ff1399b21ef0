/*
 * Shows one text for editing in a single box and hands it back on OK or Apply, in one of three
 * modes: the project's global procedures, VBScript code, or plain text. SetType picks the mode,
 * loads the text and must run before the window is of use; the constructor has by then built the
 * controls and loaded the keyword tables. In the script modes a key or click passes through
 * RTF1_KeyDown before the box acts on it, so that a changed line is recoloured before the caret
 * leaves it. Storing checks the script's syntax first, and a failure keeps the window open.
 */
#include "authoring_tools/windows/frmVBScript.h"

#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/WindowPlacement.h"
#include "platform/FileLookup.h"
#include "platform/Pointer.h"
#include "platform/ScriptControl.h"
#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ScriptSyntax.h"
#include "storage/StoredColour.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/LinkLabels.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

namespace authoring_tools {
namespace {

const QString WindowName = QStringLiteral("frmVBScript");
// Designed size in twips.
constexpr int DesignWidthTwips = 8388;
constexpr int DesignHeightTwips = 6552;


// Sets only what the run carries. Merged over existing text, the format leaves the other
// properties alone; inserted with new text, it leaves them to the document's default font.
QTextCharFormat RunFormat(const FormatRun& run)
{
    QTextCharFormat format;
    if (run.colour)
        format.setForeground(storage::StoredColour(*run.colour));
    if (run.bold)
        format.setFontWeight(QFont::Bold);
    if (run.points)
        format.setFontPointSize(*run.points);
    return format;
}

QTextCharFormat PlainCodeFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({CodeFontName});
    format.setFontPointSize(CodeFontPoints);
    format.setFontWeight(QFont::Normal);
    format.setForeground(Qt::black);
    return format;
}

// The style hint lets Qt fall back to another monospaced font where the named one isn't installed.
QFont CodeFont()
{
    QFont font(CodeFontName);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(CodeFontPoints);
    return font;
}

// The document's text from start to end with line breaks as '\n', as toPlainText gives it.
QString DocumentText(const QTextDocument* document, int start, int end)
{
    // characterCount includes the document's closing paragraph separator, so the last cursor
    // position is one less, and an empty document counts 1.
    if (start == 0 && end >= document->characterCount() - 1)
        return document->toPlainText();
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(start);
    cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // selectedText marks breaks with Unicode separators. Each is exchanged for one character, so
    // an index into the result plus start is still a document position.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Tells SyntaxHighlight how far past its end a keyword may reach. The result is never below 9,
// even with empty tables.
int LongestKeyword(const KeywordTables& tables)
{
    int longest = 9; // "Function "
    for (const KeywordEntry& entry : tables.Keywords)
        longest = std::max(longest, static_cast<int>(entry.Keyword.size()));
    return longest;
}

} // namespace

ScriptTextEdit::ScriptTextEdit(frmVBScript* window, QWidget* parent) : QTextEdit(parent), window_(window)
{
    setObjectName(QStringLiteral("RTF1"));
    setAcceptRichText(false);
}

void ScriptTextEdit::keyPressEvent(QKeyEvent* event)
{
    // The window sees keys before its controls: Esc cancels in every mode.
    if (event->key() == Qt::Key_Escape) {
        window_->ClickCancel();
        return;
    }
    // True means the window has done the key's work itself, as with a paste; passing it on would
    // do it twice.
    if (window_->RTF1_KeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ScriptTextEdit::mousePressEvent(QMouseEvent* event)
{
    // A click leaves the line just as the Up key does, so it is reported as one. This has to come
    // before the base class moves the caret, as the recolouring works on the caret's line.
    window_->RTF1_KeyDown(Qt::Key_Up, Qt::NoModifier);
    QTextEdit::mousePressEvent(event);
}

bool ScriptTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

// Drops and pastes that reach the box itself bring in their text alone, so foreign fonts and
// colours can't mix with the colouring.
void ScriptTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        textCursor().insertText(source->text());
}

frmVBScript::frmVBScript(QWidget* parent)
    : kit::ToolWindow(WindowName, parent), ScriptControl(std::make_unique<platform::ScriptControl>())
{
    ScriptControl->SetLanguage(QStringLiteral("VBScript"));

    RTF1 = new ScriptTextEdit(this, this);
    RTF1->setFont(CodeFont());
    RTF1->document()->setDefaultFont(CodeFont());

    // ResizeAll tests only RTF1 and then uses this label, so both must exist before anything
    // resizes the window, as restoring the placement below may.
    lblLeftStatusBar = new QLabel(QStringLiteral("Press Ctrl+X/C/P/Z to cut/copy/paste/undo."), this);
    lblLeftStatusBar->setObjectName(QStringLiteral("lblLeftStatusBar"));
    platform::SetTextColour(lblLeftStatusBar, QColor(128, 128, 128));
    lblLeftStatusBar->adjustSize();

    AddStatusBarLink(QStringLiteral("OK "), QStringLiteral("ok"));
    AddStatusBarLink(QStringLiteral("Cancel "), QStringLiteral("cancel"));
    AddStatusBarLink(QStringLiteral("Apply"), QStringLiteral("apply"));
    AddStatusBarLink(QStringLiteral("Help  "), QStringLiteral("help"));

    // Load: place and size, keywords, Apply hidden, the edit commands bound to RTF1.
    RestoreWindowPlacement(this, WindowName, DesignWidthTwips, DesignHeightTwips, true);
    InitializeKeywords();
    storage::DisableStatusBarLink(QStringLiteral("apply"), this);
    PlaceLinks();
    TextEdit.setTextBox(RTF1);
}

frmVBScript::~frmVBScript() = default;

// ProceduresMode ignores the box, text and title passed in and loads the project's procedures.
// CodeMode reads the box, or sText when there is none. Text mode shows sText even when a box is
// given, and uses the box only for storing.
void frmVBScript::SetType(int lNewType, ScriptTextHolder* NewTextBoxToEnlarge, bool bNewContainsProcedures,
                          const QString& sText, const QString& sTitle, bool bNewLocked,
                          const QString& sApplyButtonCaption, bool bNewDisableApplyButton)
{
    lType = lNewType;
    bDisableApplyButton = bNewDisableApplyButton;
    QString text;
    QString caption;
    if (lType == ProceduresMode) {
        storage::DisableRichTextWrap(RTF1);
        TextBoxToEnlarge = nullptr;
        bContainsProcedures = true;
        platform::MessageRequests problems;
        text = storage::LoadProjectProcedures(problems);
        platform::ShowMessages(problems);
        // Kept as loaded, before the line breaks are unified below, because StoreByMode compares
        // it with EditedText, which has "\r\n" breaks.
        loadedProcedures_ = text;
        caption = QStringLiteral("VBScript Global Procedures");
    } else if (lType == CodeMode) {
        storage::DisableRichTextWrap(RTF1);
        TextBoxToEnlarge = NewTextBoxToEnlarge;
        bContainsProcedures = bNewContainsProcedures;
        text = NewTextBoxToEnlarge ? NewTextBoxToEnlarge->Text() : sText;
        caption = !sTitle.isEmpty() ? sTitle
                  : bNewContainsProcedures ? QStringLiteral("VBScript Procedures")
                                           : QStringLiteral("VBScript Code");
    } else {
        RTF1->setLineWrapMode(QTextEdit::WidgetWidth);
        TextBoxToEnlarge = NewTextBoxToEnlarge;
        bContainsProcedures = bNewContainsProcedures;
        text = sText;
        caption = sTitle.isEmpty() ? QStringLiteral("Text Editor") : sTitle;
    }

    // Set before the text goes in: SetColouredText copies the document's default font to the
    // document it builds.
    QFont font = lType == TextMode ? QFont(QStringLiteral("Arial"), CodeFontPoints) : CodeFont();
    RTF1->setFont(font);
    RTF1->document()->setDefaultFont(font);
    // Pairs go first: replacing '\r' first would turn "a\r\nb" into "a\n\nb", with an extra empty
    // line. One character per break also keeps the colouring's positions equal to document
    // positions.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (lType == TextMode)
        RTF1->setPlainText(text);
    else
        SetColouredText(text);
    // Otherwise the first undo could take back the loading itself.
    RTF1->document()->clearUndoRedoStacks();
    RTF1->moveCursor(QTextCursor::Start);

    lblFormCaption->setText(caption);
    lblFormCaption->adjustSize();
    setWindowTitle(caption);

    if (lType == TextMode)
        storage::DisableStatusBarLink(QStringLiteral("help"), this);
    else
        storage::EnableStatusBarLink(QStringLiteral("help"), this);

    bLocked = bNewLocked;
    RTF1->setReadOnly(bLocked);
    // Must follow setReadOnly, which resets these flags and leaves selection by mouse only.
    if (bLocked)
        RTF1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblLeftStatusBar->setVisible(!bLocked);
    // Only the link goes; Esc still reaches ClickCancel through the box's key handler.
    if (bLocked)
        storage::DisableStatusBarLink(QStringLiteral("cancel"), this);
    if (!sApplyButtonCaption.isEmpty())
        storage::SetStatusBarLinkCaption(QStringLiteral("apply"), this, sApplyButtonCaption);
    PlaceLinks();
    // The loaded text is already coloured, so the first Up or Down has nothing to redo.
    bLineChanged = false;
}

// The text with "\r\n" breaks, for the syntax check and the procedures file. The calling text
// boxes get the '\n' form from toPlainText instead.
QString frmVBScript::EditedText() const
{
    QString text = RTF1->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// Checks and stores the text as the mode asks. False means that the messages have been shown and
// nothing was stored, so ClickOK and ClickApply stop there.
bool frmVBScript::StoreByMode()
{
    if (lType == ProceduresMode) {
        if (platform::MessageRequests problems;
            !storage::TestScriptSyntax(EditedText(), *ScriptControl, bContainsProcedures, problems)) {
            platform::ShowMessages(problems);
            return false;
        }
        // The cipher is salted, so writing unchanged procedures again would change every byte of
        // the file: an enciphered file that already holds this text is left as it is.
        if (loadedProcedures_ && EditedText() == *loadedProcedures_
            && storage::ReadMoreValue(QStringLiteral("ProcEncr")) == QStringLiteral("1")
            && platform::FileExists(platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("Procedures"))))
            return true;
        platform::PointerOverride busy;
        if (platform::MessageRequests problems; !storage::SaveProjectProcedures(EditedText(), problems)) {
            platform::ShowMessages(problems);
            return false;
        }
        // Now the text on file, so an OK straight after Apply can take the shortcut above.
        loadedProcedures_ = EditedText();
        return true;
    }
    if (lType == CodeMode) {
        // Without a box (the code about to run, shown locked) there is nothing to store or check.
        if (!TextBoxToEnlarge)
            return true;
        if (platform::MessageRequests problems;
            !storage::TestScriptSyntax(EditedText(), *ScriptControl, bContainsProcedures, problems)) {
            platform::ShowMessages(problems);
            return false;
        }
        TextBoxToEnlarge->SetText(RTF1->toPlainText());
        return true;
    }
    // Plain text has no syntax to check. A locked box stores nothing but still counts as success,
    // so OK closes the window.
    if (!RTF1->isReadOnly() && TextBoxToEnlarge)
        TextBoxToEnlarge->SetText(RTF1->toPlainText());
    return true;
}

bool frmVBScript::ClickOK()
{
    if (!StoreByMode())
        return false;
    Unload(QDialog::Accepted);
    return true;
}

bool frmVBScript::ClickApply()
{
    if (!StoreByMode())
        return false;
    // In the script modes the next ordinary key brings the link back through RTF1_KeyDown, unless
    // bDisableApplyButton is set.
    storage::DisableStatusBarLink(QStringLiteral("apply"), this);
    PlaceLinks();
    return true;
}

void frmVBScript::ClickCancel()
{
    Unload(QDialog::Rejected);
}

void frmVBScript::LinkClicked(const QString& tag)
{
    if (tag == QStringLiteral("ok"))
        ClickOK();
    else if (tag == QStringLiteral("cancel"))
        ClickCancel();
    else if (tag == QStringLiteral("apply"))
        ClickApply();
    else if (tag == QStringLiteral("help"))
        platform::ShowMessages(storage::OpenVBScriptHelp());
}

void frmVBScript::InitializeKeywords()
{
    tables_ = LoadKeywordTables(storage::ApplicationFolder());
}

// Puts a colouring result into the document; offset is the document position of the analysed
// text's first character. Corrections go first, so that the runs then format the corrected words.
// Each correction replaces as many characters as it inserts, so later positions stay valid.
void frmVBScript::ApplyColouring(const ColouringResult& result, int offset)
{
    QTextCursor cursor(RTF1->document());
    // Joins the edit before it, so one undo takes back both the typing or reset and its colouring.
    cursor.joinPreviousEditBlock();
    for (const CaseCorrection& correction : result.corrections) {
        QTextCursor at(RTF1->document());
        // charFormat describes the character before the cursor, hence the 1. With offset 20 and a
        // correction "Dim" at 4, the format is read at 25, from the first letter, and positions 24
        // to 27 are replaced.
        at.setPosition(offset + correction.start + 1);
        const QTextCharFormat format = at.charFormat();
        cursor.setPosition(offset + correction.start);
        cursor.setPosition(offset + correction.start + static_cast<int>(correction.text.size()), QTextCursor::KeepAnchor);
        cursor.insertText(correction.text, format);
    }
    for (const FormatRun& run : result.runs) {
        const QTextCharFormat format = RunFormat(run);
        cursor.setPosition(offset + run.start);
        cursor.setPosition(offset + run.start + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void frmVBScript::SetColouredText(const QString& text)
{
    // The whole text coloured, as the pass over (1, length) leaves it, but written piece by piece
    // into the empty document: much faster than formatting a long text span by span.
    if (storage::IsSyntaxHighlightDisabled()) {
        RTF1->setPlainText(text);
        return;
    }
    platform::PointerOverride busy;
    const ColouringResult result = ColourText(text, 1, static_cast<int>(text.size()), tables_);
    QString corrected = text;
    for (const CaseCorrection& correction : result.corrections)
        corrected.replace(correction.start, correction.text.size(), correction.text);
    // A document without a view has no layout to keep up while it is written.
    auto* document = new QTextDocument(RTF1);
    document->setDefaultFont(RTF1->document()->defaultFont());
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The end of what has been written so far; the loop relies on runs in ascending order without
    // overlap. For 10 characters with runs at 0 (length 3) and 5 (length 2), it writes 0-3, the
    // gap 3-5, then 5-7, and the tail 7-10 follows after the loop.
    int written = 0;
    for (const FormatRun& run : result.runs) {
        if (run.start > written)
            cursor.insertText(corrected.mid(written, run.start - written), QTextCharFormat());
        cursor.insertText(corrected.mid(run.start, run.length), RunFormat(run));
        written = run.start + run.length;
    }
    if (written < corrected.size())
        cursor.insertText(corrected.mid(written), QTextCharFormat());
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    // The box deletes a document of its own making; one made here before is deleted here.
    const QPointer<QTextDocument> previous = RTF1->document();
    RTF1->setDocument(document);
    // The guarded pointer is null if setDocument has already deleted the old document, which
    // prevents a second delete.
    if (previous && previous->parent() == RTF1)
        delete previous.data();
}

// Recolours the characters StartIndx to EndIndx, counted from 1 with both ends included, so
// StartIndx - 1 is the document position. If a line starts at position 40, StartIndx 45 becomes 5
// in a window that begins there, still counted from 1.
void frmVBScript::SyntaxHighlight(int StartIndx, int EndIndx)
{
    if (storage::IsSyntaxHighlightDisabled())
        return;
    platform::PointerOverride busy;
    const int caret = RTF1->textCursor().position();
    if (isVisible())
        RTF1->setFocus();
    // The pass runs start to end without letting events in, so the box can't take a key meanwhile.
    // The pass needs the lines from the one holding StartIndx to the one holding the end of the
    // longest keyword that may start at EndIndx; positions are counted from the first of them.
    const QTextDocument* document = RTF1->document();
    const int last = std::max(0, document->characterCount() - 1);
    const int windowStart = document->findBlock(std::clamp(StartIndx - 1, 0, last)).position();
    const QTextBlock lastBlock = document->findBlock(std::clamp(EndIndx - 1 + LongestKeyword(tables_), 0, last));
    // A block's length includes its separator, which for the last block would lie past the last
    // valid position.
    const int windowEnd = std::min(last, lastBlock.position() + lastBlock.length());
    ApplyColouring(ColourText(DocumentText(document, windowStart, windowEnd), StartIndx - windowStart,
                              EndIndx - windowStart, tables_),
                   windowStart);
    QTextCursor cursor = RTF1->textCursor();
    // Corrections replace text and may shift the caret. The limit matters because setPosition
    // ignores a position outside the document.
    cursor.setPosition(std::min(caret, static_cast<int>(RTF1->document()->characterCount()) - 1));
    RTF1->setTextCursor(cursor);
    if (isVisible())
        RTF1->setFocus();
}

// Without this, text typed after a coloured word would take on that word's format.
void frmVBScript::SetInsertionPlainFormat()
{
    RTF1->setCurrentCharFormat(PlainCodeFormat());
}

// Resets the changed line to plain code format and colours it anew. It runs before the box handles
// the key, so with enter set the line break isn't in the document yet.
void frmVBScript::RecolourLine(bool enter)
{
    if (isVisible())
        RTF1->setFocus();
    const QTextCursor current = RTF1->textCursor();
    const int keep = current.selectionEnd();
    // The span lies within the caret's line and the line break before it.
    const QTextDocument* document = RTF1->document();
    const QTextBlock line = document->findBlock(current.selectionStart());
    const QTextBlock before = line.previous();
    // The first line has no predecessor, so the window then starts at the line itself.
    const int windowStart = before.isValid() ? before.position() : line.position();
    const int windowEnd = std::min(document->characterCount() - 1, line.position() + line.length());
    RecolourSpan span = LineRecolourSpan(DocumentText(document, windowStart, windowEnd),
                                         current.selectionStart() - windowStart, enter);
    span.start += windowStart;
    span.end += windowStart;
    QTextCursor cursor(RTF1->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(span.start);
    cursor.setPosition(span.end, QTextCursor::KeepAnchor);
    // Colouring only merges formats, so a word that is no longer a keyword would keep its old
    // colour without this reset.
    cursor.mergeCharFormat(PlainCodeFormat());
    // One edit block for the reset and the colouring: the line is laid out once.
    SyntaxHighlight(span.start + 1, span.end);
    cursor.endEditBlock();
    QTextCursor caret = RTF1->textCursor();
    caret.setPosition(keep);
    RTF1->setTextCursor(caret);
    SetInsertionPlainFormat();
    // After Enter the flag stays set, so the line the caret comes to is recoloured too when it is
    // left.
    if (!enter)
        bLineChanged = false;
}

void frmVBScript::PasteWithColouring()
{
    if (!TextEdit.CanPaste() || RTF1->isReadOnly())
        return;
    RTF1->setTextColor(Qt::black);
    // Taken before the paste, which replaces the selection. With s0 at 10 and 5 characters pasted,
    // the caret ends at 15 and characters 11 to 15 are coloured.
    const int s0 = RTF1->textCursor().selectionStart();
    TextEdit.Paste();
    SyntaxHighlight(s0 + 1, RTF1->textCursor().position());
}

// Returns true only for the paste keys, which the box must then not handle, even if nothing could
// be pasted. Text mode leaves every key to the box.
bool frmVBScript::RTF1_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift)
{
    if (lType == TextMode)
        return false;
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (KeyCode == Qt::Key_Up || KeyCode == Qt::Key_Down || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
        if (bLineChanged)
            RecolourLine(KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter);
        return false;
    }
    if ((KeyCode == Qt::Key_V && ctrl) || (KeyCode == Qt::Key_Insert && shift)) {
        PasteWithColouring();
        return true;
    }
    // Keys that insert nothing, such as Left or Home, mark the line too; the cost is one needless
    // recolouring.
    if (!shift && !ctrl) {
        bLineChanged = true;
        if (!bDisableApplyButton) {
            storage::EnableStatusBarLink(QStringLiteral("apply"), this);
            PlaceLinks();
        }
    }
    return false;
}

void frmVBScript::ResizeAll()
{
    // The window may be resized before the constructor has made the box.
    if (!RTF1)
        return;
    RTF1->setGeometry(WorkingArea());
    lblLeftStatusBar->move(10, height() - 10 - lblLeftStatusBar->height());
}

// Stores under the same name that the constructor restores from; the two have to stay in step.
void frmVBScript::Unloading()
{
    StoreWindowPlacement(this, WindowName, true);
}

} // namespace authoring_tools
