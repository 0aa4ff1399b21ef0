/*
 * Carries one frame's settings between its file and the dialog's controls, and runs the dialog
 * from opening to closing. The widgets are the working copy: loading takes the current Values,
 * lets the file change them and puts them back with SetValues, and saving gathers Values again.
 * Beside them, members keep the colour number, the plugin data and flags for a failed load and a
 * close in progress. OK runs check, optional question, write and close as separate steps, while
 * Cancel, Esc and the window's own close end in ClickCancel.
 */
#include "properties/windows/frmFrameProperties.h"

#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/SoundRows.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "properties/FramePropertiesChecks.h"
#include "properties/FramePropertiesFile.h"
#include "properties/PropertiesOk.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "scripting/windows/ActionLists.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/SkinnedTabs.h"
#include "kit/StoredTextBox.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "shell/windows/ShowHidePortable.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/StoredColour.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>

namespace properties {
namespace {

constexpr int ChannelCount = FramePropertiesValues::ChannelCount;
// Resource picker categories.
constexpr int FrameBackgroundsCategory = 2;

// The caption doubles as storage for the file name: an empty name shows as placeholder text, and
// Values and the pick handlers take it off again with StripPlaceholderText. Reading a picker's
// text without that step would return the placeholder as if it were a file.
QString Caption(const QString& file)
{
    return kit::PlaceholderIfEmpty(file, false);
}

const QString ObsoleteAudioText = QStringLiteral(
    "The properties of the selected frame contain obsolete audio information. It is very recommended that you "
    "verify the integrity of the audio options and that you resave the frame properties by clicking 'OK' (not "
    "'cancel').\n\nWhen the obsolete information is imported, only the first five audio channels of the old sound "
    "system are preserved, while WAV files are moved to channel5, MIDI files are moved to channel6 and MP3 files are "
    "moved to Channel7.\n\nClick 'OK' to continue.");

} // namespace

// One shared set, created on the first call and returned by reference, so what the editor assigns
// is seen by later calls. pluginPage is read while a dialog is being constructed and must be set
// before that; the other hooks are read when a picker or OK is clicked.
FramePropertiesHooks& FramePropertiesHooksInUse()
{
    static FramePropertiesHooks hooks;
    return hooks;
}

frmFrameProperties::frmFrameProperties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFrameProperties"));
    setWindowTitle(QStringLiteral("Frame Properties"));
    setModal(true);
    kit::PaintWindowWhite(this);
    FormLoad();
}

frmFrameProperties::~frmFrameProperties() = default;

void frmFrameProperties::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

void frmFrameProperties::ShowWindow(const QString& frame, QWidget* parent)
{
    frmFrameProperties window(parent);
    window.SetTab();
    window.LoadFrameProperties(frame);
    window.exec();
    kit::RenderShadows();
}

void frmFrameProperties::SetTab()
{
    kit::CreateTabsFromSSTab(this);
    shell::ShowHidePortable(this, storage::IsPortableTarget());
    kit::SelectTabByNumber(this, TabGeneral);
}

// ---- Values ---------------------------------------------------------------------------------

void frmFrameProperties::setColour(qint32 colour)
{
    // The member is what Values returns; the label only displays it. The number therefore never
    // has to be rebuilt from the palette, and every change of colour has to come through here to
    // keep the two equal.
    colour_ = colour;
    QPalette palette = Color->palette();
    palette.setColor(QPalette::Window, storage::StoredColour(colour));
    Color->setPalette(palette);
}

void frmFrameProperties::setPicker(QPushButton* picker, const QString& file)
{
    picker->setText(Caption(file));
    kit::AutoSizeControlWidth(picker);
    // Takes the larger of the automatic width and the size hint, but at most 368 - 70 = 298
    // pixels: a hint of 340 is cut to 298, one of 120 stays 120 if the automatic width is no
    // larger. Without the cap a long file name would widen the page beyond the window.
    picker->setFixedWidth(std::min(std::max(picker->width(), picker->sizeHint().width()), WindowWidth - 70));
}

void frmFrameProperties::setChannel(int index, const FrameChannel& channel)
{
    const auto k = std::size_t(index);
    authoring::FillSoundRowQuietly(*ComboAudio[k], channel.file, channel.entry);
    chkAudioFade[k]->setChecked(channel.fade);
    chkAudioLoop[k]->setChecked(channel.loop);
    AudioVolume[k]->setValue(channel.volume);
    authoring::ComboAudioClicked(this, index);
}

FramePropertiesValues frmFrameProperties::Values() const
{
    FramePropertiesValues v;
    v.name = txtName->text();
    v.path = txtPath->text();
    v.picture = optBackground[1]->isChecked();
    v.colour = colour_;
    v.pictureFile = kit::StripPlaceholderText(ARPictureSelect->text());
    v.tiled = CheckTILED->isChecked();
    v.timer = CheckTIMER->isChecked();
    v.seconds = txtSeconds->text();
    v.destination = comboTimerDestination->currentIndex() >= 0 ? comboTimerDestination->currentText() : QString();
    v.transition = CheckTransition->isChecked();
    v.transitionName = ComboTransitions->currentIndex() >= 0 ? ComboTransitions->currentText() : QString();
    v.transitionDuration = txtTransitionDuration->text();
    v.fadeDuration = txtFadeDuration->text();
    v.stopAllSounds = CheckSTOPWAV->isChecked();
    v.video = CheckVideo->isChecked();
    v.videoFile = kit::StripPlaceholderText(ARVideoSelect->text());
    v.videoBeforeFrame = OptionVideoWhen[1]->isChecked();
    // With neither button 1 nor button 2 on, the result is FullScreen. SetValues goes the other
    // way by using the enum value as the index into OptionVideo, so the enumerators have to stay
    // in button order: FullScreen 0, AtCoordinates 1, Stretched 2.
    v.placement = OptionVideo[1]->isChecked()   ? VideoPlacement::AtCoordinates
                  : OptionVideo[2]->isChecked() ? VideoPlacement::Stretched
                                                : VideoPlacement::FullScreen;
    for (std::size_t i = 0; i < 4; ++i)
        v.videoBox[i] = txtVideo[i]->text();
    for (int i = 0; i < ChannelCount; ++i) {
        const auto k = std::size_t(i);
        FrameChannel& channel = v.channels[k];
        channel.entry = ComboAudio[k]->currentIndex();
        // A row lists the sound actions first and a file, if it has one, as one more entry at the
        // end. With 6 actions, 6 entries mean no file and channel.file stays at its default; with
        // 7 entries the name is taken out of the caption at index 6, whichever entry is selected.
        if (ComboAudio[k]->count() > scripting::AudioModule().SoundActionsCount)
            channel.file = scripting::GetFileNameFromPlayCaption(ComboAudio[k]->itemText(ComboAudio[k]->count() - 1));
        channel.fade = chkAudioFade[k]->isChecked();
        channel.loop = chkAudioLoop[k]->isChecked();
        channel.volume = AudioVolume[k]->value();
    }
    v.runScript = checkVBScript->isChecked();
    v.script = kit::StoredText(txtVBScript);
    // The plugin page, when there is one, is the source of the data; otherwise the string
    // SetValues last received goes back unaltered, so saving does not drop it.
    v.pluginData = pluginPage_ ? pluginPage_->GetPluginsData() : storedPluginData_;
    return v;
}

void frmFrameProperties::SetValues(const FramePropertiesValues& v)
{
    txtName->setText(v.name);
    txtPath->setText(v.path);
    // Setting one button of the pair is enough, since they exclude each other. The signals sent
    // along the way call RefreshEnabled while later controls still hold old values; the call at
    // the end settles the final state.
    optBackground[v.picture ? 1 : 0]->setChecked(true);
    setColour(v.colour);
    setPicker(ARPictureSelect, v.pictureFile);
    CheckTILED->setChecked(v.tiled);
    CheckTIMER->setChecked(v.timer);
    txtSeconds->setText(v.seconds);
    comboTimerDestination->setCurrentIndex(kit::FindComboBoxItem(comboTimerDestination, v.destination));
    CheckTransition->setChecked(v.transition);
    // FormLoad calls this before RefreshComboBoxes, when the list is still empty; without entries
    // the default transition could not be selected.
    if (ComboTransitions->count() == 0)
        scripting::FillTransitionsCombo(*ComboTransitions);
    ComboTransitions->setCurrentIndex(v.transitionName.isEmpty() ? -1 : kit::FindComboBoxItem(ComboTransitions, v.transitionName));
    txtTransitionDuration->setText(v.transitionDuration);
    txtFadeDuration->setText(v.fadeDuration);
    CheckSTOPWAV->setChecked(v.stopAllSounds);
    CheckVideo->setChecked(v.video);
    setPicker(ARVideoSelect, v.videoFile);
    OptionVideoWhen[v.videoBeforeFrame ? 1 : 0]->setChecked(true);
    OptionVideo[std::size_t(v.placement)]->setChecked(true);
    for (std::size_t i = 0; i < 4; ++i)
        txtVideo[i]->setText(v.videoBox[i]);
    for (int i = 0; i < ChannelCount; ++i)
        setChannel(i, v.channels[std::size_t(i)]);
    checkVBScript->setChecked(v.runScript);
    kit::ShowStoredText(txtVBScript, v.script);
    storedPluginData_ = v.pluginData;
    if (pluginPage_)
        pluginPage_->SetPluginsData(v.pluginData);
    // Needed even though the check boxes are connected to it: setChecked sends toggled only when
    // the state changes, so loading values equal to the present ones would refresh nothing.
    RefreshEnabled();
}

// ---- Public operations ----------------------------------------------------------------------

void frmFrameProperties::RefreshComboBoxes()
{
    const QString destination = comboTimerDestination->currentText();
    const bool handheld = storage::IsPortableTarget();
    comboTimerDestination->clear();
    // Two fixed entries come before the frames on both targets; on the portable one they are only
    // dashes, so the first frame is at index 2 either way.
    comboTimerDestination->addItem(handheld ? QStringLiteral("---") : QStringLiteral("[Last visited frame]"));
    comboTimerDestination->addItem(handheld ? QStringLiteral("---") : QStringLiteral("[Quit]"));
    const QString framesPath = storage::ProjectPaths().FramesPath;
    if (!framesPath.isEmpty() && platform::FolderExists(framesPath)) {
        for (const QString& file : platform::VisibleFiles(platform::ResolvePath(framesPath), QStringLiteral("*.fme")))
            comboTimerDestination->addItem(file.left(file.size() - 4));
    }
    comboTimerDestination->setCurrentIndex(kit::FindComboBoxItem(comboTimerDestination, destination));

    const QString transition = ComboTransitions->currentText();
    scripting::FillTransitionsCombo(*ComboTransitions);
    ComboTransitions->setCurrentIndex(kit::FindComboBoxItem(
        ComboTransitions, transition.isEmpty() ? QStringLiteral("Alphablending") : transition));
}

void frmFrameProperties::RefreshEnabled()
{
    // The pointers start as null, and fmeVBScript is the last to be created of the controls used
    // here, so once it is set the others exist too. Moving its creation ahead of theirs would
    // break this test.
    if (!fmeVBScript)
        return; // still being built
    FrameTimer->setVisible(CheckTIMER->isChecked());
    FrameVideo->setVisible(CheckVideo->isChecked());
    FramePicture->setVisible(optBackground[1]->isChecked());
    FrameSolidColor->setVisible(!optBackground[1]->isChecked());
    const bool fullScreen = OptionVideo[0]->isChecked();
    FrameVideoPosition->setVisible(!fullScreen);
    FrameVideoSize->setVisible(!fullScreen && !OptionVideo[1]->isChecked());
    FrameTransition->setVisible(CheckTransition->isChecked());
    fmeVBScript->setVisible(checkVBScript->isChecked());
    // Writes the same caption again to have the button's width worked out anew. The placeholder
    // comes off first; otherwise setPicker would treat it as a file name.
    setPicker(ARPictureSelect, kit::StripPlaceholderText(ARPictureSelect->text()));
    setPicker(ARVideoSelect, kit::StripPlaceholderText(ARVideoSelect->text()));
}

// Starts from what the controls hold, so a setting that LoadFrameValues leaves alone keeps its
// present value: the project's defaults in a new dialog, but the previous frame's if a second
// frame is loaded into the same one.
void frmFrameProperties::LoadFrameProperties(const QString& frame)
{
    FramePropertiesValues values = Values();
    values.name = frame;
    values.path = storage::FrameSettingsPath(frame);
    const QString chn = platform::ResolveInFolder(storage::ProjectPaths().FramesPath, frame + QStringLiteral(".chn"));
    const FrameLoadOutcome outcome = LoadFrameValues(values.path, chn, values);
    loadFailed_ = outcome.failed;
    // Done before any message and also after a failure, so the dialog shows the new name and path,
    // and whatever was read, behind the box.
    SetValues(values);
    if (outcome.failed) {
        platform::ShowMessage(QStringLiteral("Error loading frame properties."), platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
        return;
    }
    if (outcome.legacyFailed)
        platform::ShowMessage(QStringLiteral("Unable to load old sound system information."), platform::MessageIcon::Warning);
    if (outcome.obsoleteAudio)
        platform::ShowMessage(ObsoleteAudioText, platform::MessageIcon::Information, QStringLiteral("OBSOLETE DATA FOUND"));
}

void frmFrameProperties::LoadChannels(const QString& path)
{
    FramePropertiesValues values = Values();
    bool obsolete = false;
    if (!LoadLegacyChannels(path, values, &obsolete))
        platform::ShowMessage(QStringLiteral("Unable to load old sound system information."), platform::MessageIcon::Warning);
    for (int i = 0; i < 5; ++i)
        setChannel(i, values.channels[std::size_t(i)]);
}

void frmFrameProperties::SaveFrameProperties(const QString& frame)
{
    const QString chn = platform::ResolveInFolder(storage::ProjectPaths().FramesPath, frame + QStringLiteral(".chn"));
    try {
        SaveFrameValues(storage::FrameSettingsPath(frame), chn, Values());
    } catch (const platform::Error& error) {
        platform::ShowMessage(QStringLiteral("Unable to save frame information.\n\n") + error.words(),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        // The box has told the author; the exception goes on so that the write step of ClickOK
        // ends here instead of returning as if it had succeeded.
        throw;
    }
}

// CheckFrameValues may alter the values it is given, and this copies back video width and height,
// transition duration and the script switch. A check that corrects another field needs a line
// here, or its correction is lost when the write step reads the controls again.
void frmFrameProperties::applyCorrections(const FramePropertiesValues& checked)
{
    txtVideo[2]->setText(checked.videoBox[2]);
    txtVideo[3]->setText(checked.videoBox[3]);
    txtTransitionDuration->setText(checked.transitionDuration);
    checkVBScript->setChecked(checked.runScript);
}

bool frmFrameProperties::CheckValidity()
{
    FramePropertiesValues values = Values();
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    const FrameCheckResult result = CheckFrameValues(values, project.ProjectWidth, project.ProjectHeight);
    applyCorrections(values);
    if (result.valid)
        return true;
    platform::ShowMessage(result.message, platform::MessageIcon::Information, result.title);
    if (result.tab != NoTab)
        kit::SelectTabByNumber(this, result.tab);
    return false;
}

void frmFrameProperties::ClickOK()
{
    // The parts are only stored here; nothing runs until RunOkSteps at the end. The write step
    // reads Values again, after CheckValidity has put its corrections into the controls.
    OkSteps steps;
    steps.check = [this] { return CheckValidity(); };
    // After a damaged file, saving replaces what could not be read: the author decides.
    if (loadFailed_)
        steps.question = OkQuestion{{QString(),
                                     QStringLiteral("Some frame properties could not be read from the frame's file. Saving "
                                                    "replaces them with what the dialog shows.\n\nSave the frame properties?"),
                                     platform::MessageIcon::Question, platform::MessageButtons::OkCancel},
                                    platform::AnswerOk};
    steps.ask = platform::AskWithBox();
    // A failed save keeps the dialog open, so nothing the author set is lost.
    steps.write = [this] { SaveFrameProperties(txtName->text()); };
    steps.close = [this] {
        try {
            // The transition duration is remembered for the project only when it was in use.
            // CheckTransition can stay ticked while the timer that contains it is off, so both are
            // tested.
            if (CheckTIMER->isChecked() && CheckTransition->isChecked())
                storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationFrame,
                                             storage::ProjectSettingNumber(NumberValue(txtTransitionDuration->text())));
            storage::WriteProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationFrame,
                                         storage::ProjectSettingNumber(NumberValue(txtFadeDuration->text())));
        } catch (const platform::Error& error) {
            // The frame is saved; only the remembered defaults are lost.
            platform::ShowMessage(QStringLiteral("Unable to store the default durations.\n\n") + error.words(),
                                  platform::MessageIcon::Warning, QStringLiteral("Error"));
        }
        const FramePropertiesHooks& hooks = FramePropertiesHooksInUse();
        if (hooks.framesWindowVisible && hooks.updateOneThumbnail && hooks.framesWindowVisible())
            hooks.updateOneThumbnail(txtName->text());
        // Set before the window is unloaded: a close event arriving meanwhile would otherwise run
        // ClickCancel from inside OK and end the dialog as Rejected. ClickCancel sets it first for
        // the same reason, to keep from entering itself.
        closing_ = true;
        kit::UnloadForm(this);
        done(QDialog::Accepted);
    };
    RunOkSteps(steps);
}

void frmFrameProperties::ClickCancel()
{
    closing_ = true;
    kit::UnloadForm(this);
    done(QDialog::Rejected);
}

// ---- Pickers and buttons --------------------------------------------------------------------

QString frmFrameProperties::pick(int category, const QString& current)
{
    const auto& picker = FramePropertiesHooksInUse().pickResource;
    const QString chosen = picker ? picker(category, current) : authoring::frmFileSelect::ShowDialog(category, current, this);
    kit::ZOrderForm(this);
    return chosen;
}

void frmFrameProperties::ChangeColour()
{
    const QColor start = storage::StoredColour(colour_);
    if (const std::optional<QColor> chosen = storage::OpenFileDialogs().chooseColour(start))
        setColour(storage::StoredColourNumber(*chosen));
}

void frmFrameProperties::PickPicture()
{
    setPicker(ARPictureSelect, pick(FrameBackgroundsCategory, kit::StripPlaceholderText(ARPictureSelect->text())));
}

void frmFrameProperties::PickVideo()
{
    setPicker(ARVideoSelect, pick(authoring::VideosCategory, kit::StripPlaceholderText(ARVideoSelect->text())));
}

void frmFrameProperties::PickPluginParameter(QPushButton* picker)
{
    if (!picker)
        return;
    const int category = PluginParameterCategory(picker->property("Tag").toString());
    picker->setText(Caption(pick(category, kit::StripPlaceholderText(picker->text()))));
    kit::AutoSizeControlWidth(picker);
}

void frmFrameProperties::EditProcedures()
{
    authoring_tools::EditProjectProcedures(this);
}

void frmFrameProperties::EnlargeScript()
{
    authoring_tools::EditBoxTextHolder box(txtVBScript);
    authoring_tools::EnlargeScript(this, box, false);
}

void frmFrameProperties::ShowVariables()
{
    authoring_tools::frmVBScriptVariables window(this);
    window.DisableVariablesSelection();
    window.exec();
}

// ---- Window events --------------------------------------------------------------------------

void frmFrameProperties::reject()
{
    // QDialog calls reject by itself in some cases, such as Esc reaching the base class. Sending
    // it through ClickCancel keeps closing_ and the unloading in step; there is no loop, because
    // done does not call reject.
    ClickCancel();
}

void frmFrameProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmFrameProperties::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmFrameProperties::closeEvent(QCloseEvent* event)
{
    // The window's own close acts as Cancel; OK and Cancel close it themselves, and their answer
    // stands (the dialog's own close handling would answer Cancel over it).
    if (!closing_)
        ClickCancel();
    event->accept();
}

} // namespace properties
