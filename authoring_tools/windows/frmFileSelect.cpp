#include "authoring_tools/windows/frmFileSelect.h"

#include "authoring_tools/MediaPreviewRules.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceFiles.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/kit/ClickableLabel.h"
#include "shell/kit/DialogHelpers.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/cpvButton.h"
#include "storage/Pause.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"
#include "storage/TextHelpers.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace authoring {

namespace {

constexpr int TitleStrip = 21;      // pixels
constexpr int ButtonBarHeight = 64; // 960 twips
constexpr int StatusBarHeight = 28;
constexpr int BarThickness = 5;     // 75 twips
constexpr int OnePixel = 1;
constexpr int TenPixels = 10;
// The default inner size and the preview pane's default size, wide enough for the tree's longest
// caption at the desktop's usual font.
constexpr int DefaultWidthTwips = 10800;
constexpr int DefaultHeightTwips = 7455;
constexpr int DefaultPreviewWidthTwips = 4200;
constexpr int DefaultPreviewHeightTwips = 2880;

const QString SettingsApplication = QStringLiteral("Settings");
const QString SettingsSection = QStringLiteral("A");
const QString RootKey = QStringLiteral("rootnode");
const QString SharedRootKey = QStringLiteral("sharedrootnode");
const QString IconNote = QStringLiteral(
    "Note: It is recommended that you remove all the icons and the cursors that you don't use (they won't be lost "
    "because a backup copy is in the \"Icons\" sub-folder of the Varnholt folder).");

platform::MediaPlayerFactory& PlayerFactory()
{
    static platform::MediaPlayerFactory factory;
    return factory;
}

// Hands the end of a label edit to the window, which renames the file or refuses.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    LabelEditDelegate(frmFileSelect* window) : QStyledItemDelegate(window), window_(window) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || index.column() != 0)
            return;
        QTreeWidgetItem* item = window_->LView->topLevelItem(index.row());
        if (item && window_->AfterLabelEdit(item, line->text()))
            model->setData(index, line->text());
    }
private:
    frmFileSelect* window_;
};

int SettingPixels(const platform::SettingsStore& store, const QString& key, int defaultTwips, int lowest, int highest)
{
    bool ok = false;
    const double twips = store.GetSetting(SettingsApplication, SettingsSection, key).trimmed().toDouble(&ok);
    const int pixels = ok && std::isfinite(twips) ? storage::TwipsToPixels(twips) : storage::TwipsToPixels(defaultTwips);
    return std::clamp(pixels, lowest, highest);
}

QLabel* NoteLabel(const QString& text, bool bold, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->hide();
    return label;
}

} // namespace

// ---- Preview pane and splitter bars ------------------------------------------------------------

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramePreview"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void PreviewPane::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PreviewPane::clearPicture()
{
    picture_ = QImage();
    update();
}

QRect PreviewPane::paintedRect() const
{
    if (picture_.isNull())
        return QRect();
    const double perPixel = storage::TwipsPerPixel;
    const QRect twips = PicturePreviewRect(QSize(static_cast<int>(width() * perPixel), static_cast<int>(height() * perPixel)),
                                           QSizeF(picture_.size()));
    if (twips.isEmpty())
        return QRect();
    return QRect(storage::TwipsToWholePixels(twips.left()), storage::TwipsToWholePixels(twips.top()),
                 storage::TwipsToWholePixels(twips.width()), storage::TwipsToWholePixels(twips.height()));
}

void PreviewPane::paintEvent(QPaintEvent*)
{
    const QRect target = paintedRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

SplitterBar::SplitterBar(const QString& name, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    setObjectName(name);
    setCursor(orientation == Qt::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void SplitterBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(224, 224, 224));
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    if (!outline_)
        outline_ = new QRubberBand(QRubberBand::Line, window());
    outline_->setGeometry(QRect(mapTo(window(), QPoint(0, 0)), size()));
    outline_->show();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !outline_)
        return;
    const QPoint corner = mapTo(window(), QPoint(0, 0));
    const QPoint at = window()->mapFromGlobal(event->globalPosition().toPoint());
    outline_->move(orientation_ == Qt::Vertical ? QPoint(at.x(), corner.y()) : QPoint(corner.x(), at.y()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    if (outline_)
        outline_->hide();
    emit dropped(this, event->globalPosition().toPoint());
}

// ---- The window ------------------------------------------------------------------------------

void frmFileSelect::SetMediaPlayerFactory(platform::MediaPlayerFactory factory)
{
    PlayerFactory() = std::move(factory);
}

frmFileSelect::frmFileSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileSelect"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Resources"));
    player_ = PlayerFactory() ? PlayerFactory()() : std::make_unique<platform::QtMediaPlayer>();
    player_->setAutoStart(false);
    player_->setPlayCount(1);
    player_->setEnableContextMenu(true);
    player_->setVolume(-1080);
    try {
        BuildControls();
        BuildTree();
        BuildMenu();
        LoadSettings();
    } catch (const platform::Error& error) {
        ShowFormError(QStringLiteral("Error initializing window."), QString::fromUtf8(error.what()));
    }
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    LView->viewport()->installEventFilter(this);
}

frmFileSelect::~frmFileSelect()
{
    if (player_) {
        player_->Stop();
        player_->setFileName(QString());
    }
}

void frmFileSelect::ShowFormError(const QString& firstLine, const QString& description)
{
    platform::ShowMessage(firstLine + QStringLiteral("\n\n") + description, platform::MessageIcon::Critical,
                          QStringLiteral("Error"));
}

void frmFileSelect::BuildControls()
{
    lblFormCaption = new QLabel(this);
    lblFormCaption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont captionFont = lblFormCaption->font();
    captionFont.setBold(true);
    lblFormCaption->setFont(captionFont);
    QPalette captionPalette = lblFormCaption->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(0, 0, 80));
    lblFormCaption->setPalette(captionPalette);
    lblFormCaption->move(6, 3);

    ButtonClose = new kit::ClickableLabel(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setPixmap(QPixmap::fromImage(kit::Skin().ButtonClose));
    ButtonClose->adjustSize();
    ButtonClose->setToolTip(QStringLiteral("Close"));
    connect(ButtonClose, &kit::ClickableLabel::clicked, this, &frmFileSelect::ClickCancel);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setAutoFillBackground(true);
    QPalette white = picButtons->palette();
    white.setColor(QPalette::Window, Qt::white);
    picButtons->setPalette(white);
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
    cpvButtonValidate->resize(std::max(cpvButtonValidate->width(), 180), cpvButtonValidate->height());
    cpvButtonImport->move(12, 9);
    cpvButtonValidate->move(cpvButtonImport->geometry().right() + 12, 9);
    cpvButtonCancel->move(cpvButtonValidate->geometry().right() + 12, 9);
    cpvButtonClose->move(cpvButtonImport->geometry().right() + 12, 9);
    cpvButtonClose->hide();
    connect(cpvButtonImport, &QAbstractButton::clicked, this, &frmFileSelect::ImportFile);
    connect(cpvButtonValidate, &QAbstractButton::clicked, this, &frmFileSelect::Validate);
    connect(cpvButtonCancel, &QAbstractButton::clicked, this, &frmFileSelect::ClickCancel);
    connect(cpvButtonClose, &QAbstractButton::clicked, this, &frmFileSelect::ClickCancel);
    picButtons->installEventFilter(this);

    fmeContainer = new QWidget(this);
    fmeContainer->setObjectName(QStringLiteral("fmeContainer"));
    TView = new QTreeWidget(fmeContainer);
    TView->setObjectName(QStringLiteral("TView"));
    TView->setHeaderHidden(true);
    TView->setRootIsDecorated(true);
    // Captions stay whole: a narrow column scrolls rather than cutting them.
    TView->setTextElideMode(Qt::ElideNone);
    TView->setIndentation(14);
    TView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TView->header()->setStretchLastSection(false);
    FrameHResize = new SplitterBar(QStringLiteral("FrameHResize"), Qt::Horizontal, fmeContainer);
    FrameResize = new SplitterBar(QStringLiteral("FrameResize"), Qt::Vertical, fmeContainer);
    FramePreview = new PreviewPane(fmeContainer);
    LView = new QTreeWidget(fmeContainer);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setRootIsDecorated(false);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LView->setItemDelegate(new LabelEditDelegate(this));
    LView->setContextMenuPolicy(Qt::CustomContextMenu);
    LView->setColumnCount(5);
    LView->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("File Type"),
                            QStringLiteral("Location"), QStringLiteral("File Size KB")});
    const int standard = LView->header()->defaultSectionSize();
    LView->header()->setStretchLastSection(false);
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
    connect(LView, &QTreeWidget::itemSelectionChanged, this, [this] {
        iClickCount_ = 0;
        QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
        if (item && item->text(0) != sLastPreviewedFile_) {
            PreviewSelected();
            sLastPreviewedFile_ = item->text(0);
        }
    });
    connect(LView, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        UpdateFileMenu();
        mnuFile->popup(LView->viewport()->mapToGlobal(at));
    });
    connect(TView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    // A node reached with the keyboard is clicked as well; a mouse click lists once, above.
    connect(TView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node && QApplication::mouseButtons() == Qt::NoButton && TView->hasFocus())
            NodeClick(node);
    });

    txtClickImportFile = new QLabel(QStringLiteral("Click \"IMPORT FILE...\" to choose a file from your hard disk."), fmeContainer);
    txtClickImportFile->setObjectName(QStringLiteral("txtClickImportFile"));
    txtClickImportFile->setWordWrap(true);
    txtClickImportFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtClickImportFile->setFont(QFont(QStringLiteral("Verdana"), 12));
    txtClickImportFile->setAttribute(Qt::WA_TransparentForMouseEvents);
    txtClickImportFile->hide();

    // The preview pane's controls, at their designed places (twips / 15).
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
    volumeSlider_->setValue(-1080);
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
    const int optionsLeft = std::max(104, lblPreviewOptions->geometry().right() + 8);
    chkLoop->move(optionsLeft, 62);
    chkLoop->hide();
    chkAutoPlay = new QCheckBox(QStringLiteral("Auto Play"), FramePreview);
    chkAutoPlay->setObjectName(QStringLiteral("chkAutoPlay"));
    chkAutoPlay->adjustSize();
    chkAutoPlay->move(optionsLeft, chkLoop->geometry().bottom() + 2);
    chkAutoPlay->hide();
    connect(chkLoop, &QCheckBox::clicked, this, &frmFileSelect::SetLoop);
    connect(chkAutoPlay, &QCheckBox::clicked, this, &frmFileSelect::SetAutoPlay);
    lblNoteAVI = NoteLabel(QStringLiteral("Note: Depending on their compression, some AVI files may require a special CODEC. "
                                          "Make sure to distribute it with your project."),
                           false, FramePreview, "lblNoteAVI");
    lblNoteAVI->move(8, 8);
    lblNoteOGG = NoteLabel(QStringLiteral("Note: OGG files require a special CODEC. Make sure to distribute it with your project."),
                           true, FramePreview, "lblNoteOGG");
    lblNoteOGG->move(8, std::max(104, chkAutoPlay->geometry().bottom() + 8));
    lblNoteRWM = NoteLabel(QStringLiteral("Note: Once compressed, the size of each Rippling Water mask (*.rwm) is usually "
                                          "reduced to a only few KB's."),
                           false, FramePreview, "lblNoteRWM");
    lblNoteRWM->move(8, 8);
    lblNoteICO = NoteLabel(IconNote, false, FramePreview, "lblNoteICO");
    lblNoteICO->move(8, 8);

    lblFolderSize = new QLabel(this);
    lblFolderSize->setObjectName(QStringLiteral("lblFolderSize"));
    auto makeLink = [&](const QString& caption, const QString& tag, int index) {
        auto* link = new kit::ClickableLabel(this);
        link->setObjectName(QStringLiteral("lblStatusBarLink"));
        link->setText(caption);
        link->setProperty("Tag", tag);
        link->setProperty("Index", index);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 192));
        link->setPalette(palette);
        connect(link, &kit::ClickableLabel::clicked, this, [this, tag, link] {
            if (tag == QLatin1String("explorefolder"))
                OpenWithExplorer();
            else if (tag == QLatin1String("changeviewstyle")) {
                QMenu* styles = mnuFile->findChild<QMenu*>(QStringLiteral("mnuViewStyle"));
                if (styles)
                    styles->popup(link->mapToGlobal(QPoint(0, 0)));
            }
        });
        return link;
    };
    makeLink(QStringLiteral("Open folder with file manager"), QStringLiteral("explorefolder"), 0);
    makeLink(QStringLiteral("Change View Style"), QStringLiteral("changeviewstyle"), 1);

    connect(FrameResize, &SplitterBar::dropped, this, &frmFileSelect::SplitterDropped);
    connect(FrameHResize, &SplitterBar::dropped, this, &frmFileSelect::SplitterDropped);
}

void frmFileSelect::BuildTree()
{
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto addNode = [&](QTreeWidgetItem* parent, int category, const QString& key) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TView);
        node->setText(0, CategoryCaption(category));
        node->setData(0, kit::ListViewKeyRole, key);
        node->setIcon(0, closed);
        return node;
    };
    QTreeWidgetItem* root = addNode(nullptr, ProjectRootCategory, RootKey);
    for (int category = 1; category <= 9; ++category)
        addNode(root, category, CategoryCaption(category));
    QTreeWidgetItem* shared = addNode(nullptr, SharedRootCategory, SharedRootKey);
    for (int category = 11; category <= 15; ++category)
        addNode(shared, category, CategoryCaption(category));
    TView->setCurrentItem(root);
    root->setExpanded(false);
    shared->setExpanded(false);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    connect(TView, &QTreeWidget::currentItemChanged, this, [open, closed](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (before)
            before->setIcon(0, closed);
        if (now)
            now->setIcon(0, open);
    });
}

void frmFileSelect::BuildMenu()
{
    mnuFile = new QMenu(QStringLiteral("File Operations..."), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto add = [&](const QString& caption, const char* name, auto slot) {
        QAction* action = mnuFile->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Validate  (Double-click)"), "mnuValidate", &frmFileSelect::Validate);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSepValidate"));
    add(QStringLiteral("Edit  (F6)"), "mnuFileEdit", &frmFileSelect::ShellSelected);
    add(QStringLiteral("Rename... (F2)"), "mnuFileRename", &frmFileSelect::StartRename);
    add(QStringLiteral("Delete  (Del)"), "mnuFileDelete", &frmFileSelect::mnuFileDelete_Click);
    mnuFile->addSeparator();
    QMenu* styles = mnuFile->addMenu(QStringLiteral("View Style"));
    styles->setObjectName(QStringLiteral("mnuViewStyle"));
    const QStringList names{QStringLiteral("Large Icons"), QStringLiteral("Small Icons"), QStringLiteral("List"),
                            QStringLiteral("Details")};
    for (int entry = 1; entry <= 4; ++entry) {
        QAction* action = styles->addAction(names[entry - 1]);
        action->setObjectName(QStringLiteral("mnuView%1").arg(entry));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, entry] { SelectView(entry); });
        mnuView_.append(action);
    }
    add(QStringLiteral("Refresh  (F5)"), "mnuRefresh", &frmFileSelect::RefreshAll);
    mnuFile->addSeparator();
    mnuFile->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuCancel1"));
}

QAction* frmFileSelect::MenuAction(const QString& objectName) const
{
    return mnuFile->findChild<QAction*>(objectName);
}

void frmFileSelect::LoadSettings()
{
    const platform::SettingsStore store;
    const int width = SettingPixels(store, QStringLiteral("frmFileSelect.Width"), DefaultWidthTwips, 320, 8000);
    const int height = SettingPixels(store, QStringLiteral("frmFileSelect.Height"), DefaultHeightTwips, 300, 8000);
    const int previewWidth = SettingPixels(store, QStringLiteral("frmFileSelect.FramePreview.Width"), DefaultPreviewWidthTwips, 1, 8000);
    const int previewHeight = SettingPixels(store, QStringLiteral("frmFileSelect.FramePreview.Height"), DefaultPreviewHeightTwips, 1, 8000);
    TView->resize(previewWidth, TView->height());
    FramePreview->resize(previewWidth, previewHeight);
    FrameResize->resize(BarThickness, FrameResize->height());
    FrameHResize->resize(FrameHResize->width(), BarThickness);
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() / 2, menu->y());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
    resize(width, height);
    ResizeAll();
}

void frmFileSelect::SaveSettings()
{
    try {
        platform::SettingsStore store;
        auto save = [&](const char* key, int pixels) {
            store.SaveSetting(SettingsApplication, SettingsSection, QString::fromLatin1(key),
                              QString::number(storage::PixelsToTwips(pixels)));
        };
        save("frmFileSelect.Width", width());
        save("frmFileSelect.Height", height());
        save("frmFileSelect.FramePreview.Width", FramePreview->width());
        save("frmFileSelect.FramePreview.Height", FramePreview->height());
    } catch (const platform::FileError&) {
    }
    SaveViewStyle(iDialogCategory_, ViewStyle());
}

void frmFileSelect::done(int result)
{
    if (!saved_) {
        saved_ = true;
        SaveSettings();
    }
    player_->Stop();
    QDialog::done(result);
}

// ---- Opening ---------------------------------------------------------------------------------

QString frmFileSelect::ShowDialog(int category, const QString& sDefault, QWidget* parent)
{
    frmFileSelect window(parent);
    if (!window.PrepareDialog(category, sDefault))
        return QString();
    window.exec();
    return window.SelectedFile();
}

void frmFileSelect::ShowFileManager(QWidget* parent)
{
    frmFileSelect window(parent);
    if (window.PrepareFileManager())
        window.exec();
}

QTreeWidgetItem* frmFileSelect::NodeForCategory(int category) const
{
    const QString key = category == ProjectRootCategory ? RootKey
                      : category == SharedRootCategory ? SharedRootKey
                                                        : CategoryCaption(category);
    if (key.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(TView); *it; ++it) {
        if ((*it)->data(0, kit::ListViewKeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

void frmFileSelect::SelectCategoryNode(int category)
{
    if (QTreeWidgetItem* node = NodeForCategory(category)) {
        QSignalBlocker quiet(TView);
        TView->setCurrentItem(node);
        node->setSelected(true);
    }
}

int frmFileSelect::SelectedNodeCategory() const
{
    const QList<QTreeWidgetItem*> selected = TView->selectedItems();
    if (selected.isEmpty())
        return -1;
    return GetCategoryNumber(selected.first()->text(0));
}

bool frmFileSelect::PrepareDialog(int category, const QString& sDefault)
{
    sSelectedFile_ = kit::StripPlaceholderText(sDefault);
    iDialogCategory_ = category;
    if (category == ProjectRootCategory || category == SharedRootCategory || !NodeForCategory(category)) {
        ShowFormError(QStringLiteral("Error loading the file selection window."),
                      QStringLiteral("There is no resource category %1 to choose a file from.").arg(category));
        sSelectedFile_.clear();
        return false;
    }
    lblFormCaption->setText(QStringLiteral("Double-click a file or click \"Import File...\""));
    lblFormCaption->adjustSize();
    SelectCategoryNode(category);
    FS_ListFiles(category);
    if (!sSelectedFile_.isEmpty()) {
        const QString key = storage::MakeKeyFromName(sSelectedFile_.toLower());
        for (int row = 0; row < LView->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = LView->topLevelItem(row);
            if (item->data(0, kit::ListViewKeyRole).toString() == key) {
                QSignalBlocker quiet(LView);
                item->setSelected(true);
                LView->setCurrentItem(item);
                LView->scrollToItem(item);
                break;
            }
        }
    }
    NodeForCategory(ProjectRootCategory)->setExpanded(category <= 9);
    NodeForCategory(SharedRootCategory)->setExpanded(category > 9);
    MenuAction(QStringLiteral("mnuValidate"))->setVisible(true);
    MenuAction(QStringLiteral("mnuSepValidate"))->setVisible(true);
    cpvButtonValidate->show();
    cpvButtonCancel->show();
    cpvButtonClose->hide();
    if (!sSelectedFile_.isEmpty())
        PreviewSelected();
    sLastPreviewedFile_.clear();
    if (category == IconsCategory) {
        lblNoteICO->show();
        cpvButtonImport->setEnabled(!storage::IsPortableTarget());
    } else {
        cpvButtonImport->setEnabled(true);
    }
    const QList<bool> checked = ReadViewStyle(category);
    for (int entry = 0; entry < 4; ++entry)
        mnuView_[entry]->setChecked(checked[entry]);
    UpdateViewStyle();
    return true;
}

bool frmFileSelect::PrepareFileManager()
{
    iDialogCategory_ = ProjectRootCategory;
    NodeForCategory(SharedRootCategory)->setExpanded(true);
    NodeForCategory(ProjectRootCategory)->setExpanded(true);
    lblFormCaption->clear();
    SelectCategoryNode(ProjectRootCategory);
    FS_ListFiles(ProjectRootCategory);
    for (QAction* action : mnuView_)
        action->setChecked(false);
    UpdateViewStyle();
    MenuAction(QStringLiteral("mnuValidate"))->setVisible(false);
    MenuAction(QStringLiteral("mnuSepValidate"))->setVisible(false);
    cpvButtonValidate->hide();
    cpvButtonCancel->hide();
    cpvButtonClose->show();
    return true;
}

// ---- Listing ---------------------------------------------------------------------------------

void frmFileSelect::FS_ListFiles(int category)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        QSignalBlocker quiet(LView);
        LView->clear();
    }
    images_.clear();
    entries_ = ListCategoryFiles(category);
    {
        QSignalBlocker quiet(LView);
        for (const ResourceEntry& entry : entries_)
            AddEntry(entry);
    }
    ApplySort();
    UpdateFolderSize();
    kit::DeselectAllListItems(LView);
    ResetPreview();
    const bool fixed = iDialogCategory_ != ProjectRootCategory && iDialogCategory_ != SharedRootCategory;
    txtClickImportFile->setVisible(LView->topLevelItemCount() == 0 && fixed);
    if (txtClickImportFile->isVisible())
        txtClickImportFile->raise();
    QApplication::restoreOverrideCursor();
}

void frmFileSelect::AddEntry(const ResourceEntry& entry)
{
    auto* item = new kit::CaselessTreeItem(LView);
    item->setText(0, entry.name);
    item->setText(1, entry.sizeText);
    item->setText(2, entry.type);
    item->setText(3, entry.folder);
    item->setText(4, entry.paddedKB);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, kit::ListViewKeyRole, entry.key);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    auto found = images_.constFind(entry.imageKey);
    if (found == images_.constEnd()) {
        QIcon icon;
        if (entry.imageKey == entry.fullPath()) {
            QImageReader reader(platform::ResolvePath(entry.fullPath()));
            const QImage picture = reader.read();
            if (!picture.isNull())
                icon = QIcon(QPixmap::fromImage(picture));
        }
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileInfo(platform::ResolvePath(entry.fullPath())));
        found = images_.insert(entry.imageKey, icon);
    }
    item->setIcon(0, *found);
}

void frmFileSelect::ApplySort()
{
    LView->sortItems(sort_.column, sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmFileSelect::ColumnClick(int column)
{
    sort_ = NextSort(sort_, column);
    ApplySort();
}

void frmFileSelect::UpdateFolderSize()
{
    QList<ResourceEntry> listed;
    for (int row = 0; row < LView->topLevelItemCount(); ++row) {
        ResourceEntry entry;
        entry.sizeKB = LView->topLevelItem(row)->text(4).toLongLong();
        listed.append(entry);
    }
    lblFolderSize->setText(FolderSizeText(GetFolderSize(listed)));
    lblFolderSize->adjustSize();
    lblFolderSize->move(10, height() - lblFolderSize->height() - 10);
}

QString frmFileSelect::FolderSizeCaption() const
{
    return lblFolderSize->text();
}

void frmFileSelect::RefreshAll()
{
    const int category = SelectedNodeCategory();
    if (category < 0) {
        SelectCategoryNode(ProjectRootCategory);
        FS_ListFiles(ProjectRootCategory);
    } else {
        FS_ListFiles(category);
    }
}

void frmFileSelect::NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const int category = GetCategoryNumber(node->text(0));
    FS_ListFiles(category);
    sLastPreviewedFile_.clear();
    if (category == RipplingWaterCategory)
        lblNoteRWM->show();
    if (category == IconsCategory)
        lblNoteICO->show();
}

void frmFileSelect::SelectView(int entry)
{
    for (int index = 0; index < mnuView_.size(); ++index)
        mnuView_[index]->setChecked(index + 1 == entry);
    UpdateViewStyle();
}

QList<bool> frmFileSelect::ViewStyle() const
{
    QList<bool> checked;
    for (QAction* action : mnuView_)
        checked.append(action->isChecked());
    return checked;
}

void frmFileSelect::UpdateViewStyle()
{
    if (std::none_of(mnuView_.begin(), mnuView_.end(), [](QAction* action) { return action->isChecked(); }))
        mnuView_[3]->setChecked(true);
    const bool details = mnuView_[3]->isChecked();
    const bool large = mnuView_[0]->isChecked();
    LView->setHeaderHidden(!details);
    for (int column = 1; column <= 3; ++column)
        LView->setColumnHidden(column, !details);
    LView->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    LView->viewport()->update();
}

// ---- Choosing, closing, mouse and keys -------------------------------------------------------

void frmFileSelect::Validate()
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    if (!item)
        return;
    if (iDialogCategory_ == ProjectRootCategory || iDialogCategory_ == SharedRootCategory) {
        ShellSelected();
        return;
    }
    const std::optional<QString> chosen = ChooseListedFile(item->text(3), item->text(0), iDialogCategory_);
    if (!chosen)
        return;
    sSelectedFile_ = *chosen;
    done(QDialog::Accepted);
}

void frmFileSelect::ClickCancel()
{
    done(QDialog::Rejected);
}

void frmFileSelect::ListDoubleClicked(QPoint viewportPosition)
{
    if (LView->itemAt(viewportPosition))
        Validate();
}

bool frmFileSelect::HandleKey(int key)
{
    const bool several = kit::ListViewHasMultipleSelection(LView);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!several)
            Validate();
        return true;
    case Qt::Key_Escape:
        ClickCancel();
        return true;
    case Qt::Key_Delete:
        mnuFileDelete_Click();
        return true;
    case Qt::Key_F2:
        if (several)
            kit::ShowTooManyFilesSelected();
        else
            StartRename();
        return true;
    case Qt::Key_F5:
        RefreshAll();
        return true;
    case Qt::Key_F6:
        if (several)
            kit::ShowTooManyFilesSelected();
        else
            ShellSelected();
        return true;
    case Qt::Key_F7:
        ImportFile();
        return true;
    default:
        return false;
    }
}

void frmFileSelect::UpdateFileMenu()
{
    const bool single = !kit::ListViewHasMultipleSelection(LView);
    for (const char* name : {"mnuValidate", "mnuFileEdit", "mnuFileRename"})
        MenuAction(QString::fromLatin1(name))->setEnabled(single);
}

bool frmFileSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && !qobject_cast<QLineEdit*>(watched)) {
        if (HandleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    if (watched == LView->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            ListDoubleClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            return false;
    }
    if (watched == lblFormCaption && event->type() == QEvent::MouseMove
        && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        kit::DragForm(this, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == picButtons && event->type() == QEvent::Paint) {
        QPainter painter(picButtons);
        kit::DrawWhiteFrame(painter, picButtons->rect());
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- File operations --------------------------------------------------------------------------

void frmFileSelect::ImportFile()
{
    if (!cpvButtonImport->isEnabled())
        return;
    int target = iDialogCategory_;
    const bool picker = target != ProjectRootCategory && target != SharedRootCategory;
    if (!picker) {
        target = SelectedNodeCategory();
        if (target == ProjectRootCategory || target == SharedRootCategory || target < 0) {
            platform::ShowMessage(QStringLiteral("You must select a sub-folder (such as 'Hotspot graphic files') before clicking 'IMPORT FILE...'."),
                                  platform::MessageIcon::Information, QStringLiteral("No Subfolder Selected"));
            return;
        }
    }
    const QString chosen = storage::ShowOpenFileDialog(ImportFilterFor(target), storage::FileMustExist);
    if (chosen.isEmpty())
        return;
    setEnabled(false);
    storage::PauseSeconds(0.5);
    setEnabled(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const ImportResult result = ImportIntoCategory(chosen, target, picker);
    QApplication::restoreOverrideCursor();
    if (result.outcome == ImportOutcome::Chosen) {
        sSelectedFile_ = result.name;
        done(QDialog::Accepted);
    } else if (result.outcome == ImportOutcome::Listed) {
        FS_ListFiles(target);
        for (int row = 0; row < LView->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = LView->topLevelItem(row);
            if (item->text(0) == result.name) {
                LView->setCurrentItem(item);
                LView->scrollToItem(item);
                break;
            }
        }
    }
}

void frmFileSelect::ReleasePreviewedFile()
{
    ResetPreview();
    player_->setFileName(QString());
    player_->setAutoStart(false);
    player_->setAutoStart(chkAutoPlay->isChecked());
}

bool frmFileSelect::DeleteFile(QTreeWidgetItem* item, bool multiple)
{
    if (!item) {
        platform::ShowMessage(QStringLiteral("No File Selected"), platform::MessageIcon::Information);
        return false;
    }
    if (!DeleteResourceFile(item->text(3) + item->text(0), multiple, [this] { ReleasePreviewedFile(); }))
        return false;
    {
        QSignalBlocker quiet(LView);
        delete item;
    }
    sLastPreviewedFile_.clear();
    UpdateFolderSize();
    return true;
}

void frmFileSelect::mnuFileDelete_Click()
{
    if (!kit::ListViewHasMultipleSelection(LView)) {
        DeleteFile(kit::GetSelectedListItem(LView), false);
        return;
    }
    const platform::MessageAnswer answer = platform::ShowMessage(QStringLiteral("Do you really want to delete the selected files?"),
                                                                 platform::MessageIcon::Warning, QStringLiteral("Confirm?"),
                                                                 platform::MessageButtons::YesNo);
    if (answer != platform::AnswerYes)
        return;
    for (int row = LView->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = LView->topLevelItem(row);
        if (item->isSelected()) {
            QSignalBlocker quiet(LView);
            LView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            DeleteFile(item, true);
        }
    }
}

void frmFileSelect::StartRename()
{
    QTreeWidgetItem* first = kit::GetSelectedListItem(LView);
    if (!first)
        return;
    QTreeWidgetItem* current = LView->currentItem();
    if (!current || !current->isSelected())
        current = first;
    LView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    LView->editItem(current, 0);
}

bool frmFileSelect::AfterLabelEdit(QTreeWidgetItem* item, const QString& newString)
{
    if (!item || newString == item->text(0))
        return false;
    const QString folder = item->text(3);
    const bool playerShown = !MPlayerPreview->isHidden();
    const bool renamed = RenameResourceFile(folder, item->text(0), newString, [this, playerShown] {
        if (playerShown) {
            player_->Stop();
            player_->setFileName(QString());
        }
    });
    if (!renamed)
        return false;
    {
        QSignalBlocker quiet(LView);
        item->setText(0, newString);
        item->setText(2, storage::GetLowerCaseExtension(newString));
        item->setData(0, kit::ListViewKeyRole, storage::MakeKeyFromName(newString.toLower()));
    }
    sLastPreviewedFile_ = newString;
    PreviewSelected();
    return true;
}

void frmFileSelect::ShellSelected()
{
    if (QTreeWidgetItem* item = kit::GetSelectedListItem(LView))
        OpenWithAssociatedProgram(item->text(3) + item->text(0));
}

void frmFileSelect::OpenWithExplorer()
{
    const int category = SelectedNodeCategory();
    if (category >= 0)
        OpenCategoryFolder(category);
}

// ---- Preview ---------------------------------------------------------------------------------

void frmFileSelect::ResetPreview()
{
    for (QLabel* note : {lblNoteAVI, lblNoteOGG, lblNoteRWM, lblNoteICO})
        note->hide();
    FramePreview->clearPicture();
    MPlayerPreview->hide();
    player_->Stop();
    for (QWidget* control : std::initializer_list<QWidget*>{lblPreviewOptions, lblPreview, chkLoop, chkAutoPlay})
        control->hide();
}

void frmFileSelect::PreviewSelected()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ResetPreview();
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    const QString path = item ? platform::ResolvePath(item->text(3) + item->text(0)) : QString();
    if (item && platform::FileExists(path) && !storage::GetLowerCaseExtension(item->text(0)).isEmpty()) {
        const PreviewKind kind = PreviewKindOf(item->text(0));
        if (kind == PreviewKind::Picture) {
            QString error;
            const QImage picture = storage::LoadPictureByContent(path, error);
            if (picture.isNull()) {
                QApplication::restoreOverrideCursor();
                platform::ShowMessage(QStringLiteral("Unable to display a preview of the following file:\n\n") + path
                                          + QStringLiteral("\n\nThe file may be damaged or its extension may not correspond to its real type."),
                                      platform::MessageIcon::Warning, QStringLiteral("Unable To Display Preview"));
                return;
            }
            FramePreview->setPicture(picture);
        } else if (kind == PreviewKind::Sound) {
            player_->setFileName(path);
            for (QWidget* control : std::initializer_list<QWidget*>{MPlayerPreview, lblPreviewOptions, lblPreview, chkLoop, chkAutoPlay})
                control->show();
            if (storage::GetLowerCaseExtension(item->text(0)) == QLatin1String("ogg"))
                lblNoteOGG->show();
        } else if (kind == PreviewKind::VideoNote) {
            lblNoteAVI->show();
        } else if (kind == PreviewKind::MaskNote) {
            lblNoteRWM->show();
        }
        if (SelectedNodeCategory() == IconsCategory)
            lblNoteICO->show();
    }
    QApplication::restoreOverrideCursor();
}

void frmFileSelect::UpdatePicturePreviewSize()
{
    if (MPlayerPreview->isHidden())
        PreviewSelected();
}

void frmFileSelect::SetAutoPlay(bool on)
{
    chkAutoPlay->setChecked(on);
    player_->setAutoStart(on);
    // The player's own state tells whether it already plays the file: never start it twice.
    if (on && player_->PlayState() != platform::PlayStatePlaying && !player_->FileName().isEmpty())
        player_->Play();
}

void frmFileSelect::SetLoop(bool on)
{
    chkLoop->setChecked(on);
    player_->setPlayCount(on ? 0 : 1);
    if (player_->PlayState() == platform::PlayStatePlaying)
        player_->setCurrentPosition(0);
}

// ---- Layout ----------------------------------------------------------------------------------

void frmFileSelect::SetButtonBarVisible(bool visible)
{
    picButtons->setVisible(visible);
    ResizeAll();
}

void frmFileSelect::ResizeAll()
{
    const kit::SkinPictures& skin = kit::Skin();
    const int left = skin.imgWF_Left.width();
    const int right = skin.imgWF_Right.width();
    const int top = skin.imgWF_Top.height();
    const int bottom = skin.imgWF_Bottom.height();
    const int bar = picButtons->isHidden() ? 0 : ButtonBarHeight;
    const int W = width();
    const int H = height();
    picButtons->setGeometry(0, TitleStrip, W, ButtonBarHeight);
    fmeContainer->setGeometry(left, TitleStrip + bar + top, std::max(OnePixel, W - left - right + OnePixel),
                              std::max(OnePixel, H - TitleStrip - top - bottom + OnePixel - bar - StatusBarHeight));
    const int containerWidth = fmeContainer->width();
    const int containerHeight = fmeContainer->height();
    const int treeWidth = TView->width();
    const int paneHeight = FramePreview->height();
    FramePreview->setGeometry(0, containerHeight - paneHeight, treeWidth, paneHeight);
    FrameResize->setGeometry(treeWidth, 0, FrameResize->width(), containerHeight);
    const int treeHeight = std::max(OnePixel, containerHeight - paneHeight - FrameHResize->height());
    TView->setGeometry(0, 0, treeWidth, treeHeight);
    LView->setGeometry(treeWidth + FrameResize->width(), 0,
                       std::max(OnePixel, containerWidth - treeWidth - FrameResize->width()), containerHeight);
    FrameHResize->setGeometry(0, treeHeight, treeWidth, FrameHResize->height());
    MPlayerPreview->resize(std::max(TenPixels, FramePreview->width() - 20), MPlayerPreview->height());
    volumeSlider_->setGeometry(56, 0, std::max(TenPixels, MPlayerPreview->width() - 56), 25);
    for (QLabel* note : {lblNoteAVI, lblNoteOGG, lblNoteRWM, lblNoteICO}) {
        note->resize(std::max(TenPixels, FramePreview->width() - 2 * note->x()), 10);
        note->resize(note->width(), note->heightForWidth(note->width()));
    }
    txtClickImportFile->setGeometry(LView->x() + 10, LView->y() + 30, std::max(TenPixels, LView->width() - 20),
                                    std::max(TenPixels, LView->height() - 60));
    lblFolderSize->move(10, H - lblFolderSize->height() - 10);
    kit::PlaceCloseAndMinimizeButtons(this, true);
    kit::PlaceStatusBarLinks(this, false);
}

void frmFileSelect::DropSplitter(QWidget* bar, QWidget* target, QPoint position)
{
    const QString name = bar ? bar->objectName().toLower() : QString();
    const bool vertical = name == QLatin1String("frameresize");
    const bool horizontal = name == QLatin1String("framehresize");
    if (!vertical && !horizontal)
        return;
    const int containerHeight = fmeContainer->height();
    auto setTreeWidth = [&](int width) { TView->resize(width, TView->height()); };
    auto setBarTop = [&](int top) {
        FrameHResize->move(FrameHResize->x(), top);
        FramePreview->resize(FramePreview->width(), std::max(OnePixel, containerHeight - top - FrameHResize->height()));
    };
    QWidget* pane = target;
    QPoint at = position;
    if (target == lblNoteAVI || target == lblNoteOGG || target == lblNoteRWM || target == lblNoteICO) {
        at += target->pos();
        pane = FramePreview;
    }
    if (pane == TView) {
        if (vertical)
            setTreeWidth(std::max(OnePixel, at.x()));
        else
            setBarTop(at.y());
    } else if (pane == FramePreview) {
        if (vertical)
            setTreeWidth(std::max(OnePixel, at.x()));
        else
            setBarTop(TView->height() + FrameHResize->height() + at.y());
    } else if (pane == LView) {
        if (!vertical)
            return;
        setTreeWidth(LView->x() + at.x());
    } else if (pane == FrameHResize) {
        if (!vertical)
            return;
        setTreeWidth(std::max(TenPixels, at.x()));
    } else {
        return;
    }
    ResizeAll();
    UpdatePicturePreviewSize();
}

void frmFileSelect::SplitterDropped(SplitterBar* bar, QPoint globalPosition)
{
    QWidget* target = QApplication::widgetAt(globalPosition);
    // The list's and tree's viewports and scroll bars, and the preview's controls, stand for
    // their control.
    const QList<QWidget*> handled{TView, LView, FramePreview, FrameHResize, lblNoteAVI, lblNoteOGG, lblNoteRWM, lblNoteICO};
    while (target && !handled.contains(target) && target != this)
        target = target->parentWidget();
    if (!target || target == this)
        return;
    DropSplitter(bar, target, target->mapFromGlobal(globalPosition));
}

void frmFileSelect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ResizeAll();
    update();
}

void frmFileSelect::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmFileSelect::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
}

void frmFileSelect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const kit::SkinPictures& skin = kit::Skin();
    painter.drawImage(QRect(0, 0, std::min(width(), 200), TitleStrip), skin.imgGradientTitleBar);
    kit::DrawToolbar(painter, QStringLiteral("frmFileSelect"), width());
    const int bar = picButtons->isHidden() ? 0 : ButtonBarHeight;
    kit::DrawWhiteFrame(painter, QRect(0, TitleStrip + bar, width(), height() - bar - StatusBarHeight - TitleStrip));
    kit::DrawStatusBar(painter, size());
}

} // namespace authoring
