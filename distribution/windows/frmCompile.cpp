#include "distribution/windows/frmCompile.h"

#include "distribution/InstallerBuildInput.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompileProperties.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "shell/kit/ClickableLabel.h"
#include "shell/kit/DialogParts.h"
#include "shell/kit/ProgressCircle.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/VHTitleBarControl.h"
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
    Image1 = new kit::VHTitleBarControl(fmeBack);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTitle(QStringLiteral("Create Installation"));
    Image1->setButtonMinimize(false);
    connect(Image1, &kit::VHTitleBarControl::ClickClose, this, [this] {
        if (!job_->isRunning())
            ClickCancel();
    });

    Label2 = new QLabel(QStringLiteral("Please wait..."), fmeBack);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(10);
    verdana.setBold(true);
    Label2->setFont(verdana);
    Label2->setAlignment(Qt::AlignCenter);

    // The name and location page.
    Frame1 = new QWidget(fmeBack);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    auto* page1 = new QVBoxLayout(Frame1);
    page1->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QHBoxLayout;
    Image2 = new QLabel(Frame1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    Label6_3 = WrappedLabel(QStringLiteral("Give a name to the new file and choose the location where to create it."), Frame1, true);
    Label6_3->setObjectName(QStringLiteral("Label6_3"));
    platform::SetTextColour(Label6_3, QColor(0x80, 0, 0));
    heading->addWidget(Image2, 0, Qt::AlignTop);
    heading->addWidget(Label6_3, 1);
    page1->addLayout(heading);
    Label1_0 = WrappedLabel(QStringLiteral("File Name:"), Frame1, true);
    txtFileName = new QLineEdit(QStringLiteral("New Project"), Frame1);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    Label1_1 = WrappedLabel(QStringLiteral("Location:"), Frame1, true);
    Drive1 = new QComboBox(Frame1);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir2 = new FolderListBox(Frame1);
    page1->addWidget(Label1_0);
    page1->addWidget(txtFileName);
    page1->addSpacing(4);
    page1->addWidget(Label1_1);
    page1->addWidget(Drive1);
    page1->addWidget(Dir2, 1);

    // The waiting page.
    Frame2 = new QWidget(fmeBack);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    auto* page2 = new QVBoxLayout(Frame2);
    page2->setContentsMargins(0, 0, 0, 0);
    Label6_4 = WrappedLabel(QStringLiteral("Please wait while the setup compiler is compressing the project files. The process may take several minutes."),
                            Frame2, true);
    Label6_4->setObjectName(QStringLiteral("Label6_4"));
    ProgressCircle1 = new kit::ProgressCircle(Frame2);
    ProgressCircle1->setObjectName(QStringLiteral("ProgressCircle1"));
    ProgressCircle1->setFixedSize(72, 72);
    ProgressCircle1->BackColor = Qt::white;
    ProgressCircle1->FillColor = QColor(0x9C, 0xC3, 0xE6);
    ProgressCircle1->ForeColor = Qt::black;
    lblAbort = new kit::ClickableLabel(Frame2);
    lblAbort->setObjectName(QStringLiteral("lblAbort"));
    lblAbort->setText(QStringLiteral("Abort"));
    QFont abortFont = lblAbort->font();
    abortFont.setUnderline(true);
    lblAbort->setFont(abortFont);
    platform::SetTextColour(lblAbort, storage::LinkColour);
    connect(lblAbort, &kit::ClickableLabel::clicked, this, [this] { job_->abort(); });
    page2->addSpacing(20);
    page2->addWidget(Label6_4);
    page2->addSpacing(16);
    page2->addWidget(ProgressCircle1, 0, Qt::AlignHCenter);
    page2->addSpacing(8);
    page2->addWidget(lblAbort, 0, Qt::AlignHCenter);
    page2->addStretch();

    lblStatusBarLink = kit::MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });

    connect(Drive1, &QComboBox::activated, this, [this](int) { Drive1_Change(); });

    job_->showPhase = [this](InstallerBuildJob::Phase phase) { showPhase(phase); };
    job_->enableCommands = [this](bool enabled) {
        if (enabled)
            EnableCommands();
        else
            DisableCommands();
    };
    job_->setFileName = [this](const QString& name) { txtFileName->setText(name); };
    job_->showFramesOperations = [] { return ShowFramesOperationsMultiCd(); };
    job_->closeWindow = [this] { done(QDialog::Accepted); };
    job_->progress = [this](int percent) { ProgressCircle1->setValue(percent); };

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
    Image1->ResizeRedraw();
    Frame1->setGeometry(12, Image1->height() + 12, BackWidth - 24, fmeBack->height() - Image1->height() - 18);
    Label2->setGeometry(Frame1->geometry());
    Label2->lower();
    Label2->hide();
    BackgroundImage->lower();
    Frame1->setVisible(true);
    EnableCommands();
    Frame2->setGeometry(Frame1->geometry());
    Frame2->hide();
    txtFileName->setText(storage::ProjectSettings().SoftwareTitle);
    kit::PlaceStatusBarLinks(this, false);

    // The volume holding the home folder (there is no Windows folder here), then the desktop.
    const QList<storage::DriveInfo> drives = storage::ListDrives();
    for (const storage::DriveInfo& drive : drives) {
        const QString label = storage::DriveTypeLabel(drive.type);
        Drive1->addItem(label.isEmpty() ? drive.root : drive.root + u' ' + label, drive.root);
    }
    const int home = VolumeHolding(drives, QDir::homePath());
    if (home >= 0) {
        Drive1->setCurrentIndex(home);
        Drive1_Change();
    }
    // Without a desktop folder the tree opens at home, never at the volume's root, where a build
    // would otherwise land unasked.
    if (!Dir2->setPath(storage::GetSpecialFolder(storage::SpecialFolderDesktop)))
        Dir2->setPath(QDir::homePath());
}

void frmCompile::Drive1_Change()
{
    const int index = Drive1->currentIndex();
    if (index >= 0 && Dir2->setPath(Drive1->itemData(index).toString())) {
        driveIndex_ = index;
        return;
    }
    // A volume that cannot be read changes nothing.
    Drive1->setCurrentIndex(driveIndex_);
}

void frmCompile::showPhase(InstallerBuildJob::Phase phase)
{
    Frame1->setVisible(phase == InstallerBuildJob::Phase::Idle);
    Frame2->setVisible(phase == InstallerBuildJob::Phase::Compiling);
    lblAbort->setVisible(phase == InstallerBuildJob::Phase::Compiling);
    // "Please wait..." lies behind the pages and shows only while both are hidden.
    Label2->setVisible(phase == InstallerBuildJob::Phase::Assembling);
    if (phase == InstallerBuildJob::Phase::Compiling)
        ProgressCircle1->setValue(0);
}

void frmCompile::ClickOK()
{
    if (job_->isRunning())
        return;
    QString location = Dir2->chosenPath();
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
