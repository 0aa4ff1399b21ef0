// The project properties dialog: its pages and controls, its layout and its window events.
#include "project_settings/windows/frmProjectProperties.h"

#include "project_settings/windows/ProjectPluginsPage.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "storage/windows/LinkLabels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace project_settings {
namespace {

using kit::Group;
using kit::RegularFont;
using kit::WrappedChoice;

// Pixels, at 15 twips each. From top to bottom the window holds 62 above the pages, 430 for the
// pages, a gap of 8 and the status bar of 28, which makes it 528 high in layOut().
constexpr int WindowWidth = 368; // 5520 twips
constexpr int PagesTop = 62;
constexpr int PagesHeight = 430;
constexpr int StatusBarHeight = 28;

// The eight interface texts that no page shows; they travel with every load and save.
constexpr std::array<int, 8> HiddenTextBoxes = {15, 18, 19, 27, 35, 38, 41, 42};

// In a QDialog a push button is an auto-default button unless told otherwise, and Enter in a text
// box could then press it. Turning this off keeps the pickers and preset buttons from being run
// that way.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The box has no caption of its own, because a QCheckBox does not wrap its text. AddChoice() puts
// the caption beside it through WrappedChoice().
QCheckBox* CheckBox(const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// The starting text goes in through the constructor, before a caller can connect to textChanged,
// so it triggers no handler.
QLineEdit* TextBox(const QString& name, QWidget* parent, const QString& text = QString())
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

// A check box with its wrapping caption as the next row of a layout.
QCheckBox* AddChoice(QVBoxLayout* layout, QWidget* parent, const QString& name, const QString& caption)
{
    QCheckBox* box = CheckBox(name, parent);
    layout->addLayout(WrappedChoice(box, caption));
    return box;
}

kit::ClickableLabel* Link(const QString& name, const QString& caption, QWidget* parent)
{
    auto* link = new kit::ClickableLabel(parent);
    link->setObjectName(name);
    link->setText(caption);
    link->setCursor(Qt::PointingHandCursor);
    storage::EnableLinkLabel(link);
    return link;
}

// Appends a page, so the order of the build calls in the constructor is the order of the tabs. The
// page is made without a parent because addTab() hands it to the tab widget, which then owns it.
// The page's layout is returned through the pointer, which must not be null.
QWidget* Page(QTabWidget* tabs, const QString& caption, QVBoxLayout** layout)
{
    auto* page = new QWidget;
    *layout = new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

// A scrolling view over a column of controls; the column is returned.
QWidget* ScrollingColumn(QScrollArea* area, QVBoxLayout** layout)
{
    // The column follows the width of the view, so long captions wrap to fit and only vertical
    // scrolling is needed.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    *layout = new QVBoxLayout(column);
    (*layout)->setContentsMargins(4, 4, 4, 4);
    // The layout is already set on the column at this point, as QScrollArea requires for its
    // widget to be shown properly. The area takes ownership of the column, and callers go on
    // adding controls to it afterwards.
    area->setWidget(column);
    return column;
}

} // namespace

// One flag for the whole program, false at the start. It is returned by reference so that
// frmNewProject::ClickOK() can raise it, read it back and reset it around its hidden run of the
// project properties dialog.
bool& NewProjectInProgress()
{
    static bool inProgress = false;
    return inProgress;
}

// The order matters: all pages and panels are built first, then layOut() places them, then
// Form_Load() runs with every control in place. layOut() uses FrameWaiting, which the text page
// creates, as well as FrameFiles, FrameCoordinates and lblClickOK, so none of these may still be
// missing when it is called. The page builders set starting values before they connect the
// matching signals, so that no handler runs on a half-built window.
frmProjectProperties::frmProjectProperties(QWidget* parent)
    : QDialog(parent ? parent : kit::MainMenuWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProjectProperties"));
    setWindowTitle(QStringLiteral("Project Properties"));
    setModal(true);
    kit::PaintWindowWhite(this);

    imgTitleBar = new kit::VHTitleBarControl(this);
    imgTitleBar->setObjectName(QStringLiteral("imgTitleBar"));
    imgTitleBar->setTitle(QStringLiteral("Project Properties"));
    imgTitleBar->setButtonMinimize(false);
    connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, &frmProjectProperties::ClickCancel);

    picTabs = new kit::TabStrip(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    buildGeneralPage();
    buildOptionsPage();
    buildTextPage();
    buildInventoryPage();
    buildMenuPage();
    buildAdvancedPage();
    buildPluginsPage();
    buildSchemePanels();

    lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });
    lblClickOK = new QLabel(QStringLiteral("(Click OK to proceed...)"), this);
    lblClickOK->setObjectName(QStringLiteral("lblClickOK"));
    lblClickOK->hide();

    layOut();
    Form_Load();
}

// Defined here, where ProjectPluginsPage.h is included, so that the full type of the plugin list
// is known when plugins_ is destroyed.
frmProjectProperties::~frmProjectProperties() = default;

void frmProjectProperties::buildGeneralPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("General"), &layout);
    QFrame* info = Group(QStringLiteral("Project Information:"), page, layout);
    auto* grid = new QGridLayout(info);
    txtName = TextBox(QStringLiteral("txtName"), info, QStringLiteral("New Project"));
    txtName->setReadOnly(true);
    txtName->setFrame(false);
    txtTavrinName = TextBox(QStringLiteral("txtTavrinName"), info, QStringLiteral("My software"));
    txtVersion = TextBox(QStringLiteral("txtVersion"), info);
    txtAuthor = TextBox(QStringLiteral("txtAuthor"), info);
    txtEmail = TextBox(QStringLiteral("txtEmail"), info);
    txtHomepage = TextBox(QStringLiteral("txtHomepage"), info);
    // The table drives the grid: each pair becomes one row with the label in column 0 and its box
    // in column 1. A new field needs only a new pair, as the platform controls below are placed by
    // the size of the list.
    const QList<QPair<QString, QLineEdit*>> rows = {
        {QStringLiteral("Project name:"), txtName},       {QStringLiteral("Software title:"), txtTavrinName},
        {QStringLiteral("Comments and version:"), txtVersion}, {QStringLiteral("Author:"), txtAuthor},
        {QStringLiteral("E-mail:"), txtEmail},             {QStringLiteral("Web site:"), txtHomepage}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = new QLabel(rows[row].first, info);
        RegularFont(label);
        RegularFont(rows[row].second);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    auto* platformLabel = new QLabel(QStringLiteral("Target platform:"), info);
    RegularFont(platformLabel);
    // With six pairs in rows 0 to 5, the platform label takes row 6 and the buttons row 7, both
    // across the two columns.
    grid->addWidget(platformLabel, int(rows.size()), 0, 1, 2);
    auto* platforms = new QVBoxLayout;
    const QStringList captions = {QStringLiteral("Windows"), QStringLiteral("PSP"), QStringLiteral("iPhone / iPodTouch (landscape)"),
                                  QStringLiteral("iPhone / iPodTouch (portrait)")};
    // The four buttons share the parent info, which makes Qt treat them as one exclusive group.
    // Each position is also the index into optTargetPlatform that frmNewProject uses, so captions
    // and indexes must keep the same order.
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(captions[i], info);
        option->setObjectName(QStringLiteral("optTargetPlatform(%1)").arg(i));
        option->setProperty("Index", i);
        RegularFont(option);
        // Set before the connection is made: checking button 0 here must not run
        // TargetPlatformChosen() while the other pages do not exist yet.
        option->setChecked(i == 0);
        // A change of platform emits toggled twice, once for the button that goes off and once for
        // the one that goes on. Only the second is passed on, so each change is handled once. It
        // also fires when code checks a button, which the creation of a new project relies on.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                TargetPlatformChosen(i);
        });
        platforms->addWidget(option);
        optTargetPlatform[std::size_t(i)] = option;
    }
    grid->addLayout(platforms, int(rows.size()) + 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The title is copied in one direction, from this box to txtSoftwareTitle. This page is built
    // first and does not create that box, so the pointer is tested at each change instead of being
    // taken for granted.
    connect(txtTavrinName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (txtSoftwareTitle)
            txtSoftwareTitle->setText(text);
    });

    QFrame* first = Group(QStringLiteral("Initial Frame:"), page, layout);
    auto* firstLayout = new QVBoxLayout(first);
    cboInitialFrame = new QComboBox(first);
    // The object name differs from the member name here, as it does for Combo3, Command7, Command8
    // and others below. A lookup with findChild() has to use the object name.
    cboInitialFrame->setObjectName(QStringLiteral("Combo1"));
    RegularFont(cboInitialFrame);
    firstLayout->addWidget(cboInitialFrame);
    layout->addStretch();
}

// Puts the options into a scrolling column, since they are taller than the page. The column holds
// the general settings, the display resolution row and the default cursor group.
void frmProjectProperties::buildOptionsPage()
{
    QVBoxLayout* pageLayout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("Options"), &pageLayout);
    ScrollingViewPort1 = new QScrollArea(page);
    ScrollingViewPort1->setObjectName(QStringLiteral("ScrollingViewPort1"));
    QVBoxLayout* layout = nullptr;
    QWidget* column = ScrollingColumn(ScrollingViewPort1, &layout);
    pageLayout->addWidget(ScrollingViewPort1);

    QFrame* general = Group(QStringLiteral("General Settings:"), column, layout);
    auto* generalLayout = new QVBoxLayout(general);
    fmeFrameSizeContainer = new QWidget(general);
    fmeFrameSizeContainer->setObjectName(QStringLiteral("fmeFrameSizeContainer"));
    auto* sizeLayout = new QGridLayout(fmeFrameSizeContainer);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    auto* sizeLabel = new QLabel(QStringLiteral("Frame size:"), fmeFrameSizeContainer);
    ComboFrameSize = new QComboBox(fmeFrameSizeContainer);
    ComboFrameSize->setObjectName(QStringLiteral("ComboFrameSize"));
    // The custom entry stands at index 3, between the sizes, with 800 x 600 at 4 and 1024 x 768 at
    // 5. Code that goes by the index depends on this order, so the list must not be sorted. The
    // first item added to an empty combo box also changes its index from -1 to 0, which is why the
    // items go in before the signals are connected.
    ComboFrameSize->addItems({QStringLiteral("320 x 200"), QStringLiteral("320 x 240"), QStringLiteral("640 x 480"),
                              QStringLiteral("Other (custom)"), QStringLiteral("800 x 600"), QStringLiteral("1024 x 768")});
    FrameResolution = new QWidget(fmeFrameSizeContainer);
    FrameResolution->setObjectName(QStringLiteral("FrameResolution"));
    auto* custom = new QHBoxLayout(FrameResolution);
    custom->setContentsMargins(0, 0, 0, 0);
    txtWidth = TextBox(QStringLiteral("txtWidth"), FrameResolution, QStringLiteral("800"));
    txtHeight = TextBox(QStringLiteral("txtHeight"), FrameResolution, QStringLiteral("600"));
    auto* by = new QLabel(QStringLiteral("x"), FrameResolution);
    auto* pixels = new QLabel(QStringLiteral("pixels"), FrameResolution);
    for (QWidget* w : std::initializer_list<QWidget*>{sizeLabel, ComboFrameSize, txtWidth, txtHeight, by, pixels})
        RegularFont(w);
    txtWidth->setFixedWidth(56);
    txtHeight->setFixedWidth(56);
    custom->addWidget(txtWidth);
    custom->addWidget(by);
    custom->addWidget(txtHeight);
    custom->addWidget(pixels);
    custom->addStretch();
    sizeLayout->addWidget(sizeLabel, 0, 0);
    sizeLayout->addWidget(ComboFrameSize, 0, 1);
    sizeLayout->addWidget(FrameResolution, 1, 1);
    sizeLayout->setColumnStretch(1, 1);
    generalLayout->addWidget(fmeFrameSizeContainer);
    // Only the author's own choice runs the click: the index set by code refreshes without it.
    connect(ComboFrameSize, &QComboBox::activated, this, [this] { FrameSizeClicked(); });
    // Unlike activated, this signal also fires when code sets the index, so the enabled state
    // follows a loaded project too. Picking the entry that is already current emits activated
    // alone.
    connect(ComboFrameSize, &QComboBox::currentIndexChanged, this, [this] { RefreshEnabled(); });

    CheckWindowed = AddChoice(generalLayout, general, QStringLiteral("CheckWindowed"), QStringLiteral("Run in a window (instead of full-screen)."));
    chkRightClickOpensInventory = AddChoice(generalLayout, general, QStringLiteral("chkRightClickOpensInventory"),
                                            QStringLiteral("Right-click opens the inventory with access to the menus"));
    chkBypassInitialScreen = AddChoice(generalLayout, general, QStringLiteral("chkBypassInitialScreen"),
                                       QStringLiteral("Bypass the initial menu (go directly to the first frame)."));
    chkHideDisableTransitions = AddChoice(generalLayout, general, QStringLiteral("chkHideDisableTransitions"),
                                          QStringLiteral("Hide the option to disable the transitions."));
    chkHideDisableEffects = AddChoice(generalLayout, general, QStringLiteral("chkHideDisableEffects"),
                                      QStringLiteral("Hide the option to disable the real-time effects (water fx)."));
    CheckHideLoad = AddChoice(generalLayout, general, QStringLiteral("CheckHideLoad"), QStringLiteral("Hide the \"Load\" button."));
    CheckHideSave = AddChoice(generalLayout, general, QStringLiteral("CheckHideSave"), QStringLiteral("Hide the \"Save\" button."));
    ChkDisableDropDownMenu = AddChoice(generalLayout, general, QStringLiteral("ChkDisableDropDownMenu"), QStringLiteral("Never display any menus."));
    chkShowOptionToToggleFullScreen = AddChoice(generalLayout, general, QStringLiteral("chkShowOptionToToggleFullScreen"),
                                                QStringLiteral("Show option to toggle full-screen/windowed."));
    chkHideCursorDuringVideoPlayback = AddChoice(generalLayout, general, QStringLiteral("chkHideCursorDuringVideoPlayback"),
                                                 QStringLiteral("Hide cursor when a video is playing."));
    chkDontSkipVideosOnClick = AddChoice(generalLayout, general, QStringLiteral("chkDontSkipVideosOnClick"),
                                         QStringLiteral("Do not let the user skip videos (except with Escape key)."));
    // toggled fires for changes made by code as well as for clicks, so the preview follows when a
    // box is set while a project is loaded.
    connect(CheckHideLoad, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(CheckHideSave, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    // Runs only when the option is switched on, whether by a click or by code. Switching it off
    // calls nothing here.
    connect(ChkDisableDropDownMenu, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            DisableMenusClicked();
    });

    auto* resolutionLayout = new QVBoxLayout;
    chkChangeResolution = AddChoice(resolutionLayout, column, QStringLiteral("chkChangeResolution"),
                                    QStringLiteral("Show option to automatically change resolution."));
    // Checked before the connection below, because RefreshEnabled() must not run while
    // fmeChangeResolution is still to be created.
    chkChangeResolution->setChecked(true);
    connect(chkChangeResolution, &QCheckBox::toggled, this, [this] { RefreshEnabled(); });
    layout->addLayout(resolutionLayout);
    fmeChangeResolution = new QWidget(column);
    fmeChangeResolution->setObjectName(QStringLiteral("fmeChangeResolution"));
    auto* displayRow = new QHBoxLayout(fmeChangeResolution);
    displayRow->setContentsMargins(20, 0, 0, 0);
    lblDisplayResolution = new QLabel(QStringLiteral("Resolution:"), fmeChangeResolution);
    lblDisplayResolution->setObjectName(QStringLiteral("lblDisplayResolution"));
    ComboDisplayResolution = new QComboBox(fmeChangeResolution);
    ComboDisplayResolution->setObjectName(QStringLiteral("ComboDisplayResolution"));
    ComboDisplayResolution->addItems({QStringLiteral("640 x 480"), QStringLiteral("800 x 600"), QStringLiteral("1024 x 768")});
    displayRow->addWidget(lblDisplayResolution);
    displayRow->addWidget(ComboDisplayResolution);
    displayRow->addStretch();
    layout->addWidget(fmeChangeResolution);

    // Kept in a member of its own because frmNewProject::ClickOK() hides this group before it runs
    // the dialog's OK.
    fmeDefaultCursor = Group(QStringLiteral("Default Cursor:"), column, layout);
    fmeDefaultCursor->setObjectName(QStringLiteral("fmeDefaultCursor"));
    auto* cursorLayout = new QGridLayout(fmeDefaultCursor);
    ImgMousePointer = new QLabel(fmeDefaultCursor);
    ImgMousePointer->setObjectName(QStringLiteral("ImgMousePointer"));
    ImgMousePointer->setFixedSize(32, 32);
    lblMousePointer = new QLabel(QStringLiteral("DEFAULT"), fmeDefaultCursor);
    lblMousePointer->setObjectName(QStringLiteral("lblMousePointer"));
    ARButton1 = Button(QStringLiteral("ARButton1"), QStringLiteral("Click here to change..."), fmeDefaultCursor);
    ARButton2 = Button(QStringLiteral("ARButton2"), QStringLiteral("Reset default"), fmeDefaultCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{lblMousePointer, ARButton1, ARButton2})
        RegularFont(w);
    cursorLayout->addWidget(ImgMousePointer, 0, 0, 2, 1);
    cursorLayout->addWidget(lblMousePointer, 0, 1, 1, 2);
    cursorLayout->addWidget(ARButton1, 1, 1);
    cursorLayout->addWidget(ARButton2, 1, 2);
    cursorLayout->setColumnStretch(1, 1);
    connect(ARButton1, &QPushButton::clicked, this, &frmProjectProperties::ChooseDefaultCursor);
    // Resetting passes the word "DEFAULT" to SetMousePointer(), the same text that the label
    // starts with.
    connect(ARButton2, &QPushButton::clicked, this, [this] { SetMousePointer(QStringLiteral("DEFAULT")); });
    layout->addStretch();
}

// Builds the choice of language, the presets with their buttons, and one text box for each of the
// CustomTextCount interface texts. Every box is stored in CustomText under its own index, shown or
// not, so code that walks the array needs no special case for the hidden ones. The notice that
// covers the window while the preset editor runs is also made here.
void frmProjectProperties::buildTextPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("Text"), &layout);
    QFrame* messages = Group(QStringLiteral("Project Messages and Language:"), page, layout);
    auto* messagesLayout = new QVBoxLayout(messages);
    const QStringList captions = {QStringLiteral("Default text for APPLICATIONS (English)."),
                                  QStringLiteral("Default text for GAMES (English)."), QStringLiteral("Other...")};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(messages);
        option->setObjectName(QStringLiteral("OptionTexts(%1)").arg(i));
        option->setProperty("Index", i);
        RegularFont(option);
        option->setChecked(i == 0);
        messagesLayout->addLayout(WrappedChoice(option, captions[i]));
        // Switching emits toggled for the old and the new button. Skipping the one that goes off
        // means the refresh runs once, when the new choice is already set.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            RefreshEnabled();
            UpdateButtonsCaption();
        });
        OptionTexts[std::size_t(i)] = option;
    }

    FramePresets = new QWidget(page);
    FramePresets->setObjectName(QStringLiteral("FramePresets"));
    auto* presets = new QVBoxLayout(FramePresets);
    presets->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Presets:"), FramePresets);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    presets->addWidget(heading);
    cboTextPreset = new QComboBox(FramePresets);
    cboTextPreset->setObjectName(QStringLiteral("Combo3"));
    presets->addWidget(cboTextPreset);
    auto* buttons = new QHBoxLayout;
    cmdSavePresetAs = Button(QStringLiteral("Command8"), QStringLiteral("Save As..."), FramePresets);
    cmdDeletePreset = Button(QStringLiteral("Command7"), QStringLiteral("Delete"), FramePresets);
    cmdEditPresetWithNotepad = Button(QStringLiteral("Command20"), QStringLiteral("Edit with Notepad..."), FramePresets);
    for (QPushButton* button : {cmdSavePresetAs, cmdDeletePreset, cmdEditPresetWithNotepad})
        buttons->addWidget(button);
    presets->addLayout(buttons);
    connect(cmdSavePresetAs, &QPushButton::clicked, this, &frmProjectProperties::Command8_Click);
    connect(cmdDeletePreset, &QPushButton::clicked, this, &frmProjectProperties::Command7_Click);
    connect(cmdEditPresetWithNotepad, &QPushButton::clicked, this, &frmProjectProperties::Command20_Click);
    // Connected while the combo box is still empty. Filling it later selects the first entry and
    // so calls LoadPreset() with that name, unless the code that fills it blocks the signals.
    // Clearing a filled box moves the index to -1 and calls it with an empty name.
    connect(cboTextPreset, &QComboBox::currentIndexChanged, this, [this] { LoadPreset(cboTextPreset->currentText()); });

    auto* area = new QScrollArea(FramePresets);
    area->setObjectName(QStringLiteral("CustomTextsView"));
    QVBoxLayout* boxes = nullptr;
    QWidget* column = ScrollingColumn(area, &boxes);
    // This holder is in no layout and is hidden explicitly. Without the call to hide() it would
    // appear together with its parent, on top of the visible boxes.
    auto* hidden = new QWidget(column);
    hidden->setObjectName(QStringLiteral("HiddenCustomTexts"));
    hidden->setAccessibleName(QStringLiteral("HIDDEN CUSTOM TEXTS (unused but required):"));
    hidden->hide();
    auto* grid = new QGridLayout;
    // Labels count from 1 while the array counts from 0. Index 14 is labelled 15, index 15 is
    // hidden, and index 16 is labelled 17, so the visible numbers have gaps. The gaps are
    // intended, as each number still tells which text the box holds.
    for (int i = 0; i < CustomTextCount; ++i) {
        const bool isHidden = std::find(HiddenTextBoxes.begin(), HiddenTextBoxes.end(), i) != HiddenTextBoxes.end();
        QLineEdit* box = TextBox(QStringLiteral("CustomText(%1)").arg(i), isHidden ? hidden : column);
        box->setProperty("Index", i);
        CustomText[std::size_t(i)] = box;
        // Only the first four texts, indexes 0 to 3, refresh the button captions as they change.
        if (i <= 3)
            connect(box, &QLineEdit::textChanged, this, [this] { UpdateButtonsCaption(); });
        if (isHidden)
            continue;
        auto* number = new QLabel(QString::number(i + 1), column);
        // Adding the label at rowCount() starts a new row and raises the count, so the box goes to
        // rowCount() - 1 to land beside it. With a count of 5 the label takes row 5, the count
        // becomes 6, and the box takes row 6 - 1 = 5. Swapping the two calls would break this.
        grid->addWidget(number, grid->rowCount(), 0, Qt::AlignRight);
        grid->addWidget(box, grid->rowCount() - 1, 1);
    }
    grid->setColumnStretch(1, 1);
    boxes->addLayout(grid);
    // The view has a stretch of 1 and so takes the height that the preset controls leave over.
    presets->addWidget(area, 1);
    layout->addWidget(FramePresets, 1);
    layout->addStretch(0);

    // The notice is a child of the window and not of the page, so layOut() can spread it over the
    // whole dialog. Its filled background hides the controls beneath, and closeEvent() uses its
    // visibility to tell that the editor is still open.
    FrameWaiting = new QLabel(QStringLiteral("Waiting that you close Notepad before continuing..."), this);
    FrameWaiting->setObjectName(QStringLiteral("FrameWaiting"));
    // The member has a more general type than QLabel, hence the casts. They are valid because a
    // QLabel has just been assigned to it, and would have to go if another kind of widget were
    // used.
    static_cast<QLabel*>(FrameWaiting)->setAlignment(Qt::AlignCenter);
    static_cast<QLabel*>(FrameWaiting)->setWordWrap(true);
    FrameWaiting->setAutoFillBackground(true);
    FrameWaiting->hide();
}

// Builds the spacing fields, the drop-down options and the choice of graphics. The two option
// blocks sit in containers of their own, FrameAdvancedInventory and FrameInventoryGraphics, so
// that each can be handled as a whole. The check box and the radio buttons call RefreshEnabled()
// when they change.
void frmProjectProperties::buildInventoryPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("Inventory"), &layout);
    QFrame* general = Group(QStringLiteral("General Inventory Properties:"), page, layout);
    auto* generalLayout = new QGridLayout(general);
    auto* spacing = new QLabel(QStringLiteral("Horizontal and vertical spacing and margins (pixels):"), general);
    spacing->setWordWrap(true);
    txtHBorder = TextBox(QStringLiteral("txtHBorder"), general, QStringLiteral("10"));
    txtVBorder = TextBox(QStringLiteral("txtVBorder"), general, QStringLiteral("10"));
    lblResetInventory = Link(QStringLiteral("Label11"), QStringLiteral("Reset All"), general);
    for (QWidget* w : std::initializer_list<QWidget*>{spacing, txtHBorder, txtVBorder})
        RegularFont(w);
    txtHBorder->setFixedWidth(56);
    txtVBorder->setFixedWidth(56);
    generalLayout->addWidget(spacing, 0, 0, 1, 4);
    generalLayout->addWidget(txtHBorder, 1, 0);
    generalLayout->addWidget(txtVBorder, 1, 1);
    generalLayout->addWidget(lblResetInventory, 1, 3, Qt::AlignRight);
    generalLayout->setColumnStretch(2, 1);
    connect(lblResetInventory, &kit::ClickableLabel::clicked, this, &frmProjectProperties::ResetInventoryOptions);

    auto* advanced = new QVBoxLayout;
    CheckAdvancedInventory = AddChoice(advanced, page, QStringLiteral("CheckAdvancedInventory"),
                                       QStringLiteral("Use drop-down inventory instead of static."));
    // Set before the connection further down, since the frame with the dependent options does not
    // exist yet.
    CheckAdvancedInventory->setChecked(true);
    layout->addLayout(advanced);
    FrameAdvancedInventory = new QWidget(page);
    FrameAdvancedInventory->setObjectName(QStringLiteral("FrameAdvancedInventory"));
    auto* advancedLayout = new QVBoxLayout(FrameAdvancedInventory);
    advancedLayout->setContentsMargins(20, 0, 0, 0);
    CheckScrollAppear = AddChoice(advancedLayout, FrameAdvancedInventory, QStringLiteral("CheckScrollAppear"), QStringLiteral("Appear progressively."));
    CheckScrollDisappear = AddChoice(advancedLayout, FrameAdvancedInventory, QStringLiteral("CheckScrollDisappear"),
                                     QStringLiteral("Disappear progressively."));
    CheckInvisibleWhenEmpty = AddChoice(advancedLayout, FrameAdvancedInventory, QStringLiteral("CheckInvisibleWhenEmpty"),
                                        QStringLiteral("Invisible when empty."));
    CheckAutoPopUp = AddChoice(advancedLayout, FrameAdvancedInventory, QStringLiteral("CheckAutoPopUp"),
                               QStringLiteral("Automatically pop up when an item is added."));
    // All four options start switched on. They have no handlers connected here, so this changes
    // nothing but the boxes.
    for (QCheckBox* box : {CheckScrollAppear, CheckScrollDisappear, CheckInvisibleWhenEmpty, CheckAutoPopUp})
        box->setChecked(true);
    layout->addWidget(FrameAdvancedInventory);
    connect(CheckAdvancedInventory, &QCheckBox::toggled, this, [this] { RefreshEnabled(); });

    QFrame* graphics = Group(QStringLiteral("Graphics:"), page, layout);
    auto* graphicsLayout = new QVBoxLayout(graphics);
    const QStringList captions = {QStringLiteral("Default graphics"), QStringLiteral("Custom graphics")};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(captions[i], graphics);
        option->setObjectName(QStringLiteral("optInventoryGraphics(%1)").arg(i));
        option->setProperty("Index", i);
        RegularFont(option);
        // The first button starts checked and is connected only afterwards, so RefreshEnabled() is
        // not called before FrameInventoryGraphics has been created.
        option->setChecked(i == 0);
        graphicsLayout->addWidget(option);
        connect(option, &QRadioButton::toggled, this, [this] { RefreshEnabled(); });
        optInventoryGraphics[std::size_t(i)] = option;
    }
    FrameInventoryGraphics = new QWidget(graphics);
    FrameInventoryGraphics->setObjectName(QStringLiteral("FrameInventoryGraphics"));
    auto* pickers = new QGridLayout(FrameInventoryGraphics);
    pickers->setContentsMargins(20, 0, 0, 0);
    const QStringList pickerCaptions = {QStringLiteral("\"Inventory\" button:"), QStringLiteral("Background:"), QStringLiteral("Menu icon:")};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(pickerCaptions[i], FrameInventoryGraphics);
        RegularFont(label);
        // The object names count from 1 while the array and the handler count from 0:
        // ARInventorySelect1 is stored at index 0 and calls ChooseInventoryPicture(0). The button
        // starts without a caption.
        QPushButton* picker = Button(QStringLiteral("ARInventorySelect%1").arg(i + 1), QString(), FrameInventoryGraphics);
        RegularFont(picker);
        pickers->addWidget(label, i, 0);
        pickers->addWidget(picker, i, 1, Qt::AlignLeft);
        // The index is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(picker, &QPushButton::clicked, this, [this, i] { ChooseInventoryPicture(i); });
        ARInventorySelect[std::size_t(i)] = picker;
    }
    ARButton3 = Button(QStringLiteral("ARButton3"), QStringLiteral("Reset fields"), FrameInventoryGraphics);
    RegularFont(ARButton3);
    // The three pickers fill rows 0 to 2, so the reset button goes to row 3. A further picker
    // would need this row moved down.
    pickers->addWidget(ARButton3, 3, 1, Qt::AlignLeft);
    pickers->setColumnStretch(1, 1);
    // Resetting gives each of the three pickers an empty name through SetInventoryPicker().
    connect(ARButton3, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 3; ++i)
            SetInventoryPicker(i, QString());
    });
    graphicsLayout->addWidget(FrameInventoryGraphics);
    layout->addStretch();
}

// Builds three like blocks, one for each script: a check box, then a frame with the text field and
// its link for enlarging it. The same index is used in all four arrays and in EnlargeScript(): 0
// for OnLoad, 1 for OnFrame and 2 for OnMenu. The names list supplies the endings of the object
// names, so it must keep the same order as the captions.
void frmProjectProperties::buildAdvancedPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("Advanced"), &layout);
    QFrame* advanced = Group(QStringLiteral("Advanced Options:"), page, layout);
    auto* advancedLayout = new QVBoxLayout(advanced);
    const QStringList names = {QStringLiteral("OnLoad"), QStringLiteral("OnFrame"), QStringLiteral("OnMenu")};
    const QStringList captions = {
        QStringLiteral("Execute some VBScript code when the project starts or a savegame is loaded (for advanced users)."),
        QStringLiteral("Execute some VBScript code every time that a frame is loaded (for advanced users)."),
        QStringLiteral("Execute some VBScript code instead of displaying the menus (for example, go to a custom menu frame).")};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* box = AddChoice(advancedLayout, advanced, QStringLiteral("chkVBScript") + names[i], captions[i]);
        auto* frame = new QWidget(advanced);
        frame->setObjectName(QStringLiteral("fmeVBScript") + names[i]);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(20, 0, 0, 0);
        auto* script = new QPlainTextEdit(frame);
        script->setObjectName(QStringLiteral("txtVBScript") + names[i]);
        script->setFixedHeight(52);
        RegularFont(script);
        kit::ClickableLabel* enlarge = Link(QStringLiteral("lblEnlarge") + names[i], QStringLiteral("Enlarge..."), frame);
        frameLayout->addWidget(script);
        frameLayout->addWidget(enlarge, 0, Qt::AlignRight);
        advancedLayout->addWidget(frame);
        connect(enlarge, &kit::ClickableLabel::clicked, this, [this, i] { EnlargeScript(i); });
        chkVBScript[std::size_t(i)] = box;
        fmeVBScript[std::size_t(i)] = frame;
        txtVBScript[std::size_t(i)] = script;
        lblEnlarge[std::size_t(i)] = enlarge;
    }
    // Connected after the loop, when all three blocks are stored in their arrays and
    // RefreshEnabled() can reach each of them.
    connect(chkVBScript[0], &QCheckBox::toggled, this, [this] { RefreshEnabled(); });
    connect(chkVBScript[1], &QCheckBox::toggled, this, [this] { RefreshEnabled(); });
    // The menu script has an extra step. The enabled state is refreshed on each change, and
    // MenuScriptClicked() follows only when the option is switched on, also when code does it.
    connect(chkVBScript[2], &QCheckBox::toggled, this, [this](bool on) {
        RefreshEnabled();
        if (on)
            MenuScriptClicked();
    });
    // A stored option that no page shows.
    chkHideLogo = CheckBox(QStringLiteral("chkHideLogo"), advanced);
    // The box is in no layout and is hidden explicitly, or it would appear with the group it
    // belongs to. It still emits toggled when code sets it, so the logo follows the stored value.
    chkHideLogo->hide();
    connect(chkHideLogo, &QCheckBox::toggled, this, [this] { UpdateVHLogo(); });
    layout->addStretch();
}

// Builds the plugin list with its three links. A double click in the list and the description link
// run the same method, so both act alike.
void frmProjectProperties::buildPluginsPage()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = Page(SSTab1, QStringLiteral("Plugins"), &layout);
    fmePlugins = Group(QStringLiteral("Enable/disable plugins for this project:"), page, layout);
    fmePlugins->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(fmePlugins);
    // plugins_ owns the list object, and PluginsList is a plain pointer to it for everyday use.
    // The pointer is good only as long as plugins_ keeps that object, so replacing one means
    // setting the other again.
    plugins_ = MakeProjectPluginsList(fmePlugins);
    PluginsList = plugins_.get();
    frameLayout->addWidget(PluginsList->widget());
    lblViewDescription = Link(QStringLiteral("lblViewDescription"),
                              QStringLiteral("View the description of the selected plugin ( = double click)..."), fmePlugins);
    lblConfigurePlugin = Link(QStringLiteral("Label15"), QStringLiteral("Configure the selected plugin..."), fmePlugins);
    lblDownloadPlugins = Link(QStringLiteral("lblDownloadPlugins"), QStringLiteral("Download more plugins..."), fmePlugins);
    // The description link is wider than the page: it wraps.
    lblViewDescription->setWordWrap(true);
    frameLayout->addWidget(lblViewDescription);
    frameLayout->addWidget(lblConfigurePlugin, 0, Qt::AlignLeft);
    frameLayout->addWidget(lblDownloadPlugins, 0, Qt::AlignLeft);
    connect(lblViewDescription, &kit::ClickableLabel::clicked, this, &frmProjectProperties::lblViewDescription_Click);
    connect(lblConfigurePlugin, &kit::ClickableLabel::clicked, this, &frmProjectProperties::Label15_Click);
    connect(lblDownloadPlugins, &kit::ClickableLabel::clicked, this, &frmProjectProperties::lblDownloadPlugins_Click);
    PluginsList->SetDoubleClickHandler([this] { lblViewDescription_Click(); });
    // setStretchFactor() only finds a widget that is already in the layout, so it comes after
    // Group() has put the frame there. It gives the list the spare height of the page.
    layout->setStretchFactor(fmePlugins, 1);
}

// Places the parts that no layout manages. The tabs span 368 - 8 = 360 pixels and end at 62 + 430
// = 492, and the status bar begins 8 below that, at 500.
void frmProjectProperties::layOut()
{
    SSTab1->setGeometry(4, PagesTop, WindowWidth - 8, PagesHeight);
    // The two panels take the same rectangle as the tabs, so a panel covers the pages exactly when
    // it is shown above them.
    for (QWidget* panel : {FrameFiles, FrameCoordinates})
        panel->setGeometry(SSTab1->geometry());
    // The size is fixed before the next steps because they read it: the notice takes rect(), the
    // label uses height(), and the title bar is redrawn for the final width.
    setFixedSize(WindowWidth, PagesTop + PagesHeight + 8 + StatusBarHeight);
    FrameWaiting->setGeometry(rect());
    lblClickOK->adjustSize();
    // Centres the label in the status bar. A label 14 high goes to 528 - 28 + (28 - 14) / 2 = 507.
    // adjustSize() must come first, as no layout gives the label its height.
    lblClickOK->move(12, height() - StatusBarHeight + (StatusBarHeight - lblClickOK->height()) / 2);
    imgTitleBar->ResizeRedraw();
}

// The status bar is painted on the window itself, so the OK and Cancel links and the label, being
// child widgets, appear on top of it.
void frmProjectProperties::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

// Escape is taken before QDialog sees it, because the base class would call reject() directly and
// pass by ClickCancel(). Other keys keep their usual handling.
void frmProjectProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmProjectProperties::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

// ActivationChange arrives both when the window becomes active and when it stops being so;
// isActiveWindow() keeps only the first case. This method tests activated_ but does not set it. A
// dialog that is never shown gets no such event, which is why frmNewProject calls Form_Activate()
// itself.
void frmProjectProperties::changeEvent(QEvent* event)
{
    // The texts and the plugin list are taken from the project on the first activation only, so
    // that returning from the script editor or a picker keeps what the author typed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!activated_)
            Form_Activate();
        kit::RenderShadows();
    }
    QDialog::changeEvent(event);
}

// The event is ignored in every case, so Qt does not hide the window on its own and whether it
// closes is left to ClickCancel(). While the notice is visible, the request has no effect at all.
void frmProjectProperties::closeEvent(QCloseEvent* event)
{
    // While the preset editor runs the dialog can't be closed; otherwise closing is Cancel.
    event->ignore();
    if (!FrameWaiting->isVisible())
        ClickCancel();
}

// Takes over the painting of Background. Returning true stops the event there, so the widget's own
// paint code does not run and cannot draw over the result. Drawing on another widget from here is
// allowed only because that widget's paint event is being delivered at this moment. All other
// events go on to the base class.
bool frmProjectProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Background && event->type() == QEvent::Paint) {
        PaintBackground(Background);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace project_settings
