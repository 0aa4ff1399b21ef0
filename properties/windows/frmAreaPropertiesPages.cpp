// The seven pages of the hotspot properties window, built in tab order, each page's groups in
// the order they show.
#include "properties/windows/frmAreaProperties.h"

#include "authoring_tools/windows/PluginPage.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "properties/windows/PropertyPageParts.h"
#include "scripting/AudioFunctions.h"
#include "scripting/windows/ActionLists.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/SkinnedTabs.h"
#include "kit/StoredTextBox.h"
#include "shell/windows/ShowHidePortable.h"
#include "storage/ProjectSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace properties {
namespace {

// Word wrap lets long captions and notes break over several lines; without it a QLabel asks for
// the width of its text as written, which would widen the whole page.
QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Makes the holder for controls that depend on a checkbox, set in under it by a left margin of 20
// pixels. The holder becomes a child of parent but is put in no layout, so the caller must add it
// where it is to show. The caller then fills *layout, which the holder owns; layout must point to
// a variable, as it is written without a test.
QWidget* Indented(const QString& name, QWidget* parent, QVBoxLayout** layout)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(name);
    *layout = new QVBoxLayout(holder);
    (*layout)->setContentsMargins(20, 0, 0, 0);
    return holder;
}

// A plain line edit with no validator: it accepts letters, an empty text or a number out of range,
// so code that reads it as a number has to deal with those. The text given here is the value the
// box starts with.
QLineEdit* NumberBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setFixedWidth(56);
    return box;
}

// Builds caption, field and stretch as items 0, 1 and 2. buildVideoProperties inserts at fixed
// positions in such a row, so a change of this order moves its controls. The row has no owner
// until the caller adds it to a layout.
QHBoxLayout* LabelledRow(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    row->addWidget(field);
    row->addStretch();
    return row;
}

// The page of the project's enabled plugins that offer a hotspot command.
class ProjectPluginsPage : public PluginsPage {
public:
    // The page widget is created as a child of parent and belongs to it; this object only holds a
    // pointer and passes the PluginsPage calls on to it.
    ProjectPluginsPage(QWidget* parent, bool itemDrop, std::function<QString(int, const QString&)> chooseFile)
        : page_(new authoring::PluginPage(parent))
    {
        // Set before Prepare, so that the file chooser is already in place for whatever Prepare
        // sets up.
        page_->chooseFile = std::move(chooseFile);
        page_->Prepare(itemDrop ? authoring::PluginPageKind::ItemUsage : authoring::PluginPageKind::Hotspot);
    }
    // Returned for placing in a layout; no ownership goes with it.
    QWidget* widget() override { return page_; }
    QString GetPluginsData() const override { return page_->GetPluginsData(); }
    void SetPluginsData(const QString& data) override { page_->SetPluginsData(data); }
    bool CheckPluginValues() const override { return page_->CheckPluginValues(); }

private:
    authoring::PluginPage* page_; // owned by picPlugins
};

} // namespace

// The two groups are built first because the connections further down use ARFrameSelect and the
// Action boxes 0, 10 and 11, which buildHyperlinkGroup creates. Called earlier, Action[index]
// would give null pointers.
void frmAreaProperties::buildGeneralPage()
{
    // Created without a parent: addTab at the end hands the page to SSTab1, which then owns it
    // and, through it, its controls. The other tab builders below work the same way.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    buildHyperlinkGroup(page, layout);

    fmeAppearance = new QWidget(page);
    fmeAppearance->setObjectName(QStringLiteral("fmeAppearance"));
    auto* appearance = new QVBoxLayout(fmeAppearance);
    appearance->setContentsMargins(0, 0, 0, 0);
    buildCursorGroup(appearance);
    buildAppearanceGroup(appearance);
    layout->addWidget(fmeAppearance);
    layout->addStretch();

    // Ticking box 0 and pressing this button both end in OpenSelectFrame, so the frame can be
    // picked again without unticking the box.
    connect(ARFrameSelect, &QPushButton::clicked, this, &frmAreaProperties::OpenSelectFrame);
    // The signal is clicked, not toggled: setChecked does not emit clicked, so setting these boxes
    // from code neither refreshes the window nor opens the frame picker. Code that sets them has
    // to call RefreshEnabled itself.
    for (int index : {0, 10, 11}) {
        connect(Action[index], &QCheckBox::clicked, this, [this, index] {
            RefreshEnabled();
            // The picker opens only when box 0 has just been ticked, not when it is cleared, and
            // only while the window is on screen. A click() on a dialog that is not shown
            // therefore refreshes the controls without opening another window.
            if (index == 0 && isVisible() && Action[0]->isChecked())
                OpenSelectFrame();
        });
    }
    // Tabs are numbered in the order of the addTab calls, so the order in which the page builders
    // run decides each page's index.
    SSTab1->addTab(page, QStringLiteral("General"));
}

// "Hyperlink:": going to another frame or back to the last one, and the transition.
void frmAreaProperties::buildHyperlinkGroup(QWidget* page, QVBoxLayout* layout)
{
    QVBoxLayout* link = nullptr;
    MakeGroup(QStringLiteral("fmeHyperlink"), QStringLiteral("Hyperlink:"), page, layout, &link);
    // The group is found by its object name, so this string must stay equal to the one passed to
    // MakeGroup: findChild returns null when no child has the name.
    fmeHyperlink = page->findChild<QWidget*>(QStringLiteral("fmeHyperlink"));
    lblGoToAnotherFrame = WrappedLabel(QString(), page);
    lblGoToAnotherFrame->setObjectName(QStringLiteral("lblGoToAnotherFrame"));
    link->addWidget(lblGoToAnotherFrame);
    // Unlike its namesake in buildActionPage, this helper connects nothing. buildGeneralPage
    // connects these three boxes itself, because box 0 does more than refresh.
    auto addAction = [this, page](int index, const QString& caption, QVBoxLayout* into) { addActionBox(index, caption, page, into); };
    addAction(0, QStringLiteral("Go to another frame"), link);
    QVBoxLayout* go = nullptr;
    FrameGoToAnotherFrame = Indented(QStringLiteral("FrameGoToAnotherFrame"), page, &go);
    ARFrameSelect = MakePickerButton(QStringLiteral("ARFrameSelect"), FrameGoToAnotherFrame);
    go->addWidget(ARFrameSelect);
    link->addWidget(FrameGoToAnotherFrame);
    addAction(10, QStringLiteral("Go back to the last visited frame."), link);
    addAction(11, QStringLiteral("Display a full-screen transition."), link);
    QVBoxLayout* transition = nullptr;
    FrameTransition = Indented(QStringLiteral("FrameTransition"), page, &transition);
    ComboTransitions = new QComboBox(FrameTransition);
    ComboTransitions->setObjectName(QStringLiteral("ComboTransitions"));
    // With this policy the combo box takes its width from the minimum length below, 13 characters,
    // and not from its longest entry, so a long transition name cannot stretch the page.
    ComboTransitions->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboTransitions->setMinimumContentsLength(13);
    txtTransitionDuration = NumberBox(QStringLiteral("txtTransitionDuration"), QString(), FrameTransition);
    transition->addLayout(LabelledRow(QStringLiteral("Style:"), ComboTransitions, FrameTransition));
    transition->addLayout(LabelledRow(QStringLiteral("Duration (sec):"), txtTransitionDuration, FrameTransition));
    link->addWidget(FrameTransition);

}

// "Cursor when over the hotspot:": the cursor's picture and name, and its two buttons.
void frmAreaProperties::buildCursorGroup(QVBoxLayout* appearance)
{
    QVBoxLayout* cursor = nullptr;
    MakeGroup(QStringLiteral("Frame9"), QStringLiteral("Cursor when over the hotspot:"), fmeAppearance, appearance, &cursor);
    auto* cursorRow = new QHBoxLayout;
    ImgMousePointer = new QLabel(fmeAppearance);
    ImgMousePointer->setObjectName(QStringLiteral("ImgMousePointer"));
    ImgMousePointer->setFixedSize(32, 32);
    // A picture of another size is scaled to fill the 32 by 32 label, without keeping its
    // proportions.
    ImgMousePointer->setScaledContents(true);
    lblMousePointer = new QLabel(QStringLiteral("DEFAULT"), fmeAppearance);
    lblMousePointer->setObjectName(QStringLiteral("lblMousePointer"));
    ARButton1 = MakePickerButton(QStringLiteral("ARButton1"), fmeAppearance);
    ARButton1->setText(QStringLiteral("Click here to change..."));
    ARButton2 = MakePickerButton(QStringLiteral("ARButton2"), fmeAppearance);
    ARButton2->setText(QStringLiteral("Reset default"));
    cursorRow->addWidget(ImgMousePointer);
    cursorRow->addWidget(lblMousePointer, 1);
    cursor->addLayout(cursorRow);
    auto* cursorButtons = new QHBoxLayout;
    cursorButtons->addWidget(ARButton1);
    cursorButtons->addWidget(ARButton2);
    cursorButtons->addStretch();
    cursor->addLayout(cursorButtons);
    connect(ARButton1, &QPushButton::clicked, this, &frmAreaProperties::PickCursor);
    // Reset puts back the same word the label is created with, DEFAULT, and only then calls
    // showCursor, so the picture is refreshed after the name has changed. Both places must keep
    // the same spelling.
    connect(ARButton2, &QPushButton::clicked, this, [this] {
        lblMousePointer->setText(QStringLiteral("DEFAULT"));
        showCursor();
    });

}

// "Hotspot appearance:": transparent, a picture or a looping video, with the properties of each.
void frmAreaProperties::buildAppearanceGroup(QVBoxLayout* appearance)
{
    QVBoxLayout* look = nullptr;
    MakeGroup(QStringLiteral("fmeHotspotAppearance"), QStringLiteral("Hotspot appearance:"), fmeAppearance, appearance, &look);
    auto* options = new QHBoxLayout;
    const QString looks[] = {QStringLiteral("Transparent"), QStringLiteral("Picture"), QStringLiteral("Looping Video")};
    for (int i = 0; i < 3; ++i) {
        // The three buttons get the same parent, which makes Qt treat them as one exclusive set.
        // The index is the choice itself: 0 transparent, 1 picture, 2 looping video, so the order
        // of the captions in looks must not change alone.
        AppearanceOption[static_cast<size_t>(i)] = Element(new QRadioButton(looks[i], fmeAppearance), QStringLiteral("AppearanceOption"), i);
        options->addWidget(AppearanceOption[static_cast<size_t>(i)]);
        connect(AppearanceOption[static_cast<size_t>(i)], &QRadioButton::clicked, this, &frmAreaProperties::RefreshEnabled);
    }
    // Although the signal is already connected, setChecked emits no clicked, so RefreshEnabled
    // does not run here, while the controls of the later pages are still null.
    AppearanceOption[0]->setChecked(true);
    look->addLayout(options);

    // Both property panels are built whatever the choice, so their controls exist and keep their
    // values when another appearance is selected.
    buildPictureProperties(look);
    buildVideoProperties(look);
}

void frmAreaProperties::buildPictureProperties(QVBoxLayout* look)
{
    fmePictureProperties = new QWidget(fmeAppearance);
    fmePictureProperties->setObjectName(QStringLiteral("fmePictureProperties"));
    auto* picture = new QVBoxLayout(fmePictureProperties);
    picture->setContentsMargins(8, 0, 0, 0);
    ARPictureSelect = MakePickerButton(QStringLiteral("ARPictureSelect"), fmePictureProperties);
    StretchOption = MakeCheckBox(QStringLiteral("StretchOption"), QStringLiteral("Resized to fit hotspot size"), fmePictureProperties);
    IsAnimatedGifOption = MakeCheckBox(QStringLiteral("IsAnimatedGifOption"), QStringLiteral("Is an animated GIF"), fmePictureProperties);
    // Starts disabled, so it cannot be clicked until other code enables it; setChecked still works
    // on it meanwhile.
    IsAnimatedGifOption->setEnabled(false);
    FrameSpeed = new QWidget(fmePictureProperties);
    FrameSpeed->setObjectName(QStringLiteral("FrameSpeed"));
    auto* speed = new QHBoxLayout(FrameSpeed);
    speed->setContentsMargins(0, 0, 0, 0);
    SpeedScroll = new QSlider(Qt::Horizontal, FrameSpeed);
    SpeedScroll->setObjectName(QStringLiteral("SpeedScroll"));
    // The slider's value grows from Fast at the left to Slow at the right: 1 is the fastest
    // setting and 300 the slowest.
    SpeedScroll->setRange(1, 300);
    // This runs before valueChanged is connected, so the label's first text is written by hand as
    // 50. Whoever changes the start value has to change both.
    SpeedScroll->setValue(50);
    SpeedText = new QLabel(QStringLiteral("50"), FrameSpeed);
    SpeedText->setObjectName(QStringLiteral("SpeedText"));
    SpeedText->setMinimumWidth(24);
    speed->addWidget(new QLabel(QStringLiteral("Fast"), FrameSpeed));
    speed->addWidget(SpeedScroll, 1);
    speed->addWidget(new QLabel(QStringLiteral("Slow"), FrameSpeed));
    speed->addWidget(SpeedText);
    // valueChanged is also emitted when code moves the slider, so the number follows loaded values
    // as well as dragging. As SpeedText is the connection's context object, the connection ends
    // when the label is destroyed.
    connect(SpeedScroll, &QSlider::valueChanged, SpeedText, [this](int value) { SpeedText->setText(QString::number(value)); });
    chkRestartAnimation = MakeCheckBox(QStringLiteral("chkRestartAnimation"), QStringLiteral("Force animated GIF to restart (slower, not recommended)"), fmePictureProperties);
    // An explicit hide outlasts the showing of the parent: this box and the note below stay out of
    // sight until something calls show or setVisible on them.
    chkRestartAnimation->hide();
    lblAnigifNote = WrappedLabel(QStringLiteral("Note: animated GIFs are shown only when the project plays on its target platform."), fmePictureProperties);
    lblAnigifNote->setObjectName(QStringLiteral("lblAnigifNote"));
    lblAnigifNote->hide();
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(ARPictureSelect);
    pictureRow->addStretch();
    picture->addLayout(pictureRow);
    picture->addWidget(StretchOption);
    picture->addWidget(IsAnimatedGifOption);
    picture->addWidget(FrameSpeed);
    picture->addWidget(chkRestartAnimation);
    picture->addWidget(lblAnigifNote);
    look->addWidget(fmePictureProperties);
    connect(ARPictureSelect, &QPushButton::clicked, this, &frmAreaProperties::PickPicture);
    // These two boxes go to RefreshIsAnimatedGif and not to RefreshEnabled, so a click on either
    // one runs that method alone.
    connect(StretchOption, &QCheckBox::clicked, this, &frmAreaProperties::RefreshIsAnimatedGif);
    connect(IsAnimatedGifOption, &QCheckBox::clicked, this, &frmAreaProperties::RefreshIsAnimatedGif);

}

void frmAreaProperties::buildVideoProperties(QVBoxLayout* look)
{
    fmeVideoProperties = new QWidget(fmeAppearance);
    fmeVideoProperties->setObjectName(QStringLiteral("fmeVideoProperties"));
    auto* video = new QVBoxLayout(fmeVideoProperties);
    video->setContentsMargins(8, 0, 0, 0);
    ARFrameVideoSelect = MakePickerButton(QStringLiteral("ARFrameVideoSelect"), fmeVideoProperties);
    chkFrameVideoStretched = MakeCheckBox(QStringLiteral("chkFrameVideoStretched"), QStringLiteral("Resized to fit hotspot size (not recommended)"), fmeVideoProperties);
    // The value is a percentage, as the label after it shows: 100 is normal speed.
    txtFrameVideoSpeed = NumberBox(QStringLiteral("txtFrameVideoSpeed"), QStringLiteral("100"), fmeVideoProperties);
    txtFrameVideoPlayCount = NumberBox(QStringLiteral("txtFrameVideoPlayCount"), QStringLiteral("0"), fmeVideoProperties);
    scrFrameVideoVolume = new QSlider(Qt::Horizontal, fmeVideoProperties);
    scrFrameVideoVolume->setObjectName(QStringLiteral("scrFrameVideoVolume"));
    // The slider and its number are hidden, but the slider still holds a value from 0 to 10, so
    // code that reads it gets 7 unless another value has been set. Neither is put in the layout;
    // showing them would also need a place for them.
    scrFrameVideoVolume->setRange(0, 10);
    scrFrameVideoVolume->setValue(7);
    scrFrameVideoVolume->hide();
    lblFrameVideoVolume = new QLabel(QStringLiteral("7"), fmeVideoProperties);
    lblFrameVideoVolume->setObjectName(QStringLiteral("lblFrameVideoVolume"));
    lblFrameVideoVolume->hide();
    connect(scrFrameVideoVolume, &QSlider::valueChanged, lblFrameVideoVolume,
            [this](int value) { lblFrameVideoVolume->setText(QString::number(value)); });
    // A local row for the picker alone, not to be confused with the member videoRow_, which
    // buildActionPage sets.
    auto* videoRow = new QHBoxLayout;
    videoRow->addWidget(ARFrameVideoSelect);
    videoRow->addStretch();
    video->addLayout(videoRow);
    video->addWidget(chkFrameVideoStretched);
    auto* rates = LabelledRow(QStringLiteral("Playback speed:"), txtFrameVideoSpeed, fmeVideoProperties);
    // LabelledRow leaves the stretch at position 2. Inserting the label at 2 and the loop count at
    // 3 pushes it to 4, so the row reads caption, speed, label, count, stretch and stays aligned
    // to the left.
    rates->insertWidget(2, new QLabel(QStringLiteral("%  Loops (0 = forever):"), fmeVideoProperties));
    rates->insertWidget(3, txtFrameVideoPlayCount);
    video->addLayout(rates);
    look->addWidget(fmeVideoProperties);
    // PickVideo serves two pickers, this one and ARVideoSelect on the Action page; the button
    // passed in tells it which one was pressed.
    connect(ARFrameVideoSelect, &QPushButton::clicked, this, [this] { PickVideo(ARFrameVideoSelect); });
}

// The index is the key under which the rest of the dialog finds the box, and it has gaps: 0, 10
// and 11 are on the General page, 3, 4, 7, 5 and 1 on the Action page. Each number may be used
// once, as a second box would replace the first in the map while both stayed on the page. Reading
// Action[2] on the non-const map would insert a null pointer, so use value() or contains() for a
// number that may be absent.
QCheckBox* frmAreaProperties::addActionBox(int index, const QString& caption, QWidget* page, QVBoxLayout* into)
{
    QCheckBox* box = Element(new QCheckBox(caption, page), QStringLiteral("Action"), index);
    Action[index] = box;
    into->addWidget(box);
    return box;
}

void frmAreaProperties::buildActionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* action = nullptr;
    // The group starts with a blank caption. Its label is kept in fmeActionCaption so that the
    // text can be set later; it is looked up under the group's name with Caption added.
    MakeGroup(QStringLiteral("fmeAction"), QStringLiteral(" "), page, layout, &action);
    fmeActionCaption = page->findChild<QLabel*>(QStringLiteral("fmeActionCaption"));
    auto addAction = [this, page](int index, const QString& caption, QVBoxLayout* into) {
        // Every box of this page only needs a refresh after a click, so the connection is made
        // here, next to the creation of the box.
        connect(addActionBox(index, caption, page, into), &QCheckBox::clicked, this, &frmAreaProperties::RefreshEnabled);
    };
    // Created without a caption; the text has to be set before the box is shown to the author.
    addAction(3, QString(), action);
    addAction(4, QStringLiteral("Close the program (go to the main menu)."), action);
    addAction(7, QStringLiteral("Stop all sounds."), action);
    addAction(5, QStringLiteral("Play a video."), action);

    FrameVideo = new QWidget(page);
    FrameVideo->setObjectName(QStringLiteral("FrameVideo"));
    auto* video = new QVBoxLayout(FrameVideo);
    video->setContentsMargins(20, 0, 0, 0);
    ARVideoSelect = MakePickerButton(QStringLiteral("ARVideoSelect"), FrameVideo);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(ARVideoSelect);
    pickerRow->addStretch();
    video->addLayout(pickerRow);
    const QString placements[] = {QStringLiteral("Full-screen (1:1)"), QStringLiteral("Specify coordinates (1:1)"),
                                  QStringLiteral("Stretch (to smaller only)")};
    for (int i = 0; i < 3; ++i) {
        // These buttons have FrameVideo as parent and the popup options below have FrameMessage,
        // so the two sets are exclusive each on its own. With one common parent, choosing a
        // message position would clear the video placement.
        OptionVideo[static_cast<size_t>(i)] = Element(new QRadioButton(placements[i], FrameVideo), QStringLiteral("OptionVideo"), i);
        video->addWidget(OptionVideo[static_cast<size_t>(i)]);
        connect(OptionVideo[static_cast<size_t>(i)], &QRadioButton::clicked, this, &frmAreaProperties::RefreshEnabled);
    }
    OptionVideo[0]->setChecked(true);
    const QString fields[] = {QStringLiteral("Left:"), QStringLiteral("Top:"), QStringLiteral("Width:"), QStringLiteral("Height:")};
    for (int i = 0; i < 4; ++i)
        txtVideo[static_cast<size_t>(i)] = Element(NumberBox(QStringLiteral("txtVideo"), QString(), FrameVideo), QStringLiteral("txtVideo"), i);
    // Left and top (txtVideo 0 and 1) sit in this holder, width and height (2 and 3) in
    // frameVideoSize, so that each pair can be shown or enabled without the other.
    FrameVideoPosition = new QWidget(FrameVideo);
    FrameVideoPosition->setObjectName(QStringLiteral("FrameVideoPosition"));
    auto* positionRows = new QVBoxLayout(FrameVideoPosition);
    positionRows->setContentsMargins(0, 0, 0, 0);
    auto* position = new QHBoxLayout;
    ARButton3 = MakePickerButton(QStringLiteral("ARButton3"), FrameVideoPosition);
    ARButton3->setText(QStringLiteral("Use hotspot coordinates"));
    for (int i = 0; i < 2; ++i) {
        position->addWidget(new QLabel(fields[i], FrameVideoPosition));
        // The boxes were created under FrameVideo and move to the holder that lays them out, so
        // hiding or disabling the holder takes them along.
        txtVideo[static_cast<size_t>(i)]->setParent(FrameVideoPosition);
        position->addWidget(txtVideo[static_cast<size_t>(i)]);
    }
    position->addStretch();
    positionRows->addLayout(position);
    positionRows->addWidget(ARButton3);
    frameVideoSize = new QWidget(FrameVideo);
    frameVideoSize->setObjectName(QStringLiteral("frameVideoSize"));
    auto* size = new QHBoxLayout(frameVideoSize);
    size->setContentsMargins(0, 0, 0, 0);
    for (int i = 2; i < 4; ++i) {
        size->addWidget(new QLabel(fields[i], frameVideoSize));
        txtVideo[static_cast<size_t>(i)]->setParent(frameVideoSize);
        size->addWidget(txtVideo[static_cast<size_t>(i)]);
    }
    size->addStretch();
    video->addWidget(FrameVideoPosition);
    video->addWidget(frameVideoSize);
    // With a video and a message both ticked the message box shares this row, right of the video.
    videoRow_ = new QHBoxLayout;
    // Kept as a member because placeTextMessage needs this row after the page is built. It holds
    // FrameVideo alone at first; TextMessage starts in FrameMessage.
    videoRow_->addWidget(FrameVideo);
    action->addLayout(videoRow_);
    connect(ARVideoSelect, &QPushButton::clicked, this, [this] { PickVideo(ARVideoSelect); });
    connect(ARButton3, &QPushButton::clicked, this, &frmAreaProperties::UseHotspotCoordinates);

    addAction(1, QStringLiteral("Display a text message."), action);
    FrameMessage = new QWidget(page);
    FrameMessage->setObjectName(QStringLiteral("FrameMessage"));
    auto* message = new QVBoxLayout(FrameMessage);
    // Kept for the way back: the row of position buttons is item 0 and TextMessage item 1, so
    // adding the text box at the end restores the first arrangement.
    messageLayout_ = message;
    message->setContentsMargins(20, 0, 0, 0);
    auto* where = new QHBoxLayout;
    // Index and place differ here: Bottom is number 1 but stands first in the row, Popup window is
    // number 0 and stands second. Code must go by the index. Bottom is the choice at the start.
    OptionPopupWindow[1] = Element(new QRadioButton(QStringLiteral("Bottom"), FrameMessage), QStringLiteral("OptionPopupWindow"), 1);
    OptionPopupWindow[0] = Element(new QRadioButton(QStringLiteral("Popup window"), FrameMessage), QStringLiteral("OptionPopupWindow"), 0);
    OptionPopupWindow[1]->setChecked(true);
    where->addWidget(OptionPopupWindow[1]);
    where->addWidget(OptionPopupWindow[0]);
    where->addStretch();
    message->addLayout(where);
    TextMessage = new QPlainTextEdit(FrameMessage);
    TextMessage->setObjectName(QStringLiteral("TextMessage"));
    TextMessage->setFixedHeight(60);
    message->addWidget(TextMessage);
    action->addWidget(FrameMessage);
    for (QRadioButton* option : OptionPopupWindow)
        connect(option, &QRadioButton::clicked, this, &frmAreaProperties::RefreshEnabled);
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Action"));
}

void frmAreaProperties::buildAudioPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* audio = nullptr;
    MakeGroup(QStringLiteral("fmeAudio"), QStringLiteral(" "), page, layout, &audio);
    // As on the Action page, the caption is blank at first and its label is kept for setting the
    // text later.
    fmeAudioCaption = page->findChild<QLabel*>(QStringLiteral("fmeAudioCaption"));
    auto* grid = new QGridLayout;
    audio->addLayout(grid);
    // BuildSoundRows places the controls in the grid and returns them as the seven entries of
    // AudioRows, so the row count is tied to the size of that array.
    AudioRows = BuildSoundRows(this, page, grid);
    txtFadeDuration = NumberBox(QStringLiteral("txtFadeDuration"), QString(), page);
    audio->addLayout(LabelledRow(QStringLiteral("Fade duration (sec):"), txtFadeDuration, page));
    audio->addWidget(WrappedLabel(QStringLiteral("The fade duration applies only when no transition to another frame is set."), page));
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Audio"));
}

void frmAreaProperties::buildItemPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Has no caption yet, like the first box of the Variables page and the script box of the
    // Advanced page; the three need one before the window opens.
    ObjectOption0 = Element(new QCheckBox(page), QStringLiteral("ObjectOption"), 0);
    layout->addWidget(ObjectOption0);
    connect(ObjectOption0, &QCheckBox::clicked, this, &frmAreaProperties::RefreshEnabled);
    QVBoxLayout* item = nullptr;
    // The object name differs from the member's name, here and for the combo box Combo7. A search
    // with findChild or a style sheet selector has to use the object name.
    fmeAddItem = Indented(QStringLiteral("Frame6"), page, &item);
    auto* row = new QHBoxLayout;
    cboAddItem = new QComboBox(fmeAddItem);
    cboAddItem->setObjectName(QStringLiteral("Combo7"));
    cboAddItem->setMinimumWidth(140);
    imgItem = new QLabel(fmeAddItem);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setFixedSize(48, 48);
    imgItem->setScaledContents(true);
    row->addWidget(cboAddItem, 1);
    row->addWidget(imgItem);
    item->addLayout(row);
    auto* buttons = new QHBoxLayout;
    ARButton4 = MakePickerButton(QStringLiteral("ARButton4"), fmeAddItem);
    ARButton4->setText(QStringLiteral("New item..."));
    ARButton5 = MakePickerButton(QStringLiteral("ARButton5"), fmeAddItem);
    ARButton5->setText(QStringLiteral("Remove"));
    buttons->addWidget(ARButton4);
    buttons->addWidget(ARButton5);
    buttons->addStretch();
    item->addLayout(buttons);
    layout->addWidget(fmeAddItem);
    layout->addStretch();
    // currentIndexChanged also fires when code changes the list: adding the first entry to an
    // empty box selects index 0, and clearing it gives -1. showItemPicture therefore runs during
    // filling too, and has to cope with no item being selected. imgItem must exist before this
    // connection is made.
    connect(cboAddItem, &QComboBox::currentIndexChanged, this, &frmAreaProperties::showItemPicture);
    connect(ARButton4, &QPushButton::clicked, this, &frmAreaProperties::CreateItem);
    connect(ARButton5, &QPushButton::clicked, this, &frmAreaProperties::RemoveItem);
    SSTab1->addTab(page, QStringLiteral("Item"));
}

void frmAreaProperties::buildVariablesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The position in this array is the list number used for SmallLists, both button arrays,
    // AddVariables and RemoveVariables: 0 and 1 are conditions, 2, 3 and 4 are changes. A caption
    // moved to another position would describe the wrong list.
    const QString captions[] = {QStringLiteral("...the value of the following variables is 0:"),
                                QStringLiteral("...the value of the following variables is 1:"),
                                QStringLiteral("Variables the value of which must become 0:"),
                                QStringLiteral("Variables the value of which must become 1:"),
                                QStringLiteral("Variables the value of which must be inverted (set to 0 if it was 1 or set to 1 if it was 0):")};
    // captions is captured by reference, which holds because addList runs only inside this
    // function. The click handlers outlive it, so they capture the list number by value.
    auto addList = [this, &captions](int i, QWidget* frame, QVBoxLayout* into) {
        into->addWidget(WrappedLabel(captions[i], frame));
        auto* row = new QHBoxLayout;
        SmallLists[static_cast<size_t>(i)] = Element(new QListWidget(frame), QStringLiteral("SmallList"), i);
        // Lets the author select several variables with Shift or Ctrl, so handlers have to expect
        // more than one selected row, or none.
        SmallLists[static_cast<size_t>(i)]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        SmallLists[static_cast<size_t>(i)]->setFixedHeight(44);
        cmdAddVariables[static_cast<size_t>(i)] =
            Element(new QPushButton(QStringLiteral("Add..."), frame), QStringLiteral("Command9"), i);
        cmdRemoveVariables[static_cast<size_t>(i)] =
            Element(new QPushButton(QStringLiteral("Remove"), frame), QStringLiteral("Command10"), i);
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(2);
        buttons->addWidget(cmdAddVariables[static_cast<size_t>(i)]);
        buttons->addWidget(cmdRemoveVariables[static_cast<size_t>(i)]);
        row->addWidget(SmallLists[static_cast<size_t>(i)], 1);
        row->addLayout(buttons);
        into->addLayout(row);
        connect(cmdAddVariables[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { AddVariables(i); });
        connect(cmdRemoveVariables[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { RemoveVariables(i); });
    };
    VariablesOption[0] = Element(new QCheckBox(page), QStringLiteral("VariablesOption"), 0);
    VariablesOption[0]->setStyleSheet(QStringLiteral("QCheckBox { }"));
    layout->addWidget(VariablesOption[0]);
    QVBoxLayout* change = nullptr;
    fmeChangeVariables = Indented(QStringLiteral("Frame4"), page, &change);
    // Lists 2 to 4 are built before 0 and 1 because the changes stand above the conditions on the
    // page; the numbers stay as they are.
    for (int i = 2; i <= 4; ++i)
        addList(i, fmeChangeVariables, change);
    layout->addWidget(fmeChangeVariables);
    VariablesOption[1] = Element(new QCheckBox(QStringLiteral("The hotspot (or picture) must be enabled (or visible) only if..."), page),
                                 QStringLiteral("VariablesOption"), 1);
    layout->addWidget(VariablesOption[1]);
    QVBoxLayout* visible = nullptr;
    fmeEnabledIfVariables = Indented(QStringLiteral("Frame5"), page, &visible);
    for (int i = 0; i <= 1; ++i)
        addList(i, fmeEnabledIfVariables, visible);
    layout->addWidget(fmeEnabledIfVariables);
    layout->addStretch();
    for (QCheckBox* option : VariablesOption)
        connect(option, &QCheckBox::clicked, this, &frmAreaProperties::RefreshEnabled);
    SSTab1->addTab(page, QStringLiteral("Variables"));
}

void frmAreaProperties::buildAdvancedPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    checkVBScript = MakeCheckBox(QStringLiteral("checkVBScript"), QString(), page);
    layout->addWidget(checkVBScript);
    connect(checkVBScript, &QCheckBox::clicked, this, &frmAreaProperties::RefreshEnabled);
    QVBoxLayout* script = nullptr;
    fmeVBScript = Indented(QStringLiteral("fmeVBScript"), page, &script);
    // Takes back the left margin of 20 that Indented sets, so the script editor uses the full
    // width of the page.
    script->setContentsMargins(0, 0, 0, 0);
    script->addWidget(new QLabel(QStringLiteral("Enter VBScript code:"), fmeVBScript));
    txtVBScript = new QPlainTextEdit(fmeVBScript);
    txtVBScript->setObjectName(QStringLiteral("txtVBScript"));
    // Each line of the script stays one line on screen and long ones scroll sideways. This matters
    // in VBScript, where a line break ends a statement.
    txtVBScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtVBScript->setMinimumHeight(160);
    script->addWidget(txtVBScript);
    // Comes after the editor, since the buttons are given txtVBScript to work on, and they join
    // the same layout below it.
    scriptButtons = BuildScriptButtons(this, fmeVBScript, txtVBScript, script);
    layout->addWidget(fmeVBScript);
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Advanced"));
}

// Fills picPlugins for a hotspot or for an item drop, and may be called again, as it first removes
// what an earlier call put there. picPlugins must already have a QVBoxLayout: the cast is not
// checked, and the layout is used at once.
void frmAreaProperties::buildPluginsPage(bool itemDrop)
{
    auto* layout = static_cast<QVBoxLayout*>(picPlugins->layout());
    // takeAt removes the item from the layout but leaves its widget alive, so both are deleted.
    // For the stretch, widget() is null and deleting null does nothing. The loop ends when the
    // layout is empty and takeAt returns null.
    while (QLayoutItem* old = layout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    // The old page's widget has just been deleted, so the destructor of a PluginsPage must not
    // touch it; that of ProjectPluginsPage does not.
    plugins_.reset();
    // The label, if there was one, went with the other widgets. The pointer stays null when a
    // plugin page is shown, so test it before use.
    txtNoPlugins = nullptr;
    // A hook, when set, replaces the project's own page entirely, and it may return null to say
    // that there is no page.
    if (AreaPropertiesHooks().pluginsPage)
        plugins_ = AreaPropertiesHooks().pluginsPage(picPlugins, itemDrop);
    else
        plugins_ = std::make_unique<ProjectPluginsPage>(picPlugins, itemDrop,
                                                        [this](int category, const QString& current) { return pickFile(category, current); });
    // ProjectPluginsPage is an object in every case, even for a project without plugins, so the
    // note in the else branch appears only when a hook has returned null.
    if (plugins_) {
        layout->addWidget(plugins_->widget());
    } else {
        txtNoPlugins = WrappedLabel(QStringLiteral("No plugin is enabled for this window. Plugins are enabled on the \"Plugins\" page of the "
                                                   "project properties, and created from the main menu."),
                                    picPlugins);
        txtNoPlugins->setObjectName(QStringLiteral("txtNoPlugins"));
        layout->addWidget(txtNoPlugins);
    }
    layout->addStretch();
}

} // namespace properties
