/*
 * Runs a game's installer program, either as a paged dialog or from the command line, and its
 * uninstaller. InstallerProgramMain reads the arguments, opens the setup through FindSetupPart,
 * and then either shows the wizard or installs directly. The wizard builds its pages once and
 * moves through them with next and back, skipping those that have no text. Leaving the folder page
 * starts install, which reports progress, runs the programs listed in the manifest and moves on to
 * the closing pages. The flags installing_ and installed_ decide which buttons work, whether
 * closing asks first, and which exit code results.
 */
#include "installer/windows/InstallerWizard.h"

#include "installer/SetupInstaller.h"
#include "installer/SetupScript.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/FolderDialog.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace installer {
namespace {

using platform::AnswerYes;
using platform::ChooseFolder;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::ShowMessage;

// The built-in texts double as the list of valid keys: InstallerTexts starts from a copy of this
// map and replaces only keys that are in it, so a new text must be added here before a messages
// file can change it.
const QMap<QString, QString>& EnglishTexts()
{
    static const QMap<QString, QString> texts = {
        {QStringLiteral("SetupWindowTitle"), QStringLiteral("Setup - %1")},
        {QStringLiteral("WelcomeLabel1"), QStringLiteral("Welcome to the %1 Setup Wizard")},
        {QStringLiteral("WelcomeLabel2"), QStringLiteral("This will install %1 on your computer.\n\nIt is recommended that you close all other applications before continuing.")},
        {QStringLiteral("WizardLicense"), QStringLiteral("License Agreement")},
        {QStringLiteral("LicenseLabel"), QStringLiteral("Please read the following License Agreement. You must accept the terms of this agreement before continuing with the installation.")},
        {QStringLiteral("LicenseAccepted"), QStringLiteral("I &accept the agreement")},
        {QStringLiteral("LicenseNotAccepted"), QStringLiteral("I &do not accept the agreement")},
        {QStringLiteral("WizardInfoBefore"), QStringLiteral("Information")},
        {QStringLiteral("InfoBeforeLabel"), QStringLiteral("Please read the following important information before continuing.")},
        {QStringLiteral("WizardSelectDir"), QStringLiteral("Select Destination Location")},
        {QStringLiteral("SelectDirLabel"), QStringLiteral("Setup will install %1 into the following folder.")},
        {QStringLiteral("ButtonBrowse"), QStringLiteral("B&rowse...")},
        {QStringLiteral("WizardInstalling"), QStringLiteral("Installing")},
        {QStringLiteral("InstallingLabel"), QStringLiteral("Please wait while Setup installs %1 on your computer.")},
        {QStringLiteral("WizardInfoAfter"), QStringLiteral("Information")},
        {QStringLiteral("InfoAfterLabel"), QStringLiteral("Please read the following important information before continuing.")},
        {QStringLiteral("FinishedHeadingLabel"), QStringLiteral("Completing the %1 Setup Wizard")},
        {QStringLiteral("FinishedLabel"), QStringLiteral("Setup has finished installing %1 on your computer. The application may be launched from its menu entry.")},
        {QStringLiteral("ViewReadme"), QStringLiteral("&View the README file")},
        {QStringLiteral("ButtonBack"), QStringLiteral("< &Back")},
        {QStringLiteral("ButtonNext"), QStringLiteral("&Next >")},
        {QStringLiteral("ButtonInstall"), QStringLiteral("&Install")},
        {QStringLiteral("ButtonCancel"), QStringLiteral("Cancel")},
        {QStringLiteral("ButtonFinish"), QStringLiteral("&Finish")},
        {QStringLiteral("ExitSetupTitle"), QStringLiteral("Exit Setup")},
        {QStringLiteral("ExitSetupMessage"), QStringLiteral("Setup is not complete. If you exit now, the program will not be installed.\n\nExit Setup?")},
        {QStringLiteral("SetupFailed"), QStringLiteral("Setup could not install %1. Nothing of it was left on your computer.")},
        {QStringLiteral("SelectDiskTitle"), QStringLiteral("Setup Needs the Next Disk")},
        {QStringLiteral("SelectDiskLabel"), QStringLiteral("Please choose the folder that holds the file \"%1\".")},
        {QStringLiteral("SetupDamaged"), QStringLiteral("The installer cannot be used.")},
        {QStringLiteral("UninstallConfirm"), QStringLiteral("Are you sure you want to completely remove %1 and all of its components?")},
        {QStringLiteral("UninstallDone"), QStringLiteral("%1 was successfully removed from your computer.")},
        {QStringLiteral("UninstallFailed"), QStringLiteral("%1 could not be removed.")},
    };
    return texts;
}

// Dark colours take white text.
QColor TextColourOn(const QColor& background)
{
    // Lightness runs from 0 to 255. Navy (0, 0, 128) has 64 and takes white text, while silver
    // (192, 192, 192) has 192 and takes black.
    return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// The name with the version is preferred where the manifest has one; otherwise the plain name
// stands in.
QString AppNameOf(const SetupManifest& m) { return m.appVerName.isEmpty() ? m.appName : m.appVerName; }

} // namespace

InstallerTexts::InstallerTexts(const QString& messagesFile) : texts_(EnglishTexts())
{
    // Section headings are skipped without being remembered, so keys count alike in whichever
    // section they stand, and a later line for the same key wins. Trimming also removes the
    // carriage return of Windows line ends.
    for (const QString& raw : messagesFile.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        // Only the first equals sign splits the line, so a value may contain more of them:
        // "ButtonNext = A=B" gives the key "ButtonNext" and the value "A=B".
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        // A line without an equals sign gives -1 and one that starts with it gives 0; both are
        // dropped here, as are unknown keys. The two characters backslash and n become a real line
        // break only now, after the file has been split into lines.
        if (equals > 0 && texts_.contains(key))
            texts_[key] = line.mid(equals + 1).trimmed().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
}

QString InstallerTexts::text(const QString& key, const QString& appName) const
{
    // An unknown key comes back as its own text, so a mistyped key shows up on screen rather than
    // as a blank label. The check for the marker keeps arg from being called on a text that has no
    // place for the name, which Qt would warn about.
    QString value = texts_.value(key, key);
    return value.contains(QStringLiteral("%1")) ? value.arg(appName) : value;
}

// The keys come out sorted, as QMap keeps them, not in the order they are written above.
QStringList InstallerTexts::keys() { return EnglishTexts().keys(); }

// The lookup ignores case because the table's keys are all lower case: "clNavy" is looked up as
// "clnavy". An unknown name gets the same blue as an empty one.
QColor InstallerBackColor(const QString& name)
{
    static const QMap<QString, QColor> colours = {
        {QStringLiteral("clblue"), QColor(0, 0, 255)}, {QStringLiteral("clgreen"), QColor(0, 128, 0)},
        {QStringLiteral("clred"), QColor(255, 0, 0)}, {QStringLiteral("clblack"), QColor(0, 0, 0)},
        {QStringLiteral("clwhite"), QColor(255, 255, 255)}, {QStringLiteral("clmaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clolive"), QColor(128, 128, 0)}, {QStringLiteral("clnavy"), QColor(0, 0, 128)},
        {QStringLiteral("clpurple"), QColor(128, 0, 128)}, {QStringLiteral("clteal"), QColor(0, 128, 128)},
        {QStringLiteral("clgray"), QColor(128, 128, 128)}, {QStringLiteral("clsilver"), QColor(192, 192, 192)},
        {QStringLiteral("cllime"), QColor(0, 255, 0)}, {QStringLiteral("clyellow"), QColor(255, 255, 0)},
        {QStringLiteral("clfuchsia"), QColor(255, 0, 255)}, {QStringLiteral("claqua"), QColor(0, 255, 255)}};
    return colours.value(name.toLower(), QColor(0, 0, 255));
}

// The wizard keeps a reference to setup, not a copy, so the caller's object must outlive the
// dialog. The two function members get working defaults here and are looked up again at each use,
// so they can be replaced at any time after construction.
InstallerWizard::InstallerWizard(const OpenedSetup& setup, QWidget* parent)
    : QDialog(parent), setup_(setup), texts_(setup.manifest.messagesText)
{
    const SetupManifest& m = setup.manifest;
    chooseFolder = [this](const QString& start) { return ChooseFolder(this, QString(), start); };
    openDocument = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setWindowTitle(texts_.text(QStringLiteral("SetupWindowTitle"), m.appName));
    setMinimumSize(560, 420);
    useBackColour(InstallerBackColor(m.backColor));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeBanner(m.appName));
    layout->addWidget(makePagesPanel(), 1);
    // The pages and buttons must all exist before showPage, because updateButtons reads the
    // licence choice and the folder field and sets all three buttons without checking for null.
    addPages();
    layout->addLayout(makeButtons());
    showPage(Welcome);
}

void InstallerWizard::useBackColour(const QColor& back)
{
    // Without this a child widget would not paint its own background. The palette set below passes
    // on to child widgets such as the banner, which is how its text gets a readable colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, TextColourOn(back));
    setPalette(palette);
}

QLabel* InstallerWizard::makeBanner(const QString& appName)
{
    banner_ = new QLabel(appName, this);
    QFont bannerFont = banner_->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.6);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);
    banner_->setWordWrap(true);
    return banner_;
}

// The pages sit on a plain panel so their text reads on any back colour.
QWidget* InstallerWizard::makePagesPanel()
{
    // The panel is a child of the dialog and would inherit its coloured palette. Starting from the
    // application's palette brings the normal colours back.
    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette plain = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::ButtonText})
        plain.setColor(role, plain.color(role)); // set explicitly, so the back colour does not reach the pages
    panel->setPalette(plain);
    auto* panelLayout = new QVBoxLayout(panel);
    pages_ = new QStackedWidget(panel);
    panelLayout->addWidget(pages_);
    return panel;
}

// The pages in the order of Page.
void InstallerWizard::addPages()
{
    const SetupManifest& m = setup_.manifest;
    const QString app = AppNameOf(m);
    // The position in the stack is the Page value, so every page is added, even one without text;
    // pageUsed skips those later. Adding or moving a page here means changing the enum in the same
    // way.
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WelcomeLabel1"), app), texts_.text(QStringLiteral("WelcomeLabel2"), app)));

    QWidget* licenceBody = makeLicenceBody();
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WizardLicense")), texts_.text(QStringLiteral("LicenseLabel")), licenceBody));

    auto* before = new QPlainTextEdit(m.infoBeforeText);
    before->setReadOnly(true);
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WizardInfoBefore")), texts_.text(QStringLiteral("InfoBeforeLabel")), before));

    QWidget* folderBody = makeFolderBody();
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WizardSelectDir")), texts_.text(QStringLiteral("SelectDirLabel"), app), folderBody));

    QWidget* progressBody = makeProgressBody();
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WizardInstalling")), texts_.text(QStringLiteral("InstallingLabel"), app), progressBody));

    auto* after = new QPlainTextEdit(m.infoAfterText);
    after->setReadOnly(true);
    pages_->addWidget(makePage(texts_.text(QStringLiteral("WizardInfoAfter")), texts_.text(QStringLiteral("InfoAfterLabel")), after));

    // If several files carry the flag, the last one in the manifest wins. This has to run before
    // the check box is built, since its visibility depends on readme_.
    for (const SetupManifestFile& f : m.files) {
        if (f.flags & FlagIsReadme)
            readme_ = f.path;
    }
    viewReadme_ = new QCheckBox(texts_.text(QStringLiteral("ViewReadme")));
    viewReadme_->setChecked(true);
    viewReadme_->setVisible(!readme_.isEmpty());
    pages_->addWidget(makePage(texts_.text(QStringLiteral("FinishedHeadingLabel"), app), texts_.text(QStringLiteral("FinishedLabel"), app), viewReadme_));
}

// The licence text and the two choices, "not accepted" first chosen.
QWidget* InstallerWizard::makeLicenceBody()
{
    auto* licenceBody = new QWidget;
    // A plain QWidget does not ask for extra height by itself. The expanding policy makes makePage
    // give this body the rest of the page, so the licence text gets the room.
    licenceBody->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* licenceLayout = new QVBoxLayout(licenceBody);
    licenceLayout->setContentsMargins(0, 0, 0, 0);
    auto* licenceText = new QPlainTextEdit(setup_.manifest.licenseText);
    licenceText->setReadOnly(true);
    licenceLayout->addWidget(licenceText);
    accept_ = new QRadioButton(texts_.text(QStringLiteral("LicenseAccepted")));
    // Radio buttons with the same parent exclude one another, so choosing this one clears accept_.
    // That is why it needs neither a member nor a connection: accept_ emits toggled both when it
    // is set and when it is cleared.
    auto* decline = new QRadioButton(texts_.text(QStringLiteral("LicenseNotAccepted")));
    decline->setChecked(true);
    licenceLayout->addWidget(accept_);
    licenceLayout->addWidget(decline);
    connect(accept_, &QRadioButton::toggled, this, &InstallerWizard::updateButtons);
    return licenceBody;
}

// The destination folder and its Browse button.
QWidget* InstallerWizard::makeFolderBody()
{
    auto* folderBody = new QWidget;
    auto* folderLayout = new QHBoxLayout(folderBody);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folder_ = new QLineEdit(ExpandDefaultDir(setup_.manifest.defaultDirName));
    auto* browse = new QPushButton(texts_.text(QStringLiteral("ButtonBrowse")));
    folderLayout->addWidget(folder_, 1);
    folderLayout->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this]() {
        // An empty answer means that no folder was chosen, and the typed path then stays as it is.
        const QString chosen = chooseFolder(folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    // Typing changes whether Next may be pressed, since an empty destination blocks it; this keeps
    // the button in step with each keystroke.
    connect(folder_, &QLineEdit::textChanged, this, &InstallerWizard::updateButtons);
    return folderBody;
}

// The file being installed and the progress bar.
QWidget* InstallerWizard::makeProgressBody()
{
    auto* progressBody = new QWidget;
    auto* progressLayout = new QVBoxLayout(progressBody);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressFile_ = new QLabel;
    progressFile_->setWordWrap(true);
    progress_ = new QProgressBar;
    // The range matches the percent value that install passes to the bar.
    progress_->setRange(0, 100);
    progressLayout->addWidget(progressFile_);
    progressLayout->addWidget(progress_);
    progressLayout->addStretch();
    return progressBody;
}

// Back, Next and Cancel at the bottom right.
QHBoxLayout* InstallerWizard::makeButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    backButton_ = new QPushButton(texts_.text(QStringLiteral("ButtonBack")), this);
    nextButton_ = new QPushButton(texts_.text(QStringLiteral("ButtonNext")), this);
    cancelButton_ = new QPushButton(texts_.text(QStringLiteral("ButtonCancel")), this);
    nextButton_->setDefault(true);
    buttons->addWidget(backButton_);
    buttons->addWidget(nextButton_);
    buttons->addSpacing(12);
    buttons->addWidget(cancelButton_);
    connect(backButton_, &QPushButton::clicked, this, &InstallerWizard::back);
    connect(nextButton_, &QPushButton::clicked, this, &InstallerWizard::next);
    // Cancel goes through the same overridden reject as the Escape key and the window's close
    // button, so all of them meet the same checks.
    connect(cancelButton_, &QPushButton::clicked, this, &InstallerWizard::reject);
    return buttons;
}

// Builds one page from a bold heading, a wrapped text and an optional body. The layouts take
// ownership of what is passed in once the page has its parent, so callers never delete a body.
QWidget* InstallerWizard::makePage(const QString& title, const QString& text, QWidget* body)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    heading->setWordWrap(true);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(heading);
    // The bitwise test binds tighter than the logical one, so a null body gives false before its
    // policy is read. A text editor expands by default and gets the stretch; the folder row does
    // not, and the added stretch below pushes it up under the text.
    layout->addWidget(label);
    // Text boxes take the page's height; a row of controls stays under the text.
    const bool grows = body && body->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
    if (body)
        layout->addWidget(body, grows ? 1 : 0);
    if (!grows)
        layout->addStretch();
    return page;
}

// Surrounding blanks are cut off, so a field that holds only spaces counts as empty in
// updateButtons.
QString InstallerWizard::destination() const { return folder_->text().trimmed(); }
int InstallerWizard::pageIndex() const { return pages_->currentIndex(); }

// Only the three pages that show a manifest text can be left out. Welcome and Finish always count
// as used, which is what ends the loops in back and next.
bool InstallerWizard::pageUsed(int page) const
{
    const SetupManifest& m = setup_.manifest;
    switch (page) {
    case Licence: return !m.licenseText.isEmpty();
    case InfoBefore: return !m.infoBeforeText.isEmpty();
    case InfoAfter: return !m.infoAfterText.isEmpty();
    default: return true;
    }
}

void InstallerWizard::showPage(int page)
{
    pages_->setCurrentIndex(page);
    updateButtons();
}

// Derives the state of the buttons afresh from the current page, the flags and the two inputs.
// Call it after changing any of these, as showPage and install do.
void InstallerWizard::updateButtons()
{
    const int page = pages_->currentIndex();
    // Back disappears from Progress on, because by then the installation has begun. With Folder at
    // 3 and Progress at 4, Folder is the last page that shows it.
    backButton_->setVisible(page != Welcome && page < Progress);
    backButton_->setEnabled(!installing_);
    // Three conditions must hold together: no installation is running, the licence is accepted if
    // its page is showing, and the folder is not blank if that page is showing.
    nextButton_->setEnabled(!installing_ && (page != Licence || accept_->isChecked()) && (page != Folder || !destination().isEmpty()));
    nextButton_->setText(texts_.text(page == Folder ? QStringLiteral("ButtonInstall") : page == Finish ? QStringLiteral("ButtonFinish") : QStringLiteral("ButtonNext")));
    cancelButton_->setVisible(page != Finish);
    cancelButton_->setEnabled(!installing_);
}

void InstallerWizard::next()
{
    int page = pages_->currentIndex();
    if (page == Finish) {
        // The check box alone is not enough: it is ticked from the start even when there is no
        // README and it stays hidden.
        if (!readme_.isEmpty() && viewReadme_->isChecked())
            openDocument(destination() + u'/' + readme_);
        accept();
        return;
    }
    if (page == Folder) {
        // The progress page has to be showing before install starts, since that call returns only
        // after the work is done. It also picks the following page itself, so there is nothing
        // left to do here.
        showPage(Progress);
        install();
        return;
    }
    // Steps at least once, then on past unused pages. With neither a licence nor an information
    // text, Welcome at 0 passes 1 and 2 and stops at Folder, 3.
    do
        ++page;
    while (!pageUsed(page));
    showPage(page);
}

void InstallerWizard::back()
{
    int page = pages_->currentIndex();
    // The hidden button is not the only guard, as this is a public slot that other code may call
    // on any page.
    if (page == Welcome || page >= Progress)
        return;
    do
        --page;
    while (!pageUsed(page));
    showPage(page);
}

void InstallerWizard::reject()
{
    // A running installation cannot be closed. The dialog stays open and no question appears,
    // whichever way the user tried to leave.
    if (installing_)
        return;
    // Once the game is installed nothing would be lost, so the dialog closes without asking, for
    // example on the page with the closing information.
    if (installed_ || pages_->currentIndex() == Finish) {
        QDialog::reject();
        return;
    }
    if (ShowMessage(texts_.text(QStringLiteral("ExitSetupMessage")), MessageIcon::Question, texts_.text(QStringLiteral("ExitSetupTitle")),
                    MessageButtons::YesNo) == AnswerYes)
        QDialog::reject();
}

void InstallerWizard::install()
{
    // Set before the buttons are updated, so that they are disabled, and kept until the programs
    // have ended too: their event loop still handles input, and this flag is what stops the user
    // from closing the dialog meanwhile.
    installing_ = true;
    updateButtons();
    const QString target = destination();
    try {
        InstallProgress progress;
        // InstallSetup is called directly and does not return to the dialog's event loop between
        // files. Letting events run after each report is what gets the new file name and
        // percentage painted.
        progress.file = [this](const QString& file, int percent) {
            progressFile_->setText(file);
            progress_->setValue(percent);
            platform::LetEventsRunExceptInput();
        };
        InstallSetup(setup_, target, progress);
        // Set only after InstallSetup returns without an exception, since installed() decides the
        // program's exit code. It comes before the programs run because their outcome does not
        // change whether the game is installed.
        installed_ = true;
        RunInstalledPrograms(setup_.manifest, target);
    } catch (const SetupPayloadError& error) {
        installing_ = false;
        ShowMessage(texts_.text(QStringLiteral("SetupFailed"), AppNameOf(setup_.manifest)) + QStringLiteral("\n\n") + error.message(),
                    MessageIcon::Critical);
        // Calls the base class directly, because the override would first ask whether to exit an
        // installation that has already failed.
        QDialog::reject();
        return;
    } catch (const platform::FileError& error) {
        installing_ = false;
        ShowMessage(texts_.text(QStringLiteral("SetupFailed"), AppNameOf(setup_.manifest)) + QStringLiteral("\n\n") + error.file()
                        + QStringLiteral(": ") + error.message(),
                    MessageIcon::Critical);
        QDialog::reject();
        return;
    }
    // Cleared before showPage, whose call to updateButtons would otherwise leave Next disabled on
    // the closing page.
    installing_ = false;
    showPage(pageUsed(InfoAfter) ? InfoAfter : Finish);
}

void RunInstalledPrograms(const SetupManifest& manifest, const QString& gameFolder)
{
    for (const QString& program : manifest.run) {
        QProcess process;
        // Both the program's path and its working folder come from gameFolder, so the program
        // finds files by relative path wherever the installer was started.
        process.setWorkingDirectory(gameFolder);
        process.setProgram(gameFolder + u'/' + program);
        process.start();
        // A program that cannot start is skipped without a message and the next one gets its turn.
        // Exit codes are not looked at either.
        if (!process.waitForStarted())
            continue;
        // A local event loop waits here so that the wizard's window keeps repainting. The wait is
        // needed in any case: the QProcess is destroyed at the end of each round, and that would
        // kill a program still running.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A short program may already have ended. Its finished signal would then never come and
        // the loop would not return, so it is entered only while the process is active.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
}

QString FindSetupPart(QStringList& partFolders, const QString& name, bool ask)
{
    const InstallerTexts english;
    // Each round searches the whole list again, in order. If part 2 is not in {A} and the user
    // chooses B, the list becomes {A, B} and the search repeats. A wrong choice leads to another
    // question, and only an empty answer ends the asking.
    for (;;) {
        for (const QString& folder : partFolders) {
            const QString path = platform::ResolveInFolder(folder, name);
            if (platform::FileExists(path))
                return path;
        }
        if (!ask)
            return QString();
        // Ask for the folder (the next disk) that holds the part.
        ShowMessage(english.text(QStringLiteral("SelectDiskLabel"), name), MessageIcon::Information,
                    english.text(QStringLiteral("SelectDiskTitle")));
        // The dialog opens at the folder added last, which is the likeliest place near the next
        // part.
        const QString chosen = ChooseFolder(nullptr, english.text(QStringLiteral("SelectDiskTitle")),
                                            partFolders.isEmpty() ? QString() : partFolders.last());
        if (chosen.isEmpty())
            return QString();
        // The list belongs to the caller, so a folder chosen for one part is also searched for
        // later ones without asking again.
        partFolders << chosen;
    }
}

int InstallerProgramMain(const QStringList& arguments, const QString& programPath)
{
    bool silent = false;
    bool uninstall = false;
    QString dir;
    // The program's own folder comes first, so parts lying beside it are found before those in
    // folders given with --parts.
    QStringList partFolders{QFileInfo(programPath).absolutePath()};
    // Counting starts at 1 because the first entry is the program itself. An option with a value
    // moves i on by one more; when the value is missing, as in a final "--dir", the test fails and
    // the usage text follows with exit code 2.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--silent"))
            silent = true;
        else if (a == QStringLiteral("--uninstall"))
            uninstall = true;
        else if (a == QStringLiteral("--dir") && i + 1 < arguments.size())
            dir = arguments[++i];
        else if (a == QStringLiteral("--parts") && i + 1 < arguments.size())
            partFolders << arguments[++i];
        else {
            std::fprintf(stderr, "usage: %s [--silent --dir FOLDER [--parts FOLDER]...] | --uninstall [--silent] [--dir FOLDER]\n",
                         qPrintable(QFileInfo(programPath).fileName()));
            return 2;
        }
    }
    const InstallerTexts english;
    if (uninstall) {
        // Without --dir the folder the program stands in is removed. No manifest is opened on this
        // path, so the folder's last part serves as the name: "Games/Chess" is shown as "Chess".
        const QString folder = dir.isEmpty() ? QFileInfo(programPath).absolutePath() : dir;
        const QString name = QFileInfo(folder).fileName();
        // Declining gives 1, the same code as a failure, because nothing was removed.
        if (!silent && ShowMessage(english.text(QStringLiteral("UninstallConfirm"), name), MessageIcon::Question, QString(), MessageButtons::YesNo) != AnswerYes)
            return 1;
        try {
            UninstallGame(folder);
        } catch (const platform::FileError& error) {
            if (silent)
                std::fprintf(stderr, "%s: %s\n", qPrintable(error.file()), qPrintable(error.message()));
            else
                ShowMessage(english.text(QStringLiteral("UninstallFailed"), name) + QStringLiteral("\n\n") + error.message(), MessageIcon::Critical);
            return 1;
        }
        if (!silent)
            ShowMessage(english.text(QStringLiteral("UninstallDone"), name), MessageIcon::Information);
        return 0;
    }
    // Checked only after the uninstall branch, which has a default folder. A silent installation
    // has no page on which to ask for one.
    if (silent && dir.isEmpty()) {
        std::fprintf(stderr, "--silent needs --dir FOLDER\n");
        return 2;
    }
    // The lambda refers to the local list, so folders the user adds while the setup is being
    // opened are kept between calls. In silent mode it must not ask, and a missing part gives an
    // empty path.
    auto findPart = [&](const QString& name) { return FindSetupPart(partFolders, name, !silent); };
    OpenedSetup setup;
    try {
        setup = OpenSetup(programPath, findPart);
    } catch (const SetupPayloadError& error) {
        if (silent)
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        else
            ShowMessage(english.text(QStringLiteral("SetupDamaged")) + QStringLiteral("\n\n") + error.message(), MessageIcon::Critical);
        return 1;
    }
    if (!silent) {
        InstallerWizard wizard(setup);
        wizard.exec();
        // The flag is used instead of the dialog's result, since a user who closes the window
        // after the installation rejects the dialog although the game is installed.
        return wizard.installed() ? 0 : 1;
    }
    try {
        InstallSetup(setup, dir);
    } catch (const SetupPayloadError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    } catch (const platform::FileError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(error.file()), qPrintable(error.message()));
        return 1;
    }
    // A relative --dir is made absolute first, because each program starts with the game folder as
    // its working folder and a relative path could then be resolved from the wrong place.
    RunInstalledPrograms(setup.manifest, QDir(dir).absolutePath());
    return 0;
}

} // namespace installer
