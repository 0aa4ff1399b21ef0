/*
 * Runs the modal window in which an author edits one hotspot of a frame, or what happens when an
 * inventory item is dropped on that hotspot. A static entry point builds the window, sets its
 * mode, loads the stored values or marks the hotspot as new, and runs it until OK or Cancel.
 * HotspotDialogValues carries the data both ways: ValuesFromControls reads the window into it,
 * SetControls writes it back, and the load, check and save functions work on it. RefreshEnabled
 * derives which groups are shown from the checked boxes, so it has to follow a layout or a load.
 * OK goes through a list of steps (check, optional question, write, close), and a flag tells a
 * decided close from one made by the window manager.
 */
#include "properties/windows/frmAreaProperties.h"

#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "frame_editor/FrameDocument.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "properties/HotspotChecks.h"
#include "properties/HotspotLiveUpdate.h"
#include "properties/PropertiesOk.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "scripting/windows/ActionLists.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/SkinnedTabs.h"
#include "kit/StoredTextBox.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "shell/windows/ShowHidePortable.h"
#include "storage/HotspotAppearance.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/Validation.h"
#include "storage/windows/ValidationBoxes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>


namespace properties {
namespace {

// Twips convert at 15 to a pixel: 5520 / 15 = 368.
constexpr int WindowWidth = 368; // 5520 twips
constexpr int PagesTop = 62;
constexpr int HotspotGraphicsCategory = 1;

// Lists the inventory items of a project by their .obj files, with the extension cut off. An empty
// or missing folder gives an empty list, so the item box simply ends up with no entries.
QStringList ItemNames(const QString& areasPath)
{
    QStringList names;
    if (areasPath.isEmpty() || !platform::FolderExists(areasPath))
        return names;
    for (const QString& file : platform::VisibleFiles(platform::ResolvePath(areasPath), QStringLiteral("*.obj")))
        names << file.left(file.size() - 4);
    return names;
}

// Joins the sentence and the description with a blank line between them; with an empty description
// the sentence stands alone, without trailing line breaks.
void ShowError(const QString& sentence, const QString& description, const QString& title = QStringLiteral("Error"))
{
    platform::ShowMessage(description.isEmpty() ? sentence : sentence + QStringLiteral("\n\n") + description,
                          platform::MessageIcon::Critical, title);
}

} // namespace

// Gives access to one shared set of callbacks through which the rest of the program connects to
// this window. The object is created on the first call and lives until the program ends. A
// callback may be unset, so the methods here test it before calling it and otherwise fall back or
// do nothing.
AreaPropertiesSeams& AreaPropertiesHooks()
{
    static AreaPropertiesSeams seams;
    return seams;
}

// Builds the pages first and then fills in the defaults, because the later calls reach straight
// into the controls. The document is kept as a reference and has to outlive the window. Loading is
// left to the caller, so the values set here are what a newly drawn hotspot starts with.
frmAreaProperties::frmAreaProperties(frame_editor::FrameDocument& document, int hotspot, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), document_(document), hotspot_(hotspot)
{
    setObjectName(QStringLiteral("frmAreaProperties"));
    setWindowTitle(QStringLiteral("Hotspot Properties"));
    setModal(true);
    kit::PaintWindowWhite(this);
    // The transition list is shared by the program and filled once. It has to be filled before
    // RefreshComboBoxes further down copies it into the combo box.
    if (scripting::TransitionsModule().TransitionsCount == 0)
        scripting::InitTransitionsList();

    imgTitleBar = new kit::VHTitleBarControl(this);
    imgTitleBar->setObjectName(QStringLiteral("imgTitleBar"));
    imgTitleBar->setTitle(QStringLiteral("Hotspot Properties"));
    imgTitleBar->setButtonMinimize(false);
    connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, &frmAreaProperties::ClickCancel);
    lblFormCaption = new QLabel(this);
    lblFormCaption->setObjectName(QStringLiteral("lblFormCaption"));

    picTabs = new kit::TabStrip(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    buildGeneralPage();
    buildActionPage();
    buildAudioPage();
    buildItemPage();
    buildVariablesPage();
    buildAdvancedPage();
    // The Plugins page starts as an empty scrolling area. Its content depends on whether a hotspot
    // or an item drop is edited, so buildPluginsPage fills it later, from SetType.
    auto* pluginsHolder = new QScrollArea;
    pluginsHolder->setObjectName(QStringLiteral("ScrollingViewPort1"));
    pluginsHolder->setWidgetResizable(true);
    pluginsHolder->setFrameShape(QFrame::NoFrame);
    picPlugins = new QWidget;
    picPlugins->setObjectName(QStringLiteral("picPlugins"));
    // A layout constructed with a widget as its parent installs itself there and is owned by it,
    // so no pointer has to be kept.
    new QVBoxLayout(picPlugins);
    pluginsHolder->setWidget(picPlugins);
    SSTab1->addTab(pluginsHolder, QStringLiteral("Plugins"));

    lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });
    layOut();
    // Places the window three quarters of the way across the main menu: with the menu at x = 100
    // and 800 wide, the window starts at 100 + 600 = 700. Without a menu window the default
    // position stays.
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() * 3 / 4, menu->y() + 21);

    // The load handler's values.
    SetPickerValue(ARFrameSelect, QString(), true);
    for (QPushButton* picker : {ARPictureSelect, ARVideoSelect, ARFrameVideoSelect})
        SetPickerValue(picker, QString(), false);
    // Both durations start from the project's remembered values, or from 0.8 and 2 when none are
    // stored. ClickOK writes them back, so the next window opens with the last ones used.
    txtTransitionDuration->setText(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationHotspot,
                                                               QStringLiteral("0.8")));
    txtFadeDuration->setText(storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationHotspot, QStringLiteral("2")));
    // Number 0 stands for a hotspot that could not be identified. The author is told, but
    // construction carries on and the window still opens.
    if (hotspotNumber() == 0)
        ShowError(QStringLiteral("Unable to load hotspot properties. Varnholt may be unable to create and save the hotspot."), QString());
    RefreshComboBoxes();
    // The video rectangle is held as x, y, width and height in fields 0 to 3. It starts as the
    // whole project area, from 0,0 to the project's width and height.
    txtVideo[0]->setText(QStringLiteral("0"));
    txtVideo[1]->setText(QStringLiteral("0"));
    txtVideo[2]->setText(QString::number(storage::ProjectSettings().ProjectWidth));
    txtVideo[3]->setText(QString::number(storage::ProjectSettings().ProjectHeight));
    RefreshEnabled();
}

frmAreaProperties::~frmAreaProperties() = default;

int frmAreaProperties::hotspotNumber() const
{
    return hotspot_;
}

// Sizes the window once for its largest content, so it doesn't change height as options are
// ticked. It leaves the optional groups visible, so a caller has to run RefreshEnabled afterwards
// to hide those that don't apply; the constructor and SetType both do.
void frmAreaProperties::layOut()
{
    // Every page is shown at the height that the tallest needs with all its parts shown.
    QList<QWidget*> parts = {FrameGoToAnotherFrame, FrameTransition, fmePictureProperties, FrameSpeed, FrameVideo,
                             FrameVideoPosition, frameVideoSize, FrameMessage, fmeChangeVariables, fmeEnabledIfVariables, fmeAddItem, fmeVBScript};
    for (QWidget* part : parts)
        part->setVisible(true);
    kit::FitPagesToTallest(this, SSTab1, WindowWidth, PagesTop);
    lblFormCaption->setGeometry(12, 30, WindowWidth - 24, 0);
    imgTitleBar->ResizeRedraw();
    kit::PlaceStatusBarLinks(this, false);
}

void frmAreaProperties::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

// Switches the one window between its two uses by changing captions and hiding what an item drop
// doesn't have. It must run before loading, because it sets the item name that the drop file is
// looked up with, and it also builds the tabs and the plugin page.
void frmAreaProperties::SetType(HotspotDialogMode mode, const QString& itemName)
{
    const bool itemDrop = mode == HotspotDialogMode::ItemDrop;
    // An empty item name marks hotspot mode from here on. ClickOK looks at this name, not at the
    // mode, to decide which kind of record to write.
    itemName_ = itemDrop ? itemName : QString();
    const QString n = NumberText(hotspotNumber());
    if (!itemDrop) {
        const QString clicked = QStringLiteral("When the hotspot is clicked, do the following:");
        fmeActionCaption->setText(clicked);
        fmeAudioCaption->setText(clicked);
        lblGoToAnotherFrame->setText(clicked);
        checkVBScript->setText(QStringLiteral("When the hotspot is clicked, execute some VBScript code (for advanced users)"));
        ObjectOption0->setText(QStringLiteral("When the hotspot is clicked, add an item to the inventory."));
        VariablesOption[0]->setText(QStringLiteral("Change the value of one or more variables when the user clicks on this hotspot.  (Values are 0 and 1. Default is 0)"));
        Action[3]->setText(QStringLiteral("Hide and disable this hotspot (permanently)."));
        fmeAppearance->setVisible(true);
        VariablesOption[1]->setVisible(true);
        lblFormCaption->setText(hotspotNumber() == 0 ? QString() : QStringLiteral("(Hotspot Number ") + n + u')');
    } else {
        const QString dropped = QStringLiteral("On item drag and drop, do the following:");
        fmeActionCaption->setText(dropped);
        fmeAudioCaption->setText(dropped);
        lblGoToAnotherFrame->setText(dropped);
        checkVBScript->setText(QStringLiteral("On item drag and drop, execute some VBScript code       (for advanced users)"));
        ObjectOption0->setText(QStringLiteral("On item drag and drop, add an item to the inventory."));
        VariablesOption[0]->setText(QStringLiteral("Change the value of one or more variables when the item is dragged onto this hotspot."));
        Action[3]->setText(QStringLiteral("Remove the dragged item from the inventory."));
        fmeAppearance->setVisible(false);
        VariablesOption[1]->setVisible(false);
        lblFormCaption->setText(itemName.isEmpty() ? QString() : itemName + QStringLiteral(" on hotspot#") + n);
    }
    // Long captions wrap instead of being cut.
    for (QCheckBox* box : {checkVBScript, ObjectOption0, VariablesOption[0], VariablesOption[1], chkRestartAnimation, chkFrameVideoStretched})
        SetWrappedCaption(box, box->text().isEmpty() ? WrappedCaption(box) : box->text());
    lblFormCaption->adjustSize();
    // The label is kept hidden and serves as the holder of the caption text, which the title bar
    // shows after the window's name. For hotspot 5 the title reads "Hotspot Properties (Hotspot
    // Number 5)".
    lblFormCaption->setVisible(false);
    imgTitleBar->setTitle(lblFormCaption->text().isEmpty() ? QStringLiteral("Hotspot Properties")
                                                           : QStringLiteral("Hotspot Properties ") + lblFormCaption->text());
    kit::CreateTabsFromSSTab(this);
    shell::ShowHidePortable(this, storage::IsPortableTarget());
    kit::SelectTabByNumber(this, PageGeneral);
    // The plugin page gets its controls only now, so the pages are measured again. That second
    // layOut shows the optional groups once more, which is why RefreshEnabled comes last.
    buildPluginsPage(itemDrop);
    layOut();
    RefreshEnabled();
}

// Refills the transition and item lists while keeping the choices. Clearing a combo box loses its
// index, and a refilled list may have a different order, so the selected text is remembered and
// looked up again. With no transition chosen, the first entry is taken.
void frmAreaProperties::RefreshComboBoxes()
{
    imgItem->clear();
    const QString transition = ComboTransitions->currentText();
    scripting::FillTransitionsCombo(*ComboTransitions);
    ComboTransitions->setCurrentIndex(transition.isEmpty() ? 0 : kit::FindComboBoxItem(ComboTransitions, transition));
    const QString item = cboAddItem->currentText();
    // Signals are held back while the list is emptied and refilled, so handlers don't react to the
    // passing selections. The picture is therefore updated by hand once the final item is
    // selected.
    cboAddItem->blockSignals(true);
    cboAddItem->clear();
    cboAddItem->addItems(ItemNames(storage::ProjectPaths().AreasPath));
    cboAddItem->setCurrentIndex(kit::FindComboBoxItem(cboAddItem, item));
    cboAddItem->blockSignals(false);
    showItemPicture();
}

// Brings the visible groups and dependent boxes in line with what is checked. It can be called
// repeatedly without harm, and the order matters: the navigation boxes are settled first because
// the transition box depends on them.
void frmAreaProperties::RefreshEnabled()
{
    // Going back wins over going to a chosen frame. If 10 is ticked while 0 and 11 are on, 0 is
    // cleared and disabled and 11 stays. Unticking 10 later doesn't bring 0 back, so neither is on
    // and 11 is cleared too.
    if (Action[10]->isChecked())
        Action[0]->setChecked(false);
    Action[0]->setEnabled(!Action[10]->isChecked());
    for (QPushButton* picker : {ARPictureSelect, ARVideoSelect, ARFrameVideoSelect, ARFrameSelect})
        SetPickerValue(picker, picker->text(), picker == ARFrameSelect);
    FrameGoToAnotherFrame->setVisible(Action[0]->isChecked());
    const bool goes = Action[10]->isChecked() || Action[0]->isChecked();
    if (!goes)
        Action[11]->setChecked(false);
    Action[11]->setEnabled(goes);
    FrameTransition->setVisible(Action[11]->isChecked());
    fmeVBScript->setVisible(checkVBScript->isChecked());
    FrameMessage->setVisible(Action[1]->isChecked());
    FrameVideo->setVisible(Action[5]->isChecked());
    // The message and the video options can be on together, and they share one text box, which is
    // moved to the place that suits the combination.
    placeTextMessage(Action[1]->isChecked() && Action[5]->isChecked());
    // Full screen needs no position. Coordinates need the position alone, and a stretched video
    // needs both position and size.
    FrameVideoPosition->setVisible(!OptionVideo[0]->isChecked());
    frameVideoSize->setVisible(OptionVideo[2]->isChecked());
    fmePictureProperties->setVisible(AppearanceOption[1]->isChecked());
    fmeVideoProperties->setVisible(AppearanceOption[2]->isChecked());
    fmeChangeVariables->setVisible(VariablesOption[0]->isChecked());
    // SetType hides this option for an item drop, so a tick left in it must not bring up its
    // group. isHidden is used because isVisible would also be false while another tab is in front.
    fmeEnabledIfVariables->setVisible(VariablesOption[1]->isChecked() && !VariablesOption[1]->isHidden());
    fmeAddItem->setVisible(ObjectOption0->isChecked());
    RefreshIsAnimatedGif();
    SyncWrappedCaptions(this);
}

// Moves the single message box between its own group and the row beside the video options. Because
// it is the same widget, the text typed so far is kept.
void frmAreaProperties::placeTextMessage(bool besideVideo)
{
    QBoxLayout* into = besideVideo ? videoRow_ : messageLayout_;
    // Already being in the wanted layout means there is nothing to move, which keeps repeated
    // calls from RefreshEnabled cheap.
    if (into->indexOf(TextMessage) >= 0)
        return;
    // The message box is as wide as what the video frame leaves of the row.
    TextMessage->setParent(besideVideo ? FrameVideo->parentWidget() : FrameMessage);
    into->addWidget(TextMessage, besideVideo ? 1 : 0, besideVideo ? Qt::AlignTop : Qt::Alignment());
    // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
    TextMessage->show();
}

// Ties the animation option to the chosen picture's extension, and makes animation and stretching
// exclude each other. RefreshEnabled calls it, and so does PickPicture as soon as the file
// changes.
void frmAreaProperties::RefreshIsAnimatedGif()
{
    const QString file = PickerValue(ARPictureSelect);
    // A name needs more than the four characters of ".gif" to count as a file: "a.gif" is tested,
    // in either letter case. A shorter or empty name leaves the option as it was.
    if (file.size() > 4) {
        const bool gif = file.right(4).compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0;
        IsAnimatedGifOption->setEnabled(gif);
        if (!gif)
            IsAnimatedGifOption->setChecked(false);
    }
    // An animated picture can't be stretched, so that box is cleared and locked and the speed
    // group appears. Leaving this state unlocks the box but doesn't restore its former tick.
    if (AppearanceOption[1]->isChecked() && IsAnimatedGifOption->isChecked() && IsAnimatedGifOption->isEnabled()) {
        StretchOption->setChecked(false);
        StretchOption->setEnabled(false);
        FrameSpeed->setVisible(true);
    } else {
        StretchOption->setEnabled(true);
        FrameSpeed->setVisible(false);
    }
}

// Takes a full snapshot of the window as plain values. Loading, checking, updating the surface and
// saving all start from it, so a new control has to be added here and in SetControls alike, or its
// setting is lost on the way.
HotspotDialogValues frmAreaProperties::ValuesFromControls() const
{
    HotspotDialogValues v;
    v.goToFrame = Action.value(0)->isChecked();
    v.targetFrame = PickerValue(ARFrameSelect);
    v.goBack = Action.value(10)->isChecked();
    v.transition = Action.value(11)->isChecked();
    // No selection is stored as an empty name. SetControls turns an empty name back into index -1,
    // so the state survives the round trip.
    v.transitionName = ComboTransitions->currentIndex() < 0 ? QString() : ComboTransitions->currentText();
    v.transitionDuration = txtTransitionDuration->text();
    v.cursor = lblMousePointer->text();
    // The first button is the fallback: when neither picture nor video is chosen, the look is
    // transparent. SetControls uses the enum value as a button index, so Picture must stay 1 and
    // LoopingVideo 2.
    v.look = AppearanceOption[1]->isChecked() ? HotspotLook::Picture
           : AppearanceOption[2]->isChecked() ? HotspotLook::LoopingVideo
                                              : HotspotLook::Transparent;
    v.pictureFile = PickerValue(ARPictureSelect);
    v.stretch = StretchOption->isChecked();
    v.animatedGif = IsAnimatedGifOption->isChecked();
    v.gifSpeed = SpeedScroll->value();
    v.restartAnimation = chkRestartAnimation->isChecked();
    v.loopingVideoFile = PickerValue(ARFrameVideoSelect);
    v.loopingVideoStretched = chkFrameVideoStretched->isChecked();
    v.loopingVideoSpeed = txtFrameVideoSpeed->text();
    v.loopingVideoPlayCount = txtFrameVideoPlayCount->text();
    v.loopingVideoVolume = scrFrameVideoVolume->value();
    v.hide = Action.value(3)->isChecked();
    v.quit = Action.value(4)->isChecked();
    v.stopAllSounds = Action.value(7)->isChecked();
    v.playVideo = Action.value(5)->isChecked();
    v.videoFile = PickerValue(ARVideoSelect);
    // As with the look, the enum values double as indexes into OptionVideo: AtCoordinates is 1 and
    // Stretched is 2, with full screen as the remaining case.
    v.placement = OptionVideo[1]->isChecked() ? VideoPlacement::AtCoordinates
                : OptionVideo[2]->isChecked() ? VideoPlacement::Stretched
                                              : VideoPlacement::FullScreen;
    for (size_t i = 0; i < 4; ++i)
        v.videoRectangle[i] = txtVideo[i]->text();
    v.showMessage = Action.value(1)->isChecked();
    v.messageAtBottom = OptionPopupWindow[1]->isChecked();
    v.message = kit::StoredText(TextMessage);
    for (size_t i = 0; i < 7; ++i) {
        const SoundRowControls& row = AudioRows[i];
        v.sounds[i] = {row.ComboAudio->currentIndex(), SoundRowFile(row), row.chkAudioFade->isChecked(),
                       row.chkAudioLoop->isChecked(), row.AudioVolume->value()};
    }
    v.fadeDuration = txtFadeDuration->text();
    v.addItem = ObjectOption0->isChecked();
    v.item = cboAddItem->currentIndex() < 0 ? QString() : cboAddItem->currentText();
    v.changeVariables = VariablesOption[0]->isChecked();
    v.conditionalVisibility = VariablesOption[1]->isChecked();
    for (size_t i = 0; i < 5; ++i) {
        for (int r = 0; r < SmallLists[i]->count(); ++r)
            v.variables[i] << SmallLists[i]->item(r)->text();
    }
    v.runScript = checkVBScript->isChecked();
    v.script = kit::StoredText(txtVBScript);
    // Without a plugin host, the data that was loaded is handed back unchanged, so saving doesn't
    // drop plugin settings that this window couldn't show.
    v.pluginData = plugins_ ? plugins_->GetPluginsData() : loadedPluginData_;
    return v;
}

// The reverse of ValuesFromControls. It sets the controls but doesn't itself call RefreshEnabled,
// so the caller has to do that once loading is over.
void frmAreaProperties::SetControls(const HotspotDialogValues& v)
{
    Action[0]->setChecked(v.goToFrame);
    SetPickerValue(ARFrameSelect, v.targetFrame, true);
    Action[10]->setChecked(v.goBack);
    Action[11]->setChecked(v.transition);
    ComboTransitions->setCurrentIndex(v.transitionName.isEmpty() ? -1 : kit::FindComboBoxItem(ComboTransitions, v.transitionName));
    txtTransitionDuration->setText(v.transitionDuration);
    lblMousePointer->setText(v.cursor);
    showCursor();
    AppearanceOption[static_cast<size_t>(v.look)]->setChecked(true);
    SetPickerValue(ARPictureSelect, v.pictureFile, false);
    StretchOption->setChecked(v.stretch);
    IsAnimatedGifOption->setChecked(v.animatedGif);
    SpeedScroll->setValue(v.gifSpeed);
    chkRestartAnimation->setChecked(v.restartAnimation);
    SetPickerValue(ARFrameVideoSelect, v.loopingVideoFile, false);
    chkFrameVideoStretched->setChecked(v.loopingVideoStretched);
    txtFrameVideoSpeed->setText(v.loopingVideoSpeed);
    txtFrameVideoPlayCount->setText(v.loopingVideoPlayCount);
    scrFrameVideoVolume->setValue(v.loopingVideoVolume);
    Action[3]->setChecked(v.hide);
    Action[4]->setChecked(v.quit);
    Action[7]->setChecked(v.stopAllSounds);
    Action[5]->setChecked(v.playVideo);
    SetPickerValue(ARVideoSelect, v.videoFile, false);
    OptionVideo[static_cast<size_t>(v.placement)]->setChecked(true);
    for (size_t i = 0; i < 4; ++i)
        txtVideo[i]->setText(v.videoRectangle[i]);
    Action[1]->setChecked(v.showMessage);
    OptionPopupWindow[v.messageAtBottom ? 1 : 0]->setChecked(true);
    kit::ShowStoredText(TextMessage, v.message);
    for (size_t i = 0; i < 7; ++i) {
        const HotspotSoundRow& row = v.sounds[i];
        SetSoundRow(this, int(i), AudioRows[i], row.selected, row.file, row.fade, row.loop, row.volume);
    }
    txtFadeDuration->setText(v.fadeDuration);
    ObjectOption0->setChecked(v.addItem);
    cboAddItem->setCurrentIndex(v.item.isEmpty() ? -1 : kit::FindComboBoxItem(cboAddItem, v.item));
    VariablesOption[0]->setChecked(v.changeVariables);
    VariablesOption[1]->setChecked(v.conditionalVisibility);
    for (size_t i = 0; i < 5; ++i) {
        // The lists are emptied first, because adding to what is already shown would double the
        // entries when values are set more than once.
        SmallLists[i]->clear();
        SmallLists[i]->addItems(v.variables[i]);
    }
    checkVBScript->setChecked(v.runScript);
    kit::ShowStoredText(txtVBScript, v.script);
    // Kept even when a plugin host exists, but ValuesFromControls uses this copy only when there
    // is none.
    loadedPluginData_ = v.pluginData;
    if (plugins_ && !v.pluginData.isEmpty())
        plugins_->SetPluginsData(v.pluginData);
}

// Tells the author about problems met while loading. The three conditions are independent, so one
// load can bring up several messages.
void frmAreaProperties::showLoadReport(const HotspotLoadReport& report)
{
    if (report.failed) {
        // Remembered until OK, where the author is asked before the damaged record is replaced and
        // the damaged pack is set aside using this report.
        loadFailed_ = true;
        damage_ = report;
        ShowError(QStringLiteral("Error while loading hotspot properties."), report.failure);
    }
    if (report.legacyChannelsFailed)
        platform::ShowMessage(QStringLiteral("Unable to load old sound system information."), platform::MessageIcon::Warning);
    if (report.obsoleteAudio)
        storage::ShowObsoleteAudioMessage();
}

void frmAreaProperties::LoadAreaProperties()
{
    // Loading starts from the current controls, not from blank values, so a field that the loader
    // leaves untouched keeps its default. The controls are filled before any problem is reported,
    // and also when loading failed.
    HotspotDialogValues values = ValuesFromControls();
    const HotspotLoadReport report = LoadAreaFiles(document_.Folder(), NumberText(hotspotNumber()), values);
    SetControls(values);
    showLoadReport(report);
}

// Marks the hotspot as not yet stored, so that the first save adds a record instead of updating
// one.
void frmAreaProperties::NewHotspot()
{
    newHotspot_ = true;
}

// Works like LoadAreaProperties but reads the record of one item on this hotspot. The item name
// comes from SetType, which therefore has to run first.
void frmAreaProperties::LoadObjectOnArea()
{
    HotspotDialogValues values = ValuesFromControls();
    const HotspotLoadReport report =
        LoadItemDropFile(document_.Folder(), NumberText(hotspotNumber()), itemName_, values);
    SetControls(values);
    showLoadReport(report);
}

// Brings in sound settings from a file of the old sound system. The other values pass through
// unchanged, and the outcome is reported the same way as for a normal load.
void frmAreaProperties::LoadChannels(const QString& fileName)
{
    HotspotDialogValues values = ValuesFromControls();
    bool obsolete = false;
    const bool read = LoadLegacyChannels(fileName, values, obsolete);
    SetControls(values);
    HotspotLoadReport report;
    report.legacyChannelsFailed = !read;
    report.obsoleteAudio = obsolete;
    showLoadReport(report);
}

void frmAreaProperties::SaveAreaProperties()
{
    HotspotRectangle rectangle;
    // The rectangle is taken from the frame editor when it can give one, since the hotspot may
    // have been moved or resized there. Otherwise the stored rectangle is used, and failing that
    // the default one.
    const std::optional<QRect> live =
        AreaPropertiesHooks().hotspotRect ? AreaPropertiesHooks().hotspotRect(hotspotNumber()) : std::nullopt;
    if (live) {
        using frame_editor::FrameDocument;
        // The editor's values are converted to stored units one by one, while the rectangle read
        // from the document below is already in those units.
        rectangle = {FrameDocument::StoredOf(live->x()), FrameDocument::StoredOf(live->y()),
                     FrameDocument::StoredOf(live->width()), FrameDocument::StoredOf(live->height())};
    } else {
        // No frame editor to ask: the rectangle the file holds stays.
        try {
            const QRectF stored = document_.HotspotStoredRect(hotspotNumber());
            rectangle = {stored.x(), stored.y(), stored.width(), stored.height()};
        } catch (const platform::Error&) {
            // A hotspot just drawn has no file yet: its rectangle is not known here.
        }
    }
    try {
        if (newHotspot_) {
            AddAreaFiles(document_, hotspotNumber(), ValuesFromControls(), rectangle);
            // Reached only when adding succeeded. After a failure the flag stays set, so pressing
            // OK again tries to add once more rather than to update a record that may not exist.
            newHotspot_ = false;
        } else {
            SaveAreaFiles(document_, hotspotNumber(), ValuesFromControls(), rectangle);
        }
    } catch (const platform::Error& error) {
        ShowError(QStringLiteral("Unable to save hotspot properties. Please verify that project files are not Read-Only."),
                  error.words(), QStringLiteral("Error Saving Hotspot Properties"));
        // Passed on after the message, so the caller learns that nothing was completed and doesn't
        // treat the hotspot as saved.
        throw;
    }
}

void frmAreaProperties::SaveObjectOnArea()
{
    try {
        SaveItemDropFile(document_, hotspotNumber(), itemName_, ValuesFromControls());
    } catch (const platform::Error&) {
        platform::ShowMessage(QStringLiteral("Error while saving item information."), platform::MessageIcon::Critical,
                              QStringLiteral("Error Saving Item Information"));
        throw;
    }
}

// Shows the edited look on the frame editor's surface, if there is one. A failure brings up a
// message but no exception, so the save that follows in ClickOK still takes place.
void frmAreaProperties::UpdateAreaAppearance()
{
    HotspotSurface* surface = AreaPropertiesHooks().surface ? AreaPropertiesHooks().surface() : nullptr;
    if (!surface)
        return;
    const QString failure = UpdateHotspotOnSurface(*surface, hotspotNumber(), ValuesFromControls(), storage::ProjectPaths().AreasPath,
                                                   storage::ProjectPaths().FramesPath);
    if (!failure.isEmpty())
        ShowError(QStringLiteral("Unable to update hotspot appearance."), failure);
}

// Checks a snapshot of the window, copies corrections back and, if something is wrong, leads the
// author to the page concerned. It returns true only when the values may be saved.
bool frmAreaProperties::CheckValidity()
{
    HotspotDialogValues values = ValuesFromControls();
    HotspotCheckEnvironment environment;
    environment.areasPath = storage::ProjectPaths().AreasPath;
    environment.framesPath = storage::ProjectPaths().FramesPath;
    environment.projectWidth = storage::ProjectSettings().ProjectWidth;
    environment.projectHeight = storage::ProjectSettings().ProjectHeight;
    // Called back by the check when closing the program needs the author's consent. The Action
    // page is brought forward first, so the option in question is visible behind the box. Any
    // answer but Yes counts as a refusal.
    environment.confirmClose = [this] {
        kit::SelectTabByNumber(this, PageAction);
        return platform::ShowMessage(QStringLiteral("Warning: you have selected the option 'Close the program (go to the main menu)'. If you "
                                                    "are creating a game, make sure players are warned about it before it happens, so that "
                                                    "they can save their game and avoid restarting from the beginning.\r\rDo you want to continue?"),
                                     platform::MessageIcon::Question, QString(), platform::MessageButtons::YesNo)
            == platform::AnswerYes;
    };
    const HotspotCheckResult result = CheckHotspotValues(values, environment);
    // The silent corrections stay in the controls whatever the outcome.
    lblMousePointer->setText(values.cursor);
    // Saving reads the controls again and not this snapshot, so a correction that isn't copied
    // back would be lost. A further correction added to the check needs its own line here.
    txtTransitionDuration->setText(values.transitionDuration);
    checkVBScript->setChecked(values.runScript);
    txtVideo[2]->setText(values.videoRectangle[2]);
    txtVideo[3]->setText(values.videoRectangle[3]);
    RefreshEnabled();
    if (result.valid)
        return true;
    // A negative page means the problem belongs to no particular tab, and the current one stays in
    // front.
    if (result.page >= 0)
        kit::SelectTabByNumber(this, result.page);
    // The ban on quotes has a shared message box of its own. When there is neither that nor a
    // message, the window stays open without a further box.
    if (result.noQuotes)
        storage::ShowNoQuotesAllowed();
    else if (!result.message.isEmpty())
        platform::ShowMessage(result.message, platform::MessageIcon::Information, result.title);
    return false;
}

// Describes the OK sequence as separate steps and hands them to RunOkSteps.
void frmAreaProperties::ClickOK()
{
    OkSteps steps;
    steps.check = [this] {
        if (!CheckValidity())
            return false;
        // Plugins are checked after the window's own values, so the author deals with one problem
        // at a time.
        if (plugins_ && !plugins_->CheckPluginValues()) {
            kit::SelectTabByNumber(this, PagePlugins);
            return false;
        }
        return true;
    };
    // Asked only when loading failed: saving would then replace a record whose contents the author
    // never saw in full. Yes is the answer that lets it go on.
    if (loadFailed_)
        steps.question = OkQuestion{{QString(), ReplaceDamagedHotspotQuestion(damage_), platform::MessageIcon::Warning,
                                     platform::MessageButtons::YesNo},
                                    platform::AnswerYes};
    steps.ask = platform::AskWithBox();
    // A writer that fails says why; the window stays open with everything the author set.
    steps.write = [this] {
        // The frame's pack still holds the damaged record: it is kept before the record is replaced.
        if (loadFailed_)
            SetAsideDamagedHotspotPack(document_.Frame(), damage_);
        if (!itemName_.isEmpty()) {
            SaveObjectOnArea();
        } else {
            UpdateAreaAppearance();
            SaveAreaProperties();
        }
    };
    steps.close = [this] {
        try {
            // The transition duration becomes the new default only if its group is in use.
            // isHidden reflects the tick even while another tab is in front, where isVisible would
            // be false.
            if (!FrameTransition->isHidden())
                storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationHotspot,
                                             storage::ProjectSettingNumber(NumberValue(txtTransitionDuration->text())));
            storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationHotspot,
                                         storage::ProjectSettingNumber(NumberValue(txtFadeDuration->text())));
        } catch (const platform::Error&) {
            // The durations are a convenience for the next window; the hotspot is saved.
        }
        // Must be set before accept, because done would otherwise take the call for an outside
        // close and turn it into Cancel.
        closing_ = true;
        accept();
    };
    RunOkSteps(steps);
}

void frmAreaProperties::ClickCancel()
{
    // Set before reject, which leads into done. Without it, done would call ClickCancel again and
    // the two would call each other without end.
    closing_ = true;
    reject();
}

// Every way of ending the dialog passes through here. An undecided close is first sent through
// ClickCancel, which sets the flag and comes back with a rejected result; that second pass does
// the real closing.
void frmAreaProperties::done(int result)
{
    if (!closing_) {
        // Any other way out (the window manager's close) answers as Cancel.
        ClickCancel();
        return;
    }
    // The inventory list is refreshed after Cancel as well as OK, because creating or removing an
    // item takes effect at once and isn't undone by cancelling.
    if (AreaPropertiesHooks().listInventoryItems)
        AreaPropertiesHooks().listInventoryItems();
    QDialog::done(result);
}

void frmAreaProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A close request that was not decided by OK or Cancel is ignored as an event and answered as
// Cancel, so the dialog ends through done with a proper result.
void frmAreaProperties::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        event->ignore();
        ClickCancel();
        return;
    }
    QDialog::closeEvent(event);
}

void frmAreaProperties::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

// Asks the installed callback for a file if there is one, and otherwise opens the file selection
// window. The picture, video and cursor pickers all go through it.
QString frmAreaProperties::pickFile(int category, const QString& current)
{
    if (AreaPropertiesHooks().pickFile)
        return AreaPropertiesHooks().pickFile(category, current);
    return authoring::frmFileSelect::ShowDialog(category, current, this);
}

void frmAreaProperties::PickPicture()
{
    SetPickerValue(ARPictureSelect, pickFile(HotspotGraphicsCategory, ARPictureSelect->text()), false);
    RefreshIsAnimatedGif();
}

void frmAreaProperties::PickVideo(QPushButton* picker)
{
    SetPickerValue(picker, pickFile(authoring::VideosCategory, picker->text()), false);
}

// An empty answer puts the cursor back to "DEFAULT", the word that stands for no cursor file of
// its own.
void frmAreaProperties::PickCursor()
{
    const QString chosen = pickFile(authoring::IconsCategory, lblMousePointer->text());
    lblMousePointer->setText(chosen.isEmpty() ? QStringLiteral("DEFAULT") : chosen);
    showCursor();
}

// For "DEFAULT", or a file that can't be loaded, the pixmap stays null and clears the preview. The
// path is joined without adding a separator, so IconsPath has to end with one.
void frmAreaProperties::showCursor()
{
    const QString cursor = lblMousePointer->text();
    QPixmap picture;
    if (cursor != QLatin1String("DEFAULT"))
        picture.load(platform::ResolvePath(storage::ProjectPaths().IconsPath + cursor));
    ImgMousePointer->setPixmap(picture);
}

// Goes from the selected item to its icon name and from there to the picture. If any of these is
// missing, the null pixmap removes the previous item's picture.
void frmAreaProperties::showItemPicture()
{
    QPixmap picture;
    const QString item = cboAddItem->currentIndex() < 0 ? QString() : cboAddItem->currentText();
    if (!item.isEmpty()) {
        const QString icon = storage::ReadItemIconName(storage::ProjectPaths().AreasPath, item);
        if (!icon.isEmpty())
            picture.load(platform::ResolvePath(storage::ProjectPaths().AreasPath + icon));
    }
    imgItem->setPixmap(picture);
}

// Fills the video rectangle from the hotspot, drawn in by 2 pixels on every side. A hotspot at
// 100,50 of 200 by 120 gives 102,52 and 196 by 116, so the right edge lies at 298 instead of 300.
// Without a live rectangle the fields stay as they are.
void frmAreaProperties::UseHotspotCoordinates()
{
    if (!AreaPropertiesHooks().hotspotRect)
        return;
    const std::optional<QRect> rect = AreaPropertiesHooks().hotspotRect(hotspotNumber());
    if (!rect)
        return;
    txtVideo[0]->setText(QString::number(rect->x() + 2));
    txtVideo[1]->setText(QString::number(rect->y() + 2));
    txtVideo[2]->setText(QString::number(rect->width() - 4));
    txtVideo[3]->setText(QString::number(rect->height() - 4));
}

// Opens the frame picker just below the group that holds the frame button, in screen coordinates.
// An empty answer keeps the frame chosen before.
void frmAreaProperties::OpenSelectFrame()
{
    if (!AreaPropertiesHooks().pickFrame)
        return;
    const QPoint where = mapToGlobal(QPoint(SSTab1->x() + FrameGoToAnotherFrame->x() + ARFrameSelect->x(),
                                            SSTab1->y() + FrameGoToAnotherFrame->mapTo(SSTab1, QPoint(0, FrameGoToAnotherFrame->height())).y()));
    const QString picked = AreaPropertiesHooks().pickFrame(this, where, PickerValue(ARFrameSelect));
    if (!picked.isEmpty())
        SetPickerValue(ARFrameSelect, picked, true);
}

// The selection window is given this dialog but not a list, so the list number has to be set
// before it opens.
void frmAreaProperties::AddVariables(int list)
{
    SetSmallListNumber(qint16(list));
    authoring_tools::frmVBScriptVariables variables(this);
    variables.EnableVariablesSelection(this);
    variables.exec();
}

void frmAreaProperties::RemoveVariables(int list)
{
    QListWidget* box = SmallLists[static_cast<size_t>(list)];
    if (box->selectedItems().isEmpty()) {
        platform::ShowMessage(QStringLiteral("Please select the variable(s) you want to remove."), platform::MessageIcon::Information);
        return;
    }
    // Runs from the end because taking a row moves the later ones up. With rows 1 and 2 selected,
    // a forward loop would take 1, find the old row 2 now at 1, and skip it.
    for (int r = box->count() - 1; r >= 0; --r) {
        if (box->item(r)->isSelected())
            delete box->takeItem(r);
    }
}

// The lists are refilled before the selection is made, since the new item isn't in the combo box
// until then. With no name returned, the earlier choice stays.
void frmAreaProperties::CreateItem()
{
    const QString name = AreaPropertiesHooks().createNewItem ? AreaPropertiesHooks().createNewItem() : QString();
    RefreshComboBoxes();
    if (!name.isEmpty())
        cboAddItem->setCurrentIndex(kit::FindComboBoxItem(cboAddItem, name));
}

// Deletes the selected item's .obj file from disk after a confirmation. This happens at once and
// doesn't wait for OK. The lists are read again whether or not the deletion worked, so they match
// the folder.
void frmAreaProperties::RemoveItem()
{
    if (cboAddItem->currentIndex() < 0)
        return;
    const QString path = storage::ProjectPaths().AreasPath + cboAddItem->currentText() + QStringLiteral(".obj");
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove '") + path + QStringLiteral("' ?"), platform::MessageIcon::Question,
                              QString(), platform::MessageButtons::YesNo)
        != platform::AnswerYes)
        return;
    if (!QFile::remove(platform::ResolvePath(path)))
        platform::ShowMessage(QStringLiteral("Unable to remove '") + path + QStringLiteral("'."), platform::MessageIcon::Critical,
                              QStringLiteral("Error Removing Item"));
    RefreshComboBoxes();
}

// A hotspot that was just drawn has no record to read, so loading is skipped and the window keeps
// its defaults.
bool frmAreaProperties::ShowForHotspot(QWidget* parent, frame_editor::FrameDocument& document, int n, bool justDrawn)
{
    return showModally(parent, document, n, HotspotDialogMode::Hotspot, QString(), !justDrawn);
}

bool frmAreaProperties::ShowForItemDrop(QWidget* parent, frame_editor::FrameDocument& document, int n, const QString& item)
{
    return showModally(parent, document, n, HotspotDialogMode::ItemDrop, item, true);
}

bool frmAreaProperties::showModally(QWidget* parent, frame_editor::FrameDocument& document, int n, HotspotDialogMode mode,
                                    const QString& item, bool load)
{
    bool accepted = false;
    {
        // The window lives in an inner block so that it is destroyed before the shadows are drawn
        // again.
        frmAreaProperties window(document, n, parent);
        window.SetType(mode, item);
        // SetType has already run, which the item load relies on for its name. A hotspot that
        // isn't loaded is marked as new instead.
        if (load && mode == HotspotDialogMode::ItemDrop)
            window.LoadObjectOnArea();
        else if (load)
            window.LoadAreaProperties();
        else if (mode == HotspotDialogMode::Hotspot)
            window.NewHotspot();
        // Loading changed the boxes, so the visible groups are brought into line before the window
        // appears.
        window.RefreshEnabled();
        accepted = window.exec() == QDialog::Accepted;
    }
    kit::RenderShadows();
    return accepted;
}

} // namespace properties
