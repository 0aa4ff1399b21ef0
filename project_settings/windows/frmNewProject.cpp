/*
 * Collects a name, a location and a target platform for a new project and then has the project
 * properties dialog create it without showing it. ClickOK() holds the whole sequence: it checks
 * the input, asks its two questions, and only then changes the shared project name and paths.
 * NewProjectInProgress() is raised around the hidden dialog and read afterwards to learn whether
 * the creation went on to its end. Only a folder that storage then recognizes as a project sets
 * created_ and closes the window.
 */
#include "project_settings/windows/frmNewProject.h"

#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "project_settings/windows/FolderBrowser.h"
#include "project_settings/windows/frmProjectProperties.h"
#include "kit/ClickableLabel.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "shell/windows/ShowHidePortable.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/Validation.h"
#include "storage/windows/ValidationBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace project_settings {
namespace {

constexpr int FrameWidth = 420;
constexpr int FrameHeight = 380;
constexpr int Margin = 10;

// The platform question: 0 to 3, or -1 when cancelled.
int AskTargetPlatform(QWidget* owner)
{
    // Each answer is compared with the lower-case form of an option, line-break marks included,
    // and the position of the match is the platform number: "psp" gives 1. An answer that matches
    // no option, such as that of Cancel, gives -1, so the order of the options must stay as it is.
    platform::SkinnedMessageRequest question;
    question.title = QStringLiteral("Please choose a target platform");
    question.text = QStringLiteral("What platform do you wish to run your software on? (This setting can be changed later from the "
                                   "Project Properties)\\\\\\\\Note: many features are currently available only on Windows (sound, "
                                   "inventory, video, 3rd person, panoramas...)");
    question.icon = platform::SkinnedIcon::Question;
    question.placement = platform::SkinnedPlacement::BelowMainTitle;
    question.owner = owner;
    question.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    question.showOptionList = true;
    question.options = {QStringLiteral("Windows"), QStringLiteral("PSP"),
                        QStringLiteral("iPhone / iPod touch\\\\(landscape orientation)"),
                        QStringLiteral("iPhone / iPod touch\\\\(portrait orientation)")};
    question.OptionsButton = QStringLiteral("OK");
    const QString answer = platform::ShowMessageBox(question);
    for (int i = 0; i < question.options.size(); ++i)
        if (answer == question.options[i].toLower())
            return i;
    return -1;
}

} // namespace

frmNewProject::frmNewProject(QWidget* parent)
    : QDialog(parent ? parent : kit::MainMenuWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    fmeSize = MakeFolderDialogFrame(this, QStringLiteral("frmNewProject"), QStringLiteral("New Project"), QSize(FrameWidth, FrameHeight), &VHSkinControl1,
                                    [this] { ClickOK(); }, [this] { ClickCancel(); });

    lblInstruction = new QLabel(QStringLiteral("Please give a name to the new project and choose the location where to create it."), fmeSize);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setWordWrap(true);
    lblInstruction->setGeometry(Margin, Margin, FrameWidth - 2 * Margin, lblInstruction->heightForWidth(FrameWidth - 2 * Margin));
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), fmeSize);
    txtName = new QLineEdit(fmeSize);
    txtName->setObjectName(QStringLiteral("txtName"));
    const int nameTop = lblInstruction->geometry().bottom() + 8;
    // QRect::right() is the last pixel inside the label. With a label 40 wide it is 10 + 40 - 1 =
    // 49, so the box starts at 57 and is 420 - 10 - 49 - 8 = 353 wide, which ends it at 410, one
    // margin short of the frame.
    nameLabel->setGeometry(Margin, nameTop, nameLabel->sizeHint().width(), txtName->sizeHint().height());
    txtName->setGeometry(nameLabel->geometry().right() + 8, nameTop, FrameWidth - Margin - nameLabel->geometry().right() - 8,
                         txtName->sizeHint().height());
    auto* locationLabel = new QLabel(QStringLiteral("Location:"), fmeSize);
    const int locationTop = txtName->geometry().bottom() + 10;
    locationLabel->setGeometry(Margin, locationTop, FrameWidth - 2 * Margin, locationLabel->sizeHint().height());
    folderBrowser = new FolderBrowser(fmeSize);
    folderBrowser->setObjectName(QStringLiteral("FolderBrowser"));
    folderBrowser->setReportInvalidDrive(true);
    const int browserTop = locationLabel->geometry().bottom() + 4;
    folderBrowser->setGeometry(Margin, browserTop, FrameWidth - 2 * Margin, FrameHeight - Margin - browserTop);

    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    LoadAll();
}

void frmNewProject::LoadAll()
{
    // Without a "Projects" folder the browser starts in the home folder.
    const QString projects = FolderBrowser::projectsFolder();
    folderBrowser->changePath(QFileInfo(projects).isDir() ? projects : QDir::homePath());
    fmeSize->move(0, 0);
    VHSkinControl1->ChangeSizeAccordingToWhiteFrame();
    kit::PlaceFormUnderMenuTitle(this);
}

// Each check that fails shows its message and returns with the window still open, so the author
// can correct the input. Cancelling either question does the same without a message.
void frmNewProject::ClickOK()
{
    const QString name = txtName->text();
    if (name.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must give a name to the new project."), platform::MessageIcon::Information);
        return;
    }
    if (storage::HasInvalidFileNameChars(name) != 0 || !storage::IsPlainName(name)) {
        storage::ShowInvalidFileNameChars();
        return;
    }
    // The project goes into the folder the tree highlights, the one the location list reads.
    const QString location = folderBrowser->chosenFolder();
    if (location.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Choose the folder in which to create the project."), platform::MessageIcon::Information);
        return;
    }
    // The parts are joined without a separator between location and name, so the location has to
    // end in one: "/home/a/Projects/" and "Demo" give "/home/a/Projects/Demo/".
    const QString projectPath = location + name + u'/';
    if (QFileInfo::exists(projectPath) || storage::IsValidProjectFolder(projectPath) == 6) {
        platform::ShowMessage(QStringLiteral("A folder with the name you specified already exists. Specify a different name."),
                              platform::MessageIcon::Information);
        return;
    }
    const int platformChoice = AskTargetPlatform(this);
    if (platformChoice < 0)
        return;
    platform::SkinnedMessageRequest folderQuestion;
    folderQuestion.title = QStringLiteral("A new folder is about to be created.");
    folderQuestion.text = QStringLiteral("The new folder will contain all the project data. The location of the new folder is:\\\\\\\\") + projectPath;
    folderQuestion.icon = platform::SkinnedIcon::Information;
    folderQuestion.placement = platform::SkinnedPlacement::BelowMainTitle;
    folderQuestion.owner = this;
    folderQuestion.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    if (platform::ShowMessageBox(folderQuestion).toLower() != QLatin1String("continue"))
        return;

    // The refused values never reached the project state: it changes only once the author has
    // confirmed the new folder.
    storage::ProjectSettings().ProjectName = name;
    storage::SetProjectPaths(projectPath);
    // Raised before the dialog is constructed, so the flag is already true while its constructor
    // and its OK run.
    NewProjectInProgress() = true;
    {
        const platform::PointerOverride busy{QCursor(Qt::WaitCursor)};
        frmProjectProperties properties(this);
        // The dialog is never shown and so never becomes the active window. Form_Activate(), which
        // its changeEvent() would call on the first activation, must therefore be called here,
        // before the platform is set and OK is run.
        properties.SetTab();
        properties.fmeDefaultCursor->hide();
        properties.Form_Activate();
        platform::MessageRequests problems;
        // The result is used as an index into the four platform buttons, so it must lie between 0
        // and 3. Checking a button that was off emits toggled and runs TargetPlatformChosen();
        // checking one that is already on emits nothing.
        const qint16 option = storage::TargetPlatformToOptionButtonNumber(platformChoice, problems);
        platform::ShowMessages(problems);
        properties.optTargetPlatform[std::size_t(option)]->setChecked(true);
        properties.ClickOK();
    }
    // The flag is read before it is reset. If it was cleared while the hidden dialog ran, the
    // creation counts as called off and the window stays open.
    const bool inProgress = NewProjectInProgress();
    NewProjectInProgress() = false;
    if (!inProgress)
        return;
    // A creation that wrote no settings file made no project: nothing is remembered or opened.
    if (storage::IsValidProjectFolder(storage::ProjectPaths().ProjectPath) != 6)
        return;
    try {
        platform::SettingsStore().SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastProject"), storage::EditorVersionText(),
                                              storage::ProjectPaths().ProjectPath);
    } catch (const std::exception&) {
        // the project exists; only the last-project button won't offer it
    }
    // The main menu follows the new project's platform, as after the project dialog.
    try {
        shell::ShowHidePortable(kit::MainMenuWindow(), storage::IsPortableTarget());
    } catch (const std::exception&) {
        // a main menu without its handheld controls is left as it is
    }
    created_ = true;
    accept();
}

void frmNewProject::ClickCancel()
{
    reject();
}

void frmNewProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    kit::RenderShadows();
    raise();
    activateWindow();
    txtName->setFocus();
}

void frmNewProject::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    kit::RenderShadows();
}

// Both keys are handled before QDialog sees them, since its own handling of Enter would press a
// default button instead of running ClickOK().
void frmNewProject::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ClickCancel();
        return;
    }
    // Enter anywhere in the window runs OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        ClickOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmNewProject::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

} // namespace project_settings
