/*
 * Builds the dialog's widgets and gives the window its size and place. FormLoad runs from the
 * constructor: it makes sure the sound and transition lists exist, has the five page builders fill
 * the control pointers, then sets the default values, fills the combo boxes and lays everything
 * out. That order matters, because SetValues uses controls from all pages and the layout measures
 * their filled contents. Small helpers in front create named controls, wrapped captions and
 * indented groups. Connections made while building lead back to the handlers and to
 * RefreshEnabled, which shows or hides the groups as boxes are ticked.
 */
#include "properties/windows/frmFrameProperties.h"

#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/ScrollingViewPort.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "authoring_tools/windows/SoundRows.h"
#include "storage/HelpAndWebLinks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

// The dialog's construction: its controls on the five pages, and the window's size and place.
namespace properties {
namespace {

constexpr int PagesTop = 62;
constexpr int ChannelCount = FramePropertiesValues::ChannelCount;

// Returns the pointer it was given, with its own type, so that a control can be created, named and
// stored in one expression. Controls of an array share one object name and are told apart by the
// Index property: the second background button is "Option1" with Index 1. The default of -1 sets
// no property, while 0 does.
template <class Control>
Control* Named(Control* control, const QString& name, int index = -1)
{
    control->setObjectName(name);
    if (index >= 0)
        control->setProperty("Index", index);
    return control;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them, such as a file picker.
    button->setAutoDefault(false);
    return button;
}

QLabel* BoldHeading(const QString& caption, QWidget* parent)
{
    auto* heading = new QLabel(caption, parent);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

// A check box or option button with a caption that wraps inside the narrow window: the caption
// sits in a label beside the button, and a click on the label acts on the button.
QHBoxLayout* WrappingCaption(QAbstractButton* button, const QString& caption)
{
    // Callers pass a button without text of its own, so the caption has to be given separately for
    // screen readers.
    button->setAccessibleName(caption);
    auto* text = new kit::ClickableLabel(button->parentWidget());
    text->setText(caption);
    text->setWordWrap(true);
    text->setCursor(Qt::ArrowCursor);
    // The button is the connection's context object, so the connection ends with it. click acts
    // like a press by the user: it changes the state and sends toggled, and an option button stays
    // within its group's rules.
    QObject::connect(text, &kit::ClickableLabel::clicked, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

QWidget* Group(const QString& name, QWidget* parent, int indent = 20)
{
    auto* group = Named(new QWidget(parent), name);
    // The callers rely on the vertical layout made here: they add to layout() directly or cast it
    // to QVBoxLayout. A different layout type would break those casts.
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(indent, 0, 0, 0);
    return group;
}

QLineEdit* NumberBox(const QString& name, QWidget* parent, int index = -1)
{
    auto* box = Named(new QLineEdit(parent), name, index);
    box->setFixedWidth(56);
    return box;
}

} // namespace

void frmFrameProperties::FormLoad()
{
    try {
        // The lists' entries, when the main menu has not made them yet.
        if (scripting::AudioModule().SoundActionsCount == 0)
            scripting::InitSoundActionsList();
        if (scripting::TransitionsModule().TransitionsCount == 0)
            scripting::InitTransitionsList();
        imgTitleBar = Named(new kit::VHTitleBarControl(this), QStringLiteral("imgTitleBar"));
        imgTitleBar->setTitle(QStringLiteral("Frame Properties"));
        imgTitleBar->setButtonMinimize(false);
        connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, &frmFrameProperties::ClickCancel);
        picTabs = new kit::TabStrip(this);
        SSTab1 = Named(new QTabWidget(this), QStringLiteral("SSTab1"));
        // The order of these calls gives the tabs their numbers. SelectTabByNumber is called with
        // such numbers, TabGeneral and the tab of a failed check, so moving a page means changing
        // them as well.
        SSTab1->addTab(buildGeneralPage(), QStringLiteral("General"));
        SSTab1->addTab(buildActionPage(), QStringLiteral("Action"));
        SSTab1->addTab(buildAudioPage(), QStringLiteral("Audio"));
        SSTab1->addTab(buildAdvancedPage(), QStringLiteral("Advanced"));
        SSTab1->addTab(buildPluginsPage(), QStringLiteral("Plugins"));
        lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });

        // Has to follow the page builders, whose controls and pluginPage_ it writes to, and comes
        // before RefreshComboBoxes, which keeps the transition chosen here while it refills the
        // list.
        SetValues(DefaultFrameValuesForProject());
        RefreshComboBoxes();
        RefreshEnabled();
        layOut();
        kit::PlaceStatusBarLinks(this, false);
        // Puts the dialog's left edge three quarters across the main menu: a menu at x 100 that is
        // 800 wide gives 700. The vertical term adds the height of a window frame, which is 0 for
        // this frameless dialog. Without a main menu the position is left alone.
        if (QWidget* menu = kit::MainMenuWindow())
            move(menu->x() + menu->width() * 3 / 4, menu->y() + (frameGeometry().height() - height()));
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("An error has occurred in the frmFrameProperies Form_Load procedure."),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
}

QWidget* frmFrameProperties::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    layout->addWidget(BoldHeading(QStringLiteral("Frame information:"), page));
    auto* info = new QGridLayout;
    txtName = Named(new QLineEdit(page), QStringLiteral("txtName"));
    txtPath = Named(new QLineEdit(page), QStringLiteral("txtPath"));
    // Both boxes are for display, but Values reads them and ClickOK saves under the name in
    // txtName, so letting it be edited would send the settings to another frame's file.
    for (QLineEdit* box : {txtName, txtPath})
        box->setReadOnly(true);
    info->addWidget(new QLabel(QStringLiteral("Name:"), page), 0, 0);
    info->addWidget(txtName, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("File:"), page), 1, 0);
    info->addWidget(txtPath, 1, 1);
    layout->addLayout(info);

    layout->addWidget(BoldHeading(QStringLiteral("Background:"), page));
    auto* styles = new QHBoxLayout;
    const QString styleCaptions[] = {QStringLiteral("Solid color"), QStringLiteral("Picture")};
    for (int i = 0; i < 2; ++i) {
        optBackground[std::size_t(i)] = Named(new QRadioButton(styleCaptions[i], page), QStringLiteral("Option1"), i);
        // A change sends toggled twice, from the button going off and from the one going on;
        // acting only on the latter gives one refresh. The two buttons exclude each other because
        // they share a parent.
        connect(optBackground[std::size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RefreshEnabled();
        });
        styles->addWidget(optBackground[std::size_t(i)]);
    }
    styles->addStretch();
    layout->addLayout(styles);

    FrameSolidColor = Named(new QWidget(page), QStringLiteral("FrameSolidColor"));
    auto* solid = new QHBoxLayout(FrameSolidColor);
    solid->setContentsMargins(20, 0, 0, 0);
    Color = Named(new QLabel(FrameSolidColor), QStringLiteral("Color"));
    Color->setFixedSize(48, 22);
    Color->setFrameShape(QFrame::Box);
    // A label does not fill its background unless asked to, and without the fill the palette
    // colour from setColour would not show.
    Color->setAutoFillBackground(true);
    ARButton1 = Button(QStringLiteral("ARButton1"), QStringLiteral("Change..."), FrameSolidColor);
    connect(ARButton1, &QPushButton::clicked, this, &frmFrameProperties::ChangeColour);
    solid->addWidget(Color);
    solid->addWidget(ARButton1);
    solid->addStretch();
    layout->addWidget(FrameSolidColor);

    FramePicture = Group(QStringLiteral("FramePicture"), page);
    ARPictureSelect = Button(QStringLiteral("ARPictureSelect"), kit::ChooseFilePlaceholder, FramePicture);
    connect(ARPictureSelect, &QPushButton::clicked, this, &frmFrameProperties::PickPicture);
    CheckTILED = Named(new QCheckBox(QStringLiteral("Tiled"), FramePicture), QStringLiteral("CheckTILED"));
    FramePicture->layout()->addWidget(ARPictureSelect);
    FramePicture->layout()->addWidget(CheckTILED);
    layout->addWidget(FramePicture);

    layout->addWidget(BoldHeading(QStringLiteral("Timer:"), page));
    CheckTIMER = Named(new QCheckBox(page), QStringLiteral("CheckTIMER"));
    layout->addLayout(WrappingCaption(CheckTIMER, QStringLiteral("Enable Timer (go to another frame after a time)")));
    connect(CheckTIMER, &QCheckBox::toggled, this, &frmFrameProperties::RefreshEnabled);
    FrameTimer = Named(new QWidget(page), QStringLiteral("FrameTimer"));
    auto* timer = new QGridLayout(FrameTimer);
    timer->setContentsMargins(20, 0, 0, 0);
    txtSeconds = NumberBox(QStringLiteral("txtSeconds"), FrameTimer);
    comboTimerDestination = Named(new QComboBox(FrameTimer), QStringLiteral("Combo3"));
    comboTimerDestination->setMinimumContentsLength(12);
    // The width follows the 12 characters set above and not the longest entry, so a long frame
    // name cannot push the page wider than the window.
    comboTimerDestination->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A child of FrameTimer, so switching the timer off hides it without clearing its tick. Code
    // that asks whether a transition is in use has to look at CheckTIMER too, as ClickOK does.
    CheckTransition = Named(new QCheckBox(QStringLiteral("Transition"), FrameTimer), QStringLiteral("CheckTransition"));
    connect(CheckTransition, &QCheckBox::toggled, this, &frmFrameProperties::RefreshEnabled);
    timer->addWidget(new QLabel(QStringLiteral("Seconds:"), FrameTimer), 0, 0);
    timer->addWidget(txtSeconds, 0, 1, Qt::AlignLeft);
    timer->addWidget(new QLabel(QStringLiteral("Go to:"), FrameTimer), 1, 0);
    timer->addWidget(comboTimerDestination, 1, 1);
    timer->addWidget(CheckTransition, 2, 0, 1, 2);
    FrameTransition = Named(new QWidget(FrameTimer), QStringLiteral("FrameTransition"));
    auto* transition = new QHBoxLayout(FrameTransition);
    transition->setContentsMargins(20, 0, 0, 0);
    ComboTransitions = Named(new QComboBox(FrameTransition), QStringLiteral("ComboTransitions"));
    lblTransitionDuration = Named(new QLabel(QStringLiteral("Duration (sec):"), FrameTransition),
                                  QStringLiteral("lblTransitionDuration"));
    txtTransitionDuration = NumberBox(QStringLiteral("txtTransitionDuration"), FrameTransition);
    transition->addWidget(ComboTransitions);
    transition->addWidget(lblTransitionDuration);
    transition->addWidget(txtTransitionDuration);
    transition->addStretch();
    timer->addWidget(FrameTransition, 3, 0, 1, 2);
    timer->setColumnStretch(1, 1);
    layout->addWidget(FrameTimer);
    layout->addStretch();
    return page;
}

QWidget* frmFrameProperties::buildActionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(BoldHeading(QStringLiteral("When the frame appears, do the following:"), page));
    CheckSTOPWAV = Named(new QCheckBox(QStringLiteral("Stop all sounds."), page), QStringLiteral("CheckSTOPWAV"));
    CheckVideo = Named(new QCheckBox(QStringLiteral("Play a video."), page), QStringLiteral("CheckVideo"));
    connect(CheckVideo, &QCheckBox::toggled, this, &frmFrameProperties::RefreshEnabled);
    layout->addWidget(CheckSTOPWAV);
    layout->addWidget(CheckVideo);

    FrameVideo = Group(QStringLiteral("FrameVideo"), page);
    // layout() returns a plain QLayout, whose addWidget takes no alignment; the cast holds because
    // Group makes a QVBoxLayout.
    auto* video = static_cast<QVBoxLayout*>(FrameVideo->layout());
    ARVideoSelect = Button(QStringLiteral("ARVideoSelect"), kit::ChooseFilePlaceholder, FrameVideo);
    connect(ARVideoSelect, &QPushButton::clicked, this, &frmFrameProperties::PickVideo);
    video->addWidget(ARVideoSelect, 0, Qt::AlignLeft);
    video->addWidget(BoldHeading(QStringLiteral("When:"), FrameVideo));
    const QString whenCaptions[] = {
        QStringLiteral("Immediately after the frame has appeared."),
        QStringLiteral("Just before the frame has appeared (works only if there is no transition before)")};
    for (int i = 0; i < 2; ++i) {
        OptionVideoWhen[std::size_t(i)] = Named(new QRadioButton(FrameVideo), QStringLiteral("OptionVideoWhen"), i);
        video->addLayout(WrappingCaption(OptionVideoWhen[std::size_t(i)], whenCaptions[i]));
    }
    // All five option buttons on this page have FrameVideo as parent, and Qt makes option buttons
    // with one parent exclude each other. Without the two button groups, choosing where the video
    // plays would clear the choice of when.
    auto* whenGroup = new QButtonGroup(FrameVideo);
    for (QRadioButton* option : OptionVideoWhen)
        whenGroup->addButton(option);
    video->addWidget(BoldHeading(QStringLiteral("Where:"), FrameVideo));
    const QString whereCaptions[] = {QStringLiteral("Full-screen (1:1)"), QStringLiteral("Coordinates (1:1)"),
                                     QStringLiteral("Stretched (to smaller only)")};
    auto* whereGroup = new QButtonGroup(FrameVideo);
    for (int i = 0; i < 3; ++i) {
        OptionVideo[std::size_t(i)] = Named(new QRadioButton(whereCaptions[i], FrameVideo), QStringLiteral("OptionVideo"), i);
        whereGroup->addButton(OptionVideo[std::size_t(i)]);
        connect(OptionVideo[std::size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RefreshEnabled();
        });
        video->addWidget(OptionVideo[std::size_t(i)]);
    }
    // Left and top, and under them the width and height, so the rows fit the narrow window.
    FrameVideoPosition = Named(new QWidget(FrameVideo), QStringLiteral("FrameVideoPosition"));
    auto* boxes = new QVBoxLayout(FrameVideoPosition);
    boxes->setContentsMargins(20, 0, 0, 0);
    const QString boxCaptions[] = {QStringLiteral("Left:"), QStringLiteral("Top:"), QStringLiteral("Width:"),
                                   QStringLiteral("Height:")};
    // Lies inside FrameVideoPosition, so hiding the position in full-screen mode hides the size
    // too. RefreshEnabled shows left and top alone for coordinates, and all four boxes for
    // stretched.
    FrameVideoSize = Named(new QWidget(FrameVideoPosition), QStringLiteral("FrameVideoSize"));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    auto* sizeGrid = new QGridLayout(FrameVideoSize);
    sizeGrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        QWidget* holder = i < 2 ? FrameVideoPosition : FrameVideoSize;
        QGridLayout* row = i < 2 ? grid : sizeGrid;
        auto* label = new QLabel(boxCaptions[i], holder);
        label->setFixedWidth(48);
        txtVideo[std::size_t(i)] = NumberBox(QStringLiteral("txtVideo"), holder, i);
        // Each grid has one row of label and box pairs. For i = 3 the holder is FrameVideoSize,
        // the label goes to column (3 % 2) * 2 = 2 and the box to column 3, so Height stands
        // beside Width; i = 2 gives columns 0 and 1.
        row->addWidget(label, 0, (i % 2) * 2);
        row->addWidget(txtVideo[std::size_t(i)], 0, (i % 2) * 2 + 1);
    }
    grid->setColumnStretch(4, 1);
    sizeGrid->setColumnStretch(4, 1);
    boxes->addLayout(grid);
    boxes->addWidget(FrameVideoSize);
    video->addWidget(FrameVideoPosition);
    layout->addWidget(FrameVideo);
    layout->addStretch();
    return page;
}

QWidget* frmFrameProperties::buildAudioPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    lblFade = Named(new QLabel(QStringLiteral("Fade"), page), QStringLiteral("lblFade"));
    lblVolume = Named(new QLabel(QStringLiteral("Volume"), page), QStringLiteral("lblVolume"));
    lblLoop = Named(new QLabel(QStringLiteral("Loop"), page), QStringLiteral("lblLoop"));
    grid->addWidget(lblFade, 0, 2, Qt::AlignHCenter);
    grid->addWidget(lblVolume, 0, 3, Qt::AlignHCenter);
    grid->addWidget(lblLoop, 0, 4, Qt::AlignHCenter);
    for (int i = 0; i < ChannelCount; ++i) {
        const auto k = std::size_t(i);
        lblChannel[k] = Named(new QLabel(QStringLiteral("Channel %1:").arg(i + 1), page), QStringLiteral("lblChannel"), i);
        ComboAudio[k] = Named(new QComboBox(page), QStringLiteral("ComboAudio"), i);
        // Wide enough for every action's name; a long file name is cut at the end of the list.
        ComboAudio[k]->setMinimumWidth(ComboAudio[k]->fontMetrics().horizontalAdvance(QStringLiteral("Change Volume")) + 36);
        chkAudioFade[k] = Named(new QCheckBox(page), QStringLiteral("chkAudioFade"), i);
        AudioVolume[k] = Named(new QSlider(Qt::Horizontal, page), QStringLiteral("AudioVolume"), i);
        // A slider limits what setValue gives it to its range: a stored volume of 15 becomes 10,
        // and Values then returns 10.
        AudioVolume[k]->setRange(0, 10);
        // With Qt's default page step of 10, one click in the groove would run the slider from end
        // to end.
        AudioVolume[k]->setPageStep(1);
        AudioVolume[k]->setFixedWidth(60);
        chkAudioLoop[k] = Named(new QCheckBox(page), QStringLiteral("chkAudioLoop"), i);
        authoring::WatchSoundRow(this, ComboAudio[k], i);
        grid->addWidget(lblChannel[k], i + 1, 0);
        grid->addWidget(ComboAudio[k], i + 1, 1);
        grid->addWidget(chkAudioFade[k], i + 1, 2, Qt::AlignHCenter);
        grid->addWidget(AudioVolume[k], i + 1, 3);
        grid->addWidget(chkAudioLoop[k], i + 1, 4, Qt::AlignHCenter);
    }
    grid->setColumnStretch(1, 1);
    // A grid gives hidden widgets no room. These minimum widths keep the columns in place when a
    // heading or a row's boxes and slider are not shown.
    grid->setColumnMinimumWidth(2, 30);
    grid->setColumnMinimumWidth(3, 60);
    grid->setColumnMinimumWidth(4, 30);
    layout->addLayout(grid);
    auto* note = new QLabel(QStringLiteral("Note: Unlike those selected in the Hotspot Properties, the files selected "
                                           "here start playing only if they are not already playing."),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The fade duration travels between the file, the per-project default and the checks unseen.
    txtFadeDuration = Named(new QLineEdit(page), QStringLiteral("txtFadeDuration"));
    // Never put into a layout, but it has to exist: SetValues and Values go through it, and
    // ClickOK stores its number as the project's default fade duration.
    txtFadeDuration->hide();
    layout->addStretch();
    return page;
}

QWidget* frmFrameProperties::buildAdvancedPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    checkVBScript = Named(new QCheckBox(page), QStringLiteral("checkVBScript"));
    connect(checkVBScript, &QCheckBox::toggled, this, &frmFrameProperties::RefreshEnabled);
    layout->addLayout(WrappingCaption(
        checkVBScript, QStringLiteral("Execute VBScript code immediately after the frame has appeared - for advanced users")));
    fmeVBScript = Group(QStringLiteral("fmeVBScript"), page, 0);
    auto* script = static_cast<QVBoxLayout*>(fmeVBScript->layout());
    txtVBScript = Named(new QPlainTextEdit(fmeVBScript), QStringLiteral("txtVBScript"));
    txtVBScript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Script lines stay as typed and scroll sideways, since a wrapped line could be taken for two
    // statements.
    txtVBScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtVBScript->setMinimumHeight(150);
    script->addWidget(txtVBScript);
    auto* buttons = new QHBoxLayout;
    cmdProcedures = Button(QStringLiteral("Command35"), QStringLiteral("Procedures..."), fmeVBScript);
    cmdVariables = Button(QStringLiteral("Command38"), QStringLiteral("Variables..."), fmeVBScript);
    cmdHelp = Button(QStringLiteral("Command36"), QStringLiteral("Help..."), fmeVBScript);
    lblEnlarge = Named(new kit::ClickableLabel(fmeVBScript), QStringLiteral("lblEnlarge"));
    lblEnlarge->setText(QStringLiteral("Enlarge..."));
    QFont link = lblEnlarge->font();
    link.setUnderline(true);
    lblEnlarge->setFont(link);
    platform::SetTextColour(lblEnlarge, QColor(0, 0, 0xC0));
    connect(cmdProcedures, &QPushButton::clicked, this, &frmFrameProperties::EditProcedures);
    connect(cmdVariables, &QPushButton::clicked, this, &frmFrameProperties::ShowVariables);
    connect(cmdHelp, &QPushButton::clicked, this, [] { platform::ShowMessages(storage::OpenVBScriptHelp()); });
    connect(lblEnlarge, &kit::ClickableLabel::clicked, this, &frmFrameProperties::EnlargeScript);
    for (QPushButton* button : {cmdProcedures, cmdVariables, cmdHelp})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(lblEnlarge);
    script->addLayout(buttons);
    layout->addWidget(fmeVBScript);
    layout->addStretch();
    return page;
}

QWidget* frmFrameProperties::buildPluginsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ScrollingViewPort1 = Named(new kit::ScrollingViewPort(page), QStringLiteral("ScrollingViewPort1"));
    ScrollingViewPort1->setScrollBarHorizontal(4);
    ScrollingViewPort1->setScrollBarVerticle(3);
    picPlugins = Named(new QWidget(ScrollingViewPort1), QStringLiteral("picPlugins"));
    auto* plugins = new QVBoxLayout(picPlugins);
    txtNoPlugins = Named(new QLabel(QStringLiteral("No plugin adds a command to the frame properties. To use one, enable "
                                                   "it on the \"Plugins\" tab of the Project Properties."),
                                    picPlugins),
                         QStringLiteral("txtNoPlugins"));
    txtNoPlugins->setWordWrap(true);
    plugins->addWidget(txtNoPlugins);
    bool pageScrollsItself = false;
    if (FramePropertiesHooksInUse().pluginPage) {
        // Called while the constructor is still running: the other four pages are built, but the
        // values, the OK and Cancel links and the layout are not there yet. A builder can keep the
        // reference, but finds no frame settings in the dialog at this point.
        pluginPage_ = FramePropertiesHooksInUse().pluginPage(*this);
        // Three cases keep the message and the viewport: no hook, a hook that returns null, and a
        // page without a widget. In the last case pluginPage_ stays set, and Values still asks it
        // for the data.
        if (pluginPage_ && pluginPage_->widget()) {
            txtNoPlugins->hide();
            // The plugin page scrolls by itself: it fills the tab in place of the viewport, and the
            // tab's height is that of the other tabs.
            QWidget* pluginsPage = pluginPage_->widget();
            pluginsPage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
            // The layout gives the widget to the tab page as a child. Members of the dialog are
            // destroyed before its child widgets, so the FramePluginPage goes first and the widget
            // must not call it while being destroyed.
            layout->addWidget(pluginsPage, 1);
            pageScrollsItself = true;
        }
    }
    plugins->addStretch();
    layout->addWidget(ScrollingViewPort1, 1);
    // The viewport is hidden and not left out, because layOut uses it and picPlugins in both
    // cases.
    ScrollingViewPort1->setVisible(!pageScrollsItself);
    return page;
}

// RefreshEnabled has already hidden the unused groups, and a layout counts hidden widgets as
// taking no space. Naming them here reserves their room, so ticking a box later does not need a
// taller window.
void frmFrameProperties::layOut()
{
    // Every page is shown at the height that the tallest needs at this width, with all its groups
    // shown.
    kit::FitPagesToTallest(this, SSTab1, WindowWidth, PagesTop,
                           {FrameTimer, FrameTransition, FrameVideo, FrameVideoPosition, FrameVideoSize, fmeVBScript,
                            lblFade, lblVolume, lblLoop});
    // 368 - 8 - 16 - 24 = 320 pixels. The width is fixed before adjustSize because the wrapped
    // message needs more height the narrower it is.
    picPlugins->setFixedWidth(WindowWidth - 8 - 16 - 24);
    picPlugins->adjustSize();
    imgTitleBar->ResizeRedraw();
    ScrollingViewPort1->FormatControl();
}

} // namespace properties
