/*
 * Makes the resource window's widgets and wires their signals to the window's methods.
 * BuildControls runs the title, button bar, tree and list, preview and status bar steps in order,
 * since later steps parent or place their controls by earlier ones. BuildTree and BuildMenu are
 * not part of that chain: the first needs TView to exist, and the second creates the mnuFile that
 * the context menus and status bar links look up when used. Selections, clicks and label edits
 * then flow from the views into methods such as PreviewSelected, NodeClick and AfterLabelEdit.
 */
#include "authoring_tools/windows/frmFileSelect.h"

#include "authoring_tools/ResourceCategories.h"
#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/ListViewStyles.h"
#include "kit/SkinPictures.h"
#include "kit/ToolWindow.h"
#include "kit/cpvButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

// The resource window's controls, tree and pop-up menu, made once by the constructor.

namespace authoring {

namespace {

const QString IconNote = QStringLiteral(
    "Note: It is recommended that you remove all the icons and the cursors that you don't use (they won't be lost "
    "because a backup copy is in the \"Icons\" sub-folder of the Varnholt folder).");

// Hands the end of a label edit to the window, which renames the file or refuses.
class LabelEditDelegate : public kit::IconNameDelegate {
public:
    LabelEditDelegate(frmFileSelect* window) : kit::IconNameDelegate(window), window_(window) {}
    // Qt calls this when an edit is committed, from either view. Only column 0, the file name, is
    // accepted; an edit in another column is dropped.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || index.column() != 0)
            return;
        // The row number finds the item because the list is flat and LIcons shows the same rows as
        // LView.
        QTreeWidgetItem* item = window_->LView->topLevelItem(index.row());
        // The file is renamed first and the label written only on success, so a refused name
        // leaves the old text, which still matches the file.
        if (item && window_->AfterLabelEdit(item, line->text()))
            model->setData(index, line->text());
    }
private:
    frmFileSelect* window_;
};

// Makes a grey, wrapping note that starts hidden. Only its look is set here; the caller gives it a
// position.
QLabel* NoteLabel(const QString& text, bool bold, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::SetTextColour(label, QColor(128, 128, 128));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->hide();
    return label;
}

} // namespace

// BuildPreviewControls needs the FramePreview made by BuildTreeAndList, and the connections at the
// end need the two splitter bars from the same step, so neither can move ahead of it.
void frmFileSelect::BuildControls()
{
    BuildTitle();
    BuildButtonBar();
    BuildTreeAndList();
    BuildPreviewControls();
    BuildStatusBar();

    // Both bars share one slot, which tells them apart by the bar passed with the signal.
    connect(FrameResize, &SplitterBar::dropped, this, &frmFileSelect::SplitterDropped);
    connect(FrameHResize, &SplitterBar::dropped, this, &frmFileSelect::SplitterDropped);
}

// The title strip: the caption (dragging it moves the window) and the close button.
void frmFileSelect::BuildTitle()
{
    lblFormCaption = new QLabel(this);
    lblFormCaption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont captionFont = lblFormCaption->font();
    captionFont.setBold(true);
    lblFormCaption->setFont(captionFont);
    platform::SetTextColour(lblFormCaption, QColor(0, 0, 80));
    lblFormCaption->move(6, 3);

    // The caption's close button takes the same route as Cancel, so both ways out of the window
    // behave alike.
    ButtonClose = kit::MakeCaptionButton(this, kit::CaptionButton::Close);
    connect(ButtonClose, &kit::ClickableLabel::clicked, this, &frmFileSelect::ClickCancel);
}

// The button bar: import, use or cancel for a picker, close for the resources manager.
void frmFileSelect::BuildButtonBar()
{
    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    kit::PaintBackground(picButtons, Qt::white);
    // Sizes each button to its caption at once, because the positions below are computed from real
    // widths and no layout manager corrects them later.
    auto makeButton = [&](const QString& caption, const char* name) {
        auto* button = new kit::cpvButton(picButtons);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->resize(button->sizeHint());
        return button;
    };
    cpvButtonImport = makeButton(QStringLiteral("  Import File...   (browse)"), "cpvButtonImport");
    cpvButtonValidate = makeButton(QStringLiteral(" USE SELECTED FILE  (same as double-click)"), "cpvButtonValidate");
    cpvButtonCancel = makeButton(QStringLiteral(" CANCEL              (close window)"), "cpvButtonCancel");
    cpvButtonClose = makeButton(QStringLiteral("  Close Window    (quit)"), "cpvButtonClose");
    // This widening must come before Cancel is placed, as Cancel starts from this button's right
    // edge. QRect's right() is left plus width minus 1: with Import 200 wide at 12, its right is
    // 211 and this button goes to 223; at 180 wide its right is 402 and Cancel goes to 414.
    cpvButtonValidate->resize(std::max(cpvButtonValidate->width(), 180), cpvButtonValidate->height());
    cpvButtonImport->move(12, 9);
    cpvButtonValidate->move(cpvButtonImport->geometry().right() + 12, 9);
    cpvButtonCancel->move(cpvButtonValidate->geometry().right() + 12, 9);
    // Close takes the same place as "USE SELECTED FILE", so the two must not be visible together.
    // Hiding Close here makes the picker's buttons the starting state.
    cpvButtonClose->move(cpvButtonImport->geometry().right() + 12, 9);
    cpvButtonClose->hide();
    connect(cpvButtonImport, &QAbstractButton::clicked, this, &frmFileSelect::ImportFile);
    connect(cpvButtonValidate, &QAbstractButton::clicked, this, &frmFileSelect::Validate);
    connect(cpvButtonCancel, &QAbstractButton::clicked, this, &frmFileSelect::ClickCancel);
    connect(cpvButtonClose, &QAbstractButton::clicked, this, &frmFileSelect::ClickCancel);
    picButtons->installEventFilter(this);
}

// The container: the category tree, the splitter bars, the preview pane and the file list, and the
// note over an empty list.
void frmFileSelect::BuildTreeAndList()
{
    fmeContainer = new QWidget(this);
    fmeContainer->setObjectName(QStringLiteral("fmeContainer"));
    TView = new QTreeWidget(fmeContainer);
    TView->setObjectName(QStringLiteral("TView"));
    TView->setHeaderHidden(true);
    TView->setRootIsDecorated(true);
    // Captions stay whole: a narrow column scrolls rather than cutting them.
    TView->setTextElideMode(Qt::ElideNone);
    TView->setIndentation(14);
    // The column follows its widest caption instead of stretching to the view's width; that is
    // what makes the horizontal scroll bar appear.
    TView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TView->header()->setStretchLastSection(false);
    FrameHResize = new SplitterBar(QStringLiteral("FrameHResize"), Qt::Horizontal, fmeContainer);
    FrameResize = new SplitterBar(QStringLiteral("FrameResize"), Qt::Vertical, fmeContainer);
    FramePreview = new PreviewPane(fmeContainer);
    LView = new QTreeWidget(fmeContainer);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setRootIsDecorated(false);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens the label editor through Qt itself, which keeps double-click free for
    // choosing a file. An edit has to be started by code.
    LView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LView->setItemDelegate(new LabelEditDelegate(this));
    LView->setContextMenuPolicy(Qt::CustomContextMenu);
    LView->setColumnCount(5);
    LView->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("File Type"),
                            QStringLiteral("Location"), QStringLiteral("File Size KB")});
    // Widths are multiples of the style's default section size. With a default of 100 they come to
    // 170, 66, 43 and 600 after truncation; a header text 60 pixels wide then needs 60 + 24 = 84,
    // so the third column becomes 84. The list covers the first four columns only.
    const int standard = LView->header()->defaultSectionSize();
    LView->header()->setStretchLastSection(false);
    // A tree view's header does not report clicks by default, and Qt's own sorting is not switched
    // on here. Without this line ColumnClick would never be reached from the header.
    LView->header()->setSectionsClickable(true);
    // The designed widths, widened where a header's text needs more on this display.
    const QList<double> widths{standard * 1.7, standard / 1.5, standard / 2.3, standard * 6.0};
    for (int column = 0; column < widths.size(); ++column) {
        const int header = LView->header()->fontMetrics().horizontalAdvance(LView->headerItem()->text(column)) + 24;
        LView->setColumnWidth(column, std::max(static_cast<int>(widths[column]), header));
    }
    LView->setColumnHidden(PaddedSizeColumn, true);
    LView->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    LView->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    connect(LView->header(), &QHeaderView::sectionClicked, this, &frmFileSelect::ColumnClick);
    // Any change of selection restarts the click count. The preview runs only when the selected
    // name differs from the last one previewed, so reselecting the same file does not start it
    // again; an empty selection leaves the remembered name alone.
    connect(LView, &QTreeWidget::itemSelectionChanged, this, [this] {
        iClickCount_ = 0;
        QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
        if (item && item->text(0) != sLastPreviewedFile_) {
            PreviewSelected();
            sLastPreviewedFile_ = item->text(0);
        }
    });
    LIcons = new QListView(fmeContainer);
    LIcons->setObjectName(QStringLiteral("LIcons"));
    // LView must be built before this pairing. As the two views share one selection, the selection
    // handler above also serves LIcons.
    kit::PairWithReport(LIcons, LView);
    // A second delegate rather than the one given to LView: Qt advises against sharing an instance
    // between views, since each view would react to the other's editor signals.
    LIcons->setItemDelegate(new LabelEditDelegate(this));
    LIcons->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(LView), static_cast<QAbstractItemView*>(LIcons)}) {
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](QPoint at) {
            // The entries are brought up to date before the menu opens. The position arrives in
            // viewport coordinates, so it is mapped through the viewport; mapping through the view
            // would be off by the header's height in LView. mnuFile is read at this moment, so the
            // menu may be built after this connection.
            UpdateFileMenu();
            mnuFile->popup(view->viewport()->mapToGlobal(at));
        });
    }
    connect(TView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    // A node reached with the keyboard is clicked as well; a mouse click lists once, above.
    connect(TView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // The button test keeps a mouse click from listing twice. The focus test ignores changes
        // made by code while the tree lacks the focus, such as BuildTree setting the first current
        // item, and node is null when the tree loses its current item.
        if (node && QApplication::mouseButtons() == Qt::NoButton && TView->hasFocus())
            NodeClick(node);
    });

    txtClickImportFile = new QLabel(QStringLiteral("Click \"IMPORT FILE...\" to choose a file from your hard disk."), fmeContainer);
    txtClickImportFile->setObjectName(QStringLiteral("txtClickImportFile"));
    txtClickImportFile->setWordWrap(true);
    txtClickImportFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtClickImportFile->setFont(QFont(QStringLiteral("Verdana"), 12));
    // The note lies over the list, so mouse events must pass through it to reach what is
    // underneath.
    txtClickImportFile->setAttribute(Qt::WA_TransparentForMouseEvents);
    txtClickImportFile->hide();
}

// The preview pane's controls, at their designed places (twips / 15): the player, its options and
// the notes about some kinds of file.
void frmFileSelect::BuildPreviewControls()
{
    lblPreview = new QLabel(QStringLiteral("Preview:"), FramePreview);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    QFont bold = lblPreview->font();
    bold.setBold(true);
    lblPreview->setFont(bold);
    lblPreview->move(8, 8);
    lblPreview->adjustSize();
    lblPreview->hide();
    MPlayerPreview = new QWidget(FramePreview);
    MPlayerPreview->setObjectName(QStringLiteral("MPlayerPreview"));
    MPlayerPreview->setGeometry(8, 24, 145, 25);
    auto* play = new QToolButton(MPlayerPreview);
    play->setObjectName(QStringLiteral("cmdPlay"));
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play->setToolTip(QStringLiteral("Play"));
    play->setGeometry(0, 0, 25, 25);
    auto* stop = new QToolButton(MPlayerPreview);
    stop->setObjectName(QStringLiteral("cmdStop"));
    stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stop->setToolTip(QStringLiteral("Stop"));
    stop->setGeometry(27, 0, 25, 25);
    volumeSlider_ = new QSlider(Qt::Horizontal, MPlayerPreview);
    volumeSlider_->setObjectName(QStringLiteral("sldVolume"));
    volumeSlider_->setToolTip(QStringLiteral("Volume"));
    volumeSlider_->setRange(-4000, 0);
    // Set before valueChanged is connected, so this starting value does not reach the player from
    // here. Later slider values are passed to setVolume unconverted, in the range -4000 to 0.
    volumeSlider_->setValue(-1080);
    // These handlers read player_ at the time of the click, so it must be set by then, and a
    // player replaced later is picked up without reconnecting.
    connect(play, &QToolButton::clicked, this, [this] { player_->Play(); });
    connect(stop, &QToolButton::clicked, this, [this] { player_->Stop(); });
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) { player_->setVolume(value); });
    MPlayerPreview->hide();
    lblPreviewOptions = new QLabel(QStringLiteral("Preview Options:"), FramePreview);
    lblPreviewOptions->setObjectName(QStringLiteral("lblPreviewOptions"));
    lblPreviewOptions->move(8, 64);
    lblPreviewOptions->adjustSize();
    lblPreviewOptions->hide();
    chkLoop = new QCheckBox(QStringLiteral("Loop"), FramePreview);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    chkLoop->adjustSize();
    // The boxes keep their designed left edge of 104 unless the label's text runs past it. A label
    // 80 wide ends at 87, giving 95, so 104 stands; one 110 wide ends at 117 and moves them to
    // 125.
    const int optionsLeft = std::max(104, lblPreviewOptions->geometry().right() + 8);
    chkLoop->move(optionsLeft, 62);
    chkLoop->hide();
    chkAutoPlay = new QCheckBox(QStringLiteral("Auto Play"), FramePreview);
    chkAutoPlay->setObjectName(QStringLiteral("chkAutoPlay"));
    chkAutoPlay->adjustSize();
    chkAutoPlay->move(optionsLeft, chkLoop->geometry().bottom() + 2);
    chkAutoPlay->hide();
    // The clicked signal comes from the user's action and not from setChecked, so code can set a
    // box without calling SetLoop or SetAutoPlay again.
    connect(chkLoop, &QCheckBox::clicked, this, &frmFileSelect::SetLoop);
    connect(chkAutoPlay, &QCheckBox::clicked, this, &frmFileSelect::SetAutoPlay);
    lblNoteAVI = NoteLabel(QStringLiteral("Note: Depending on their compression, some AVI files may require a special CODEC. "
                                          "Make sure to distribute it with your project."),
                           false, FramePreview, "lblNoteAVI");
    // The AVI, RWM and ICO notes and the "Preview:" label all sit at 8, 8, so showing two of them
    // at once would overlap them.
    lblNoteAVI->move(8, 8);
    lblNoteOGG = NoteLabel(QStringLiteral("Note: OGG files require a special CODEC. Make sure to distribute it with your project."),
                           true, FramePreview, "lblNoteOGG");
    // The OGG note goes below the options, so it can appear along with the player. With boxes 20
    // high, Loop ends at 81, Auto Play runs from 83 to 102 and the note starts at 110; with boxes
    // 16 high the sum is 102 and the minimum of 104 applies.
    lblNoteOGG->move(8, std::max(104, chkAutoPlay->geometry().bottom() + 8));
    lblNoteRWM = NoteLabel(QStringLiteral("Note: Once compressed, the size of each Rippling Water mask (*.rwm) is usually "
                                          "reduced to a only few KB's."),
                           false, FramePreview, "lblNoteRWM");
    lblNoteRWM->move(8, 8);
    lblNoteICO = NoteLabel(IconNote, false, FramePreview, "lblNoteICO");
    lblNoteICO->move(8, 8);
}

// The status bar: the folder size and the links.
void frmFileSelect::BuildStatusBar()
{
    lblFolderSize = new QLabel(this);
    lblFolderSize->setObjectName(QStringLiteral("lblFolderSize"));
    auto makeLink = [&](const QString& caption, const QString& tag, int index) {
        kit::ClickableLabel* link = kit::NewStatusBarLink(this, caption, tag, index);
        // This window's links are not underlined.
        QFont font = link->font();
        font.setUnderline(false);
        link->setFont(font);
        connect(link, &kit::ClickableLabel::clicked, this, [this, tag, link] {
            // The tag chooses the action; a link with another tag would do nothing. A new link
            // needs a branch here as well as a makeLink call.
            if (tag == QLatin1String("explorefolder"))
                OpenWithExplorer();
            else if (tag == QLatin1String("changeviewstyle")) {
                // The submenu is looked up by object name on each click, because this link does
                // not depend on BuildMenu having run first. The name must match the one BuildMenu
                // sets.
                QMenu* styles = mnuFile->findChild<QMenu*>(QStringLiteral("mnuViewStyle"));
                if (styles)
                    styles->popup(link->mapToGlobal(QPoint(0, 0)));
            }
        });
        return link;
    };
    makeLink(QStringLiteral("Open folder with file manager"), QStringLiteral("explorefolder"), 0);
    makeLink(QStringLiteral("Change View Style"), QStringLiteral("changeviewstyle"), 1);
}

// Fills the tree with two roots: categories 1 to 9 under the project root and 11 to 15 under the
// shared one. Number 10 belongs to neither loop.
void frmFileSelect::BuildTree()
{
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto addNode = [&](QTreeWidgetItem* parent, int category) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TView);
        node->setText(0, CategoryCaption(category));
        // The key is kept as item data, apart from the caption, so a node can be identified
        // without relying on its displayed text.
        node->setData(0, kit::ListViewKeyRole, CategoryNodeKey(category));
        node->setIcon(0, closed);
        return node;
    };
    QTreeWidgetItem* root = addNode(nullptr, ProjectRootCategory);
    for (int category = 1; category <= 9; ++category)
        addNode(root, category);
    QTreeWidgetItem* shared = addNode(nullptr, SharedRootCategory);
    for (int category = 11; category <= 15; ++category)
        addNode(shared, category);
    TView->setCurrentItem(root);
    root->setExpanded(false);
    shared->setExpanded(false);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // Keeps the open folder on the current node alone. Connected after the root was made current,
    // so that first selection does not change its icon. The icons are captured by value because
    // the handler outlives this function, and either node may be null.
    connect(TView, &QTreeWidget::currentItemChanged, this, [open, closed](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (before)
            before->setIcon(0, closed);
        if (now)
            now->setIcon(0, open);
    });
}

// Builds the pop-up menu. Object names matter here: MenuAction and the "Change View Style" link
// find entries by them, so renaming one breaks its lookup without a compile error.
void frmFileSelect::BuildMenu()
{
    mnuFile = new QMenu(QStringLiteral("File Operations..."), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The keys in the captions are plain text and no shortcut is registered on the actions, so
    // changing a caption does not change which key works.
    auto add = [&](const QString& caption, const char* name, auto slot) {
        QAction* action = mnuFile->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Validate  (Double-click)"), "mnuValidate", &frmFileSelect::Validate);
    // Named, unlike the other separators, so that MenuAction can find it.
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSepValidate"));
    add(QStringLiteral("Edit  (F6)"), "mnuFileEdit", &frmFileSelect::ShellSelected);
    add(QStringLiteral("Rename... (F2)"), "mnuFileRename", &frmFileSelect::StartRename);
    add(QStringLiteral("Delete  (Del)"), "mnuFileDelete", &frmFileSelect::mnuFileDelete_Click);
    mnuFile->addSeparator();
    QMenu* styles = mnuFile->addMenu(QStringLiteral("View Style"));
    styles->setObjectName(QStringLiteral("mnuViewStyle"));
    const QStringList names{QStringLiteral("Large Icons"), QStringLiteral("Small Icons"), QStringLiteral("List"),
                            QStringLiteral("Details")};
    // Entries count from 1 while the lists count from 0: entry 4 is names[3], "Details", with the
    // object name mnuView4 and the place mnuView_[3]. No exclusive action group ties them, so Qt
    // does not clear the other check marks when one is chosen.
    for (int entry = 1; entry <= 4; ++entry) {
        QAction* action = styles->addAction(names[entry - 1]);
        action->setObjectName(QStringLiteral("mnuView%1").arg(entry));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, entry] { SelectView(entry); });
        mnuView_.append(action);
    }
    add(QStringLiteral("Refresh  (F5)"), "mnuRefresh", &frmFileSelect::RefreshAll);
    mnuFile->addSeparator();
    // Nothing is connected to this entry; choosing it simply closes the menu.
    mnuFile->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuCancel1"));
}

QAction* frmFileSelect::MenuAction(const QString& objectName) const
{
    // The search is recursive, so the view style entries inside the submenu are found too. An
    // unknown name gives null, and so does "mnuViewStyle", which names a QMenu and not an action.
    // BuildMenu must have run before.
    return mnuFile->findChild<QAction*>(objectName);
}

} // namespace authoring
