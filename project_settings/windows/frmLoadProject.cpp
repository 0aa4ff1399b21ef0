/*
 * Lets the author browse to a project folder and opens it through storage. The browser's
 * folderEntered signal leads to EnterFolder(), which opens the folder at once if it is a project,
 * while OK opens the folder shown or the highlighted subfolder. LoadAll() runs inside the
 * constructor, so a project may be open before the window is ever shown. The flag opened_ records
 * this, and exec() then returns Accepted without showing anything.
 */
#include "project_settings/windows/frmLoadProject.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/FramePackingBoxes.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace project_settings {

namespace {

constexpr int FrameWidth = 420;
constexpr int FrameHeight = 330;
constexpr int Margin = 10;

} // namespace

// Owned by the main menu, the dialog stays above it and the backdrop and keeps out of the task bar.
frmLoadProject::frmLoadProject(QWidget* parent)
    : QDialog(parent ? parent : kit::MainMenuWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    fmeSize = MakeFolderDialogFrame(this, QStringLiteral("frmLoadProject"), QStringLiteral("Load Project"), QSize(FrameWidth, FrameHeight), &VHSkinControl1,
                                    [this] { ClickOK(); }, [this] { ClickCancel(); });

    lblInstruction = new QLabel(QStringLiteral("To load a project, double-click its folder or select it and then click OK."), fmeSize);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setWordWrap(true);
    lblInstruction->setGeometry(Margin, Margin, FrameWidth - 2 * Margin, lblInstruction->heightForWidth(FrameWidth - 2 * Margin));

    browser_ = new FolderBrowser(fmeSize);
    const int browserTop = lblInstruction->geometry().bottom() + 8;
    browser_->setGeometry(Margin, browserTop, FrameWidth - 2 * Margin, FrameHeight - Margin - browserTop);
    cboDrive = browser_->cboDrive;
    lstFolders = browser_->lstFolders;
    lblJumpTo = browser_->lblJumpTo;
    lblJumpToDesktop = browser_->lblJumpToDesktop;
    lblJumpToProjectsFolder = browser_->lblJumpToProjectsFolder;
    // Connected before LoadAll(), because the move to the starting folder made there must already
    // reach EnterFolder().
    connect(browser_, &FolderBrowser::folderEntered, this, &frmLoadProject::EnterFolder);
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    LoadAll();
}

void frmLoadProject::LoadAll()
{
    fmeSize->move(0, 0);
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    kit::PlaceFormUnderMenuTitle(this);

    const QString last = platform::SettingsStore().GetSetting(QStringLiteral("Settings"), QStringLiteral("LastProject"),
                                                              storage::EditorVersionText());
    QString start;
    if (!last.isEmpty()) {
        // The folder that holds the last project.
        QString trimmed = last;
        // Trailing separators go first: QFileInfo("/p/Demo/").path() is "/p/Demo", the project
        // itself, while "/p/Demo" gives "/p", the folder that holds it. A lone "/" is kept.
        while (trimmed.size() > 1 && (trimmed.endsWith(u'/') || trimmed.endsWith(u'\\')))
            trimmed.chop(1);
        const QString parent = QFileInfo(trimmed).path();
        if (!parent.isEmpty() && QFileInfo(parent).isDir())
            start = parent;
    }
    if (start.isEmpty())
        start = FolderBrowser::projectsFolder();
    ChangeDir1Path(start);
}

void frmLoadProject::EnterFolder()
{
    lstFolders->setFocus();
    if (storage::IsValidProjectFolder(Dir1Path()) != 6)
        return;
    if (storage::OpenProjectShowingPackingProblems(Dir1Path()) != storage::ProjectRefused)
        Opened();
}

// The folder shown comes first: if it is a project itself, it is opened even when a subfolder is
// highlighted. Otherwise a negative index means that no subfolder is chosen, and the author is
// asked to select one. A refused project leaves the dialog open for another choice.
void frmLoadProject::ClickOK()
{
    qint16 result = storage::ProjectRefused;
    if (storage::IsValidProjectFolder(Dir1Path()) == 6) {
        result = storage::OpenProjectShowingPackingProblems(Dir1Path());
    } else if (Dir1ListIndex() < 0) {
        platform::ShowMessage(QStringLiteral("Select the project you want to load."), platform::MessageIcon::Information);
        return;
    } else {
        result = storage::OpenProjectShowingPackingProblems(browser_->highlightedPath());
    }
    if (result != storage::ProjectRefused)
        Opened();
}

void frmLoadProject::ClickCancel()
{
    reject();
}

// Sets the flag in both cases but calls accept() only on a visible window. While the constructor
// still runs there is no dialog to end, and exec() reads the flag instead.
void frmLoadProject::Opened()
{
    opened_ = true;
    if (isVisible())
        accept();
}

int frmLoadProject::exec()
{
    if (opened_)
        return Accepted;
    return QDialog::exec();
}

void frmLoadProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    kit::RenderShadows();
    raise();
    activateWindow();
}

void frmLoadProject::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    kit::RenderShadows();
}

void frmLoadProject::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

} // namespace project_settings
