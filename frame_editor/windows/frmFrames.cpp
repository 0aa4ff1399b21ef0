/*
 * Runs the window that lists the project's frames by folder, and turns the same window into a
 * modal chooser when a destination frame is wanted. A detail list holds the rows and an icon view
 * shows the same rows; an event filter on both, on the folder tree and on the title label routes
 * keys and mouse to the window's handlers. Commands that leave the window go through a replaceable
 * set of links, while other code reaches the list through hooks that live as long as the window. A
 * pick waits in a nested event loop that ends when the window hides, so each way out of it has to
 * hide the window.
 */
#include "frame_editor/windows/frmFrames.h"

#include "frame_editor/FrameListFiles.h"
#include "frame_editor/FramesWindowLayout.h"
#include "frame_editor/FramesWindowRules.h"
#include "frame_editor/windows/FramesWindowViews.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/ListViewStyles.h"
#include "kit/SkinPictures.h"
#include "kit/ToolWindow.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/TestRunBridge.h"
#include "shell/windows/frmMenu.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/FileHelpers.h"
#include "storage/RunningMode.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"
#include "storage/windows/LinkLabels.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace frame_editor {
namespace {

using platform::MessageIcon;

const QString PickerTitle = QStringLiteral("Choose the destination frame:");
// The name the tips give the window, in its title tab while it lists the frames.
const QString WindowCaption = QStringLiteral("Frames Management");

// The only reference to the shared window. It turns null by itself when the window is deleted, so
// no caller is left with a dangling pointer from here.
QPointer<frmFrames>& Instance()
{
    static QPointer<frmFrames> window;
    return window;
}

FramesWindowLinks DefaultLinks()
{
    FramesWindowLinks links;
    links.goBackToMenuScreen = [](int panel) {
        // The cast gives null when there is no main menu or when it is another kind of window, and
        // the command then does nothing.
        if (auto* menu = qobject_cast<shell::frmMenu*>(kit::MainMenuWindow()))
            menu->GoBackToMenuScreen(panel);
    };
    links.testRunProject = [](const QString& frame) { return shell::EditorTestRuns::Instance().TestRunProject(frame); };
    links.createNewFrames = AddFramesFromPictures;
    links.organizeFrames = [] { return true; };
    links.showBrowser = [] {};
    links.editDialogue = [](const QString&) {};
    links.setRipplingWater = [](const QString& frame) { shell::LaterWindows().ShowRipplingWaterWizard(frame); };
    links.askForText = [](const QString& prompt, const QString& title, const QString& proposed) {
        return storage::OpenFileDialogs().askText(prompt, title, proposed);
    };
    return links;
}

} // namespace

// Returns the live set, so a single command can be replaced from outside. The handlers in this
// window call it at the moment of use, which lets a replacement work on a window that is already
// built.
FramesWindowLinks& FramesLinks()
{
    static FramesWindowLinks links = DefaultLinks();
    return links;
}

// Puts every link back to its default, dropping any replacement made through FramesLinks.
void ResetFramesLinks()
{
    FramesLinks() = DefaultLinks();
}

// The order of the build steps matters: the folder tree step makes the container that the list and
// icon view are put in, and the icon view is paired with a list that must already exist. ResizeAll
// is called outright because Qt holds back the resize event of a window that is not yet shown.
frmFrames::frmFrames(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFrames"));
    setWindowTitle(QStringLiteral("Frames"));
    kit::PaintWindowWhite(this);
    setMinimumSize(1, 1);

    BuildTitleTab();
    BuildToolbar();
    BuildFolderTree();
    BuildFramesList();
    BuildIconsView();
    BuildTitleButtons();
    BuildStatusBar();
    BuildTimers();

    BuildMenus();
    InstallFramesListHooks();
    ShowCaption(WindowCaption, Qt::black);
    resize(640, 480);
    ResizeAll();
}

// The title tab: the window's name, or the picker's instruction; dragging it moves the window.
void frmFrames::BuildTitleTab()
{
    // This label is more than a heading: InPickerMode reads its text to tell which mode the window
    // is in.
    lblChooseFrame = new QLabel(this);
    lblChooseFrame->setObjectName(QStringLiteral("lblChooseFrame"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSizeF(9);
    titleFont.setBold(true);
    lblChooseFrame->setFont(titleFont);
    lblChooseFrame->move(8, 3);
    // The label lies over the title band and would take the mouse press itself, so eventFilter
    // starts the window drag for it.
    lblChooseFrame->installEventFilter(this);
}

// The toolbar's two buttons.
void frmFrames::BuildToolbar()
{
    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    btnCreateNewFrames = new kit::cpvButton(picButtons);
    btnCreateNewFrames->setObjectName(QStringLiteral("cpvButton13"));
    btnCreateNewFrames->setText(QStringLiteral("  Create New Frames...           (by importing pictures)"));
    btnEditSelectedFrame = new kit::cpvButton(picButtons);
    btnEditSelectedFrame->setObjectName(QStringLiteral("cpvButton1"));
    btnEditSelectedFrame->setText(QStringLiteral("  Edit Selected Frame...           (add hotspots and more)"));
    connect(btnCreateNewFrames, &QAbstractButton::clicked, this, [] { FramesLinks().createNewFrames(); });
    // SingleFrameCheck stands before each command that can work on one frame only; the menu
    // entries use it the same way.
    connect(btnEditSelectedFrame, &QAbstractButton::clicked, this, [this] {
        if (SingleFrameCheck())
            OpenSelectedFrame();
    });
}

// The container of the tree, the splitter and the list; the folder tree and the splitter.
void frmFrames::BuildFolderTree()
{
    fmeContainer = new QWidget(this);
    fmeContainer->setObjectName(QStringLiteral("fmeContainer"));

    TView = NewFolderTreeView(this, fmeContainer);
    TView->setObjectName(QStringLiteral("TView"));
    TView->setHeaderHidden(true);
    // Folder names are never cut: a narrow tree scrolls sideways instead.
    TView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section overrides its resize mode in Qt. With the tree's single column that
    // would undo the fit to the contents set above.
    TView->header()->setStretchLastSection(false);
    TView->setAcceptDrops(true);
    TView->setDropIndicatorShown(false);
    // Mouse events of an item view arrive at its viewport and keys at the view itself, so the
    // filter is needed on both.
    TView->viewport()->installEventFilter(this);
    TView->installEventFilter(this);
    connect(TView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { ListFramesOfFolder(node->text(0)); });

    FrameResize = NewFramesSplitter(this, fmeContainer);
    FrameResize->resize(5, 10);
}

// The frames list in the "Details" style.
void frmFrames::BuildFramesList()
{
    LView = NewFrameListView(fmeContainer);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setColumnCount(2);
    LView->setHeaderLabels({QStringLiteral("Frame Name"), QStringLiteral("Folder")});
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LView->setDragEnabled(true);
    LView->setDragDropMode(QAbstractItemView::DragOnly);
    // DragOnly switches the accepting of drops off, so it is switched on again afterwards. With
    // the two calls swapped, the list would receive no drag events.
    LView->setAcceptDrops(true);
    LView->setSortingEnabled(true);
    LView->sortByColumn(0, Qt::AscendingOrder);
    LView->setItemDelegateForColumn(0, NewFrameNameDelegate(this, LView));
    // The name column gets one and a half times the default width: a default of 100 gives 150.
    LView->header()->resizeSection(0, LView->header()->defaultSectionSize() * 3 / 2);
    LView->installEventFilter(this);
    LView->viewport()->installEventFilter(this);
    connect(LView, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The count is 1 only when the last button release was on a row, see ListMouseReleased. A
        // release on empty space raises it further, and a double click then opens nothing. A pick
        // ends on a single click, so double clicks are left out there.
        if (iClickCount == 1 && !SelectedFrame().isEmpty() && !InPickerMode())
            OpenSelectedFrame();
    });
    // While the flag is set, Backspace, Return and the other keys belong to the name editor. It
    // has to be cleared however the editor closes, or the list's shortcuts would stay dead.
    connect(LView->itemDelegateForColumn(0), &QAbstractItemDelegate::closeEditor, this,
            [this] { bEditingLabel = false; });
}

// The same rows as pictures or a flowing list, for the other four styles.
void frmFrames::BuildIconsView()
{
    LIcons = NewFrameIconView(fmeContainer);
    LIcons->setObjectName(QStringLiteral("LIcons"));
    kit::PairWithReport(LIcons, LView);
    LIcons->setDragEnabled(true);
    LIcons->setDragDropMode(QAbstractItemView::DragOnly);
    LIcons->setAcceptDrops(true);
    // The icon view has its own delegate, so the end of an edit has to be connected for it as
    // well, as done below.
    QStyledItemDelegate* iconNames = NewFrameNameDelegate(this, LView);
    LIcons->setItemDelegate(iconNames);
    LIcons->installEventFilter(this);
    LIcons->viewport()->installEventFilter(this);
    connect(LIcons, &QListView::doubleClicked, this, [this] {
        if (iClickCount == 1 && !SelectedFrame().isEmpty() && !InPickerMode())
            OpenSelectedFrame();
    });
    connect(iconNames, &QAbstractItemDelegate::closeEditor, this, [this] { bEditingLabel = false; });
}

// The minimize and close buttons of the title band.
void frmFrames::BuildTitleButtons()
{
    ButtonMinimize = kit::MakeCaptionButton(this, kit::CaptionButton::Minimize);
    connect(ButtonMinimize, &kit::ClickableLabel::clicked, this, [this] {
        // A pick still has its caller waiting in OpenSelectFrame, so minimizing is refused with a
        // message that tells how to leave the pick first.
        if (!InPickerMode()) {
            kit::MinimizeEditor();
            return;
        }
        platform::ShowMessage(
            QStringLiteral("You cannot minimize the program while selecting a destination frame.\n\nTo minimize the "
                           "program, press \"Esc\", then click \"Cancel\", and then click the Minimize button again."),
            MessageIcon::Information);
    });
    ButtonClose = kit::MakeCaptionButton(this, kit::CaptionButton::Close);
    connect(ButtonClose, &kit::ClickableLabel::clicked, this, [this] {
        // Closing during a pick counts as cancelling: the empty name makes OpenSelectFrame return
        // an empty string.
        if (InPickerMode())
            EndPick(QString());
        else
            FramesLinks().goBackToMenuScreen(9);
    });
}

// The status bar's links and the size grip.
void frmFrames::BuildStatusBar()
{
    AddStatusBarLink(QStringLiteral("Show Folders"), QStringLiteral("showfolders"));
    AddStatusBarLink(QStringLiteral("Hide Folders"), QStringLiteral("hidefolders"));
    AddStatusBarLink(QStringLiteral("Create New Folder"), QStringLiteral("createnewfolder"));
    AddStatusBarLink(QStringLiteral("Compact Thumbnails View..."), QStringLiteral("compactthumbnails"));
    AddStatusBarLink(QStringLiteral("Change View Style"), QStringLiteral("changeviewstyle"));
    storage::DisableStatusBarLink(QStringLiteral("showfolders"), this);

    grip_ = new QSizeGrip(this);
    grip_->resize(22, FramesStatusBar);
}

void frmFrames::BuildTimers()
{
    TimerShowFrameProperties = new QTimer(this);
    TimerShowFrameProperties->setSingleShot(true);
    TimerShowFrameProperties->setInterval(100);
    // The menu's Properties entry starts this timer, so the properties open 100 ms later from the
    // event loop, after the menu handler has returned. F6 has no menu to wait for and calls
    // ShowFrameProperties directly.
    connect(TimerShowFrameProperties, &QTimer::timeout, this, [this] { ShowFrameProperties(); });
    TimerFixDisplayBug = new QTimer(this);
    TimerFixDisplayBug->setSingleShot(true);
    TimerFixDisplayBug->setInterval(10);
    // ListView is asked when the timer fires, so the view in use at that moment is the one
    // repainted.
    connect(TimerFixDisplayBug, &QTimer::timeout, this, [this] { ListView()->viewport()->update(); });
}

// The hooks hold this window's address. Emptying them here keeps later callers from reaching into
// a destroyed window.
frmFrames::~frmFrames()
{
    FramesList() = {};
}

// Gives the code that changes frames a way to read and update this list without holding the
// window. Each hook captures this, so they must not outlive the window; the destructor sees to
// that.
void frmFrames::InstallFramesListHooks()
{
    FramesListHooks& hooks = FramesList();
    hooks.selectedFolder = [this] {
        const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
        // With no folder selected the answer is an empty string, which callers have to tell apart
        // from a folder name.
        return nodes.isEmpty() ? QString() : nodes.first()->text(0);
    };
    hooks.hasRow = [this](const QString& key) { return kit::ListViewKeyExists(LView, key); };
    hooks.refresh = [this] { RefreshFramesWindow(); };
    hooks.addSelectedRow = [this](const QString& frame, const QString& folder) {
        // The old selection goes before the new row comes in, or the earlier rows would stay
        // selected beside it and commands for one frame would be refused.
        kit::DeselectAllListItems(LView);
        AddFrameRow(frame, folder, true);
    };
    hooks.updateOneThumbnail = [this](const QString& frame) { UpdateOneThumbnail(frame); };
    hooks.goBackToMenuScreen = [] { FramesLinks().goBackToMenuScreen(0); };
    // The main menu is switched together with this window, so a caller that disables them has to
    // call again with true to free both.
    hooks.enableMenuAndFramesWindow = [this](bool enabled) {
        setEnabled(enabled);
        if (QWidget* menu = kit::MainMenuWindow())
            menu->setEnabled(enabled);
    };
}

kit::ClickableLabel* frmFrames::AddStatusBarLink(const QString& caption, const QString& tag)
{
    kit::ClickableLabel* link = kit::AddStatusBarLink(this, lblStatusBarLink, caption, tag,
                                                      [this](const QString& lowTag) { StatusBarLinkClicked(lowTag); });
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.4);
    font.setUnderline(true);
    link->setFont(font);
    // The link gets its size again because the font was changed after the helper made it;
    // otherwise the text could be cut off.
    link->adjustSize();
    return link;
}

// Builds the frame and folder menus once; they are only shown and adjusted later. The object names
// matter: ShowFrameMenu finds entries by them, and findChild gives null for a name that no longer
// matches, so a name changed here must be changed there too.
void frmFrames::BuildMenus()
{
    mnuFrameModify = new QMenu(QStringLiteral("Modify frame"), this);
    auto add = [this](QMenu* menu, const QString& caption, const QString& name, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        // With the window as the context object, Qt drops the connection when the window goes, so
        // no handler runs on a destroyed window.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(mnuFrameModify, QStringLiteral("Edit... (Double-click or press Enter)"), QStringLiteral("mnuFrameEdit"), [this] {
        if (SingleFrameCheck())
            OpenSelectedFrame();
    });
    // Test, Duplicate and Remove go to their methods without a check here, unlike the entries that
    // first pass SingleFrameCheck.
    add(mnuFrameModify, QStringLiteral("Test    (F4)"), QStringLiteral("mnuFrameTest"), [this] { mnuFrameTest_Click(); });
    add(mnuFrameModify, QStringLiteral("Properties...  (F6)"), QStringLiteral("mnuFrameProperties"), [this] {
        if (SingleFrameCheck())
            TimerShowFrameProperties->start();
    });
    mnuFrameModify->addSeparator();
    add(mnuFrameModify, QStringLiteral("Duplicate...  (F7)"), QStringLiteral("mnuFrameDuplicate"),
        [this] { mnuFrameDuplicate_Click(); });
    add(mnuFrameModify, QStringLiteral("Rename...  (F2)"), QStringLiteral("mnuFrameRename"), [this] {
        if (SingleFrameCheck())
            StartRename();
    });
    add(mnuFrameModify, QStringLiteral("Remove  (Del)"), QStringLiteral("mnuFrameRemove"),
        [this] { RemoveSelectedFrames(); });
    mnuFrameModify->addSeparator();
    QMenu* dialogue = mnuFrameModify->addMenu(QStringLiteral("Dialogue (Conversation)"));
    // A submenu is greyed through its menu action, so the name is set on that action and not on
    // the QMenu.
    dialogue->menuAction()->setObjectName(QStringLiteral("mnuDialogue"));
    add(dialogue, QStringLiteral("Create/Edit..."), QStringLiteral("mnuDialogueEdit"), [this] {
        if (SingleFrameCheck())
            FramesLinks().editDialogue(SelectedFrame());
    });
    add(dialogue, QStringLiteral("Remove"), QStringLiteral("mnuDialogueRemove"), [this] {
        if (SingleFrameCheck())
            shell::LaterWindows().RemoveDialogue(SelectedFrame());
    });
    QMenu* water = mnuFrameModify->addMenu(QStringLiteral("Rippling Water Effect"));
    water->menuAction()->setObjectName(QStringLiteral("mnuRWE"));
    add(water, QStringLiteral("Set..."), QStringLiteral("mnuRWESet"), [this] {
        if (SingleFrameCheck())
            FramesLinks().setRipplingWater(SelectedFrame());
    });
    add(water, QStringLiteral("Remove"), QStringLiteral("mnuRWERemove"), [this] {
        if (SingleFrameCheck())
            shell::LaterWindows().RemoveRipplingWaterEffect(SelectedFrame());
    });
    mnuFrameModify->addSeparator();
    QMenu* style = mnuFrameModify->addMenu(QStringLiteral("View style"));
    style->menuAction()->setObjectName(QStringLiteral("mnuViewStyle"));
    const QStringList styles{QStringLiteral("Thumbnails"), QStringLiteral("Large Icons"), QStringLiteral("Small Icons"),
                             QStringLiteral("List"), QStringLiteral("Details")};
    // The place in the list is the style's number, passed to mnuView_Click and used in the object
    // name: Details is at 4 and becomes mnuView4. Changing the order of the captions changes what
    // each number means.
    for (int i = 0; i < styles.size(); ++i) {
        QAction* view = add(style, styles[i], QStringLiteral("mnuView%1").arg(i), [this, i] { mnuView_Click(i); });
        view->setCheckable(true);
        mnuView.append(view);
    }
    mnuView[0]->setChecked(true);
    add(mnuFrameModify, QStringLiteral("Refresh  (F5)"), QStringLiteral("mnuRefresh"), [this] { RefreshFramesWindow(); });
    add(mnuFrameModify, QStringLiteral("Recreate Thumbnails"), QStringLiteral("mnuRecreateThumbnails"),
        [this] { mnuRecreateThumbnails_Click(); });
    mnuFrameModify->addSeparator();
    add(mnuFrameModify, QStringLiteral("Cancel"), QStringLiteral("mnuCancel"), [] {});

    mnuFolders = new QMenu(QStringLiteral("Folders"), this);
    add(mnuFolders, QStringLiteral("Create New Folder..."), QStringLiteral("mnuFolderAdd"), [this] { mnuFolderAdd_Click(); });
    add(mnuFolders, QStringLiteral("Rename Folder..."), QStringLiteral("mnuFolderRename"),
        [this] { mnuFolderRename_Click(); });
    add(mnuFolders, QStringLiteral("Remove Folder"), QStringLiteral("mnuFolderRemove"), [this] { mnuFolderRemove_Click(); });
    mnuFolders->addSeparator();
    add(mnuFolders, QStringLiteral("Organize Frames..."), QStringLiteral("mnuFramesOrganize"),
        [this] { mnuFramesOrganize_Click(); });
    mnuFolders->addSeparator();
    add(mnuFolders, QStringLiteral("Refresh (F5)"), QStringLiteral("mnuFoldersRefresh"),
        [this] { mnuFoldersRefresh_Click(); });
    mnuFolders->addSeparator();
    add(mnuFolders, QStringLiteral("Cancel"), QStringLiteral("mnuCancel2"), [] {});
}

// ---- picker mode ------------------------------------------------------------------------------

bool frmFrames::InPickerMode() const
{
    // The title text is the only record of the mode, with no separate flag. The mode therefore
    // changes exactly when ShowCaption sets or replaces the picker's instruction, and any change
    // to that text has to go through the shared constant.
    return lblChooseFrame->text() == PickerTitle;
}

// Turns the window into a chooser, waits in a nested event loop and puts everything back before
// returning. The result is the chosen frame, or an empty string after a cancel. Other events run
// during the wait, so callers must expect the program's state to have moved on.
QString frmFrames::OpenSelectFrame(QPoint topLeft, const QString& buttonCaption)
{
    // Place and visibility are noted before anything changes, since both are needed to restore the
    // window after the pick.
    const QRect saved = geometry();
    const bool wasVisible = isVisible();
    ShowCaption(PickerTitle, Qt::red);
    // A point outside all screens gives null, and the primary screen is used instead. Should that
    // be missing too, PickerPlace gets no screen area.
    const QScreen* screen = QGuiApplication::screenAt(topLeft) ? QGuiApplication::screenAt(topLeft)
                                                               : QGuiApplication::primaryScreen();
    const QRect place = PickerPlace(topLeft, saved.size(), screen ? std::optional<QRect>(screen->geometry()) : std::nullopt);
    picButtons->hide();
    // Single selection makes a click stand for exactly one frame, which is what the release
    // handler passes to EndPick.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
        view->viewport()->setCursor(Qt::PointingHandCursor);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    storage::DisableStatusBarLink(QStringLiteral("compactthumbnails"), this);
    // Hiding the toolbar changes the layout even if the window keeps its size and gets no resize
    // event. The flag makes the next activation lay it out again.
    relayoutPending_ = true;
    const QString caption = kit::StripPlaceholderText(buttonCaption);
    // The frame already named on the caller's button is selected and scrolled into view in both
    // views. An empty caption, or a name without a row, leaves the selection as it was.
    if (!caption.isEmpty())
        if (QTreeWidgetItem* row = FindFrameRow(caption)) {
            SelectRow(row, QItemSelectionModel::ClearAndSelect);
            LView->scrollToItem(row);
            LIcons->scrollTo(LView->model()->index(LView->indexOfTopLevelItem(row), 0));
        }
    // The answer of an earlier pick is wiped, as EndPick leaves the name untouched on a cancel and
    // the old one would be returned.
    pickedFrameName_.clear();

    // Out of the backdrop, modal until the window hides.
    kit::HideForm(this);
    setGeometry(place);
    // Qt applies a change of modality only to a hidden window, so this has to stand between the
    // hide above and the show below.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Set only after the hide above, so that hide cannot end the loop, and before the show, so any
    // later hide can.
    pickLoop_ = &loop;
    show();
    raise();
    activateWindow();
    loop.exec();
    // The loop lives on this stack frame. Clearing the pointer at once keeps a later hideEvent
    // from calling a loop that is gone.
    pickLoop_ = nullptr;
    // The loop can also end without a hide, as when the application quits, so the window may still
    // be showing here.
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);

    storage::EnableStatusBarLink(QStringLiteral("compactthumbnails"), this);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
        view->viewport()->unsetCursor();
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Replacing the title text is what ends picker mode; the lines around it undo the other
    // changes made for the pick.
    ShowCaption(WindowCaption, Qt::black);
    picButtons->show();
    setGeometry(saved);
    relayoutPending_ = true;
    // A window that was hidden before the pick stays hidden after it, with its old geometry
    // restored.
    if (wasVisible)
        kit::ShowForm(this);
    // The chooser's shadow goes with it: the backdrop's shadows are drawn again for the windows
    // that now show.
    kit::RenderShadows();
    return pickedFrameName_;
}

// Ends a pick with a frame, or cancels it when the name is empty. The name is stored before the
// window is hidden, because hideEvent then quits the loop and OpenSelectFrame returns what is
// stored.
void frmFrames::EndPick(const QString& frame)
{
    if (!frame.isEmpty())
        pickedFrameName_ = frame;
    kit::HideForm(this, true);
}

// ---- events -----------------------------------------------------------------------------------

bool frmFrames::PreviewKey(QKeyEvent* event)
{
    // Backspace is consumed during a pick too, though it does nothing there. Only while a name is
    // being edited does it pass on, so that it can delete a character.
    if (event->key() == Qt::Key_Backspace) {
        if (!InPickerMode() && !bEditingLabel) {
            // A failure on the way back to the menu is swallowed here, so no exception gets out
            // through Qt's event delivery; the key still counts as handled.
            try {
                FramesLinks().goBackToMenuScreen(0);
                if (QWidget* menu = kit::MainMenuWindow())
                    menu->activateWindow();
            } catch (const std::exception&) {
            }
        }
        return !bEditingLabel;
    }
    if (event->key() == Qt::Key_Escape && InPickerMode()) {
        EndPick(QString());
        return true;
    }
    return false;
}

// Handles the keys of both list views, where true means the view never sees the key. During a pick
// every key that gets this far is swallowed, so choosing is done with the mouse; Escape still
// works because PreviewKey comes first.
bool frmFrames::ListKey(QKeyEvent* event)
{
    if (InPickerMode())
        return true;
    // The name editor passes on the Return that ends it: it opens nothing.
    if (bEditingLabel)
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier) {
        LView->selectAll();
        return true;
    }
    // Ctrl+A together with a further modifier, such as Shift, is swallowed and selects nothing.
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier))
        return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // These keys need a single frame, so with several selected they end in a message. Delete, F5,
    // F7 and F1 are let through whatever the selection.
    if ((key == Qt::Key_F6 || key == Qt::Key_F2 || enter || key == Qt::Key_F4)
        && kit::ListViewHasMultipleSelection(LView)) {
        kit::ShowTooManyFramesSelected();
        return true;
    }
    switch (key) {
    case Qt::Key_Delete:
        RemoveSelectedFrames();
        return true;
    case Qt::Key_F2:
        StartRename();
        return true;
    case Qt::Key_F5:
        RefreshFramesWindow();
        return true;
    case Qt::Key_F4:
        mnuFrameTest_Click();
        return true;
    case Qt::Key_F6:
        ShowFrameProperties();
        return true;
    case Qt::Key_F7:
        mnuFrameDuplicate_Click();
        return true;
    case Qt::Key_F1:
        platform::ShowMessages(storage::OpenHelpIndex());
        return true;
    default:
        break;
    }
    if (enter) {
        OpenSelectedFrame();
        return true;
    }
    return false;
}

void frmFrames::ListMouseReleased(QMouseEvent* event)
{
    // A release on a row restarts the count, so it becomes 1; on empty space it only grows, for
    // example from 1 to 2. The double click handlers open a frame only at 1.
    if (ListView()->indexAt(event->position().toPoint()).isValid())
        iClickCount = 0;
    ++iClickCount;
    if (event->button() == Qt::RightButton) {
        if (InPickerMode())
            EndPick(QString());
        else
            ShowFrameMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && InPickerMode()) {
        // The press has already moved the selection by the time the button is released, so this is
        // the frame just clicked. With nothing selected the pick goes on.
        const QString frame = SelectedFrame();
        if (!frame.isEmpty())
            EndPick(frame);
    }
}

// Sets which entries are enabled each time, just before the menu opens. With two frames selected,
// Edit, Test, Properties, Rename and both effect submenus are greyed, while Duplicate and Remove
// stay usable. For a portable target the two submenus are greyed even with one frame.
void frmFrames::ShowFrameMenu(QPoint globalPos)
{
    const bool single = !kit::ListViewHasMultipleSelection(LView);
    for (const QString& name : {QStringLiteral("mnuFrameEdit"), QStringLiteral("mnuFrameTest"),
                                QStringLiteral("mnuFrameProperties"), QStringLiteral("mnuFrameRename")})
        mnuFrameModify->findChild<QAction*>(name)->setEnabled(single);
    const bool extras = single && !storage::IsPortableTarget();
    for (QAction* action : mnuFrameModify->actions())
        if (action->objectName() == QStringLiteral("mnuDialogue") || action->objectName() == QStringLiteral("mnuRWE"))
            action->setEnabled(extras);
    mnuFrameModify->exec(globalPos);
}

void frmFrames::ShowFoldersMenu(QPoint globalPos)
{
    mnuFolders->exec(globalPos);
}

// Sorts the events of the watched widgets: true stops an event here, false lets the widget handle
// it as usual. Keys are dealt with first, whichever widget they come from.
bool frmFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // This has to run before ListKey, which consumes everything during a pick and would leave
        // Escape unable to cancel it.
        if (PreviewKey(key))
            return true;
        if (watched == LView || watched == LIcons)
            return ListKey(key);
        return false;
    }
    if (watched == LView->viewport() || watched == LIcons->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            ListMouseReleased(static_cast<QMouseEvent*>(event));
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // In picker mode the right button only ends the pick, on its release.
            if (InPickerMode() && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
        }
        // The view still gets the event after the handler has run, so its own selecting and
        // dragging keep working.
        return false;
    }
    if (watched == TView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // One menu per right click: the node under the pointer lists its frames first.
            if (QTreeWidgetItem* node = TView->itemAt(mouse->position().toPoint())) {
                // The menu's folder commands follow the click: the node is made current and its
                // frames are listed before the menu opens. A click beside the nodes keeps the
                // current folder.
                TView->setCurrentItem(node);
                ListFramesOfFolder(node->text(0));
            }
            ShowFoldersMenu(mouse->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    if (watched == lblChooseFrame && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            kit::DragForm(this, mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

bool frmFrames::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The flag is cleared before the layout runs, so one request leads to one layout at the
        // next activation.
        if (relayoutPending_) {
            relayoutPending_ = false;
            ResizeAll();
            kit::RenderShadows();
        }
        ListView()->viewport()->update();
    }
    return QWidget::event(event);
}

// Catches Backspace and Escape when they reach the window itself instead of one of the filtered
// widgets.
void frmFrames::keyPressEvent(QKeyEvent* event)
{
    if (!PreviewKey(event))
        QWidget::keyPressEvent(event);
}

void frmFrames::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    // Only a press in the title band drags the window; the title label inside it is covered by
    // eventFilter.
    if (event->button() == Qt::LeftButton && event->position().y() < FramesTitleBand)
        kit::DragForm(this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void frmFrames::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), FramesTitleBand), QColor(236, 236, 236));
    // Asks whether the toolbar was hidden on purpose, as during a pick, and not whether it is on
    // screen now. Without it the height is 0 and the body starts right below the title band.
    const int bar = picButtons->isHidden() ? 0 : FramesToolbarHeight;
    // The button bar's frame lies below the toolbar strip and goes under the body's frame and bar.
    if (bar)
        kit::DrawWhiteFrame(painter, picButtons->geometry());
    kit::DrawToolWindowBody(painter, objectName(), size(), FramesTitleBand + bar, width());
}

void frmFrames::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeAll();
    kit::RenderShadows();
}

void frmFrames::closeEvent(QCloseEvent* event)
{
    // The system's close: the window is hidden, never destroyed, so its list stays.
    event->ignore();
    // During a pick the system's close is a cancel, and the settings are saved as well. Otherwise
    // it leads back to the menu, like Backspace.
    if (InPickerMode()) {
        EndPick(QString());
        Config_Save();
    } else {
        FramesLinks().goBackToMenuScreen(0);
    }
}

// Every hide passes through here, whether it comes from EndPick or from elsewhere, so a waiting
// pick cannot be left behind with its window gone. Outside a pick there is no loop and nothing
// more happens.
void frmFrames::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (pickLoop_)
        pickLoop_->quit();
}

// ---- the one window ---------------------------------------------------------------------------

frmFrames& FramesWindow()
{
    QPointer<frmFrames>& window = Instance();
    // The window is made on first use, and again on the first use after UnloadFramesWindow.
    if (!window)
        window = new frmFrames;
    return *window;
}

// For callers that must not bring the window into being; the result is null when it is not loaded.
frmFrames* FramesWindowIfLoaded()
{
    return Instance().data();
}

void UnloadFramesWindow()
{
    // Hidden and destroyed without a close request, which would mean the author's close.
    if (frmFrames* window = Instance().data()) {
        kit::HideForm(window);
        // The delete runs the destructor, which empties the list hooks, and the shared pointer
        // turns null by itself. References taken earlier from FramesWindow are invalid from here
        // on.
        delete window;
    }
}

// Makes the window if needed and blocks until the pick ends; an empty string means that no frame
// was chosen.
QString PickDestinationFrame(QPoint topLeft, const QString& buttonCaption)
{
    return FramesWindow().OpenSelectFrame(topLeft, buttonCaption);
}

} // namespace frame_editor
