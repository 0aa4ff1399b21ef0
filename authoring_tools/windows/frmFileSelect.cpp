#include "authoring_tools/windows/frmFileSelect.h"

#include "authoring_tools/MediaPreviewRules.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceFiles.h"
#include "authoring_tools/windows/ResourceNameBox.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/ListViewStyles.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "storage/Pause.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectSettings.h"
#include "storage/TextHelpers.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/OpenFileDialog.h"

// The resource window's work: opening it for one use, listing, choosing, file operations and the
// preview. Its controls are made in frmFileSelectControls.cpp, laid out in frmFileSelectLayout.cpp.

#include <QApplication>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace authoring {
namespace {

platform::MediaPlayerFactory& PlayerFactory()
{
    static platform::MediaPlayerFactory factory;
    return factory;
}

} // namespace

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
        platform::ShowErrorBox(QStringLiteral("Error initializing window."), error);
    }
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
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
    const QString key = CategoryNodeKey(category);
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
    if (LView->currentItem() && LView->currentItem()->isSelected())
        ListView()->scrollTo(LView->currentIndex());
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
    const platform::PointerOverride busy;
    {
        QSignalBlocker quiet(LView);
        LView->clear();
    }
    images_.clear();
    platform::MessageRequests problems;
    entries_ = ListCategoryFiles(category, problems);
    platform::ShowMessages(problems);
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
    static constexpr kit::ListStyle Styles[] = {kit::ListStyle::LargeIcons, kit::ListStyle::SmallIcons,
                                                kit::ListStyle::List, kit::ListStyle::Details};
    for (int entry = 0; entry < 4; ++entry) {
        if (mnuView_[entry]->isChecked()) {
            kit::ShowListStyle(LView, LIcons, Styles[entry]);
            break;
        }
    }
}

QAbstractItemView* frmFileSelect::ListView() const
{
    return kit::ShownListView(LView, LIcons);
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
    platform::MessageRequests problems;
    const std::optional<QString> chosen =
        ChooseListedFile(item->text(3), item->text(0), iDialogCategory_, platform::AskWithBox(), problems);
    platform::ShowMessages(problems);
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
    if (ListView()->indexAt(viewportPosition).isValid())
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
    // The keys a name's editor leaves (Enter ends the edit) come here through the list: they
    // are the editor's, not the window's.
    if (event->type() == QEvent::KeyPress && !qobject_cast<QLineEdit*>(watched)
        && !qobject_cast<QLineEdit*>(focusWidget())) {
        if (HandleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    if (watched == LView->viewport() || watched == LIcons->viewport()) {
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
    // A picker answers one file; the manager brings in every file chosen, each with its own
    // checks and questions.
    const QStringList chosen = picker ? QStringList{storage::ShowOpenFileDialog(ImportFilterFor(target), storage::FileMustExist)}
                                      : storage::ShowOpenFilesDialog(ImportFilterFor(target), storage::FileMustExist);
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    setEnabled(false);
    storage::PauseSeconds(0.5);
    setEnabled(true);
    QStringList listed;
    for (const QString& path : chosen) {
        platform::MessageRequests problems;
        const ImportResult result = [&] {
            const platform::PointerOverride busy;
            return ImportIntoCategory(path, target, picker, platform::AskWithBox(), problems);
        }();
        platform::ShowMessages(problems);
        if (result.outcome == ImportOutcome::Chosen) {
            sSelectedFile_ = result.name;
            done(QDialog::Accepted);
            return;
        }
        if (result.outcome == ImportOutcome::Listed)
            listed.append(result.name);
    }
    if (listed.isEmpty())
        return;
    FS_ListFiles(target);
    for (int row = 0; row < LView->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = LView->topLevelItem(row);
        if (item->text(0) == listed.constLast()) {
            LView->setCurrentItem(item);
            ListView()->scrollTo(LView->currentIndex());
            break;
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
    platform::MessageRequests problems;
    const bool deleted = DeleteResourceFile(item->text(3) + item->text(0), multiple, [this] { ReleasePreviewedFile(); },
                                            platform::AskWithBox(), problems);
    platform::ShowMessages(problems);
    if (!deleted)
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
    if (ListView() == LIcons)
        LIcons->edit(LView->currentIndex());
    else
        LView->editItem(current, 0);
}

bool frmFileSelect::AfterLabelEdit(QTreeWidgetItem* item, const QString& newString)
{
    if (!item || newString == item->text(0))
        return false;
    const QString folder = item->text(3);
    if (RefuseResourceName(folder, item->text(0), newString))
        return false;
    const bool playerShown = !MPlayerPreview->isHidden();
    platform::MessageRequests problems;
    const bool renamed = RenameResourceFile(folder, item->text(0), newString, [this, playerShown] {
        if (playerShown) {
            player_->Stop();
            player_->setFileName(QString());
        }
    }, problems);
    platform::ShowMessages(problems);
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
    if (QTreeWidgetItem* item = kit::GetSelectedListItem(LView)) {
        platform::MessageRequests problems;
        OpenWithAssociatedProgram(item->text(3) + item->text(0), platform::AskWithBox(), problems);
        platform::ShowMessages(problems);
    }
}

void frmFileSelect::OpenWithExplorer()
{
    const int category = SelectedNodeCategory();
    if (category >= 0) {
        platform::MessageRequests problems;
        OpenCategoryFolder(category, problems);
        platform::ShowMessages(problems);
    }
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
    platform::PointerOverride busy;
    ResetPreview();
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    const QString path = item ? platform::ResolvePath(item->text(3) + item->text(0)) : QString();
    if (item && platform::FileExists(path) && !storage::GetLowerCaseExtension(item->text(0)).isEmpty()) {
        const PreviewKind kind = PreviewKindOf(item->text(0));
        const auto showUnableToPreview = [&] {
            busy.restore();
            platform::ShowMessage(QStringLiteral("Unable to display a preview of the following file:\n\n") + path
                                      + QStringLiteral("\n\nThe file may be damaged or its extension may not correspond to its real type."),
                                  platform::MessageIcon::Warning, QStringLiteral("Unable To Display Preview"));
        };
        if (kind == PreviewKind::Picture) {
            QString error;
            const QImage picture = storage::LoadPictureByContent(path, error);
            if (picture.isNull()) {
                showUnableToPreview();
                return;
            }
            FramePreview->setPicture(picture);
        } else if (kind == PreviewKind::Sound) {
            // The player reports a file it can't load only later, while it plays: a file that is
            // no sound is told now, before the player takes it.
            if (!SoundFileLooksPlayable(path)) {
                showUnableToPreview();
                return;
            }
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

} // namespace authoring
