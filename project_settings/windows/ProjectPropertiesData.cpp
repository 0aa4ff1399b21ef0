// The project properties dialog's data side: Config/General into the controls and back, the
// checks of OK in their order, Cancel, and the scheme file list's OK and Cancel.
#include "project_settings/windows/frmProjectProperties.h"

#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "shell/kit/DialogHelpers.h"
#include "shell/kit/SkinnedTabs.h"
#include "shell/kit/StoredTextBox.h"
#include "shell/kit/UIBackgroundModule.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/ProjectSignature.h"
#include "storage/Validation.h"
#include "vbscript/VbNumbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <limits>

namespace project_settings {
namespace {

enum Tab { GeneralTab = 0, OptionsTab = 1, TextTab = 2, InventoryTab = 3, AdvancedTab = 5 };

// The leading number of a typed text; a number too large to read counts as the largest.
double NumericValue(const QString& text)
{
    try {
        return vb::Val(platform::View(text));
    } catch (const vb::VbError&) {
        return std::numeric_limits<double>::max();
    }
}

// A frame-size index's width and height; nothing for the custom size.
struct FrameSizeEntry {
    const char* width;
    const char* height;
};
constexpr std::array<FrameSizeEntry, 6> FrameSizes = {
    {{"320", "200"}, {"320", "240"}, {"640", "480"}, {nullptr, nullptr}, {"800", "600"}, {"1024", "768"}}};

QString PictureCaption(const QString& stored)
{
    return storage::IsDefaultPictureName(stored) ? kit::ChooseFilePlaceholder : stored;
}

void SetChecked(QCheckBox* box, bool on)
{
    box->setChecked(on);
}

QString ConfigFile(const char* name)
{
    return storage::ProjectPaths().ConfigPath + QLatin1String(name);
}

} // namespace

void frmProjectProperties::ShowWindow(QWidget* parent)
{
    frmProjectProperties dialog(parent);
    dialog.LoadProject();
    dialog.SetTab();
    dialog.exec();
    kit::RenderShadows();
}

void frmProjectProperties::SetTab()
{
    kit::CreateTabsFromSSTab(this);
    kit::SelectTabByNumber(this, GeneralTab);
}

void frmProjectProperties::LoadProject()
{
    RefreshComboBoxes();
    PluginsList->ListInstalledPlugins();
    bool failed = false;
    try {
        PluginsList->LoadEnabledPluginsList();
    } catch (const std::exception&) {
        failed = true;
    }

    // The file is read over the set-up values, so groups that the file lacks keep them.
    const QString path = ConfigFile("General");
    storage::ProjectSettingsState s;
    s.ProjectName = txtName->text();
    s.SettingsFilePath = txtFileName;
    s.SoftwareTitle = txtTavrinName->text();
    s.FrameSize = qint16(ComboFrameSize->currentIndex());
    s.ProjectWidth = qint16(NumericValue(txtWidth->text()));
    s.ProjectHeight = qint16(NumericValue(txtHeight->text()));
    s.ShowChangeResolutionOption = chkChangeResolution->isChecked() ? 1 : 0;
    s.TextsChoice = qint16(TextsChoice());
    s.InventorySpacingH = qint32(NumericValue(txtHBorder->text()));
    s.InventorySpacingV = qint32(NumericValue(txtVBorder->text()));
    s.UseDropDownInventory = CheckAdvancedInventory->isChecked();
    s.InventoryAppearProgressively = CheckScrollAppear->isChecked();
    s.InventoryDisappearProgressively = CheckScrollDisappear->isChecked();
    s.InventoryInvisibleWhenEmpty = CheckInvisibleWhenEmpty->isChecked();
    s.InventoryAutoPopUp = CheckAutoPopUp->isChecked();
    s.DisplayResolution = qint16(std::max(0, ComboDisplayResolution->currentIndex()));
    s.DefaultCursor = lblMousePointer->text();
    s.TargetPlatform = 0;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        try {
            storage::ReadProjectSettings(reader, s, storage::SettingsReader::Editor);
        } catch (const platform::FileError& error) {
            failed = true;
            // A file that only ends early was written by an older version: OK rewrites it. One
            // that holds something unreadable is kept until the author agrees to replace it.
            if (!reader.atEnd())
                storage::MarkLoadFailed(path, error);
        }
    } catch (const platform::FileError&) {
        failed = true;
    }

    // The controls take the values in the file's order, so their handlers run as for the author.
    txtName->setText(s.ProjectName);
    txtFileName = s.SettingsFilePath;
    txtTavrinName->setText(s.SoftwareTitle);
    Combo1->setCurrentIndex(kit::FindComboBoxItem(Combo1, s.InitialFrame));
    txtVersion->setText(s.SoftwareVersion);
    txtWidth->setText(QString::number(s.ProjectWidth));
    txtHeight->setText(QString::number(s.ProjectHeight));
    txtAuthor->setText(s.AuthorName);
    txtEmail->setText(s.AuthorEmail);
    txtHomepage->setText(s.AuthorHomepage);
    chkChangeResolution->setChecked(s.ShowChangeResolutionOption != 0);
    Combo2->setCurrentIndex(s.SchemeName.isEmpty() ? -1 : kit::FindComboBoxItem(Combo2, s.SchemeName));
    SetChecked(CheckHideLoad, s.HideLoadButton);
    SetChecked(CheckHideSave, s.HideSaveButton);
    if (s.TextsChoice >= 0 && s.TextsChoice <= 2)
        OptionTexts[std::size_t(s.TextsChoice)]->setChecked(true);
    txtHBorder->setText(QString::number(s.InventorySpacingH));
    txtVBorder->setText(QString::number(s.InventorySpacingV));
    SetChecked(CheckAdvancedInventory, s.UseDropDownInventory);
    SetChecked(CheckScrollAppear, s.InventoryAppearProgressively);
    SetChecked(CheckScrollDisappear, s.InventoryDisappearProgressively);
    SetChecked(CheckInvisibleWhenEmpty, s.InventoryInvisibleWhenEmpty);
    SetChecked(CheckAutoPopUp, s.InventoryAutoPopUp);
    optInventoryGraphics[s.InventoryCustomGraphics ? 1 : 0]->setChecked(true);
    SetInventoryPicker(0, PictureCaption(s.InventoryButtonPicture));
    SetInventoryPicker(1, PictureCaption(s.InventoryBackgroundPicture));
    if (s.DisplayResolution >= 0 && s.DisplayResolution < ComboDisplayResolution->count())
        ComboDisplayResolution->setCurrentIndex(s.DisplayResolution);
    SetMousePointer(s.DefaultCursor.isEmpty() ? QStringLiteral("DEFAULT") : s.DefaultCursor);
    SetChecked(CheckWindowed, s.RunInWindow);
    SetChecked(chkBypassInitialScreen, s.BypassInitialScreen);
    SetChecked(chkHideLogo, s.HideLogo);
    SetChecked(chkHideDisableTransitions, s.HideDisableTransitionsOption);
    SetChecked(chkHideDisableEffects, s.HideDisableEffectsOption);
    SetChecked(ChkDisableDropDownMenu, s.NeverDisplayMenus);
    SetChecked(chkVBScript[0], s.ExecuteScriptOnLoad);
    kit::ShowStoredText(txtVBScript[0], s.ScriptOnLoad);
    SetChecked(chkVBScript[1], s.ExecuteScriptOnFrame);
    kit::ShowStoredText(txtVBScript[1], s.ScriptOnFrame);
    optTargetPlatform[std::size_t(storage::TargetPlatformToOptionButtonNumber(s.TargetPlatform))]->setChecked(true);
    SetChecked(chkRightClickOpensInventory, s.RightClickOpensInventory);
    SetChecked(chkVBScript[2], s.ExecuteScriptOnMenu);
    kit::ShowStoredText(txtVBScript[2], s.ScriptOnMenu);
    SetInventoryPicker(2, PictureCaption(s.MenuIconPicture));
    SetChecked(chkShowOptionToToggleFullScreen, s.ShowToggleFullScreenOption);
    SetChecked(chkHideCursorDuringVideoPlayback, s.HideCursorDuringVideo);
    SetChecked(chkDontSkipVideosOnClick, s.DontSkipVideosOnClick);

    // The dialog into the project's settings in memory; a box that does not convert keeps its
    // field as it was.
    storage::ProjectSettingsState copy = storage::ProjectSettings();
    CopyControlsTo(copy);
    copy.ProjectName = txtName->text();
    copy.FrameSize = s.FrameSize;
    const auto convert = [&failed](auto& field, const QLineEdit* box, auto conversion) {
        try {
            field = conversion(platform::View(box->text()));
        } catch (const vb::VbError&) {
            failed = true;
        }
    };
    const auto toInteger = [](std::u16string_view text) { return vb::CInt(text); };
    const auto toLong = [](std::u16string_view text) { return vb::CLng(text); };
    convert(copy.ProjectWidth, txtWidth, toInteger);
    convert(copy.ProjectHeight, txtHeight, toInteger);
    convert(copy.InventorySpacingH, txtHBorder, toLong);
    convert(copy.InventorySpacingV, txtVBorder, toLong);
    storage::ProjectSettings() = copy;

    if (s.FrameSize >= 0 && s.FrameSize < ComboFrameSize->count())
        ComboFrameSize->setCurrentIndex(s.FrameSize);
    RefreshEnabled();
    UpdateVHLogo();
    if (failed)
        platform::ShowMessage(QStringLiteral("Error loading project data.\n\nGo to the Project Properties and then click 'OK' to resave "
                                             "project data and solve the problem."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
}

int frmProjectProperties::TextsChoice() const
{
    if (OptionTexts[2]->isChecked())
        return 2;
    return OptionTexts[1]->isChecked() ? 1 : 0;
}

void frmProjectProperties::CopyControlsTo(storage::ProjectSettingsState& s) const
{
    s.SettingsFilePath = ConfigFile("General");
    s.SoftwareTitle = txtTavrinName->text();
    s.InitialFrame = Combo1->currentText();
    s.SoftwareVersion = txtVersion->text();
    s.AuthorName = txtAuthor->text();
    s.AuthorEmail = txtEmail->text();
    s.AuthorHomepage = txtHomepage->text();
    s.ShowChangeResolutionOption = chkChangeResolution->isChecked() ? 1 : 0;
    s.SchemeName = Combo2->currentText();
    s.HideLoadButton = CheckHideLoad->isChecked();
    s.HideSaveButton = CheckHideSave->isChecked();
    s.TextsChoice = qint16(TextsChoice());
    s.UseDropDownInventory = CheckAdvancedInventory->isChecked();
    s.InventoryAppearProgressively = CheckScrollAppear->isChecked();
    s.InventoryDisappearProgressively = CheckScrollDisappear->isChecked();
    s.InventoryInvisibleWhenEmpty = CheckInvisibleWhenEmpty->isChecked();
    s.InventoryAutoPopUp = CheckAutoPopUp->isChecked();
    s.InventoryCustomGraphics = optInventoryGraphics[1]->isChecked();
    s.InventoryButtonPicture = kit::StripPlaceholderText(ARInventorySelect[0]->text());
    s.InventoryBackgroundPicture = kit::StripPlaceholderText(ARInventorySelect[1]->text());
    s.DisplayResolution = qint16(std::max(0, ComboDisplayResolution->currentIndex()));
    s.LogoBackColor = optLogoBackColor[1]->isChecked() ? 1 : 0;
    s.LogoFloat = CheckLogoFloat->isChecked() ? 1 : 0;
    s.DefaultCursor = lblMousePointer->text();
    s.RunInWindow = CheckWindowed->isChecked();
    s.BypassInitialScreen = chkBypassInitialScreen->isChecked();
    s.HideLogo = chkHideLogo->isChecked();
    s.HideDisableTransitionsOption = chkHideDisableTransitions->isChecked();
    s.HideDisableEffectsOption = chkHideDisableEffects->isChecked();
    s.NeverDisplayMenus = ChkDisableDropDownMenu->isChecked();
    s.ExecuteScriptOnLoad = chkVBScript[0]->isChecked();
    s.ScriptOnLoad = kit::StoredText(txtVBScript[0]);
    s.ExecuteScriptOnFrame = chkVBScript[1]->isChecked();
    s.ScriptOnFrame = kit::StoredText(txtVBScript[1]);
    for (int i = 0; i < 4; ++i)
        if (optTargetPlatform[std::size_t(i)]->isChecked())
            s.TargetPlatform = storage::OptionButtonNumberToTargetPlatform(qint16(i));
    s.RightClickOpensInventory = chkRightClickOpensInventory->isChecked();
    s.ExecuteScriptOnMenu = chkVBScript[2]->isChecked();
    s.ScriptOnMenu = kit::StoredText(txtVBScript[2]);
    s.MenuIconPicture = kit::StripPlaceholderText(ARInventorySelect[2]->text());
    s.ShowToggleFullScreenOption = chkShowOptionToToggleFullScreen->isChecked();
    s.HideCursorDuringVideo = chkHideCursorDuringVideoPlayback->isChecked();
    s.DontSkipVideosOnClick = chkDontSkipVideosOnClick->isChecked();
}

bool frmProjectProperties::SaveProjectInfo()
{
    try {
        PluginsList->SaveEnabledPluginsList();

        int index = ComboFrameSize->currentIndex();
        if (index < 0)
            index = 2;
        const FrameSizeEntry& size = FrameSizes[std::size_t(index)];
        if (size.width) {
            txtWidth->setText(QLatin1String(size.width));
            txtHeight->setText(QLatin1String(size.height));
        }

        storage::ProjectSettingsState s = storage::ProjectSettings();
        CopyControlsTo(s);
        s.FrameSize = qint16(index);
        try {
            s.ProjectWidth = vb::CInt(vb::RoundHalfEven(NumericValue(txtWidth->text())));
            s.ProjectHeight = vb::CInt(vb::RoundHalfEven(NumericValue(txtHeight->text())));
            s.InventorySpacingH = vb::CLng(platform::View(txtHBorder->text()));
            s.InventorySpacingV = vb::CLng(platform::View(txtVBorder->text()));
        } catch (const vb::VbError& error) {
            throw platform::FileError(ConfigFile("General"), QStringLiteral("Saving"), QString::fromStdString(error.what()));
        }
        // OK writes the project's own settings file, whatever path the file recorded.
        storage::WriteProjectSettingsFile(ConfigFile("General"), s);
        storage::ProjectSettings() = s;
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to save project information. ") + QString::fromStdString(error.what()),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return false;
    }
    storage::SaveProjectSignature();
    return true;
}

bool frmProjectProperties::ConfirmReplacingDamagedFiles()
{
    QStringList damaged;
    for (const char* name : {"General", "Texts"})
        if (storage::HasFailedLoad(ConfigFile(name)))
            damaged << ConfigFile(name);
    if (damaged.isEmpty())
        return true;
    const QString text = QStringLiteral("The following project files could not be read whole:\n\n") + damaged.join(u'\n') +
                         QStringLiteral("\n\nClick OK to keep a copy of each one beside it (ending with \".damaged\") and to save the "
                                        "settings shown in their place.");
    if (platform::ShowMessage(text, platform::MessageIcon::Warning, QStringLiteral("Resave Project Data"),
                              platform::MessageButtons::OkCancel) != platform::AnswerOk)
        return false;
    for (const QString& path : damaged)
        storage::SetAsideDamagedFile(path);
    return true;
}

void frmProjectProperties::ClickOK()
{
    const auto refuse = [this](int tab) { kit::SelectTabByNumber(this, tab); };
    const QString title = txtTavrinName->text();
    if (title.isEmpty()) {
        refuse(GeneralTab);
        platform::ShowMessage(QStringLiteral("Please enter a valid title for your software."), platform::MessageIcon::Information);
        return;
    }
    if (storage::HasInvalidFileNameChars(title) != 0) {
        refuse(GeneralTab);
        storage::ShowInvalidFileNameChars();
        return;
    }
    if (storage::ContainsQuote(txtVersion->text()) || storage::ContainsQuote(title)) {
        refuse(GeneralTab);
        storage::ShowNoQuotesAllowed();
        return;
    }
    if (storage::ContainsQuote(txtHomepage->text()) || storage::ContainsQuote(txtEmail->text()) ||
        storage::ContainsQuote(txtAuthor->text())) {
        refuse(GeneralTab);
        storage::ShowNoQuotesAllowed();
        return;
    }
    if (OptionTexts[2]->isChecked() && VerifyCustomTexts()) {
        refuse(TextTab);
        return;
    }
    if (ComboFrameSize->currentIndex() == CustomFrameSize) {
        const double width = NumericValue(txtWidth->text()), height = NumericValue(txtHeight->text());
        if (width < 10 || width > 2049 || height < 10 || height > 2049) {
            refuse(OptionsTab);
            platform::ShowMessage(QStringLiteral("Please select a valid Frames Size."), platform::MessageIcon::Warning);
            return;
        }
    }
    // A script can't hold "|", which stands for its double quotes in the file; a script whose box
    // is unticked is refused as well rather than emptied unseen.
    for (QPlainTextEdit* script : txtVBScript) {
        if (script->toPlainText().contains(u'|')) {
            refuse(AdvancedTab);
            platform::ShowMessage(QStringLiteral("VBScript code must not contain the following character: |"),
                                  platform::MessageIcon::Information, QStringLiteral("Invalid Character"));
            return;
        }
    }
    for (std::size_t i = 0; i < 3; ++i)
        if (chkVBScript[i]->isChecked() && txtVBScript[i]->toPlainText().isEmpty())
            chkVBScript[i]->setChecked(false);
    if (ChkDisableDropDownMenu->isChecked()) {
        const QString warning =
            QStringLiteral("Warning! You have selected the option \"Never display any menus\". Since the drop-down menu allows the "
                           "end-user to quit the program, if you disable it you must provide another way for the end-user to quit "
                           "the program.\n\nFor example, you can create an \"Exit\" button in every frame of your project. To "
                           "easily do so, create an \"Exit\" button in one of your frames, and then merge that frame with all the "
                           "other frames by using the \"Runtime Frames Merging\" command from the \"PROJECT MENU\".\n\nClick OK to "
                           "continue.");
        if (platform::ShowMessage(warning, platform::MessageIcon::Information, QStringLiteral("Warning"),
                                  platform::MessageButtons::OkCancel) != platform::AnswerOk) {
            refuse(OptionsTab);
            return;
        }
    }
    if (NumericValue(txtHBorder->text()) < 0 || NumericValue(txtVBorder->text()) < 0) {
        refuse(InventoryTab);
        platform::ShowMessage(QStringLiteral("Invalid horizontal and vertical inventory spacing and margins."), platform::MessageIcon::Warning);
        return;
    }

    if (!ConfirmReplacingDamagedFiles())
        return;
    if (NewProjectInProgress())
        storage::CreateNewProjectFolders();
    storage::SaveProjectSignature();
    // A save that fails keeps the dialog open with what the author typed.
    if (!SaveProjectInfo() || !SaveCustomTexts())
        return;
    storage::LoadInterfaceTexts();
    accept();
}

void frmProjectProperties::ClickCancel()
{
    storage::EngineStatus().EditorStatus.clear();
    NewProjectInProgress() = false;
    reject();
}

void frmProjectProperties::CommandOK_Click()
{
    QListWidgetItem* item = FilesList->currentItem();
    if (!item || !item->isSelected()) {
        platform::ShowMessage(QStringLiteral("Select the graphic file you want to use."), platform::MessageIcon::Information);
        return;
    }
    CmdBrowse[std::size_t(CurrentGraphicSlot)]->setText(item->text());
    SaveScheme(Combo2->currentText());
    UpdatePreview();
    ShowPanel(SSTab1);
}

void frmProjectProperties::CommandCancel_Click()
{
    ShowPanel(SSTab1);
}

} // namespace project_settings
