// The project properties dialog's own rules: set-up and activation, which controls show, the
// lists it fills, the target platform, the frame size, menus against the menu script, the
// default cursor, the inventory pictures and the scripts' "Enlarge..." links.
#include "project_settings/windows/frmProjectProperties.h"

#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "project_settings/windows/ProjectResourcePicker.h"
#include "shell/EditorPaths.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "shell/windows/ShowHidePortable.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace project_settings {
namespace {

// Screen size of a handheld, kept as text because it goes unchanged into the question and the
// width and height boxes. The table below is indexed by the platform option, so entry 0 is a blank
// that keeps the numbers aligned.
struct HandheldSize {
    const char* width;
    const char* height;
};
// Options 1 to 3: the PSP, the iPhone / iPod touch in landscape and in portrait.
constexpr std::array<HandheldSize, 4> PlatformSizes = {{{"", ""}, {"480", "272"}, {"480", "268"}, {"320", "416"}}};

// The names of a folder's files that fit the pattern, without their last four characters, in
// name order.
QStringList FileTitles(const QString& folder, const QString& pattern)
{
    // An unset or missing folder gives an empty list and no message.
    if (folder.isEmpty() || !platform::FolderExists(folder))
        return {};
    QStringList files = platform::VisibleFiles(platform::ResolvePath(folder), pattern);
    files.sort(Qt::CaseInsensitive);
    QStringList titles;
    // "Intro.fme" becomes "Intro"; a name of four characters or fewer, such as ".fme", stays
    // whole.
    for (const QString& file : files)
        titles << (file.size() > 4 ? file.left(file.size() - 4) : file);
    return titles;
}

// Refills a list, then selects the remembered text again, which runs its selection handling;
// nothing is selected when the text is gone.
void RefillKeepingSelection(QComboBox* box, const QStringList& entries)
{
    // Read before the list is cleared, since clearing it loses the text.
    const QString remembered = box->currentText();
    {
        // Without the blocker, clear and addItems would run the selection handlers, because a
        // combo box selects the first entry added to an empty list. Ending at -1 also makes the
        // later selection a real change, so its signal is sent.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
    }
    const qint16 index = remembered.isEmpty() ? qint16(-1) : kit::FindComboBoxItem(box, remembered);
    box->setCurrentIndex(index);
}

// The notice has a single button, so the answer is ignored.
void ShowNotice(const QString& text)
{
    platform::SkinnedMessageRequest notice;
    notice.title = QStringLiteral("Information");
    notice.text = text;
    notice.buttons = {QStringLiteral("Close")};
    notice.icon = platform::SkinnedIcon::Information;
    notice.placement = platform::SkinnedPlacement::ScreenCentre;
    platform::ShowMessageBox(notice);
}

} // namespace

void frmProjectProperties::Form_Load()
{
    // Places the dialog three quarters of the way across the main menu: a menu at x 100 that is
    // 800 wide gives 700. Without a main menu the dialog stays where it is.
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() * 3 / 4, menu->y());
    for (QWidget* panel : {FrameFiles, FrameWaiting, FrameCoordinates})
        panel->hide();
    lblMousePointer->setText(QStringLiteral("DEFAULT"));
    {
        // Blocked so that choosing the starting size does not run the handlers of a choice by the
        // author.
        const QSignalBlocker quiet(ComboFrameSize);
        ComboFrameSize->setCurrentIndex(kit::FindComboBoxItem(ComboFrameSize, QStringLiteral("640 x 480")));
    }
    ComboDisplayResolution->setCurrentIndex(kit::FindComboBoxItem(ComboDisplayResolution, QStringLiteral("640 x 480")));
    // An empty value gives each picker its placeholder caption.
    for (int i = 0; i < 3; ++i)
        SetInventoryPicker(i, QString());
    kit::CreateTabsFromSSTab(this);
    shell::ShowHidePortable(this, storage::IsPortableTarget());
    RefreshComboBoxes();
    kit::PlaceStatusBarLinks(this, false);
}

void frmProjectProperties::Form_Activate()
{
    activated_ = true;
    const QString projectName = storage::ProjectSettings().ProjectName;
    txtName->setText(projectName);
    // The same path that LoadProject reads; it is the starting value for the path recorded in the
    // settings.
    txtFileName = storage::ProjectPaths().ConfigPath + QStringLiteral("General");
    platform::MessageRequests textProblems;
    storage::LoadInterfaceTexts(textProblems);
    platform::ShowMessages(textProblems);
    // Interface texts are numbered from 1 and the boxes from 0, so box 0 shows text 1.
    for (int i = 0; i < CustomTextCount; ++i)
        CustomText[std::size_t(i)]->setText(storage::InterfaceText(i + 1));
    if (NewProjectInProgress()) {
        lblClickOK->show();
        txtTavrinName->setText(projectName);
        // Listing again leaves every row unticked, so a new project starts with no plugin enabled.
        PluginsList->ListInstalledPlugins();
    } else {
        lblClickOK->hide();
    }
    // No native component is registered: the editor loads none from the plugins folder.
    PluginsList->Activated();
    kit::RenderShadows();
}

// Works out what is shown from the present state of the controls alone. It keeps nothing between
// calls, so it can be called after any change and as often as needed.
void frmProjectProperties::RefreshEnabled()
{
    FrameScheme->setVisible(!cboScheme->currentText().isEmpty());
    FramePresets->setVisible(OptionTexts[2]->isChecked());
    FrameInventoryGraphics->setVisible(optInventoryGraphics[1]->isChecked());
    FrameAdvancedInventory->setVisible(CheckAdvancedInventory->isChecked());
    for (std::size_t i = 0; i < 3; ++i)
        fmeVBScript[i]->setVisible(chkVBScript[i]->isChecked());
    lblDisplayResolution->setEnabled(chkChangeResolution->isChecked());
    ComboDisplayResolution->setEnabled(chkChangeResolution->isChecked());
    // The width and height boxes belong to the custom entry only; a listed size brings its own.
    FrameResolution->setVisible(ComboFrameSize->currentIndex() == CustomFrameSize);
    for (QPushButton* picker : ARInventorySelect)
        kit::AutoSizeControlWidth(picker);
}

// Reads the folders again and keeps each selection whose entry still exists. Reselecting runs the
// handlers, so a remembered scheme is also loaded again from its file.
void frmProjectProperties::RefreshComboBoxes()
{
    RefillKeepingSelection(cboInitialFrame, FileTitles(storage::ProjectPaths().FramesPath, QStringLiteral("*.fme")));
    RefreshSchemesList();
    // The two built-in presets come before the files of the presets folder, so their positions do
    // not depend on what the folder holds.
    RefillKeepingSelection(cboTextPreset, QStringList{QStringLiteral("English (for applications)"), QStringLiteral("English (for games)")} +
                                       FileTitles(shell::EditorPaths().PresetsPath, QStringLiteral("*.pre")));
    RefreshEnabled();
}

void frmProjectProperties::TargetPlatformChosen(int option)
{
    // Option 0 is Windows; options 1 to 3 are the handhelds and index PlatformSizes.
    const bool handheld = option != 0;
    // The question is put only when the author makes the choice. When the dialog is not yet shown,
    // the platform is applied without asking.
    if (isShownToAuthor() && handheld) {
        const QString size = QStringLiteral("%1 x %2").arg(QLatin1String(PlatformSizes[std::size_t(option)].width),
                                                         QLatin1String(PlatformSizes[std::size_t(option)].height));
        platform::SkinnedMessageRequest question;
        question.title = QStringLiteral("Implications");
        question.text = QStringLiteral("The project resolution (aka \"frame size\") will be set to ") + size +
                        QStringLiteral(", which corresponds to the resolution of the screen of the selected platform. If the "
                                       "previous resolution was different, please be aware that there could be problems if your "
                                       "pictures do not have the right size, or if some hotspots are outside the edges.") +
                        QStringLiteral("\\\\\\\\Also note that some features may be unavailable because they are not supported by "
                                       "the current version of the compiler for the selected platform. Only the Windows platform "
                                       "supports all the features.");
        question.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
        question.icon = platform::SkinnedIcon::Information;
        question.placement = platform::SkinnedPlacement::OwnerCentre;
        question.owner = this;
        // The answer is the caption of the button pressed. Anything other than Continue puts the
        // choice back to Windows and applies nothing for the handheld.
        if (platform::ShowMessageBox(question).toLower() != QLatin1String("continue")) {
            optTargetPlatform[0]->setChecked(true);
            return;
        }
    }
    // The controls that depend on the platform are also found on the main menu and on open frames
    // windows, so these are switched along with the dialog.
    QList<QWidget*> windows{this};
    if (QWidget* menu = kit::MainMenuWindow())
        windows << menu;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmFrames"))
            windows << window;
    for (QWidget* window : windows) {
        // Caught inside the loop, so one window that fails does not keep the others from being
        // switched.
        try {
            shell::ShowHidePortable(window, handheld);
        } catch (const std::exception&) {
            // a window without the controls of its list is left as it is
        }
    }
    // Going back to Windows only brings the controls back. The frame size and the options set for
    // a handheld are not restored.
    if (!handheld)
        return;
    // The custom entry is chosen before the size is written. FrameSizeClicked puts 800 x 600 into
    // the boxes for that entry, so in the other order it would replace a platform size such as 480
    // x 272.
    ComboFrameSize->setCurrentIndex(CustomFrameSize);
    for (QCheckBox* box : {CheckWindowed, chkBypassInitialScreen, chkHideDisableTransitions, chkHideDisableEffects})
        box->setChecked(true);
    for (QCheckBox* box : {chkChangeResolution, chkShowOptionToToggleFullScreen, chkHideCursorDuringVideoPlayback, chkDontSkipVideosOnClick})
        box->setChecked(false);
    txtWidth->setText(QLatin1String(PlatformSizes[std::size_t(option)].width));
    txtHeight->setText(QLatin1String(PlatformSizes[std::size_t(option)].height));
}

void frmProjectProperties::FrameSizeClicked()
{
    RefreshEnabled();
    // The 800 x 600 start is offered only for a choice by the author; otherwise the size already
    // in the boxes stands.
    if (isShownToAuthor() && ComboFrameSize->currentIndex() == CustomFrameSize) {
        txtWidth->setText(QStringLiteral("800"));
        txtHeight->setText(QStringLiteral("600"));
    }
}

void frmProjectProperties::DisableMenusClicked()
{
    // Hiding the menus and running a script in their place exclude each other. This method gives
    // up the script, MenuScriptClicked gives up the hiding, and the author is told in both cases.
    if (!chkVBScript[2]->isChecked())
        return;
    ShowNotice(QStringLiteral("The option to execute some VBScript code instead of displaying the menus (under the Advanced tab) has "
                              "been automatically unchecked."));
    chkVBScript[2]->setChecked(false);
}

void frmProjectProperties::MenuScriptClicked()
{
    if (!ChkDisableDropDownMenu->isChecked())
        return;
    ShowNotice(QStringLiteral("The option 'Never display any menus' (under the Options tab) has been automatically unchecked."));
    ChkDisableDropDownMenu->setChecked(false);
}

void frmProjectProperties::ChooseDefaultCursor()
{
    const QString chosen = PickProjectResource(3, lblMousePointer->text(), this);
    // An empty choice means the default cursor, even when another one was set before.
    SetMousePointer(chosen.isEmpty() ? QStringLiteral("DEFAULT") : chosen);
}

void frmProjectProperties::SetMousePointer(const QString& caption)
{
    lblMousePointer->setText(caption);
    QPixmap picture;
    // DEFAULT, in any case of letters, has no file to load, so the picture is cleared.
    if (caption.compare(QLatin1String("DEFAULT"), Qt::CaseInsensitive) != 0) {
        const QString file = platform::ResolveInFolder(storage::ProjectPaths().IconsPath, caption);
        // A cursor that does not load leaves the picture blank, but the caption keeps its name.
        // ShownValue reads the caption, so the setting survives a missing file.
        if (!picture.load(file))
            picture = QPixmap();
    }
    ImgMousePointer->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(ImgMousePointer->size(), Qt::KeepAspectRatio));
}

void frmProjectProperties::ChooseInventoryPicture(int picker)
{
    // Picker 2 chooses from category 3, the one ChooseDefaultCursor uses; the other pickers use
    // 12.
    const int category = picker == 2 ? 3 : 12;
    const QString current = kit::StripPlaceholderText(ARInventorySelect[std::size_t(picker)]->text());
    SetInventoryPicker(picker, PickProjectResource(category, current, this));
}

void frmProjectProperties::SetInventoryPicker(int picker, const QString& value)
{
    QPushButton* button = ARInventorySelect[std::size_t(picker)];
    // The placeholder is stripped before it is added, so a stored value, an empty one and a
    // caption that is already a placeholder all give the right text.
    button->setText(kit::PlaceholderIfEmpty(kit::StripPlaceholderText(value), false));
    kit::AutoSizeControlWidth(button);
}

void frmProjectProperties::ResetInventoryOptions()
{
    // Any answer but Yes leaves the page alone. The defaults go only into the controls and reach
    // the project when the dialog is saved.
    if (platform::ShowMessage(QStringLiteral("Revert to the default inventory settings?"), platform::MessageIcon::Question,
                              QStringLiteral("Confirm?"), platform::MessageButtons::YesNo) != platform::AnswerYes)
        return;
    txtHBorder->setText(QStringLiteral("10"));
    txtVBorder->setText(QStringLiteral("10"));
    for (QCheckBox* box : {CheckAdvancedInventory, CheckScrollAppear, CheckScrollDisappear, CheckInvisibleWhenEmpty, CheckAutoPopUp})
        box->setChecked(true);
    optInventoryGraphics[0]->setChecked(true);
}

// Script numbers match the tick boxes and frames: 0 runs on load, 1 on a frame and 2 in place of
// the menus.
void frmProjectProperties::EnlargeScript(int script)
{
    authoring_tools::EditBoxTextHolder box(txtVBScript[std::size_t(script)]);
    authoring_tools::EnlargeScript(this, box, false);
    kit::RenderShadows();
}

} // namespace project_settings
