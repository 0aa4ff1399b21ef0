/*
 * Builds and runs one dialog that serves two jobs: in mode 0 it edits what happens when one
 * inventory item is dragged on another, in mode 1 it edits a dialogue question. The constructor
 * creates the pages of both jobs, and SetMode then shows one job's tabs and fills its drop-downs,
 * so it has to run before data is loaded or the window is shown. Data travels from controls to a
 * plain form, through a check, and then to storage; a refusal leaves the window open. The end of
 * the file offers both jobs to callers, the second through an installed question editor.
 */
#include "frame_operations/windows/frmItemOnItem.h"

#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "frame_operations/windows/QuestionBoxes.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "kit/CaptionedCheckBox.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/SkinPictures.h"
#include "kit/SkinnedTabs.h"
#include "kit/StoredTextBox.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "storage/DialogueWizard.h"
#include "storage/DialogueWizardDesign.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/LoadFailures.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace frame_operations {
namespace {

// At 96 dots per inch a pixel is 15 twips, so 5520 / 15 = 368.
constexpr int WindowWidth = 368; // 5520 twips
constexpr int PagesTop = 62;
// Stands first in each hotspot drop-down, which makes the index of an entry equal to its hotspot
// number, with 0 meaning no hotspot.
const QString NoHotspot = QStringLiteral("NONE");

// Holds the callback behind the "New..." buttons. Being a static inside the function, it is built
// on first use, so SetItemCreator works whatever the order in which static objects are
// initialised. It is empty until a creator is set, and NewItem tests for that.
std::function<QString(QWidget*)>& ItemCreator()
{
    static std::function<QString(QWidget*)> creator;
    return creator;
}

QLabel* Note(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A check box whose caption wraps: a label beside the box carries the caption and ticks the box
// when clicked.
QHBoxLayout* WrappedCheckBox(QCheckBox*& box, const QString& name, const QString& caption)
{
    box = new kit::CaptionedCheckBox(caption);
    box->setObjectName(name);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    return row;
}

// A script editor with a fixed-width font and no wrapping, so that one script line stays one line
// on screen.
QPlainTextEdit* ScriptBox(const QString& name, int lines)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The height is measured after the font is set, because the line spacing depends on it. With a
    // spacing of 16 pixels, 12 lines give 16 * 12 + 12 = 204.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

// Unlike ScriptBox it keeps the default font and the default wrapping, which suits prose.
QPlainTextEdit* TextBox(const QString& name, int lines)
{
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

QPushButton* Button(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// Qt selects the first entry when items are added to an empty combo box, so a caller that wants
// another selection, or none, must set the index afterwards.
void SetItems(QComboBox* combo, const QStringList& items)
{
    combo->clear();
    combo->addItems(items);
}

} // namespace

// Affects windows that are already open too, since NewItem looks the creator up at the moment of
// the click.
void frmItemOnItem::SetItemCreator(std::function<QString(QWidget*)> creator)
{
    ItemCreator() = std::move(creator);
}

frmItemOnItem::frmItemOnItem(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmItemOnItem"));
    setModal(true);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("frmItemOnItem { background: white; }"));

    imgTitleBar = new kit::VHTitleBarControl(this);
    imgTitleBar->setObjectName(QStringLiteral("imgTitleBar"));
    imgTitleBar->setButtonMinimize(false);
    connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, &frmItemOnItem::ClickCancel);

    picTabs = new kit::TabStrip(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The order of these two calls fixes the tab numbers: the item pages become tabs 0 and 1, the
    // question pages tabs 2 to 5. SetMode relies on those numbers.
    buildItemPages();
    buildQuestionPages();

    lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });
    layOut();
    // Places the window three quarters of the way across the main menu: a menu at x = 100 that is
    // 800 wide gives 100 + 600 = 700. Without a main menu the position is left to the default.
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() * 3 / 4, menu->y());
}

// Builds tabs 0 and 1. Widgets are created without a parent and get one when they are added to a
// layout, after which Qt's parent ownership deletes them with the window.
void frmItemOnItem::buildItemPages()
{
    auto* general = new QWidget;
    auto* layout = new QVBoxLayout(general);
    fmeItems = new QGroupBox(QStringLiteral("Items"));
    fmeItems->setObjectName(QStringLiteral("fmeItems"));
    auto* items = new QGridLayout(fmeItems);
    const QString pickerCaptions[] = {QStringLiteral("Select the first item:"), QStringLiteral("Select the second item:")};
    // Pickers and pictures are indexed from 1, their buttons from 0, hence k and k - 1. Pickers 1
    // and 2 are the pair of items; picker 3 is the item to be added to the inventory.
    for (int k = 1; k <= 3; ++k) {
        Combo[std::size_t(k)] = new QComboBox;
        Combo[std::size_t(k)]->setObjectName(QStringLiteral("Combo%1").arg(k));
        imgItem[std::size_t(k)] = new QLabel;
        imgItem[std::size_t(k)]->setObjectName(QStringLiteral("imgItem%1").arg(k));
        imgItem[std::size_t(k)]->setFixedSize(32, 32);
        imgItem[std::size_t(k)]->setScaledContents(true);
        cmdNewItem[std::size_t(k - 1)] = Button(QStringLiteral("Command23_%1").arg(k - 1), QStringLiteral("New..."));
        cmdRemoveItem[std::size_t(k - 1)] = Button(QStringLiteral("Command22_%1").arg(k - 1), QStringLiteral("Remove"));
        // Each handler captures k by value, because the loop variable is gone by the time a signal
        // arrives.
        connect(Combo[std::size_t(k)], &QComboBox::currentIndexChanged, this, [this, k] { showItemPicture(k); });
        connect(cmdNewItem[std::size_t(k - 1)], &QPushButton::clicked, this, [this, k] { NewItem(k); });
        connect(cmdRemoveItem[std::size_t(k - 1)], &QPushButton::clicked, this, [this, k] { RemoveItem(k); });
    }
    // Two grid rows a picker, caption above controls: k = 1 uses rows 0 and 1, k = 2 uses rows 2
    // and 3. The third set is placed in the actions group below.
    for (int k = 1; k <= 2; ++k) {
        const int row = (k - 1) * 2;
        items->addWidget(new QLabel(pickerCaptions[k - 1]), row, 0, 1, 4);
        items->addWidget(imgItem[std::size_t(k)], row + 1, 0);
        items->addWidget(Combo[std::size_t(k)], row + 1, 1);
        items->addWidget(cmdNewItem[std::size_t(k - 1)], row + 1, 2);
        items->addWidget(cmdRemoveItem[std::size_t(k - 1)], row + 1, 3);
    }
    items->setColumnStretch(1, 1);
    layout->addWidget(fmeItems);

    fmeAction = new QGroupBox(QStringLiteral("Actions"));
    fmeAction->setObjectName(QStringLiteral("fmeAction"));
    auto* actions = new QVBoxLayout(fmeAction);
    chkRemoveFirstItem = new QCheckBox(QStringLiteral("Remove the first item from the inventory"));
    chkRemoveSecondItem = new QCheckBox(QStringLiteral("Remove the second item from the inventory"));
    chkAddItem = new QCheckBox(QStringLiteral("Add a new item to the inventory"));
    chkRemoveFirstItem->setObjectName(QStringLiteral("Check1"));
    chkRemoveSecondItem->setObjectName(QStringLiteral("Check2"));
    chkAddItem->setObjectName(QStringLiteral("Check3"));
    // Groups the third picker with its picture and buttons, so that RefreshEnabled can show or
    // hide them together with the "Add a new item" box.
    FramePutItem = new QWidget;
    FramePutItem->setObjectName(QStringLiteral("FramePutItem"));
    auto* put = new QHBoxLayout(FramePutItem);
    put->setContentsMargins(20, 0, 0, 0);
    put->addWidget(imgItem[3]);
    put->addWidget(Combo[3], 1);
    put->addWidget(cmdNewItem[2]);
    put->addWidget(cmdRemoveItem[2]);
    for (QWidget* widget : {static_cast<QWidget*>(chkRemoveFirstItem), static_cast<QWidget*>(chkRemoveSecondItem),
                            static_cast<QWidget*>(chkAddItem), FramePutItem})
        actions->addWidget(widget);
    layout->addWidget(fmeAction);
    layout->addStretch(1);
    connect(chkAddItem, &QCheckBox::toggled, this, &frmItemOnItem::RefreshEnabled);
    SSTab1->addTab(general, QStringLiteral("General"));

    auto* advanced = new QWidget;
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addLayout(WrappedCheckBox(
        checkVBScript, QStringLiteral("checkVBScript"),
        QStringLiteral("Run the following script when the first item is dragged on the second one.")));
    fmeVBScript = new QWidget;
    fmeVBScript->setObjectName(QStringLiteral("fmeVBScript"));
    auto* script = new QVBoxLayout(fmeVBScript);
    script->setContentsMargins(0, 0, 0, 0);
    script->addWidget(new QLabel(QStringLiteral("Enter VBScript code:")));
    txtVBScript = ScriptBox(QStringLiteral("txtVBScript"), 12);
    script->addWidget(txtVBScript);
    script->addWidget(scriptButtons(txtVBScript));
    advancedLayout->addWidget(fmeVBScript);
    advancedLayout->addStretch(1);
    connect(checkVBScript, &QCheckBox::toggled, this, &frmItemOnItem::RefreshEnabled);
    SSTab1->addTab(advanced, QStringLiteral("Advanced"));
}

// Makes the row of helper buttons under a script. With a box, the "Enlarge..." link edits that
// box; with a null pointer the row serves several scripts at once and the link is hidden.
QWidget* frmItemOnItem::scriptButtons(QPlainTextEdit* box)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* procedures = Button(QStringLiteral("Command35"), QStringLiteral("Procedures..."));
    auto* variables = Button(QStringLiteral("Command38"), QStringLiteral("Variables..."));
    auto* help = Button(QStringLiteral("Command36"), QStringLiteral("Help..."));
    auto* enlarge = new kit::ClickableLabel;
    enlarge->setObjectName(QStringLiteral("lblEnlarge"));
    enlarge->setText(QStringLiteral("Enlarge..."));
    enlarge->setCursor(kit::HandCursor());
    QFont font = enlarge->font();
    font.setUnderline(true);
    enlarge->setFont(font);
    for (QWidget* widget : {static_cast<QWidget*>(procedures), static_cast<QWidget*>(variables),
                            static_cast<QWidget*>(help)})
        layout->addWidget(widget);
    layout->addStretch(1);
    layout->addWidget(enlarge);
    // The question's three scripts have no enlarging link.
    enlarge->setVisible(box != nullptr);
    connect(procedures, &QPushButton::clicked, this, [this] {
        authoring_tools::EditProjectProcedures(this);
        kit::RenderShadows();
    });
    connect(variables, &QPushButton::clicked, this, [this] {
        authoring_tools::frmVBScriptVariables window(this);
        // Must come before exec, which blocks until the window is closed.
        window.DisableVariablesSelection();
        window.exec();
    });
    connect(help, &QPushButton::clicked, this, [] { platform::ShowMessages(storage::OpenVBScriptHelp()); });
    // The box is captured as a plain pointer. It stays valid because the box and this row belong
    // to the same window.
    connect(enlarge, &kit::ClickableLabel::clicked, this, [this, box] {
        if (!box)
            return;
        authoring_tools::EditBoxTextHolder holder(box);
        authoring_tools::EnlargeScript(this, holder, false);
        kit::RenderShadows();
    });
    return row;
}

// Builds tabs 2 to 5. Arrays for the three moments of a question (click, after the question, after
// the answer) are indexed 1 to 3 here, while QuestionForm counts them from 0.
void frmItemOnItem::buildQuestionPages()
{
    auto* general = new QWidget;
    auto* layout = new QVBoxLayout(general);
    layout->addWidget(new QLabel(QStringLiteral("Question and Answer:")));
    txtQuestion = TextBox(QStringLiteral("txtQuestion"), 3);
    txtAnswer = TextBox(QStringLiteral("txtAnswer"), 4);
    layout->addWidget(txtQuestion);
    layout->addWidget(txtAnswer);
    auto* duration = new QHBoxLayout;
    duration->addWidget(new QLabel(QStringLiteral("Answer Duration:")));
    optAnswerDuration[0] = new QRadioButton(QStringLiteral("Auto"));
    optAnswerDuration[1] = new QRadioButton(QStringLiteral("Custom"));
    optAnswerDuration[0]->setObjectName(QStringLiteral("optAnswerDuration0"));
    optAnswerDuration[1]->setObjectName(QStringLiteral("optAnswerDuration1"));
    optAnswerDuration[0]->setChecked(true);
    txtAnswerDuration = new QLineEdit(QStringLiteral("3"));
    txtAnswerDuration->setObjectName(QStringLiteral("txtAnswerDuration"));
    txtAnswerDuration->setFixedWidth(50);
    auto* seconds = new QLabel(QStringLiteral("sec."));
    duration->addWidget(optAnswerDuration[0]);
    duration->addWidget(optAnswerDuration[1]);
    duration->addWidget(txtAnswerDuration);
    duration->addWidget(seconds);
    duration->addStretch(1);
    layout->addLayout(duration);
    // The seconds field matters only for a custom duration, so the box and its unit appear and
    // vanish together.
    const auto showDuration = [this, seconds] {
        txtAnswerDuration->setVisible(optAnswerDuration[1]->isChecked());
        seconds->setVisible(optAnswerDuration[1]->isChecked());
    };
    // Listening to one radio button is enough: the two share a parent and exclude each other, so
    // choosing "Auto" also toggles "Custom" off.
    connect(optAnswerDuration[1], &QRadioButton::toggled, this, showDuration);
    // No signal has announced the initial state, so it is applied once by hand; "Auto" is checked
    // and the field starts hidden.
    showDuration();
    layout->addLayout(WrappedCheckBox(chkDefaultIsVisible, QStringLiteral("chkDefaultIsVisible"),
                                      QStringLiteral("This question must be visible when the dialogue starts.")));
    chkDefaultIsVisible->setChecked(true);
    layout->addLayout(WrappedCheckBox(chkExitDialogue, QStringLiteral("chkExitDialogue"),
                                      QStringLiteral("Quit the dialogue after this question (stop conversation).")));
    layout->addStretch(1);
    SSTab1->addTab(general, QStringLiteral("General"));

    auto* hideShow = new QWidget;
    auto* lists = new QGridLayout(hideShow);
    const auto makeList = [](const QString& name) {
        auto* list = new QListWidget;
        list->setObjectName(name);
        list->setFixedHeight(90);
        return list;
    };
    ListMakeVisible = makeList(QStringLiteral("ListMakeVisible"));
    ListMakeHidden = makeList(QStringLiteral("ListMakeHidden"));
    // The id lists run parallel to the visible ones: row i of an id list holds the id of the
    // question in row i of its text list. They are never shown and sit in no layout, so they are
    // given their parent directly.
    ListMakeVisibleIDs = new QListWidget(hideShow);
    ListMakeHiddenIDs = new QListWidget(hideShow);
    ListMakeVisibleIDs->setObjectName(QStringLiteral("ListMakeVisibleIDs"));
    ListMakeHiddenIDs->setObjectName(QStringLiteral("ListMakeHiddenIDs"));
    ListMakeVisibleIDs->hide();
    ListMakeHiddenIDs->hide();
    // One section a list: its caption, the list, and its ADD and REMOVE buttons.
    const auto section = [&](int top, const QString& caption, QListWidget* list, const QString& addName,
                             const QString& removeName, bool visible) {
        lists->addWidget(Note(caption), top, 0, 1, 2);
        lists->addWidget(list, top + 1, 0, 2, 1);
        auto* add = Button(addName, QStringLiteral("ADD"));
        auto* remove = Button(removeName, QStringLiteral("REMOVE"));
        lists->addWidget(add, top + 1, 1);
        lists->addWidget(remove, top + 2, 1);
        // The flag alone tells the shared handlers which pair of lists to change: true for the
        // questions to be made visible, false for those to be hidden.
        connect(add, &QPushButton::clicked, this, [this, visible] { AddToList(visible); });
        connect(remove, &QPushButton::clicked, this, [this, visible] { RemoveFromList(visible); });
    };
    section(0, QStringLiteral("Once this question has been asked, make these questions visible:"), ListMakeVisible,
            QStringLiteral("Command9"), QStringLiteral("Command8"), true);
    section(3, QStringLiteral("Once this question has been asked, make these questions hidden:"), ListMakeHidden,
            QStringLiteral("Command7"), QStringLiteral("Command6"), false);
    lists->addWidget(Note(QStringLiteral("(use the following drop-down list to add questions to the lists)")), 6, 0, 1, 2);
    comboQuestions = new QComboBox;
    comboQuestions->setObjectName(QStringLiteral("Combo1"));
    lists->addWidget(comboQuestions, 7, 0, 1, 2);
    lists->addWidget(Note(QStringLiteral("Note: when you rename a question, the dialogue wizard will automatically "
                                         "update the above lists.")),
                     8, 0, 1, 2);
    // Row 9 is empty and takes the spare height, which keeps the sections together at the top.
    lists->setRowStretch(9, 1);
    SSTab1->addTab(hideShow, QStringLiteral("Hide/Show"));

    const QString moments[] = {QStringLiteral("On question click, do the following:"),
                               QStringLiteral("After the question has been asked, do the following:"),
                               QStringLiteral("After the answer has been given, do the following:")};
    auto* action = new QWidget;
    auto* actionLayout = new QVBoxLayout(action);
    for (int i = 1; i <= 3; ++i) {
        actionLayout->addWidget(new QLabel(moments[i - 1]));
        actionLayout->addWidget(Note(QStringLiteral("Do the actions associated with the following hotspot:")));
        comboSimulate[std::size_t(i)] = new QComboBox;
        comboSimulate[std::size_t(i)]->setObjectName(QStringLiteral("comboSimulate%1").arg(i));
        actionLayout->addWidget(comboSimulate[std::size_t(i)]);
    }
    actionLayout->addWidget(Note(QStringLiteral("Warning: the hotspot numbers belong to the frame of this dialogue. "
                                                "Once the game has moved to another frame they no longer "
                                                "correspond; use the scripts of the \"Advanced\" tab instead.")));
    actionLayout->addStretch(1);
    SSTab1->addTab(action, QStringLiteral("Action"));

    auto* advanced = new QWidget;
    auto* advancedLayout = new QVBoxLayout(advanced);
    for (int i = 1; i <= 3; ++i) {
        advancedLayout->addWidget(new QLabel(moments[i - 1]));
        txtVBS[std::size_t(i)] = ScriptBox(QStringLiteral("txtVBS%1").arg(i), 4);
        advancedLayout->addWidget(txtVBS[std::size_t(i)]);
    }
    advancedLayout->addWidget(Note(QStringLiteral("To go to another frame, write GoToFrame followed by the "
                                                  "destination frame's name in double quotes.")));
    // One row of buttons for all three scripts, therefore without a box to enlarge.
    advancedLayout->addWidget(scriptButtons(nullptr));
    SSTab1->addTab(advanced, QStringLiteral("Advanced"));
}

// Runs at the end of the constructor, once all pages exist, and again in LoadEvent, where hiding
// the item pickers changes the height the pages need.
void frmItemOnItem::layOut()
{
    // Every page is shown at the height that the tallest needs at this width.
    kit::FitPagesToTallest(this, SSTab1, WindowWidth, PagesTop);
    imgTitleBar->ResizeRedraw();
    kit::PlaceStatusBarLinks(this, false);
}

void frmItemOnItem::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

// Esc is handled here and goes no further, so ClickCancel runs once for a key press.
void frmItemOnItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmItemOnItem::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmItemOnItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // iMode must already be set when the window is shown, otherwise the question text doesn't get
    // the focus.
    if (iMode == 1)
        txtQuestion->setFocus();
}

// Qt calls this when a dialog is closed by the window system, so that way out ends like the Cancel
// link. ClickCancel must not call reject in turn, or the two would call each other without end; it
// goes through unload instead.
void frmItemOnItem::reject()
{
    ClickCancel();
}

// Turns the freshly built window into the item dialog (0) or the question dialog (1). Another
// number is stored but changes nothing on screen, and ClickOK then does nothing.
void frmItemOnItem::SetMode(int mode)
{
    iMode = mode;
    if (mode != 0 && mode != 1)
        return;
    // Mode 0 leaves tabs 0 and 1 visible, mode 1 tabs 2 and up. Hidden tabs keep their numbers,
    // which is why the question's first page is selected as 2 below.
    for (int tab = 0; tab < SSTab1->count(); ++tab)
        SSTab1->setTabVisible(tab, mode == 0 ? tab <= 1 : tab >= 2);
    if (mode == 0) {
        imgTitleBar->setTitle(QStringLiteral("Item On Item"));
        RefreshComboBoxes();
        RefreshEnabled();
    } else {
        imgTitleBar->setTitle(QStringLiteral("Dialogue Question"));
        comboQuestions->clear();
        for (const QuestionChoice& choice : QuestionChoices())
            comboQuestions->addItem(choice.text, int(choice.id));
        // Filling the box has selected its first entry. Clearing that makes the author choose a
        // question before ADD puts one in a list.
        comboQuestions->setCurrentIndex(-1);
        platform::MessageRequests problems;
        // Problems met while counting are shown, and the drop-downs are then filled with the count
        // that came back.
        const int hotspots = storage::ReadHotspotsCount(storage::CurrentFrame().CurrentFrameName, problems);
        platform::ShowMessages(problems);
        for (int i = 1; i <= 3; ++i) {
            QComboBox* picker = comboSimulate[std::size_t(i)];
            picker->clear();
            picker->addItem(NoHotspot);
            // With 3 hotspots the box holds 4 entries, and index 2 is hotspot 2.
            // QuestionFromControls stores the index and not the text, so nothing may be inserted
            // between these entries.
            for (int k = 1; k <= hotspots; ++k)
                picker->addItem(QStringLiteral("Hospot #") + QString::number(k));
            picker->setCurrentIndex(0);
        }
    }
    setWindowTitle(imgTitleBar->Title());
    kit::CreateTabsFromSSTab(this);
    kit::SelectTabByNumber(this, mode == 0 ? 0 : 2);
}

// Fills the three item pickers from the project's folder again and keeps their selections by name.
// Indexes can't be kept, as an item created or removed shifts the ones after it.
void frmItemOnItem::RefreshComboBoxes()
{
    QStringList remembered;
    for (int k = 1; k <= 3; ++k) {
        imgItem[std::size_t(k)]->clear();
        // The names are collected before any picker is cleared, since clearing loses the current
        // text.
        remembered.append(Combo[std::size_t(k)]->currentText());
    }
    const QStringList items = InventoryItems(storage::ProjectPaths().AreasPath);
    for (int k = 1; k <= 3; ++k) {
        QComboBox* picker = Combo[std::size_t(k)];
        // Without the blocker, clearing, filling and selecting would each load a picture. The
        // pictures are therefore drawn once, explicitly, at the end.
        const QSignalBlocker blocker(picker);
        SetItems(picker, items);
        picker->setCurrentIndex(kit::FindComboBoxItem(picker, remembered[k - 1]));
    }
    for (int k = 1; k <= 3; ++k)
        showItemPicture(k);
}

// Clears the old picture first, so an empty picker or a failed read never leaves the previous
// item's icon beside a new name.
void frmItemOnItem::showItemPicture(int k)
{
    QLabel* picture = imgItem[std::size_t(k)];
    picture->clear();
    const QString item = Combo[std::size_t(k)]->currentText();
    if (item.isEmpty())
        return;
    try {
        const QString areas = storage::ProjectPaths().AreasPath;
        const QPixmap pixmap(platform::ResolveInFolder(areas, storage::ReadItemIconName(areas, item)));
        picture->setPixmap(pixmap);
    } catch (const platform::Error&) {
        // A missing item file or picture shows no picture.
    }
}

// Despite its name it shows and hides: the third picker follows "Add a new item", the script area
// follows the script check box.
void frmItemOnItem::RefreshEnabled()
{
    FramePutItem->setVisible(chkAddItem->isChecked());
    fmeVBScript->setVisible(checkVBScript->isChecked());
}

// Lets the installed creator make an item and selects it in picker k. Does nothing when no creator
// is installed.
void frmItemOnItem::NewItem(int k)
{
    if (!ItemCreator())
        return;
    const QString created = ItemCreator()(this);
    // Comes before the selection, because the new name isn't in the picker until the list has been
    // read again. It runs even if no name came back.
    RefreshComboBoxes();
    if (!created.isEmpty())
        Combo[std::size_t(k)]->setCurrentIndex(kit::FindComboBoxItem(Combo[std::size_t(k)], created));
}

// Deletes the item's file after a question, where any answer but Yes keeps it. This acts on the
// item itself and not only on picker k, so its name disappears from all three pickers.
void frmItemOnItem::RemoveItem(int k)
{
    const QString item = Combo[std::size_t(k)]->currentText();
    if (item.isEmpty())
        return;
    const QString path = storage::ProjectPaths().AreasPath + item + QStringLiteral(".obj");
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove '") + path + QStringLiteral("' ?"),
                              platform::MessageIcon::Question, QString(), platform::MessageButtons::YesNo)
        != platform::AnswerYes)
        return;
    const QString existing = platform::ResolveInFolder(storage::ProjectPaths().AreasPath, item + QStringLiteral(".obj"));
    if (!QFile::remove(existing))
        platform::ShowMessage(QStringLiteral("Unable to remove '") + storage::ProjectPaths().AreasPath + item +
                                  QStringLiteral("'."),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    // Runs after a failed removal as well, so the pickers show what the folder really holds.
    RefreshComboBoxes();
}

ItemOnItemForm frmItemOnItem::EventFromControls() const
{
    ItemOnItemForm form;
    // isHidden tells whether the group itself was hidden, as LoadEvent does when editing.
    // isVisible would also be false while the "Advanced" tab is in front, and a new event would
    // then look like an edited one.
    form.pickersShown = !fmeItems->isHidden();
    form.first = Combo[1]->currentText();
    form.second = Combo[2]->currentText();
    form.event.removeFirst = chkRemoveFirstItem->isChecked();
    form.event.removeSecond = chkRemoveSecondItem->isChecked();
    form.event.addItem = chkAddItem->isChecked();
    form.event.itemToAdd = Combo[3]->currentText();
    form.event.runScript = checkVBScript->isChecked();
    form.event.script = kit::StoredText(txtVBScript);
    return form;
}

// Puts an existing event into the controls and switches the window from creating to editing. Needs
// SetMode(0) first, since the picker of the added item must hold its entries before one can be
// selected.
void frmItemOnItem::LoadEvent(const QString& sFileName)
{
    // Stays empty when the file is missing or can't be read. The item pickers then remain visible
    // and OK treats the input as a new event.
    sEditedEventFile.clear();
    if (!QFileInfo(sFileName).isFile())
        return;
    storage::ItemOnItem event;
    try {
        event = storage::ReadItemOnItemFile(sFileName);
    } catch (const platform::Error& error) {
        platform::ShowMessage(QStringLiteral("Error loading event properties.\r\n\r\n") + error.words(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    chkRemoveFirstItem->setChecked(event.removeFirst);
    chkRemoveSecondItem->setChecked(event.removeSecond);
    chkAddItem->setChecked(event.addItem);
    Combo[3]->setCurrentIndex(kit::FindComboBoxItem(Combo[3], event.itemToAdd));
    checkVBScript->setChecked(event.runScript);
    kit::ShowStoredText(txtVBScript, event.script);
    sEditedEventFile = sFileName;
    // The pair of items is fixed by the file being edited, so it can't be chosen again. This is
    // also the mark by which EventFromControls recognises an edit.
    fmeItems->hide();
    RefreshEnabled();
    layOut();
}

bool frmItemOnItem::CheckValidity()
{
    ItemOnItemForm form = EventFromControls();
    // A refusal shows its message and brings forward the tab it concerns, so the author sees the
    // control to change.
    if (const std::optional<ItemOnItemRefusal> refusal = CheckItemOnItem(form)) {
        platform::ShowMessage(refusal->text, platform::MessageIcon::Information, refusal->title);
        kit::SelectTabByNumber(this, refusal->tab);
        return false;
    }
    // The check works on the local form, so its verdict on running the script is copied back to
    // the box. The caller reads the controls again and must find it there.
    checkVBScript->setChecked(form.event.runScript);
    return true;
}

// Checks the input, settles what happens to a file already at the target path, writes the event
// and closes. Each early return leaves the window open with the author's input intact.
bool frmItemOnItem::cmdOK_Mode0()
{
    if (!CheckValidity())
        return false;
    // Read again after CheckValidity, which may have changed the script check box.
    const ItemOnItemForm form = EventFromControls();
    const QString path = EventFileFor(form, storage::ProjectPaths().AreasPath, sEditedEventFile);
    // An event file that cannot be read is replaced only after a question that says so, and a
    // copy of it is kept.
    QString damage;
    bool damaged = false;
    if (QFileInfo(path).isFile()) {
        try {
            // The result is dropped on purpose: the read only serves to find out whether the
            // existing file can be understood.
            storage::ReadItemOnItemFile(path);
        } catch (const platform::Error& error) {
            damaged = true;
            damage = error.words();
        }
    }
    if (damaged) {
        if (platform::ShowMessage(ReplaceDamagedEventQuestion(path, damage), platform::MessageIcon::Warning, QString(),
                                  platform::MessageButtons::YesNo)
            != platform::AnswerYes)
            return false;
        // Happens before the write below, which would otherwise overwrite the only copy of the
        // damaged file.
        storage::SetAsideDamagedFile(path);
    } else if (form.pickersShown && QFileInfo(path).isFile()
               // A new event for a pair that has one already would silently replace the author's work.
               && platform::ShowMessage(QStringLiteral("An event for these two items exists already.\r\n\r\nDo you want to "
                                                       "replace it?"),
                                        platform::MessageIcon::Question, QString(), platform::MessageButtons::YesNo)
                      != platform::AnswerYes) {
        return false;
    }
    try {
        // An empty path is no existing file, so both questions above were skipped. Throwing here
        // sends this case through the same message as a failed write.
        if (path.isEmpty())
            throw platform::Error(QStringLiteral("The item names cannot form a file name."));
        storage::WriteItemOnItem(path, form.event);
    } catch (const platform::Error&) {
        platform::ShowMessage(QStringLiteral("Unable to create new event."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return false;
    }
    // Reached only after a successful write, so an accepted dialog means that the event is on
    // disk.
    unload(QDialog::Accepted);
    return true;
}

// Replaces both lists together. Updating just one would break the pairing of texts and ids by row.
void frmItemOnItem::showList(QListWidget* list, QListWidget* ids, const QuestionList& content)
{
    list->clear();
    ids->clear();
    list->addItems(content.texts);
    ids->addItems(content.ids);
}

QuestionList frmItemOnItem::listOf(const QListWidget* list, const QListWidget* ids) const
{
    QuestionList content;
    for (int i = 0; i < list->count(); ++i)
        content.texts.append(list->item(i)->text());
    for (int i = 0; i < ids->count(); ++i)
        content.ids.append(ids->item(i)->text());
    return content;
}

// Collects the question from the controls without judging it; CheckQuestionForm does that on OK.
QuestionForm frmItemOnItem::QuestionFromControls() const
{
    QuestionForm form;
    form.question = kit::StoredText(txtQuestion);
    form.answer = kit::StoredText(txtAnswer);
    for (int i = 0; i < 3; ++i)
        form.scripts[std::size_t(i)] = kit::StoredText(txtVBS[std::size_t(i + 1)]);
    form.customDuration = optAnswerDuration[1]->isChecked();
    form.duration = txtAnswerDuration->text();
    form.visibleAtStart = chkDefaultIsVisible->isChecked();
    form.exitDialogue = chkExitDialogue->isChecked();
    // The index is the hotspot number. A box without a selection reports -1, which becomes 0 and
    // so counts as NONE.
    for (int i = 0; i < 3; ++i)
        form.hotspots[std::size_t(i)] = std::max(0, comboSimulate[std::size_t(i + 1)]->currentIndex());
    form.show = listOf(ListMakeVisible, ListMakeVisibleIDs);
    form.hide = listOf(ListMakeHidden, ListMakeHiddenIDs);
    return form;
}

// The reverse of QuestionFromControls; a field added to one needs its line in the other. The
// hotspot boxes must have been filled by SetMode, or their indexes select nothing.
void frmItemOnItem::showQuestion(const QuestionForm& form)
{
    kit::ShowStoredText(txtQuestion, form.question);
    kit::ShowStoredText(txtAnswer, form.answer);
    for (int i = 0; i < 3; ++i)
        kit::ShowStoredText(txtVBS[std::size_t(i + 1)], form.scripts[std::size_t(i)]);
    // Checking one radio button unchecks the other, which also updates the visibility of the
    // seconds field.
    optAnswerDuration[form.customDuration ? 1 : 0]->setChecked(true);
    txtAnswerDuration->setText(form.duration);
    chkDefaultIsVisible->setChecked(form.visibleAtStart);
    chkExitDialogue->setChecked(form.exitDialogue);
    for (int i = 0; i < 3; ++i)
        comboSimulate[std::size_t(i + 1)]->setCurrentIndex(form.hotspots[std::size_t(i)]);
    showList(ListMakeVisible, ListMakeVisibleIDs, form.show);
    showList(ListMakeHidden, ListMakeHiddenIDs, form.hide);
}

void frmItemOnItem::QuestionInitializeDefault()
{
    showQuestion(DefaultQuestionForm());
}

// Starts from what the controls hold and lets LoadQuestionForm work on that copy. If it is
// refused, the controls keep their content.
void frmItemOnItem::QuestionLoad()
{
    QuestionForm form = QuestionFromControls();
    // The entry NONE is not a hotspot, so a box of 4 entries passes 3 as the number of hotspots.
    if (!RefusedWithBox(LoadQuestionForm(form, comboSimulate[1]->count() - 1)))
        showQuestion(form);
}

// Works on a copy of the list and shows it only if the change was accepted, so a refusal leaves
// the lists as they were.
void frmItemOnItem::AddToList(bool visible)
{
    QListWidget* list = visible ? ListMakeVisible : ListMakeHidden;
    QListWidget* ids = visible ? ListMakeVisibleIDs : ListMakeHiddenIDs;
    QuestionList content = listOf(list, ids);
    const int chosen = comboQuestions->currentIndex();
    const QuestionChoice choice{comboQuestions->currentText(), qint16(comboQuestions->itemData(chosen).toInt())};
    // The namespace is spelled out because the member of the same name hides the free function. A
    // null pointer tells that function that no question is chosen.
    if (!RefusedWithBox(frame_operations::AddToList(content, chosen >= 0 ? &choice : nullptr)))
        showList(list, ids, content);
}

void frmItemOnItem::RemoveFromList(bool visible)
{
    QListWidget* list = visible ? ListMakeVisible : ListMakeHidden;
    QListWidget* ids = visible ? ListMakeVisibleIDs : ListMakeHiddenIDs;
    QuestionList content = listOf(list, ids);
    // The row in the visible list also names the row of the id; -1 stands for no selection.
    const int selected = list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().constFirst());
    if (!RefusedWithBox(frame_operations::RemoveFromList(content, selected)))
        showList(list, ids, content);
}

// Saves the question and closes the window, or stays open when the check or the save refuses.
bool frmItemOnItem::cmdOK_Mode1()
{
    QuestionForm form = QuestionFromControls();
    const bool valid = !RefusedWithBox(CheckQuestionForm(form));
    // The check may have changed the duration, so the form's value is put back in the box even
    // when the question was refused.
    txtAnswerDuration->setText(form.duration);
    // The order matters: QuestionSave is not called for a form that failed the check.
    if (!valid || RefusedWithBox(QuestionSave(form)))
        return false;
    unload(QDialog::Accepted);
    return true;
}

void frmItemOnItem::ClickOK()
{
    if (iMode == 0)
        cmdOK_Mode0();
    else if (iMode == 1)
        cmdOK_Mode1();
}

void frmItemOnItem::ClickCancel()
{
    unload(QDialog::Rejected);
}

// The single way out for OK and Cancel. It calls QDialog::done directly and not reject, which
// would lead back to ClickCancel.
void frmItemOnItem::unload(int result)
{
    QDialog::done(result);
}

// Opens the item dialog modally, for a new event when eventFile is empty and otherwise for that
// file. The outcome isn't reported, so a caller that lists events has to read them again.
void ShowItemOnItem(const QString& eventFile, QWidget* parent)
{
    frmItemOnItem window(parent ? parent : QApplication::activeWindow());
    // Precedes LoadEvent, which selects an entry in a picker that SetMode fills.
    window.SetMode(0);
    if (!eventFile.isEmpty())
        window.LoadEvent(eventFile);
    window.exec();
    kit::RenderShadows();
}

namespace {

// Opens a fresh window for every question, as the designer's calls expect.
class QuestionEditorWindow : public storage::QuestionEditor {
public:
    // Has to be the first call for each question: it creates the window that the other methods use
    // without a test for null. A window left from an earlier call is destroyed here.
    void SetMode(int mode) override
    {
        window_ = std::make_unique<frmItemOnItem>(QApplication::activeWindow());
        window_->SetMode(mode);
    }
    void QuestionInitializeDefault() override { window_->QuestionInitializeDefault(); }
    void QuestionLoad() override { window_->QuestionLoad(); }
    void ShowModal() override
    {
        // exec returns after OK has saved or after Cancel. The window is then destroyed, so
        // nothing can be read from it and the next question begins with SetMode again.
        window_->exec();
        window_.reset();
        kit::RenderShadows();
    }

private:
    std::unique_ptr<frmItemOnItem> window_;
};

} // namespace

// Call once at start-up, before a dialogue's questions are edited. The editor is static because
// its address is handed over and has to outlive this call; repeated calls pass the same object.
void InstallQuestionEditor()
{
    static QuestionEditorWindow editor;
    storage::SetQuestionEditor(&editor);
}

} // namespace frame_operations
