// The frame editor window's texts: loading them, adding, changing, moving and removing one.
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmMainParts.h"

#include "frame_editor/EditorReadouts.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmText.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "kit/DialogHelpers.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"
#include "storage/TextBoxFile.h"
#include "storage/windows/OpenFileDialog.h"

#include <QLabel>

namespace frame_editor {

using namespace window_parts;

// Shows the frame's texts as labels on the surface and keeps each one in step with its file. A
// label carries the path of its file in the property "Tag", and the commands that change or remove
// a text go from SelectedTextIndex to the label and from there to the file. Font and colour pass
// through CurrentFont, which is applied both to the label and to the stored text. A removed text
// leaves a null slot in Text, so the commands check the slot before using it.
void frmMain::LoadTextBoxesInEditor(const storage::UnpackedWorkingFiles* unpacked)
{
    const FrameDocument& document = Document();
    const QString folder = document.Folder();
    for (const QString& name : document.TextNames()) {
        // The next slot becomes the text's number. The commands ignore numbers below 1, so Text
        // must already hold a slot 0 when the first text is loaded.
        const int n = int(Text.size());
        auto* label = new QLabel(picBack);
        label->setObjectName(QStringLiteral("Text"));
        // The label stays hidden until its file has been read, so a text that fails to load never
        // appears empty.
        label->hide();
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setTextFormat(Qt::PlainText);
        label->setCursor(Qt::SizeAllCursor);
        label->setProperty("Tag", folder + name);
        Text.push_back(label);
        Watch(label, Kind::Text, n);
        try {
            const storage::TextBoxFile text = document.ReadText(folder + name, unpacked);
            label->move(FilePixels(text.X), FilePixels(text.Y));
            ApplyTextLook(label, text.Caption, FontOfTextBox(text));
        } catch (const platform::FileError& error) {
            platform::ShowMessage(
                QStringLiteral("Error loading TextBox #%1. The remaining TextBoxes (if any) will NOT be loaded. The "
                               "error description is: ")
                        .arg(n)
                    + error.message()
                    + QStringLiteral("\n\nTo solve the problem, go back to the \"Frames Menu\", and then manually "
                                     "delete the file named \"FRAME_NAME.FM1\" (where FRAME_NAME is the name of the "
                                     "bugged frame) that is located inside the \"FramesData\" sub-folder of the "
                                     "project folder. Note that this will remove all the TextBoxes.\n\nIf the error "
                                     "persists, you may have to delete the frame and create a new one."),
                platform::MessageIcon::Critical, QStringLiteral("Error Loading TextBox"));
            // The first unreadable text ends the loading, as the message says; the ones loaded
            // before it stay on the surface.
            return;
        }
        label->show();
        label->raise();
        UpdateTextToolTip(n);
    }
}

// ---- texts --------------------------------------------------------------------------------------

QString frmMain::FreeTextIndex() const
{
    // Despite the name, the result is used as the path of a text file: CreateText stores it in
    // "Tag" and saves to it.
    return Document().NewTextFile();
}

bool frmMain::ChooseFont(qint32 oldColour)
{
    storage::CommonDialog dialog;
    // Makes Cancel arrive as the exception caught below, before CurrentFont has been touched.
    dialog.CancelError = true;
    dialog.Font = CurrentFont;
    // The dialog starts from a basic colour derived from one that contrasts with the old colour.
    // The number is kept to tell afterwards whether the user chose another.
    const qint32 preselection = storage::BasicColourNumber(kit::GetContrastingColor(oldColour));
    dialog.Color = preselection;
    try {
        dialog.ShowFont();
    } catch (const storage::CommonDialogCancelled&) {
        return false;
    }
    CurrentFont = dialog.Font;
    // The colour left at its preselection keeps the exact colour the list cannot show.
    CurrentFont.colour = dialog.Color == preselection ? oldColour : dialog.Color;
    return true;
}

namespace {

QString AskText(int mode, const QString& text)
{
    // An installed asker replaces the dialog, with the same mode and text: 0 for a new text, 1 for
    // changing one.
    return TextAsker() ? TextAsker()(mode, text) : frmText::Ask(mode, text);
}

} // namespace

void frmMain::CreateText(QPoint point)
{
    // Portable targets do not offer texts, so the user gets an explanation and nothing is created.
    if (storage::IsPortableTarget()) {
        platform::MessageRequests problems;
        const QString platformName = storage::GetTargetPlatformName(problems);
        platform::ShowMessages(problems);
        platform::SkinnedMessageRequest request;
        request.title = QStringLiteral("Text creation currently disabled");
        request.text = QStringLiteral("Right-clicking on an empty area of the frame background should normally allow you "
                                      "to add some text.\\\\\\\\However, this feature is not available when creating "
                                      "software for ")
            + platformName
            + QStringLiteral(". The feature is likely to be implemented in a future version.");
        request.buttons = {QStringLiteral("Close")};
        request.icon = platform::SkinnedIcon::Information;
        request.placement = platform::SkinnedPlacement::ScreenCentre;
        platform::ShowMessageBox(request);
        return;
    }
    const QString path = FreeTextIndex();
    const QString entered = AskText(0, QString());
    // An empty answer ends the command before a font is asked for or a label made.
    if (entered.isEmpty())
        return;
    const TextFont before = CurrentFont;
    if (!ChooseFont(CurrentFont.colour)) {
        // Giving up the font choice gives up the whole text, and the font in use stays what it
        // was.
        CurrentFont = before;
        return;
    }
    const int n = int(Text.size());
    auto* label = new QLabel(picBack);
    label->setObjectName(QStringLiteral("Text"));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::SizeAllCursor);
    label->setProperty("Tag", path);
    Text.push_back(label);
    Watch(label, Kind::Text, n);
    label->move(point);
    ApplyTextLook(label, entered, CurrentFont);
    label->show();
    label->raise();
    try {
        storage::TextBoxFile file;
        file.Caption = entered;
        // The file holds stored units, not pixels; FilePixels turns them back when the text is
        // loaded.
        file.X = FrameDocument::StoredOf(point.x());
        file.Y = FrameDocument::StoredOf(point.y());
        ApplyFontToTextBox(CurrentFont, file);
        Document().SaveText(path, file);
        UpdateTextToolTip(n);
        RefreshZOrders();
        // Reached only after the text has been saved, so the font of a failed attempt is not
        // remembered.
        SaveTextFontSettings(CurrentFont);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to save text information.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

// Changes one aspect of the selected text: 0 is the caption, 1 the font, 2 the colour and 3 the
// position, the only case that uses point. Any other value changes nothing in the file. The cases
// edit a copy read from the file; the shared steps after the switch then update the label and
// save.
void frmMain::ChangeText(int what, QPoint point)
{
    frmCoordinates::Instance().ResizeSmall();
    const int i = SelectedTextIndex;
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    QLabel* label = Text[size_t(i)];
    const QString path = label->property("Tag").toString();
    if (path.isEmpty())
        return;
    storage::TextBoxFile file;
    try {
        // Reading the file afresh means that what this command does not change is written back as
        // it was stored.
        file = Document().ReadText(path);
    } catch (const platform::FileError& error) {
        // Nothing is written after a failed read: the file keeps what it holds.
        platform::ShowMessage(QStringLiteral("Unable to load or modify text information.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    // This text's font replaces the current one even if the command is then cancelled, so the next
    // new text starts from it.
    CurrentFont = FontOfTextBox(file);
    const qint32 oldColour = file.ForeColor;
    switch (what) {
    case 0: {
        const QString entered = AskText(1, file.Caption);
        // An empty or unchanged caption counts as no change; a text is removed through
        // RemoveSelectedText, not by emptying it.
        if (entered.isEmpty() || entered == file.Caption)
            return;
        file.Caption = entered;
        break;
    }
    case 1:
        if (!ChooseFont(oldColour))
            return;
        break;
    case 2: {
        storage::CommonDialog dialog;
        dialog.CancelError = true;
        dialog.Color = CurrentFont.colour;
        try {
            dialog.ShowColor();
        } catch (const storage::CommonDialogCancelled&) {
            // Cancelling leaves before the shared steps, so neither label nor file is touched.
            return;
        }
        CurrentFont.colour = dialog.Color;
        break;
    }
    case 3:
        file.X = FrameDocument::StoredOf(point.x());
        file.Y = FrameDocument::StoredOf(point.y());
        break;
    default:
        return;
    }
    ApplyFontToTextBox(CurrentFont, file);
    label->hide();
    // The position is taken back from the stored units, so the label stands where loading the
    // frame again would put it.
    label->move(FilePixels(file.X), FilePixels(file.Y));
    ApplyTextLook(label, file.Caption, CurrentFont);
    label->show();
    // The tooltip quotes position and font, so it is renewed after the label has taken both.
    UpdateTextToolTip(i);
    try {
        Document().SaveText(path, file);
    } catch (const platform::FileError& error) {
        platform::ShowMessage(QStringLiteral("Unable to load or save text information.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmMain::UpdateTextToolTip(int i)
{
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    QLabel* label = Text[size_t(i)];
    const double p = storage::TwipsPerPixel;
    // The position is given in twips, like the coordinates window, while the label itself works in
    // pixels.
    label->setToolTip(TextToolTip(i, label->x() * p, label->y() * p, label->font().family(), label->font().pointSizeF()));
}

void frmMain::HideSelectedText()
{
    const int i = SelectedTextIndex;
    // Only the label disappears; the file stays, so the text is still part of the frame.
    if (i >= 1 && size_t(i) < Text.size() && Text[size_t(i)])
        Text[size_t(i)]->hide();
}

void frmMain::RemoveSelectedText()
{
    const int i = SelectedTextIndex;
    if (i < 1 || size_t(i) >= Text.size() || !Text[size_t(i)])
        return;
    const QString path = Text[size_t(i)]->property("Tag").toString();
    if (path.isEmpty())
        return;
    // The file goes first. If that fails the label stays, and the surface goes on showing what the
    // frame still contains.
    if (!Document().RemoveText(path)) {
        platform::ShowMessage(QStringLiteral("Unable to remove selected text."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    delete Text[size_t(i)];
    // The slot is kept as null because the other labels carry their numbers: with texts 1 to 3,
    // removing 2 leaves the last one as number 3.
    Text[size_t(i)] = nullptr;
}

} // namespace frame_editor
