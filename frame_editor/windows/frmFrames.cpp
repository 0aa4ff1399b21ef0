#include "frame_editor/windows/frmFrames.h"

#include "frame_editor/FrameListFiles.h"
#include "frame_editor/FramesWindowLayout.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/MainMenuState.h"
#include "shell/kit/ClickableLabel.h"
#include "shell/kit/DialogHelpers.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/cpvButton.h"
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
#include <QDir>
#include <QFileInfo>
#include <QDrag>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace frame_editor {
namespace {

using platform::MessageIcon;
using storage::AllFramesFolderName;
using storage::DefaultFolderName;

const QString PickerTitle = QStringLiteral("Choose the destination frame:");
// The name the tips give the window, in its title tab while it lists the frames.
const QString WindowCaption = QStringLiteral("Frames Management");
const QString FramesMimeType = QStringLiteral("application/x-varnholt-frame-names");
const QString RootKey = QStringLiteral("rootnode");
const QString DefaultKey = QStringLiteral("default");
constexpr int KeyRole = kit::ListViewKeyRole;

QString FolderKey(const QString& folder)
{
    return QStringLiteral("key_") + folder.toLower();
}

QString FrameKey(const QString& frame)
{
    return storage::MakeKeyFromName(frame.toLower());
}

QString WithDescription(const QString& text, const std::exception& error)
{
    return text + QStringLiteral("\n\n") + platform::ErrorText(error);
}

QString ApplicationTitle()
{
    return QStringLiteral("Varnholt");
}

QPointer<frmFrames>& Instance()
{
    static QPointer<frmFrames> window;
    return window;
}

// Picture files dropped from outside on the list become frames.
void AcceptFiles(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropFiles(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    CreateFramesFromDroppedFiles(paths);
}

// The list of frames: drags carry the selected frames' names in a format of our own.
class FrameListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFiles(event); }
    void dropEvent(QDropEvent* event) override { DropFiles(event); }
    QStringList mimeTypes() const override { return {FramesMimeType}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        QStringList names;
        for (QTreeWidgetItem* item : items)
            names << item->text(0);
        auto* data = new QMimeData;
        data->setData(FramesMimeType, names.join(u'\n').toUtf8());
        return data;
    }
};

// The same rows as pictures or a flowing list; drags take their data from the rows' own view.
class FrameIconView : public QListView {
public:
    using QListView::QListView;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFiles(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFiles(event); }
    void dropEvent(QDropEvent* event) override { DropFiles(event); }
};

// The folder tree: takes drops of frames dragged from the list, highlighting the node under the
// pointer.
class FolderTreeView : public QTreeWidget {
public:
    FolderTreeView(frmFrames* window, QWidget* parent) : QTreeWidget(parent), window_(window) {}
    QTreeWidgetItem* highlighted = nullptr;

    void SetHighlight(QTreeWidgetItem* node)
    {
        if (node == highlighted)
            return;
        if (highlighted)
            highlighted->setData(0, Qt::BackgroundRole, QVariant());
        highlighted = node;
        if (highlighted)
            highlighted->setBackground(0, palette().highlight().color().lighter(160));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(FramesMimeType))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!event->mimeData()->hasFormat(FramesMimeType)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        SetHighlight(itemAt(event->position().toPoint()));
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { SetHighlight(nullptr); }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(FramesMimeType)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        QTreeWidgetItem* node = highlighted;
        SetHighlight(nullptr);
        window_->DropFramesOnFolder(node);
    }

private:
    frmFrames* window_;
};

// The label editing of the list: the editor opens on F2 or the menu item only, and the window
// decides whether the row takes the typed name.
class FrameNameDelegate : public QStyledItemDelegate {
public:
    FrameNameDelegate(frmFrames* window, QTreeWidget* view) : QStyledItemDelegate(view), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        window_->bEditingLabel = true;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (running_)
            return;
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        running_ = true;
        // The row may move while the files are renamed; its index is kept across.
        const QPersistentModelIndex row(index);
        const QString text = line->text();
        if (window_->LView_AfterLabelEdit(text))
            model->setData(row, text);
        running_ = false;
    }

private:
    frmFrames* window_;
    mutable bool running_ = false;
};

// The splitter: dragged with the mouse and dropped on the tree or the list.
class Splitter : public QWidget {
public:
    Splitter(frmFrames* window, QWidget* parent) : QWidget(parent), window_(window)
    {
        setObjectName(QStringLiteral("FrameResize"));
        setCursor(Qt::SizeHorCursor);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        setPalette(colours);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint global = event->globalPosition().toPoint();
        const QPoint inTree = window_->TView->mapFromGlobal(global);
        const QPoint inList = window_->LView->mapFromGlobal(global);
        if (window_->TView->rect().contains(inTree))
            window_->SplitterDroppedOnTree(inTree.x());
        else if (window_->LView->rect().contains(inList))
            window_->SplitterDroppedOnList(inList.x());
    }

private:
    frmFrames* window_;
};

// The pictures are made once: every listing and tree load uses them for each row.
const QIcon& FolderIcon()
{
    static const QIcon icon = [] {
        QIcon folder;
        folder.addPixmap(QApplication::style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
        folder.addPixmap(QApplication::style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
        return folder;
    }();
    return icon;
}

const QIcon& FrameIcon()
{
    static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

// A thumbnail as a row's picture: shown as it is when the row is selected too (the text shows the
// selection), never tinted.
QIcon ThumbnailIcon(const QPixmap& picture)
{
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

// A thumbnail file's picture, read afresh (a file made again within the same second must not come
// from a cache of pictures keyed by name and time); null when it is missing or unreadable.
QPixmap LoadThumbnail(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QPixmap();
    return QPixmap::fromImage(QImage(file, "BMP"));
}

// A row of the list: the frame's name, its folder, its key (none when empty).
QTreeWidgetItem* NewFrameRow(const QString& frame, const QString& folder, const QString& key)
{
    auto* item = new QTreeWidgetItem({frame, folder});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, FrameIcon());
    item->setData(0, frmFrames::IconKeyRole, QStringLiteral("1"));
    if (!key.isEmpty())
        item->setData(0, KeyRole, key);
    return item;
}

FramesWindowLinks DefaultLinks()
{
    FramesWindowLinks links;
    links.goBackToMenuScreen = [](int panel) {
        if (auto* menu = qobject_cast<shell::frmMenu*>(kit::MainMenuWindow()))
            menu->GoBackToMenuScreen(panel);
    };
    links.testRunProject = [](const QString& frame) { return shell::EditorTestRuns::Instance().TestRunProject(frame); };
    links.createNewFrames = AddFramesFromPictures;
    links.organizeFrames = [] { return true; };
    links.showBrowser = [] {};
    links.editDialogue = [](const QString&) {};
    links.setRipplingWater = [](const QString&) { shell::LaterWindows().ShowRipplingWaterWizard(); };
    links.askForText = [](const QString& prompt, const QString& title, const QString& proposed) {
        return storage::OpenFileDialogs().askText(prompt, title, proposed);
    };
    return links;
}

} // namespace

FramesWindowLinks& FramesLinks()
{
    static FramesWindowLinks links = DefaultLinks();
    return links;
}

void ResetFramesLinks()
{
    FramesLinks() = DefaultLinks();
}

frmFrames::frmFrames(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFrames"));
    setWindowTitle(QStringLiteral("Frames"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setMinimumSize(1, 1);

    lblChooseFrame = new QLabel(this);
    lblChooseFrame->setObjectName(QStringLiteral("lblChooseFrame"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSizeF(9);
    titleFont.setBold(true);
    lblChooseFrame->setFont(titleFont);
    lblChooseFrame->move(8, 3);
    lblChooseFrame->installEventFilter(this);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    cpvButton13 = new kit::cpvButton(picButtons);
    cpvButton13->setObjectName(QStringLiteral("cpvButton13"));
    cpvButton13->setText(QStringLiteral("  Create New Frames...           (by importing pictures)"));
    cpvButton1 = new kit::cpvButton(picButtons);
    cpvButton1->setObjectName(QStringLiteral("cpvButton1"));
    cpvButton1->setText(QStringLiteral("  Edit Selected Frame...           (add hotspots and more)"));
    connect(cpvButton13, &QAbstractButton::clicked, this, [] { FramesLinks().createNewFrames(); });
    connect(cpvButton1, &QAbstractButton::clicked, this, [this] {
        if (SingleFrameCheck())
            OpenSelectedFrame();
    });

    fmeContainer = new QWidget(this);
    fmeContainer->setObjectName(QStringLiteral("fmeContainer"));

    auto* tree = new FolderTreeView(this, fmeContainer);
    TView = tree;
    TView->setObjectName(QStringLiteral("TView"));
    TView->setHeaderHidden(true);
    // Folder names are never cut: a narrow tree scrolls sideways instead.
    TView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TView->header()->setStretchLastSection(false);
    TView->setAcceptDrops(true);
    TView->setDropIndicatorShown(false);
    TView->viewport()->installEventFilter(this);
    TView->installEventFilter(this);
    connect(TView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { ListFramesOfFolder(node->text(0)); });

    FrameResize = new Splitter(this, fmeContainer);
    FrameResize->resize(5, 10);

    LView = new FrameListView(fmeContainer);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setColumnCount(2);
    LView->setHeaderLabels({QStringLiteral("Frame Name"), QStringLiteral("Folder")});
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LView->setDragEnabled(true);
    LView->setDragDropMode(QAbstractItemView::DragOnly);
    LView->setAcceptDrops(true);
    LView->setSortingEnabled(true);
    LView->sortByColumn(0, Qt::AscendingOrder);
    LView->setItemDelegateForColumn(0, new FrameNameDelegate(this, LView));
    LView->header()->resizeSection(0, LView->header()->defaultSectionSize() * 3 / 2);
    LView->installEventFilter(this);
    LView->viewport()->installEventFilter(this);
    connect(LView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (iClickCount == 1 && !SelectedFrame().isEmpty() && !InPickerMode())
            OpenSelectedFrame();
    });
    connect(LView->itemDelegateForColumn(0), &QAbstractItemDelegate::closeEditor, this,
            [this] { bEditingLabel = false; });

    LIcons = new FrameIconView(fmeContainer);
    LIcons->setObjectName(QStringLiteral("LIcons"));
    LIcons->setModel(LView->model());
    LIcons->setSelectionModel(LView->selectionModel());
    LIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click selects the whole row, both columns, as the list's rows are selected: a row with
    // only its name selected would show highlighted here while its item counts as unselected.
    LIcons->setSelectionBehavior(QAbstractItemView::SelectRows);
    LIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LIcons->setMovement(QListView::Static);
    LIcons->setResizeMode(QListView::Adjust);
    // Items are measured one by one: a row's picture may change after it was laid out.
    LIcons->setWordWrap(true);
    LIcons->setDragEnabled(true);
    LIcons->setDragDropMode(QAbstractItemView::DragOnly);
    LIcons->setAcceptDrops(true);
    auto* iconNames = new FrameNameDelegate(this, LView);
    LIcons->setItemDelegate(iconNames);
    LIcons->installEventFilter(this);
    LIcons->viewport()->installEventFilter(this);
    LIcons->hide();
    connect(LIcons, &QListView::doubleClicked, this, [this] {
        if (iClickCount == 1 && !SelectedFrame().isEmpty() && !InPickerMode())
            OpenSelectedFrame();
    });
    connect(iconNames, &QAbstractItemDelegate::closeEditor, this, [this] { bEditingLabel = false; });

    ButtonMinimize = new kit::ClickableLabel(this);
    ButtonMinimize->setObjectName(QStringLiteral("ButtonMinimize"));
    ButtonMinimize->setPixmap(QPixmap::fromImage(kit::Skin().ButtonMinimize));
    ButtonMinimize->setToolTip(QStringLiteral("Minimize Varnholt"));
    ButtonMinimize->adjustSize();
    connect(ButtonMinimize, &kit::ClickableLabel::clicked, this, [this] {
        if (!InPickerMode()) {
            kit::MinimizeEditor();
            return;
        }
        platform::ShowMessage(
            QStringLiteral("You cannot minimize the program while selecting a destination frame.\n\nTo minimize the "
                           "program, press \"Esc\", then click \"Cancel\", and then click the Minimize button again."),
            MessageIcon::Information);
    });
    ButtonClose = new kit::ClickableLabel(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setPixmap(QPixmap::fromImage(kit::Skin().ButtonClose));
    ButtonClose->setToolTip(QStringLiteral("Close"));
    ButtonClose->adjustSize();
    connect(ButtonClose, &kit::ClickableLabel::clicked, this, [this] {
        if (InPickerMode())
            EndPick(QString());
        else
            FramesLinks().goBackToMenuScreen(9);
    });

    AddStatusBarLink(QStringLiteral("Show Folders"), QStringLiteral("showfolders"));
    AddStatusBarLink(QStringLiteral("Hide Folders"), QStringLiteral("hidefolders"));
    AddStatusBarLink(QStringLiteral("Create New Folder"), QStringLiteral("createnewfolder"));
    AddStatusBarLink(QStringLiteral("Compact Thumbnails View..."), QStringLiteral("compactthumbnails"));
    AddStatusBarLink(QStringLiteral("Change View Style"), QStringLiteral("changeviewstyle"));
    storage::DisableStatusBarLink(QStringLiteral("showfolders"), this);

    grip_ = new QSizeGrip(this);
    grip_->resize(22, FramesStatusBar);

    TimerShowFrameProperties = new QTimer(this);
    TimerShowFrameProperties->setSingleShot(true);
    TimerShowFrameProperties->setInterval(100);
    connect(TimerShowFrameProperties, &QTimer::timeout, this, [this] { ShowFrameProperties(); });
    TimerFixDisplayBug = new QTimer(this);
    TimerFixDisplayBug->setSingleShot(true);
    TimerFixDisplayBug->setInterval(10);
    connect(TimerFixDisplayBug, &QTimer::timeout, this, [this] { ListView()->viewport()->update(); });

    BuildMenus();
    InstallFramesListHooks();
    ShowCaption(WindowCaption, Qt::black);
    resize(640, 480);
    ResizeAll();
}

frmFrames::~frmFrames()
{
    FramesList() = {};
}

void frmFrames::InstallFramesListHooks()
{
    FramesListHooks& hooks = FramesList();
    hooks.selectedFolder = [this] {
        const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
        return nodes.isEmpty() ? QString() : nodes.first()->text(0);
    };
    hooks.hasRow = [this](const QString& key) { return kit::ListViewKeyExists(LView, key); };
    hooks.refresh = [this] { RefreshFramesWindow(); };
    hooks.addSelectedRow = [this](const QString& frame, const QString& folder) {
        kit::DeselectAllListItems(LView);
        AddFrameRow(frame, folder, true);
    };
    hooks.updateOneThumbnail = [this](const QString& frame) { UpdateOneThumbnail(frame); };
    hooks.goBackToMenuScreen = [] { FramesLinks().goBackToMenuScreen(0); };
    hooks.enableMenuAndFramesWindow = [this](bool enabled) {
        setEnabled(enabled);
        if (QWidget* menu = kit::MainMenuWindow())
            menu->setEnabled(enabled);
    };
}

kit::ClickableLabel* frmFrames::AddStatusBarLink(const QString& caption, const QString& tag)
{
    kit::ClickableLabel* link = kit::NewStatusBarLink(this, caption, tag, static_cast<int>(lblStatusBarLink.size()));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.4);
    font.setUnderline(true);
    link->setFont(font);
    link->adjustSize();
    connect(link, &kit::ClickableLabel::clicked, this,
            [this, link] { StatusBarLinkClicked(link->property("Tag").toString().toLower()); });
    lblStatusBarLink.append(link);
    return link;
}

void frmFrames::BuildMenus()
{
    mnuFrameModify = new QMenu(QStringLiteral("Modify frame"), this);
    auto add = [this](QMenu* menu, const QString& caption, const QString& name, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(mnuFrameModify, QStringLiteral("Edit... (Double-click or press Enter)"), QStringLiteral("mnuFrameEdit"), [this] {
        if (SingleFrameCheck())
            OpenSelectedFrame();
    });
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

// ---- settings and listing ---------------------------------------------------------------------

bool frmFrames::FoldersShown() const
{
    return storage::IsStatusBarLinkEnabled(QStringLiteral("hidefolders"), const_cast<frmFrames*>(this));
}

void frmFrames::LoadFramesWindowSettings()
{
    const storage::FramesViewSettings views = storage::ReadFramesViewSettings();
    if (views.viewFolder) {
        storage::EnableStatusBarLink(QStringLiteral("hidefolders"), this);
        storage::DisableStatusBarLink(QStringLiteral("showfolders"), this);
    } else {
        storage::EnableStatusBarLink(QStringLiteral("showfolders"), this);
        storage::DisableStatusBarLink(QStringLiteral("hidefolders"), this);
    }
    const bool checks[5] = {views.thumbnails, views.view[0], views.view[1], views.view[2], views.view[3]};
    int checked = 0;
    for (int i = 4; i >= 1; --i)
        if (checks[i])
            checked = i;
    for (int i = 0; i < mnuView.size(); ++i)
        mnuView[i]->setChecked(i == checked);
    UpdateViewStyle();

    const platform::SettingsStore store;
    auto twips = [&store](const QString& key) -> std::optional<int> {
        bool ok = false;
        const int value = store.GetSetting(QStringLiteral("Settings"), QStringLiteral("A"), key).toInt(&ok);
        return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
    };
    const std::optional<int> savedTreeWidth = twips(QStringLiteral("frmFrames.TView.Width"));
    QRect menuFrame(0, 0, 0, 0);
    if (QWidget* menu = kit::MainMenuWindow())
        menuFrame = menu->frameGeometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(FramesWindowPlacement(menuFrame, workArea, twips(QStringLiteral("frmFrames.Width")),
                                      twips(QStringLiteral("frmFrames.Height"))));
    LoadFoldersTree();
    // Without a saved width the tree is 160 pixels wide, or as wide as its folder names need.
    treeWidth_ = savedTreeWidth ? *savedTreeWidth / 15
                                : std::max(160, TView->header()->sectionSize(0) + 2 * TView->frameWidth() + 2);
    ResizeAll();
}

QString frmFrames::GetSelectedFolder() const
{
    const QString stored = storage::ReadProjectSetting(storage::ProjectSectionKey::SelectedFolder);
    if (stored.isEmpty())
        return AllFramesFolderName();
    if (stored.compare(DefaultFolderName(), Qt::CaseInsensitive) == 0)
        return DefaultFolderName();
    const QString key = FolderKey(stored);
    for (int i = 0; TView->topLevelItemCount() > 0 && i < TView->topLevelItem(0)->childCount(); ++i)
        if (TView->topLevelItem(0)->child(i)->data(0, KeyRole).toString() == key)
            return stored.toLower();
    return AllFramesFolderName();
}

void frmFrames::LoadFoldersTree()
{
    TView->clear();
    const QIcon& icon = FolderIcon();
    auto* root = new QTreeWidgetItem(TView, {AllFramesFolderName()});
    root->setData(0, KeyRole, RootKey);
    root->setIcon(0, icon);
    auto addNode = [&](const QString& text, const QString& key) {
        auto* node = new QTreeWidgetItem(root, {text});
        node->setData(0, KeyRole, key);
        node->setIcon(0, icon);
    };
    addNode(DefaultFolderName(), DefaultKey);
    try {
        for (const QString& folder : storage::ReadFrameFolders())
            addNode(folder, FolderKey(folder));
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Error loading folders tree."), error), MessageIcon::Warning,
                              QStringLiteral("Error"));
    }
    root->setExpanded(true);
    root->sortChildren(0, Qt::AscendingOrder);
    if (shell::MainMenu().FramesListLoaded) {
        SelectFolderNode(RootKey);
        return;
    }
    const QString folder = GetSelectedFolder();
    if (folder == DefaultFolderName())
        SelectFolderNode(DefaultKey);
    else if (folder == AllFramesFolderName())
        SelectFolderNode(RootKey);
    else
        SelectFolderNode(FolderKey(folder));
}

void frmFrames::SelectFolderNode(const QString& key)
{
    QTreeWidgetItemIterator it(TView);
    for (; *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key) {
            TView->setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    }
}

QString frmFrames::SelectedFolderKey() const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    return nodes.isEmpty() ? QString() : nodes.first()->data(0, KeyRole).toString();
}

void frmFrames::ListFramesOfFolder(const QString& folder)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        const QList<storage::FrameAssignment> rows = storage::ListFramesOfFolder(folder);
        LView->setSortingEnabled(false);
        LView->clear();
        QSet<QString> keys;
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.size());
        for (const storage::FrameAssignment& row : rows) {
            // A second frame whose key is taken gets none.
            const QString key = FrameKey(row.frame);
            items.append(NewFrameRow(row.frame, row.folder, keys.contains(key) ? QString() : key));
            keys.insert(key);
        }
        LView->addTopLevelItems(items);
        LView->setSortingEnabled(true);
        if (LView->topLevelItemCount() > 0)
            SelectRow(LView->topLevelItem(0), QItemSelectionModel::ClearAndSelect);
        UpdateViewStyle();
    } catch (const std::exception& error) {
        LView->setSortingEnabled(true);
        platform::ShowMessage(WithDescription(QStringLiteral("Error loading list of frames."), error),
                              MessageIcon::Warning, QStringLiteral("Error"));
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmFrames::AddFrameRow(const QString& frame, const QString& folder, bool select)
{
    const QString key = FrameKey(frame);
    QTreeWidgetItem* item = NewFrameRow(frame, folder, kit::ListViewKeyExists(LView, key) ? QString() : key);
    LView->addTopLevelItem(item);
    if (select)
        SelectRow(item, QItemSelectionModel::Select);
}

void frmFrames::ShowCaption(const QString& caption, const QColor& colour)
{
    QPalette palette = lblChooseFrame->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblChooseFrame->setPalette(palette);
    lblChooseFrame->setText(caption);
    lblChooseFrame->adjustSize();
}

void frmFrames::SelectRow(QTreeWidgetItem* item, QItemSelectionModel::SelectionFlag how)
{
    // The row that shows highlighted is also the current one: a click or a double click on it
    // then keeps it selected in every view style.
    LView->setCurrentItem(item, 0, how | QItemSelectionModel::Rows);
}

QTreeWidgetItem* frmFrames::FindFrameRow(const QString& frame) const
{
    const QString key = FrameKey(frame);
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->data(0, KeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return LView->topLevelItem(i);
    return nullptr;
}

void frmFrames::RefreshFramesWindow()
{
    UpdateViewStyle();
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    if (FoldersShown() && !nodes.isEmpty())
        ListFramesOfFolder(nodes.first()->text(0));
    else
        ListFramesOfFolder(AllFramesFolderName());
}

// ---- view styles and thumbnails ---------------------------------------------------------------

int frmFrames::CheckedViewStyle() const
{
    for (int i = 0; i < mnuView.size(); ++i)
        if (mnuView[i]->isChecked())
            return i;
    return -1;
}

QAbstractItemView* frmFrames::ListView() const
{
    if (LIcons->isHidden())
        return LView;
    return LIcons;
}

void frmFrames::mnuView_Click(int index)
{
    for (int i = 0; i < mnuView.size(); ++i)
        mnuView[i]->setChecked(i == index);
    UpdateViewStyle();
}

void frmFrames::SetRowPicture(QTreeWidgetItem* row, const QString& key, const QIcon& picture)
{
    row->setIcon(0, picture);
    row->setData(0, IconKeyRole, key);
}

void frmFrames::ForceControlRedraw()
{
    ListView()->viewport()->update();
}

void frmFrames::UpdateViewStyle()
{
    try {
        const int style = CheckedViewStyle();
        if (style >= 0) {
            const bool details = style == Details;
            QAbstractItemView* before = ListView();
            const bool hadFocus = before->hasFocus();
            LIcons->setHidden(details);
            LView->setHidden(!details);
            if (style == Thumbnails || style == LargeIcons) {
                LIcons->setViewMode(QListView::IconMode);
                LIcons->setFlow(QListView::LeftToRight);
                LIcons->setWrapping(true);
                const QSize icon = style == Thumbnails ? QSize(ThumbnailWidth, ThumbnailHeight) : QSize(32, 32);
                LIcons->setIconSize(icon);
                LIcons->setGridSize(QSize(std::max(icon.width() + 16, 96),
                                          icon.height() + 2 * LIcons->fontMetrics().height() + 10));
            } else if (style == SmallIcons || style == List) {
                LIcons->setViewMode(QListView::ListMode);
                LIcons->setFlow(style == SmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
                LIcons->setWrapping(true);
                LIcons->setIconSize(QSize(16, 16));
                LIcons->setGridSize(QSize());
            }
            if (hadFocus)
                ListView()->setFocus();
        }
        if (style == Thumbnails) {
            ViewThumbnails();
        } else {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)})
                view->setPalette(QPalette());
            // Rows that already show the frame icon are left alone: a long list is not repainted
            // row by row.
            const QString frameIcon = QStringLiteral("1");
            for (int i = 0; i < LView->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = LView->topLevelItem(i);
                if (row->data(0, IconKeyRole).toString() != frameIcon)
                    SetRowPicture(row, frameIcon, FrameIcon());
            }
            QGuiApplication::restoreOverrideCursor();
        }
        ForceControlRedraw();
    } catch (const std::exception& error) {
        QGuiApplication::restoreOverrideCursor();
        platform::ShowMessage(WithDescription(QStringLiteral("Error updating view style."), error),
                              MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmFrames::ViewThumbnails()
{
    bool busy = false;
    try {
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
            QPalette white = view->palette();
            white.setColor(QPalette::Base, Qt::white);
            white.setColor(QPalette::Text, Qt::black);
            view->setPalette(white);
        }
        RefreshThumbnails(this);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        busy = true;
        ImgListThumbs.clear();
        const QString folder = storage::ProjectPaths().ThumbnailsPath;
        for (int i = 0; i < LView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = LView->topLevelItem(i);
            const QString file = folder + row->text(0) + QStringLiteral(".bmp");
            const QPixmap picture = LoadThumbnail(file);
            if (picture.isNull())
                continue;
            const QString key = storage::MakeKeyFromName(row->text(0));
            ImgListThumbs.insert(key, picture);
            SetRowPicture(row, key, ThumbnailIcon(picture));
        }
        QGuiApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        platform::ShowMessage(
            platform::ErrorText(error)
                + QStringLiteral("\n\nAn error has occurred while trying to display the thumbnails. If your project "
                                 "contains a high number of frames, you may be able to solve the problem by "
                                 "organizing the frames into sub-folders (click \"View Folders\") or by changing "
                                 "the \"View Style\"."),
            MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmFrames::UpdateOneThumbnail(const QString& frame)
{
    try {
        // The thumbnail's name may differ from the one given in letter case.
        storage::DeleteFileIfExists(platform::ResolvePath(ThumbnailPath(frame)));
        QTreeWidgetItem* row = FindFrameRow(frame);
        if (!row)
            return;
        if (CheckedViewStyle() != Thumbnails) {
            SetRowPicture(row, QStringLiteral("1"), FrameIcon());
            return;
        }
        RefreshThumbnails(this);
        const QString file = platform::ResolvePath(ThumbnailPath(frame));
        const QPixmap picture = LoadThumbnail(file);
        if (picture.isNull())
            return;
        ++ThumbnailUpdateCount;
        const QString key = frame + QStringLiteral(" update #") + QString::number(ThumbnailUpdateCount);
        ImgListThumbs.insert(key, picture);
        // The refresh may have listed the rows anew.
        if ((row = FindFrameRow(frame)))
            SetRowPicture(row, key, ThumbnailIcon(picture));
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Error updating the thumbnail."), error),
                              MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmFrames::mnuRecreateThumbnails_Click()
{
    if (CheckedViewStyle() != Thumbnails) {
        platform::ShowMessage(QStringLiteral("You must first click \"Thumbnails\" from the \"View Style\" menu."),
                              MessageIcon::Information);
        return;
    }
    if (platform::ShowMessage(
            QStringLiteral("In order to recreate the thumbnails, all the files that are located in the \"thumbnails\" "
                           "sub-folder of the project folder will be removed. The operation may take a few minutes."
                           "\n\nClick OK to continue..."),
            MessageIcon::Information, QStringLiteral("Warning"), platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    try {
        const QDir folder(storage::ProjectPaths().ThumbnailsPath);
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden))
            if (file.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
                storage::DeleteFileIfExists(file.filePath());
        UpdateViewStyle();
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Error recreating thumbnails."), error),
                              MessageIcon::Critical, QStringLiteral("Error"));
    }
}

void frmFrames::MoveSelectedFramesToFolder(const QString& folder)
{
    storage::MoveFramesToFolder(SelectedFrames(), folder);
}

void frmFrames::Config_Save()
{
    FramesWindowState state;
    state.sizeTwips = size() * 15;
    state.foldersShown = FoldersShown();
    for (int i = 0; i < mnuView.size() && i < 5; ++i)
        state.views[i] = mnuView[i]->isChecked();
    state.treeWidthTwips = treeWidth_ * 15;
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    state.selectedFolder = nodes.isEmpty() ? QString() : nodes.first()->text(0);
    SaveFramesWindowSettings(state);
}

void frmFrames::ResizeAll()
{
    const bool shown = FoldersShown();
    TView->setVisible(shown);
    FrameResize->setVisible(shown);
    if (shown)
        storage::EnableStatusBarLink(QStringLiteral("createnewfolder"), this);
    else
        storage::DisableStatusBarLink(QStringLiteral("createnewfolder"), this);

    const kit::SkinPictures& skin = kit::Skin();
    FramesLayoutInput input;
    input.inner = size();
    input.edges = QMargins(skin.imgWF_Left.width(), skin.imgWF_Top.height(), skin.imgWF_Right.width(),
                           skin.imgWF_Bottom.height());
    input.treeWidth = treeWidth_;
    input.splitterWidth = FrameResize->width();
    input.foldersShown = shown;
    input.toolbarShown = !picButtons->isHidden();
    const FramesLayout layout = LayOutFramesWindow(input);
    fmeContainer->setGeometry(layout.container);
    FrameResize->setGeometry(layout.splitter);
    TView->setGeometry(layout.tree);
    LView->setGeometry(layout.list);
    LIcons->setGeometry(layout.list);
    picButtons->setGeometry(layout.toolbar);

    // The two toolbar buttons side by side, each as wide as the longest line of its caption.
    int left = 8;
    for (kit::cpvButton* button : {cpvButton13, cpvButton1}) {
        int width = button->sizeHint().width();
        for (const QString& line : kit::cpvButton::FaceLines(button->text()))
            width = std::max(width, button->fontMetrics().horizontalAdvance(line) + 16);
        button->setGeometry(left, 8, width, FramesToolbarHeight - 16);
        left += width + 8;
    }
    lblChooseFrame->adjustSize();
    kit::PlaceCloseAndMinimizeButtons(this, false);
    kit::PlaceStatusBarLinks(this, false);
    grip_->move(width() - grip_->width(), height() - grip_->height());
    grip_->raise();
    update();
}

// ---- frame commands ---------------------------------------------------------------------------

QString frmFrames::SelectedFrame() const
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    return item ? item->text(0) : QString();
}

QStringList frmFrames::SelectedFrames() const
{
    QStringList names;
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->isSelected())
            names << LView->topLevelItem(i)->text(0);
    return names;
}

bool frmFrames::SingleFrameCheck()
{
    if (kit::ListViewHasMultipleSelection(LView)) {
        kit::ShowTooManyFramesSelected();
        return false;
    }
    if (!SelectedFrame().isEmpty())
        return true;
    kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
    return false;
}

void frmFrames::OpenSelectedFrame()
{
    const QString frame = SelectedFrame();
    if (!frame.isEmpty())
        shell::LaterWindows().OpenFrameInEditor(frame);
}

void frmFrames::ShowFrameProperties()
{
    TimerShowFrameProperties->stop();
    const QString frame = SelectedFrame();
    if (!frame.isEmpty())
        shell::LaterWindows().ShowFrameProperties(frame);
}

void frmFrames::mnuFrameTest_Click()
{
    if (!SingleFrameCheck())
        return;
    storage::RunningMode().TestStartedFromMenu = false;
    if (!FramesLinks().testRunProject(SelectedFrame()))
        return;
    shell::MinimizeTutorial();
    shell::HideEditorForTestRun();
    if (!storage::RunningMode().FullScreenEditor)
        kit::HideForm(this);
}

void frmFrames::StartRename()
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    if (!item)
        return;
    LView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (ListView() == LIcons)
        LIcons->edit(LView->model()->index(LView->indexOfTopLevelItem(item), 0));
    else
        LView->editItem(item, 0);
}

bool frmFrames::LView_AfterLabelEdit(const QString& newText)
{
    bEditingLabel = false;
    QTreeWidgetItem* selected = kit::GetSelectedListItem(LView);
    if (!selected)
        return true;
    const QString oldName = selected->text(0);
    if (newText.isEmpty() || newText.compare(oldName, Qt::CaseInsensitive) == 0)
        return false;
    if (RefuseFrameName(newText))
        return false;
    if (FrameExists(newText)) {
        platform::ShowMessage(QStringLiteral("Cannot rename '") + oldName
                                  + QStringLiteral("': A frame with the name you specified already exists. Specify a "
                                                   "different name."),
                              MessageIcon::Critical, QStringLiteral("Error Renaming Frame"));
        return false;
    }
    try {
        RenameFrameFiles(oldName, newText);
        selected->setData(0, KeyRole, FrameKey(newText));
        storage::RenameFrameAssignment(oldName, newText);
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("An error has occurred while renaming the frame."), error),
                              MessageIcon::Critical);
        return false;
    }
    TimerFixDisplayBug->start();
    return true;
}

QString frmFrames::FolderForNewFrames() const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    if (nodes.isEmpty() || nodes.first()->data(0, KeyRole).toString() == RootKey)
        return DefaultFolderName();
    return nodes.first()->text(0);
}

void frmFrames::DuplicateFrame(const QString& frame, bool silent)
{
    QString clone;
    try {
        clone = ProposeCloneName(frame, FrameExists);
        if (!silent) {
            clone = AskFreeFrameName(FramesLinks().askForText, QStringLiteral("Give a name to the clone:"),
                                     QStringLiteral("Duplicate '") + frame + u'\'', clone, false);
            if (clone.isEmpty())
                return;
        }
        DuplicateFrameFiles(frame, clone);
        const QString folder = FolderForNewFrames();
        if (!TView->selectedItems().isEmpty())
            storage::AssignFrameToFolder(clone, folder);
        if (!silent)
            kit::DeselectAllListItems(LView);
        if (FindFrameRow(clone)) {
            RefreshFramesWindow();
        } else {
            AddFrameRow(clone, folder, true);
        }
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Unable to copy '") + frame + QStringLiteral("' to '") + clone
                                                  + QStringLiteral("'. Verify that the specified frame does not "
                                                                   "already exist and that the project folder is not "
                                                                   "Read-Only."),
                                              error),
                              MessageIcon::Critical, QStringLiteral("Error Copying Frame"));
        RefreshFramesWindow();
    }
}

void frmFrames::mnuFrameDuplicate_Click()
{
    const QStringList frames = SelectedFrames();
    if (frames.isEmpty()) {
        kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
        return;
    }
    if (frames.size() == 1) {
        DuplicateFrame(frames.first(), false);
        return;
    }
    // The selection is taken once: clones join the sorted list while the frames are copied.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        DuplicateFrame(*it, true);
        if (QTreeWidgetItem* row = FindFrameRow(*it))
            row->setSelected(false);
    }
}

void frmFrames::RemoveFrame(const QString& frame)
{
    try {
        RemoveFrameFiles(frame);
        delete FindFrameRow(frame);
        storage::RemoveFrameAssignment(frame);
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Unable to completely remove '")
                                                  + storage::ProjectPaths().FramesPath + frame + QStringLiteral("'."),
                                              error),
                              MessageIcon::Critical, QStringLiteral("Error Removing Frame"));
        RefreshFramesWindow();
    }
}

void frmFrames::RemoveSelectedFrames()
{
    const QStringList frames = SelectedFrames();
    if (frames.isEmpty()) {
        kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
        return;
    }
    const QString note = QStringLiteral("NOTE: The frame background and all the other graphic files will NOT be "
                                        "deleted automatically. To remove them, click \"Manage Resources\" from the "
                                        "Project Menu on the left.");
    platform::SkinnedMessageRequest request;
    request.buttons = {QStringLiteral("Delete"), QStringLiteral(" Cancel")};
    request.placement = platform::SkinnedPlacement::ScreenCentre;
    if (frames.size() > 1) {
        request.title = QStringLiteral("Confirm frames removal?");
        request.icon = platform::SkinnedIcon::Question;
        request.text = QStringLiteral("This will delete all the selected frames, and all their hotspots.\n\n") + note
                       + QStringLiteral("\n\nClick 'Delete' to confirm.");
    } else {
        request.title = QStringLiteral("Confirm frame removal?");
        request.icon = platform::SkinnedIcon::Warning;
        request.text = QStringLiteral("This will delete the frame '") + frames.first()
                       + QStringLiteral(".fme', and all its hotspots.\n\n") + note
                       + QStringLiteral("\n\nClick 'Delete' to confirm.");
    }
    if (platform::ShowMessageBox(request).toLower() != QStringLiteral("delete"))
        return;
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        RemoveFrame(*it);
}

// ---- folders ----------------------------------------------------------------------------------

void frmFrames::CreateFolderAndList()
{
    const QString name = storage::CreateFrameFolder(FramesLinks().askForText).toLower();
    if (name.isEmpty())
        return;
    try {
        LoadFoldersTree();
        SelectFolderNode(FolderKey(name));
        RefreshFramesWindow();
    } catch (const std::exception&) {
        // The folder is saved; a failure to show it is passed over.
    }
}

void frmFrames::mnuFolderAdd_Click()
{
    CreateFolderAndList();
}

QTreeWidgetItem* frmFrames::FolderToChange(const QString& verb) const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    if (nodes.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must select the folder you wish to %1.").arg(verb),
                              MessageIcon::Information, QStringLiteral("Folder Not Selected"));
        return nullptr;
    }
    const QString key = nodes.first()->data(0, KeyRole).toString();
    if (key == RootKey || key == DefaultKey) {
        platform::ShowMessage(
            QStringLiteral("The folder you have selected cannot be %1d. Please select another folder.").arg(verb),
            MessageIcon::Information, QStringLiteral("Invalid Folder"));
        return nullptr;
    }
    return nodes.first();
}

void frmFrames::mnuFolderRemove_Click()
{
    QTreeWidgetItem* node = FolderToChange(QStringLiteral("remove"));
    if (!node || !storage::RemoveFrameFolder(node->text(0)))
        return;
    LoadFoldersTree();
    SelectFolderNode(RootKey);
    RefreshFramesWindow();
}

void frmFrames::mnuFolderRename_Click()
{
    QTreeWidgetItem* node = FolderToChange(QStringLiteral("rename"));
    if (!node)
        return;
    const QString name = storage::RenameFrameFolder(node->text(0), FramesLinks().askForText);
    if (!name.isEmpty())
        node->setText(0, name);
}

void frmFrames::mnuFoldersRefresh_Click()
{
    LoadFoldersTree();
    RefreshFramesWindow();
}

void frmFrames::mnuFramesOrganize_Click()
{
    QCoreApplication::processEvents();
    if (!FramesLinks().organizeFrames())
        RefreshFramesWindow();
}

void frmFrames::DropFramesOnFolder(QTreeWidgetItem* node)
{
    if (!node)
        return;
    try {
        if (node->text(0).compare(AllFramesFolderName(), Qt::CaseInsensitive) == 0
            && platform::ShowMessage(QStringLiteral("The selected frame(s) will be moved to the Default Folder.\n\n"
                                                    "Click OK to continue."),
                                     MessageIcon::Information, QStringLiteral("Move Frame(s)"),
                                     platform::MessageButtons::OkCancel)
                   != platform::AnswerOk)
            return;
        MoveSelectedFramesToFolder(node->text(0));
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Error moving frame(s)."), error), MessageIcon::Critical,
                              QStringLiteral("Error"));
    }
    RefreshFramesWindow();
}

void frmFrames::SplitterDroppedOnTree(int x)
{
    treeWidth_ = std::abs(x);
    ResizeAll();
}

void frmFrames::SplitterDroppedOnList(int x)
{
    treeWidth_ = LView->x() + x;
    ResizeAll();
}

void frmFrames::StatusBarLinkClicked(const QString& tag)
{
    if (tag == QStringLiteral("showfolders") || tag == QStringLiteral("hidefolders")) {
        const bool show = tag == QStringLiteral("showfolders");
        storage::EnableStatusBarLink(show ? QStringLiteral("hidefolders") : QStringLiteral("showfolders"), this);
        storage::DisableStatusBarLink(tag, this);
        RefreshFramesWindow();
        Config_Save();
        ResizeAll();
    } else if (tag == QStringLiteral("createnewfolder")) {
        CreateFolderAndList();
    } else if (tag == QStringLiteral("compactthumbnails")) {
        FramesLinks().showBrowser();
    } else if (tag == QStringLiteral("changeviewstyle")) {
        for (QWidget* link : lblStatusBarLink)
            if (link->property("Tag").toString().toLower() == tag) {
                QMenu* style = mnuFrameModify->findChild<QAction*>(QStringLiteral("mnuViewStyle"))->menu();
                style->exec(link->mapToGlobal(QPoint(0, 0)));
            }
    }
}

// ---- picker mode ------------------------------------------------------------------------------

bool frmFrames::InPickerMode() const
{
    return lblChooseFrame->text() == PickerTitle;
}

QString frmFrames::OpenSelectFrame(QPoint topLeft, const QString& buttonCaption)
{
    const QRect saved = geometry();
    const bool wasVisible = isVisible();
    ShowCaption(PickerTitle, Qt::red);
    QRect place(topLeft, QSize(saved.width(), std::max(1, saved.height() - 120)));
    if (const QScreen* screen = QGuiApplication::screenAt(topLeft) ? QGuiApplication::screenAt(topLeft)
                                                                   : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
        place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    }
    picButtons->hide();
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
        view->viewport()->setCursor(Qt::PointingHandCursor);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    storage::DisableStatusBarLink(QStringLiteral("compactthumbnails"), this);
    relayoutPending_ = true;
    const QString caption = kit::StripPlaceholderText(buttonCaption);
    if (!caption.isEmpty())
        if (QTreeWidgetItem* row = FindFrameRow(caption)) {
            SelectRow(row, QItemSelectionModel::ClearAndSelect);
            LView->scrollToItem(row);
            LIcons->scrollTo(LView->model()->index(LView->indexOfTopLevelItem(row), 0));
        }
    pickedFrameName_.clear();

    // Out of the backdrop, modal until the window hides.
    kit::HideForm(this);
    setGeometry(place);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    pickLoop_ = &loop;
    show();
    raise();
    activateWindow();
    loop.exec();
    pickLoop_ = nullptr;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);

    storage::EnableStatusBarLink(QStringLiteral("compactthumbnails"), this);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
        view->viewport()->unsetCursor();
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    ShowCaption(WindowCaption, Qt::black);
    picButtons->show();
    setGeometry(saved);
    relayoutPending_ = true;
    if (wasVisible)
        kit::ShowForm(this);
    // The chooser's shadow goes with it: the backdrop's shadows are drawn again for the windows
    // that now show.
    kit::RenderShadows();
    return pickedFrameName_;
}

void frmFrames::EndPick(const QString& frame)
{
    if (!frame.isEmpty())
        pickedFrameName_ = frame;
    kit::HideForm(this, true);
}

// ---- events -----------------------------------------------------------------------------------

bool frmFrames::PreviewKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        if (!InPickerMode() && !bEditingLabel) {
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
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier))
        return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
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
        storage::ShowHelpIndex();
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
    if (ListView()->indexAt(event->position().toPoint()).isValid())
        iClickCount = 0;
    ++iClickCount;
    if (event->button() == Qt::RightButton) {
        if (InPickerMode())
            EndPick(QString());
        else
            ShowFrameMenu(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && InPickerMode()) {
        const QString frame = SelectedFrame();
        if (!frame.isEmpty())
            EndPick(frame);
    }
}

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

bool frmFrames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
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
        return false;
    }
    if (watched == TView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // One menu per right click: the node under the pointer lists its frames first.
            if (QTreeWidgetItem* node = TView->itemAt(mouse->position().toPoint())) {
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
        if (relayoutPending_) {
            relayoutPending_ = false;
            ResizeAll();
            kit::RenderShadows();
        }
        ListView()->viewport()->update();
    }
    return QWidget::event(event);
}

void frmFrames::keyPressEvent(QKeyEvent* event)
{
    if (!PreviewKey(event))
        QWidget::keyPressEvent(event);
}

void frmFrames::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    if (event->button() == Qt::LeftButton && event->position().y() < FramesTitleBand)
        kit::DragForm(this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void frmFrames::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), FramesTitleBand), QColor(236, 236, 236));
    kit::DrawToolbar(painter, objectName(), width());
    const int bar = picButtons->isHidden() ? 0 : FramesToolbarHeight;
    if (bar)
        kit::DrawWhiteFrame(painter, picButtons->geometry());
    kit::DrawWhiteFrame(painter, QRect(0, FramesTitleBand + bar, width(),
                                       height() - bar - FramesStatusBar - FramesTitleBand));
    kit::DrawStatusBar(painter, size());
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
    if (InPickerMode()) {
        EndPick(QString());
        Config_Save();
    } else {
        FramesLinks().goBackToMenuScreen(0);
    }
}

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
    if (!window)
        window = new frmFrames;
    return *window;
}

frmFrames* FramesWindowIfLoaded()
{
    return Instance().data();
}

void UnloadFramesWindow()
{
    // Hidden and destroyed without a close request, which would mean the author's close.
    if (frmFrames* window = Instance().data()) {
        kit::HideForm(window);
        delete window;
    }
}

QString PickDestinationFrame(QPoint topLeft, const QString& buttonCaption)
{
    return FramesWindow().OpenSelectFrame(topLeft, buttonCaption);
}

} // namespace frame_editor
