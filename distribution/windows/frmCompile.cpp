#include "distribution/windows/frmCompile.h"

#include "distribution/InstallerBuildInput.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/SetupNameBox.h"
#include "distribution/windows/frmCompileProperties.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/ProgressCircle.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "storage/EngineStatus.h"
#include "storage/windows/InitialFrameBox.h"
#include "storage/MultiCdPlay.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SpecialFolders.h"
#include "storage/windows/LinkLabels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace distribution {
namespace {

constexpr int BackWidth = 300;  // fmeBack: 4500 x 5235 twips
constexpr int BackHeight = 349;
constexpr int StatusBarHeight = 28;
constexpr int PathRole = Qt::UserRole + 1;

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold)
        label->setFont(Bold(label->font()));
    return label;
}

// The mounted volume that holds the folder: the longest root that begins its path.
int VolumeHolding(const QList<storage::DriveInfo>& drives, const QString& folder)
{
    const QString path = QDir::cleanPath(folder) + u'/';
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        if (path.startsWith(drives[i].root) && (best < 0 || drives[i].root.size() > drives[best].root.size()))
            best = i;
    }
    return best;
}

} // namespace

FolderListBox::FolderListBox(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir2"));
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { setPath(entryPath(item)); });
}

QString FolderListBox::entryPath(const QListWidgetItem* item)
{
    return item ? item->data(PathRole).toString() : QString();
}

QString FolderListBox::chosenPath() const
{
    const QListWidgetItem* item = currentItem();
    if (item && item->isSelected())
        return entryPath(item);
    return path_;
}

bool FolderListBox::setPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(path);
    if (!dir.exists() || !dir.isReadable())
        return false;
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    clear();
    path_ = path;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    QStringList ancestors;
    for (QString at = path;; at = QFileInfo(at).absolutePath()) {
        ancestors.prepend(at);
        if (QDir(at).isRoot())
            break;
    }
    int depth = 0;
    for (const QString& at : ancestors) {
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + (QDir(at).isRoot() ? at : QFileInfo(at).fileName()), this);
        item->setData(PathRole, at);
        ++depth;
    }
    setCurrentRow(count() - 1);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + child, this);
        item->setData(PathRole, QDir(path).filePath(child));
    }
    return true;
}

frmCompile::frmCompile(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCompile"));
    setWindowTitle(QStringLiteral("Create Installation"));
    setModal(true);
    kit::PaintWindowWhite(this);

    job_ = std::make_unique<InstallerBuildJob>(BuildInputOfOpenProject());

    fmeBack = new QWidget(this);
    fmeBack->setObjectName(QStringLiteral("fmeBack"));
    BackgroundImage = new QLabel(fmeBack);
    BackgroundImage->setObjectName(QStringLiteral("BackgroundImage"));
    imgTitleBar = new kit::VHTitleBarControl(fmeBack);
    imgTitleBar->setObjectName(QStringLiteral("Image1"));
    imgTitleBar->setTitle(QStringLiteral("Create Installation"));
    imgTitleBar->setButtonMinimize(false);
    connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, [this] {
        if (!job_->isRunning())
            ClickCancel();
    });

    lblPleaseWait = new QLabel(QStringLiteral("Please wait..."), fmeBack);
    lblPleaseWait->setObjectName(QStringLiteral("Label2"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(10);
    verdana.setBold(true);
    lblPleaseWait->setFont(verdana);
    lblPleaseWait->setAlignment(Qt::AlignCenter);

    // The name and location page.
    fmeFileLocation = new QWidget(fmeBack);
    fmeFileLocation->setObjectName(QStringLiteral("Frame1"));
    fmeFileLocation->setAutoFillBackground(true);
    auto* page1 = new QVBoxLayout(fmeFileLocation);
    page1->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    imgDrive = new QLabel(fmeFileLocation);
    imgDrive->setObjectName(QStringLiteral("Image2"));
    imgDrive->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    lblFileLocationHint = WrappedLabel(QStringLiteral("Give a name to the new file and choose the location where to create it."), fmeFileLocation, true);
    lblFileLocationHint->setObjectName(QStringLiteral("Label6_3"));
    platform::SetTextColour(lblFileLocationHint, QColor(0x80, 0, 0));
    heading->addWidget(imgDrive, 0, Qt::AlignTop);
    heading->addWidget(lblFileLocationHint, 1);
    page1->addLayout(heading);
    lblFileName = WrappedLabel(QStringLiteral("File Name:"), fmeFileLocation, true);
    txtFileName = new QLineEdit(QStringLiteral("New Project"), fmeFileLocation);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    lblLocation = WrappedLabel(QStringLiteral("Location:"), fmeFileLocation, true);
    cboDrive = new QComboBox(fmeFileLocation);
    cboDrive->setObjectName(QStringLiteral("Drive1"));
    lstFolders = new FolderListBox(fmeFileLocation);
    page1->addWidget(lblFileName);
    page1->addWidget(txtFileName);
    page1->addSpacing(4);
    page1->addWidget(lblLocation);
    page1->addWidget(cboDrive);
    page1->addWidget(lstFolders, 1);

    // The waiting page.
    fmeProgress = new QWidget(fmeBack);
    fmeProgress->setObjectName(QStringLiteral("Frame2"));
    fmeProgress->setAutoFillBackground(true);
    auto* page2 = new QVBoxLayout(fmeProgress);
    page2->setContentsMargins(0, 0, 0, 0);
    lblCompressingHint = WrappedLabel(QStringLiteral("Please wait while the setup compiler is compressing the project files. The process may take several minutes."),
                                      fmeProgress, true);
    lblCompressingHint->setObjectName(QStringLiteral("Label6_4"));
    ProgressCircle1 = new kit::ProgressCircle(fmeProgress);
    ProgressCircle1->setObjectName(QStringLiteral("ProgressCircle1"));
    ProgressCircle1->setFixedSize(72, 72);
    ProgressCircle1->BackColor = Qt::white;
    ProgressCircle1->FillColor = QColor(0x9C, 0xC3, 0xE6);
    ProgressCircle1->ForeColor = Qt::black;
    lblAbort = new kit::ClickableLabel(fmeProgress);
    lblAbort->setObjectName(QStringLiteral("lblAbort"));
    lblAbort->setText(QStringLiteral("Abort"));
    QFont abortFont = lblAbort->font();
    abortFont.setUnderline(true);
    lblAbort->setFont(abortFont);
    platform::SetTextColour(lblAbort, storage::LinkColour);
    connect(lblAbort, &kit::ClickableLabel::clicked, this, [this] { job_->abort(); });
    page2->addSpacing(20);
    page2->addWidget(lblCompressingHint);
    page2->addSpacing(16);
    page2->addWidget(ProgressCircle1, 0, Qt::AlignHCenter);
    page2->addSpacing(8);
    page2->addWidget(lblAbort, 0, Qt::AlignHCenter);
    page2->addStretch();

    lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });

    connect(cboDrive, &QComboBox::activated, this, [this](int) { cboDrive_Change(); });

    job_->showPhase = [this](InstallerBuildJob::Phase phase) { showPhase(phase); };
    job_->enableCommands = [this](bool enabled) {
        if (enabled)
            EnableCommands();
        else
            DisableCommands();
    };
    job_->refuseFileName = ShowSetupNameProblem;
    job_->setFileName = [this](const QString& name) { txtFileName->setText(name); };
    job_->showFramesOperations = [] { return ShowFramesOperationsMultiCd(); };
    job_->closeWindow = [this] { done(QDialog::Accepted); };
    job_->progress = [this](int percent) { ProgressCircle1->setValue(percent); };
    job_->ask = platform::AskWithBox();

    Form_Load();
}

frmCompile::~frmCompile() = default;

void frmCompile::Form_Load()
{
    kit::PlaceFormUnderMenuTitle(this);
    // The client area is exactly fmeBack with the status bar below it.
    fmeBack->setGeometry(0, 0, BackWidth, BackHeight - StatusBarHeight);
    setFixedSize(BackWidth, BackHeight);
    BackgroundImage->setGeometry(fmeBack->rect());
    imgTitleBar->ResizeRedraw();
    fmeFileLocation->setGeometry(12, imgTitleBar->height() + 12, BackWidth - 24, fmeBack->height() - imgTitleBar->height() - 18);
    lblPleaseWait->setGeometry(fmeFileLocation->geometry());
    lblPleaseWait->lower();
    lblPleaseWait->hide();
    BackgroundImage->lower();
    fmeFileLocation->setVisible(true);
    EnableCommands();
    fmeProgress->setGeometry(fmeFileLocation->geometry());
    fmeProgress->hide();
    txtFileName->setText(storage::ProjectSettings().SoftwareTitle);
    kit::PlaceStatusBarLinks(this, false);

    // The volume holding the home folder (there is no Windows folder here), then the desktop.
    const QList<storage::DriveInfo> drives = storage::ListDrives();
    for (const storage::DriveInfo& drive : drives) {
        const QString label = storage::DriveTypeLabel(drive.type);
        cboDrive->addItem(label.isEmpty() ? drive.root : drive.root + u' ' + label, drive.root);
    }
    const int home = VolumeHolding(drives, QDir::homePath());
    if (home >= 0) {
        cboDrive->setCurrentIndex(home);
        cboDrive_Change();
    }
    // Without a desktop folder the tree opens at home, never at the volume's root, where a build
    // would otherwise land unasked.
    if (!lstFolders->setPath(storage::GetSpecialFolder(storage::SpecialFolderDesktop)))
        lstFolders->setPath(QDir::homePath());
}

void frmCompile::cboDrive_Change()
{
    const int index = cboDrive->currentIndex();
    if (index >= 0 && lstFolders->setPath(cboDrive->itemData(index).toString())) {
        driveIndex_ = index;
        return;
    }
    // A volume that cannot be read changes nothing.
    cboDrive->setCurrentIndex(driveIndex_);
}

void frmCompile::showPhase(InstallerBuildJob::Phase phase)
{
    fmeFileLocation->setVisible(phase == InstallerBuildJob::Phase::Idle);
    fmeProgress->setVisible(phase == InstallerBuildJob::Phase::Compiling);
    lblAbort->setVisible(phase == InstallerBuildJob::Phase::Compiling);
    // "Please wait..." lies behind the pages and shows only while both are hidden.
    lblPleaseWait->setVisible(phase == InstallerBuildJob::Phase::Assembling);
    if (phase == InstallerBuildJob::Phase::Compiling)
        ProgressCircle1->setValue(0);
}

void frmCompile::ClickOK()
{
    if (job_->isRunning())
        return;
    QString location = lstFolders->chosenPath();
    job_->ClickOK(txtFileName->text(), location);
}

void frmCompile::ClickCancel()
{
    if (job_->isRunning())
        return;
    kit::UnloadForm(this);
    done(QDialog::Rejected);
}

void frmCompile::DisableCommands()
{
    storage::DisableStatusBarLink(QStringLiteral("ok"), this);
    storage::DisableStatusBarLink(QStringLiteral("cancel"), this);
    for (kit::ClickableLabel* link : lblStatusBarLink)
        link->setEnabled(false);
    kit::PlaceStatusBarLinks(this, false);
}

void frmCompile::EnableCommands()
{
    if (lblStatusBarLink[0]->isEnabled() && storage::IsStatusBarLinkEnabled(QStringLiteral("ok"), this))
        return;
    for (kit::ClickableLabel* link : lblStatusBarLink)
        link->setEnabled(true);
    storage::EnableStatusBarLink(QStringLiteral("ok"), this);
    storage::EnableStatusBarLink(QStringLiteral("cancel"), this);
    for (kit::ClickableLabel* link : lblStatusBarLink)
        kit::ColourRowLink(link);
    kit::PlaceStatusBarLinks(this, false);
}

void frmCompile::ShowWindow(QWidget* parent)
{
    frmCompile window(parent);
    window.exec();
    kit::RenderShadows();
}

void frmCompile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ClickCancel(); // ignored while building, so the clean-up runs
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCompile::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmCompile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        kit::RenderShadows();
    QDialog::changeEvent(event);
}

void frmCompile::closeEvent(QCloseEvent* event)
{
    if (job_->isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCompile::done(int result)
{
    storage::SetRunningFromEditor(false);
    QDialog::done(result);
}

void frmCompile::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

void StartInstallerBuild(QWidget* parent)
{
    const QString frames = storage::ProjectPaths().FramesPath;
    if (frames.isEmpty() || platform::VisibleFiles(platform::ResolvePath(frames), QStringLiteral("*.fme")).isEmpty()) {
        platform::ShowMessage(QStringLiteral("To distribute your program (or game) you must create at least one frame.\r\n\r\nTo create a new frame, click 'Create New Frames...'."),
                              platform::MessageIcon::Information);
        return;
    }
    if (storage::CheckInitialFrameChosen() == 7)
        return;
    if (!platform::FileExists(DistributionOptionsPath(storage::ProjectPaths().ConfigPath))) {
        frmCompileProperties::ShowWindow(parent);
        if (!platform::FileExists(DistributionOptionsPath(storage::ProjectPaths().ConfigPath)))
            return;
    }
    frmCompile::ShowWindow(parent);
}

} // namespace distribution
