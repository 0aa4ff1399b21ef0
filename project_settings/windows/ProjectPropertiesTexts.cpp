// The Text page of the project properties dialog: the wording of the interface texts, the 52
// text boxes, and the text presets of the shared presets folder.
#include "project_settings/windows/frmProjectProperties.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "project_settings/ProjectPropertiesChecks.h"
#include "project_settings/windows/PresetTextEditor.h"
#include "shell/EditorPaths.h"
#include "kit/DialogHelpers.h"
#include "storage/InterfaceTexts.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ValidationBoxes.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace project_settings {
namespace {

// These two names stand for built-in text sets rather than preset files. LoadPreset lowercases
// them for its comparison, while IsPresetReserved holds its own lowercase literals, so a renamed
// preset has to be changed in both places.
const QString ApplicationsPreset = QStringLiteral("English (for applications)");
const QString GamesPreset = QStringLiteral("English (for games)");

// Builds the path of a preset in the shared presets folder. When TextPresetPath gives back an
// empty path, the plain concatenation is returned instead, so callers always have something to
// show in a message. A non-empty result is therefore no proof that the name was accepted;
// PresetFileExists makes that test separately.
QString PresetPath(const QString& name)
{
    const QString folder = shell::EditorPaths().PresetsPath;
    const QString path = storage::TextPresetPath(folder, name);
    return path.isEmpty() ? folder + name + QStringLiteral(".pre") : path;
}

// Asks TextPresetPath directly first, because PresetPath hides an empty result behind its
// fallback. A name that yields no path counts as not existing, and the disk is not consulted for
// it.
bool PresetFileExists(const QString& name)
{
    return !storage::TextPresetPath(shell::EditorPaths().PresetsPath, name).isEmpty() && platform::FileExists(PresetPath(name));
}

} // namespace

// Case is ignored, so "ENGLISH (For Games)" is reserved too. Saving, removing and editing all rely
// on this test to keep the built-in names apart from presets on disk.
bool frmProjectProperties::IsPresetReserved(const QString& name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("english (for games)") || lower == QLatin1String("english (for applications)");
}

// Replaces the shared interface texts first and then copies them into the boxes. An empty name
// does nothing, and a missing or unreadable preset returns early after a message, leaving the
// boxes as they were.
void frmProjectProperties::LoadPreset(const QString& name)
{
    if (name.isEmpty())
        return;
    const QString lower = name.toLower();
    // The built-in names are settled before any path is looked at, so a file carrying one of these
    // names would not be read. The flag passed to SetDefaultTexts picks the set: false for
    // applications, true for games.
    if (lower == ApplicationsPreset.toLower()) {
        storage::SetDefaultTexts(false);
    } else if (lower == GamesPreset.toLower()) {
        storage::SetDefaultTexts(true);
    } else {
        const QString path = PresetPath(name);
        if (!PresetFileExists(name)) {
            platform::ShowMessage(QStringLiteral("File Not Found '") + path + QStringLiteral("'."), platform::MessageIcon::Warning);
            return;
        }
        try {
            storage::ReadTextPreset(path, storage::InterfaceTexts());
        } catch (const platform::FileError&) {
            platform::ShowMessage(QStringLiteral("Unable to load the following preset: ") + name, platform::MessageIcon::Critical,
                                  QStringLiteral("Error"));
            return;
        }
    }
    // Boxes count from 0 but interface texts from 1, so box 0 shows text 1 and box 51 shows text
    // 52. Whatever was typed in the boxes is overwritten.
    for (int i = 0; i < CustomTextCount; ++i)
        CustomText[std::size_t(i)]->setText(storage::InterfaceText(i + 1));
}

// Returns true when a problem was found and already reported, false when the texts may be used.
// This is the reverse of SaveCustomTexts, where true means success.
bool frmProjectProperties::VerifyCustomTexts()
{
    QStringList texts;
    for (const QLineEdit* box : CustomText)
        texts << box->text();
    const std::optional<platform::Error> quoted = CheckCustomTexts(texts);
    if (quoted)
        platform::ShowMessage(quoted->words(), platform::MessageIcon::Warning);
    return quoted.has_value();
}

// Saves the boxes as a preset. The texts are checked before a name is asked for, and the loop
// repeats until a name passes every test or the user gives none.
void frmProjectProperties::Command8_Click()
{
    if (VerifyCustomTexts())
        return;
    QString name;
    for (;;) {
        const QString selected = cboTextPreset->currentText();
        // Proposes the selected preset, so saving over it takes one confirmation. With nothing
        // selected or a built-in preset selected, the last name entered is proposed instead.
        const QString proposal = !selected.isEmpty() && !IsPresetReserved(selected) ? selected : lastPresetName_;
        const std::optional<QString> answer = storage::InputBox(QStringLiteral("Enter the name of the Preset you want to save:"),
                                                                QStringLiteral("Save Preset"), proposal);
        if (!answer || answer->isEmpty())
            return;
        // Remembered before the checks, so that a rejected name can come back as the proposal for
        // correction when no ordinary preset is selected.
        lastPresetName_ = *answer;
        if (storage::HasInvalidFileNameChars(*answer) == 7 || !storage::IsPlainName(*answer)) {
            storage::ShowInvalidFileNameChars();
            continue;
        }
        if (IsPresetReserved(*answer)) {
            platform::ShowMessage(QStringLiteral("A Preset with the name you specified already exists and cannot be replaced. Specify a "
                                                 "different name."),
                                  platform::MessageIcon::Information);
            continue;
        }
        // The question is only asked when the file exists, since the right side of the condition
        // is skipped otherwise. Any answer but Yes returns to the name prompt instead of ending
        // the save.
        if (PresetFileExists(*answer) &&
            platform::ShowMessage(QStringLiteral("A Preset with the name you specified already exists. Do you want to replace it?"),
                                  platform::MessageIcon::Warning, QStringLiteral("Preset Already Exists"),
                                  platform::MessageButtons::YesNo) != platform::AnswerYes)
            continue;
        name = *answer;
        break;
    }
    QStringList texts;
    for (const QLineEdit* box : CustomText)
        texts << box->text();
    try {
        storage::WriteTextPreset(PresetPath(name), name, texts);
    } catch (const platform::FileError&) {
        platform::ShowMessage(QStringLiteral("Unable to save Preset."), platform::MessageIcon::Critical, QStringLiteral("Error"));
        RefreshComboBoxes();
        return;
    }
    // The list is refreshed before the selection, because a newly saved name may not be in it yet.
    // Command20_Click reads this selection afterwards to learn which preset to edit.
    RefreshComboBoxes();
    cboTextPreset->setCurrentIndex(kit::FindComboBoxItem(cboTextPreset, name));
}

void frmProjectProperties::Command7_Click()
{
    const QString name = cboTextPreset->currentText();
    if (name.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Select the Preset you want to remove."), platform::MessageIcon::Information);
        return;
    }
    if (IsPresetReserved(name)) {
        platform::ShowMessage(QStringLiteral("The selected Preset cannot be removed."), platform::MessageIcon::Information);
        return;
    }
    const QString path = PresetPath(name);
    if (!PresetFileExists(name)) {
        platform::ShowMessage(QStringLiteral("File Not Found '") + path + QStringLiteral("'."), platform::MessageIcon::Warning);
        return;
    }
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove the Preset '") + name + QStringLiteral("'?"),
                              platform::MessageIcon::Warning, QStringLiteral("Remove Preset"),
                              platform::MessageButtons::YesNo) != platform::AnswerYes)
        return;
    // A failed removal is reported but does not return, so the list is refreshed either way.
    if (!QFile::remove(path))
        platform::ShowMessage(QStringLiteral("Unable to remove '") + path + QStringLiteral("'."), platform::MessageIcon::Critical);
    RefreshComboBoxes();
}

// Opens the selected preset for editing. A built-in one must first be saved under another name
// through Command8_Click, and the copy is then what gets edited.
void frmProjectProperties::Command20_Click()
{
    if (cboTextPreset->currentText().isEmpty()) {
        platform::ShowMessage(QStringLiteral("No preset selected. Please select a preset and then try again."),
                              platform::MessageIcon::Information);
        return;
    }
    // The preset opens in the editor's own text window, not in an outside program.
    if (platform::ShowMessage(QStringLiteral("This will open the selected preset in a text editor for easier editing. Please note that "
                                             "the Project Properties window will be frozen until you close the text editor. Also, make "
                                             "sure not to use any quotation marks in your sentences.\n\nClick 'OK' to continue..."),
                              platform::MessageIcon::Information, QString(), platform::MessageButtons::OkCancel) != platform::AnswerOk)
        return;
    if (IsPresetReserved(cboTextPreset->currentText())) {
        if (platform::ShowMessage(QStringLiteral("The selected preset is a read-only template, and therefore it cannot be edited. You "
                                                 "must save it with a different name in order to be able to edit it.\n\nDo you want "
                                                 "to save it with a different name?"),
                                  platform::MessageIcon::Question, QStringLiteral("Read-Only Preset"),
                                  platform::MessageButtons::YesNo) != platform::AnswerYes)
            return;
        Command8_Click();
        // Command8_Click returns nothing, so the selection tells whether a copy was made. If the
        // user cancelled the name prompt, the built-in preset is still selected and editing stops
        // here.
        if (IsPresetReserved(cboTextPreset->currentText()) || cboTextPreset->currentText().isEmpty())
            return;
    }
    const QString name = cboTextPreset->currentText();
    if (!PresetFileExists(name)) {
        platform::ShowMessage(QStringLiteral("File Not Found: '") + PresetPath(name) + QStringLiteral("'."),
                              platform::MessageIcon::Information, QStringLiteral("File Not Found"));
        return;
    }
    // The waiting frame covers the whole call to the editor and is hidden before the result is
    // examined, so it is gone by the time either message appears.
    FrameWaiting->raise();
    FrameWaiting->show();
    const bool edited = EditPresetText(PresetPath(name), this);
    FrameWaiting->hide();
    if (!edited) {
        platform::ShowMessage(QStringLiteral("Error while trying to edit the selected preset with Notepad."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    // The edit changed the file, not the boxes. Reloading goes through LoadPreset and replaces all
    // box contents, including unsaved typing, which is why the user is asked first.
    if (platform::ShowMessage(QStringLiteral("In order to reflect the changes, the preset must be reloaded.\n\nDo you want to reload it now?"),
                              platform::MessageIcon::Question, QStringLiteral("Preset Update"),
                              platform::MessageButtons::YesNo) == platform::AnswerYes)
        LoadPreset(name);
}

// Writes the chosen text option, the selected preset name and all box texts together. It does not
// run VerifyCustomTexts itself. Returns false, after a message, when the file cannot be written.
bool frmProjectProperties::SaveCustomTexts()
{
    QStringList texts;
    for (const QLineEdit* box : CustomText)
        texts << box->text();
    try {
        // No separator is inserted between ConfigPath and the file name, so the path has to bring
        // its own.
        storage::WriteInterfaceTextsFile(storage::ProjectPaths().ConfigPath + QStringLiteral("Texts"), TextsChoice(), cboTextPreset->currentText(),
                                         texts);
    } catch (const platform::FileError&) {
        platform::ShowMessage(QStringLiteral("Unable to save texts information."), platform::MessageIcon::Critical);
        return false;
    }
    return true;
}

// Shows on the three sample labels what the chosen option gives. With neither of the first two
// options checked, the captions come from boxes 0 to 2, so those boxes must hold the start, load
// and exit wording in that order.
void frmProjectProperties::UpdateButtonsCaption()
{
    QStringList captions;
    if (OptionTexts[0]->isChecked())
        captions = {QStringLiteral("Start"), QStringLiteral("Load"), QStringLiteral("Exit")};
    else if (OptionTexts[1]->isChecked())
        captions = {QStringLiteral("Start New Game"), QStringLiteral("Load Game..."), QStringLiteral("Exit")};
    else
        captions = {CustomText[0]->text(), CustomText[1]->text(), CustomText[2]->text()};
    for (std::size_t i = 0; i < 3; ++i) {
        lblButton[i]->setText(captions[int(i)]);
        // Each label is resized to its new caption, as going from "Start" to "Start New Game"
        // would otherwise leave the text cut off at the old width.
        lblButton[i]->adjustSize();
    }
}

} // namespace project_settings
