/*
 * Lets the author walk through the folders on disk and pick one, and builds the skinned frame for
 * dialogs that do so. The drive list, the folder rows and the jump links all lead to changePath,
 * which sets path_, selects the drive, refills the rows and emits folderEntered. Highlighting a
 * row changes only the text that the drive list reads. The constructor enters no folder, so path_
 * stays empty until the first changePath that succeeds.
 */
#include "project_settings/windows/FolderBrowser.h"

#include "platform/MessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/VHSkinControl.h"
#include "storage/ProjectPaths.h"
#include "storage/SpecialFolders.h"
#include "storage/windows/LinkLabels.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace project_settings {
namespace {

constexpr int Gap = 8;

// Names are appended straight to folder paths, so these must end in a slash. The root "/" stays as
// it is, but an empty text also becomes "/", which callers have to rule out first.
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The drive list under "Location:": its entries are the drives, but it reads the folder that the
// tree highlights (its start cut off when it is too long), so that the location the author reads
// is the one that will be used.
class LocationList : public QComboBox {
public:
    using QComboBox::QComboBox;
    void setShownFolder(const QString& folder)
    {
        shown_ = folder;
        // The base class knows nothing of shown_, so without this the old text would stay until
        // some other repaint.
        update();
    }
    const QString& shownFolder() const { return shown_; }

protected:
    // Draws the combo box as the style does, but swaps the text in the style option. The selected
    // entry is untouched, and it is what shows while shown_ is empty.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (!shown_.isEmpty()) {
            const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
            option.currentText = fontMetrics().elidedText(QDir::toNativeSeparators(shown_), Qt::ElideLeft, field.width());
        }
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    QString shown_;
};

} // namespace

QString DriveOfPath(const QString& path)
{
    const QStorageInfo storage(path);
    const QString root = storage.isValid() ? storage.rootPath() : QString();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

QWidget* MakeFolderDialogFrame(QDialog* dialog, const QString& name, const QString& title, QSize size, kit::VHSkinControl** skin,
                               std::function<void()> ok, std::function<void()> cancel)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    auto* control = new kit::VHSkinControl(dialog);
    control->setTitle(title);
    control->setButtons(QStringLiteral("OK,Cancel"));
    control->setButtonMinimize(false);
    control->setResizable(false);
    const QList<kit::ClickableLabel*> links = control->RowButtons();
    // The tags follow the order of the "OK,Cancel" text above: the first link is OK and whatever
    // comes after it cancels.
    for (int i = 0; i < links.size(); ++i)
        links[i]->setProperty("Tag", i == 0 ? QStringLiteral("ok") : QStringLiteral("cancel"));
    QObject::connect(control, &kit::VHSkinControl::ClickRowButton, dialog, [ok, cancel](const QString& caption) {
        if (caption.trimmed() == QLatin1String("ok"))
            ok();
        else
            cancel();
    });
    QObject::connect(control, &kit::VHSkinControl::ClickClose, dialog, cancel);
    *skin = control;

    QWidget* frame = kit::MakeWhiteFrame(control);
    frame->resize(size);
    return frame;
}

FolderBrowser::FolderBrowser(QWidget* parent) : QWidget(parent)
{
    // The static casts to LocationList in this class rely on the object being created as one here.
    cboDrive = new LocationList(this);
    cboDrive->setObjectName(QStringLiteral("Drive1"));
    lblJumpTo = new QLabel(QStringLiteral("Jump to:"), this);
    lblJumpTo->setObjectName(QStringLiteral("lblJumpTo"));
    lblJumpToDesktop = new kit::ClickableLabel(this);
    lblJumpToDesktop->setObjectName(QStringLiteral("lblJumpToDesktop"));
    lblJumpToDesktop->setText(QStringLiteral("The desktop"));
    lblJumpToProjectsFolder = new kit::ClickableLabel(this);
    lblJumpToProjectsFolder->setObjectName(QStringLiteral("lblJumpToProjectsFolder"));
    lblJumpToProjectsFolder->setText(QStringLiteral("The \"Projects\" folder"));
    for (kit::ClickableLabel* link : {lblJumpToDesktop, lblJumpToProjectsFolder}) {
        storage::EnableLinkLabel(link);
        link->setCursor(Qt::PointingHandCursor);
    }
    connect(lblJumpToDesktop, &kit::ClickableLabel::clicked, this,
            [this] { jump(storage::GetSpecialFolder(storage::SpecialFolderDesktop)); });
    connect(lblJumpToProjectsFolder, &kit::ClickableLabel::clicked, this, [this] { jump(projectsFolder()); });

    lstFolders = new QListWidget(this);
    lstFolders->setObjectName(QStringLiteral("Dir1"));
    // A double click, or Return on the highlighted folder, enters it.
    connect(lstFolders, &QListWidget::currentRowChanged, this,
            [this] { static_cast<LocationList*>(cboDrive)->setShownFolder(chosenFolder()); });
    // A row among the parents gives a negative index, which enterSubfolder turns back into the
    // same row: with 3 parent rows, row 0 becomes -3 and then 0 again. Parents can therefore be
    // entered in the same way as subfolders.
    connect(lstFolders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { enterSubfolder(lstFolders->row(item) - parentRows_); });

    fillDrives();
    connect(cboDrive, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Selections made by fillDrives and changePath arrive here too, and filling_ keeps them
        // from counting as the author's choice.
        if (filling_ || index < 0)
            return;
        const QString drive = cboDrive->itemText(index);
        if (QFileInfo(drive).isDir()) {
            changePath(drive);
        } else if (reportInvalidDrive_) {
            platform::ShowMessage(QStringLiteral("Not a valid drive."), platform::MessageIcon::Warning);
            // Entering the current folder again puts the selection back on its drive; it also
            // refills the rows and emits folderEntered.
            changePath(path_);
        }
    });
}

void FolderBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cboDrive->setGeometry(0, 0, width(), cboDrive->sizeHint().height());
    const int jumpTop = height() - lblJumpTo->sizeHint().height();
    int left = 0;
    for (QLabel* label : {lblJumpTo, static_cast<QLabel*>(lblJumpToDesktop), static_cast<QLabel*>(lblJumpToProjectsFolder)}) {
        label->setGeometry(left, jumpTop, label->sizeHint().width(), label->sizeHint().height());
        left += label->width() + 12;
    }
    // The folder list takes what is left between the drive list and the links. bottom() is the
    // last pixel row inside, so a drive list 24 high gives 23 and the folder list starts at 31.
    const int dirTop = cboDrive->geometry().bottom() + Gap;
    lstFolders->setGeometry(0, dirTop, width(), jumpTop - Gap - dirTop);
}

QString FolderBrowser::projectsFolder()
{
    return storage::ApplicationPaths().UserDataPath + QStringLiteral("Projects/");
}

void FolderBrowser::fillDrives()
{
    filling_ = true;
    cboDrive->clear();
    QStringList roots;
    // A root that is reported more than once is listed once, and volumes that are not ready are
    // left out.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    cboDrive->addItems(roots);
    filling_ = false;
}

void FolderBrowser::changePath(const QString& folder)
{
    // A missing folder leaves the browser as it was, and folderEntered is not emitted.
    if (!QFileInfo(folder).isDir())
        return;
    // Brings the path to one form: "/srv/a/../b" becomes "/srv/b/".
    path_ = WithSeparator(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // Selecting the drive fires currentIndexChanged. Without the flag its handler would enter the
    // drive's root and replace the folder just set in path_.
    filling_ = true;
    const int drive = cboDrive->findText(DriveOfPath(path_));
    if (drive >= 0)
        cboDrive->setCurrentIndex(drive);
    filling_ = false;
    fillFolderList();
    // Comes last, so that listeners find the new path and the filled list.
    emit folderEntered();
}

void FolderBrowser::fillFolderList()
{
    lstFolders->clear();
    subfolders_.clear();
    // The folder shown and its parents, root first.
    QStringList chain;
    QDir dir(path_);
    chain.prepend(dir.absolutePath());
    // cdUp() fails at the root, which ends the loop. For "/srv/games/" the chain is "/", "/srv",
    // "/srv/games", so parentRows_ becomes 3 and row 3 is the first subfolder.
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    int depth = 0;
    for (const QString& folder : chain) {
        // fileName() of the root is empty, so the root is shown by its path.
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, lstFolders);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    parentRows_ = int(chain.size());
    // Hidden folders stay out because the filter does not ask for them.
    subfolders_ = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders_) {
        auto* item = new QListWidgetItem(QString(depth * 2, u' ') + name, lstFolders);
        item->setData(Qt::UserRole, path_ + name);
    }
    // Highlights the folder shown itself, so listIndex() starts at -1 and chosenFolder() gives
    // path_.
    lstFolders->setCurrentRow(parentRows_ - 1);
}

int FolderBrowser::listIndex() const
{
    // With 3 parent rows, row 4 gives 1 and row 2 gives -1; with no highlight the row is -1 and
    // the result -4, so a test for a subfolder is simply 0 or more.
    return lstFolders->currentRow() - parentRows_;
}

QString FolderBrowser::highlightedPath() const
{
    const QListWidgetItem* item = lstFolders->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString FolderBrowser::chosenFolder() const
{
    const QString highlighted = highlightedPath();
    return highlighted.isEmpty() ? path_ : WithSeparator(highlighted);
}

QString FolderBrowser::shownLocation() const
{
    return static_cast<const LocationList*>(cboDrive)->shownFolder();
}

void FolderBrowser::highlight(int index)
{
    lstFolders->setCurrentRow(parentRows_ + index);
}

void FolderBrowser::enterSubfolder(int index)
{
    // item() is null for a row outside the list, and then nothing happens. The path is copied out
    // as a string before changePath clears the list and deletes the item.
    if (QListWidgetItem* item = lstFolders->item(parentRows_ + index))
        changePath(item->data(Qt::UserRole).toString());
}

void FolderBrowser::jump(const QString& folder)
{
    const QString target = WithSeparator(folder);
    // The empty test looks at folder and not at target, since an empty folder has become "/"
    // there, which exists and would be entered.
    if (folder.isEmpty() || !QFileInfo(target).isDir()) {
        platform::ShowMessage(QStringLiteral("The following folder was not found:\n\n") + target, platform::MessageIcon::Information,
                              QStringLiteral("Folder Not Found"));
        return;
    }
    changePath(target);
}

} // namespace project_settings
