#include "distribution/windows/frmCompileProperties.h"

#include "distribution/FolderFileCopy.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogParts.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/VHTitleBarControl.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace distribution {
namespace {

using kit::Group;
using kit::MakeOkCancelLinks;
using kit::PaintWindowWhite;
using kit::RegularFont;
using kit::WrappedChoice;

constexpr int WindowWidth = 368; // 5520 twips
constexpr int PagesTop = 62;
const QString Crlf = QStringLiteral("\r\n");
const QString DefaultLanguage = QStringLiteral("DEFAULT (English)");
const QStringList ColourNames = {QStringLiteral("Blue"),   QStringLiteral("Green"),  QStringLiteral("Red"),    QStringLiteral("Black"),
                                 QStringLiteral("White"),  QStringLiteral("Maroon"), QStringLiteral("Olive"),  QStringLiteral("Navy"),
                                 QStringLiteral("Purple"), QStringLiteral("Teal"),   QStringLiteral("Gray"),   QStringLiteral("Silver"),
                                 QStringLiteral("Lime"),   QStringLiteral("Yellow"), QStringLiteral("Fuchsia"), QStringLiteral("Aqua")};

QLabel* Note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A list and its column of buttons beside it.
QHBoxLayout* ListWithButtons(QListWidget* list, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    row->addLayout(column);
    list->setMinimumHeight(72);
    list->setMaximumHeight(96);
    row->addWidget(list, 1);
    return row;
}

QString SelectedName(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void FillList(QListWidget* list, const QStringList& names)
{
    const QString remembered = SelectedName(list);
    list->clear();
    list->addItems(names);
    const qint16 index = kit::FindListBoxItem(list, remembered);
    if (!remembered.isEmpty() && index >= 0) {
        list->setCurrentRow(index);
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

QStringList FolderFiles(const QString& folder, const QString& pattern)
{
    return folder.isEmpty() || !platform::FolderExists(folder) ? QStringList() : platform::VisibleFiles(platform::ResolvePath(folder), pattern);
}

// The leading whole number of a part-size text and whether it is whole: "12MB" 12, "2.5" not
// whole, "abc" 0.
bool LeadingWholeNumber(const QString& text, qint32* value)
{
    qsizetype i = 0;
    qint64 number = 0;
    while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
        number = std::min<qint64>(number * 10 + (text[i].unicode() - u'0'), 1'000'000);
        ++i;
    }
    *value = qint32(number);
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].isDigit()) {
        for (qsizetype j = i + 1; j < text.size() && text[j].isDigit(); ++j) {
            if (text[j] != u'0')
                return false;
        }
    }
    return true;
}

} // namespace

frmCompileProperties::frmCompileProperties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmCompileProperties"));
    setWindowTitle(QStringLiteral("Distribution Options"));
    setModal(true);
    PaintWindowWhite(this);

    imgTitleBar = new kit::VHTitleBarControl(this);
    imgTitleBar->setObjectName(QStringLiteral("Image1"));
    imgTitleBar->setTitle(QStringLiteral("Distribution Options"));
    imgTitleBar->setButtonMinimize(false);
    connect(imgTitleBar, &kit::VHTitleBarControl::ClickClose, this, &frmCompileProperties::ClickCancel);

    picTabs = new kit::TabStrip(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    buildGeneralPage();
    buildRootFilesPage();
    buildTextFilesPage();
    buildSystemFilesPage();
    buildOtherPage();

    lblStatusBarLink = MakeOkCancelLinks(this, [this] { ClickOK(); }, [this] { ClickCancel(); });

    // The load handler's defaults.
    Color->setCurrentIndex(0);
    setProgramIcon(QStringLiteral("DEFAULT"));
    for (QPushButton* picker : {ARReadmeSelect, ARLicenseSelect, ARTextSelect1, ARTextSelect2})
        setPicker(picker, QString());
    layOut();
    kit::PlaceStatusBarLinks(this, false);
    RefreshComboBoxes();
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() * 3 / 4, menu->y());
}

void frmCompileProperties::buildGeneralPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    QFrame* modes = Group(QStringLiteral("Distribution Mode:"), page, layout);
    auto* modeLayout = new QVBoxLayout(modes);
    const QStringList captions = {QStringLiteral("Single installation file"), QStringLiteral("Installation split into several parts"),
                                  QStringLiteral("Floppy disks distribution"),
                                  QStringLiteral("CD or DVD distribution (i.e. partially run from CD/DVD)")};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(modes);
        option->setObjectName(QStringLiteral("chkDistributionMode%1").arg(i));
        option->setChecked(i == 0);
        modeLayout->addLayout(WrappedChoice(option, captions[i]));
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RefreshEnabled();
        });
        chkDistributionMode[static_cast<std::size_t>(i)] = option;
    }
    fmeSplit = new QWidget(modes);
    fmeSplit->setObjectName(QStringLiteral("fmeSplit"));
    auto* split = new QHBoxLayout(fmeSplit);
    split->setContentsMargins(20, 0, 0, 0);
    auto* splitLabel = new QLabel(QStringLiteral("Size of each part (MB):"), fmeSplit);
    RegularFont(splitLabel);
    txtSplit = new QLineEdit(QStringLiteral("10"), fmeSplit);
    txtSplit->setObjectName(QStringLiteral("txtSplit"));
    RegularFont(txtSplit);
    txtSplit->setFixedWidth(60);
    split->addWidget(splitLabel);
    split->addWidget(txtSplit);
    split->addStretch();
    modeLayout->addWidget(fmeSplit);
    fmeCDDistribution = new QWidget(modes);
    fmeCDDistribution->setObjectName(QStringLiteral("fmeCDDistribution"));
    auto* cd = new QHBoxLayout(fmeCDDistribution);
    cd->setContentsMargins(20, 0, 0, 0);
    lblSelectCdLocations = new kit::ClickableLabel(fmeCDDistribution);
    lblSelectCdLocations->setObjectName(QStringLiteral("cpvButton1"));
    lblSelectCdLocations->setText(QStringLiteral("Click here to select files location..."));
    QFont link = lblSelectCdLocations->font();
    link.setUnderline(true);
    lblSelectCdLocations->setFont(link);
    platform::SetTextColour(lblSelectCdLocations, QColor(0, 0, 0xC0));
    connect(lblSelectCdLocations, &kit::ClickableLabel::clicked, this, &frmCompileProperties::SelectCdLocations);
    cd->addWidget(lblSelectCdLocations);
    cd->addStretch();
    modeLayout->addWidget(fmeCDDistribution);

    QFrame* wizard = Group(QStringLiteral("Installation Wizard Preferences:"), page, layout);
    auto* grid = new QGridLayout(wizard);
    auto* colourLabel = new QLabel(QStringLiteral("Background color:"), wizard);
    auto* languageLabel = new QLabel(QStringLiteral("Language:"), wizard);
    Color = new QComboBox(wizard);
    Color->setObjectName(QStringLiteral("Color"));
    Color->addItems(ColourNames);
    cboWizardLanguage = new QComboBox(wizard);
    cboWizardLanguage->setObjectName(QStringLiteral("Combo6"));
    ARButton2 = Button(QStringLiteral("ARButton2"), QStringLiteral("Browse..."), wizard);
    connect(ARButton2, &QPushButton::clicked, this, &frmCompileProperties::BrowseLanguage);
    for (QWidget* w : {static_cast<QWidget*>(colourLabel), static_cast<QWidget*>(languageLabel), static_cast<QWidget*>(Color),
                       static_cast<QWidget*>(cboWizardLanguage), static_cast<QWidget*>(ARButton2)})
        RegularFont(w);
    cboWizardLanguage->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(colourLabel, 0, 0);
    grid->addWidget(Color, 0, 1);
    grid->addWidget(languageLabel, 1, 0);
    grid->addWidget(cboWizardLanguage, 1, 1);
    grid->addWidget(ARButton2, 2, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    QFrame* icon = Group(QStringLiteral("Start Menu Program Icon:"), page, layout);
    auto* iconRow = new QHBoxLayout(icon);
    Img1 = new QLabel(icon);
    Img1->setObjectName(QStringLiteral("Img1"));
    Img1->setFixedSize(32, 32);
    Img1->setScaledContents(true);
    lblProgramIcon = new QLabel(icon);
    lblProgramIcon->setObjectName(QStringLiteral("lblProgramIcon"));
    ARButton1 = Button(QStringLiteral("ARButton1"), QStringLiteral("Click here to change..."), icon);
    ARButton4 = Button(QStringLiteral("ARButton4"), QStringLiteral("Reset default"), icon);
    connect(ARButton1, &QPushButton::clicked, this, &frmCompileProperties::PickProgramIcon);
    connect(ARButton4, &QPushButton::clicked, this, [this] { setProgramIcon(QStringLiteral("DEFAULT")); });
    for (QWidget* w : {static_cast<QWidget*>(lblProgramIcon), static_cast<QWidget*>(ARButton1), static_cast<QWidget*>(ARButton4)})
        RegularFont(w);
    auto* iconButtons = new QVBoxLayout;
    iconButtons->addWidget(ARButton1);
    iconButtons->addWidget(ARButton4);
    iconRow->addLayout(iconButtons);
    iconRow->addWidget(Img1);
    iconRow->addWidget(lblProgramIcon, 1);
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("General"));
}

void frmCompileProperties::buildRootFilesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFrame* root = Group(QStringLiteral("Files to copy to the root of the installation folder:"), page, layout);
    auto* rootLayout = new QVBoxLayout(root);
    FilesList = new QListWidget(root);
    FilesList->setObjectName(QStringLiteral("FilesList"));
    cmdBrowseFile = Button(QStringLiteral("Command4"), QStringLiteral("Browse..."), root);
    cmdRemoveFile = Button(QStringLiteral("Command1"), QStringLiteral("Remove"), root);
    cmdExploreFolder = Button(QStringLiteral("Command15"), QStringLiteral("."), root);
    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] { BrowseFolderFile(false); });
    connect(cmdRemoveFile, &QPushButton::clicked, this, [this] { RemoveFolderFile(false); });
    connect(cmdExploreFolder, &QPushButton::clicked, this, [this] { ExploreFolder(false); });
    rootLayout->addLayout(ListWithButtons(FilesList, {cmdBrowseFile, cmdRemoveFile, cmdExploreFolder}));
    rootLayout->addWidget(Note(QStringLiteral("The files listed on the right are currently located inside the \"Root\" sub-folder of the project folder. During the installation process, they will be copied to the root of the folder where the user decides to install your software, like c:\\Program Files\\Project_Name\\"),
                               root));

    QFrame* run = Group(QStringLiteral("Files to run at the end of the installation:"), page, layout);
    auto* runLayout = new QVBoxLayout(run);
    ListFilesToRun = new QListWidget(run);
    ListFilesToRun->setObjectName(QStringLiteral("ListFilesToRun"));
    cmdAddFileToRun = Button(QStringLiteral("Command8"), QStringLiteral("Add"), run);
    cmdRemoveFileToRun = Button(QStringLiteral("Command7"), QStringLiteral("Remove"), run);
    connect(cmdAddFileToRun, &QPushButton::clicked, this, &frmCompileProperties::AddFileToRun);
    connect(cmdRemoveFileToRun, &QPushButton::clicked, this, &frmCompileProperties::RemoveFileToRun);
    runLayout->addLayout(ListWithButtons(ListFilesToRun, {cmdAddFileToRun, cmdRemoveFileToRun}));
    runLayout->addWidget(Note(QStringLiteral("Use this option to install a CODEC. Select a file from the list of \"Files to copy to the root...\" and click \"Add\"."), run));
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Root Files"));
}

void frmCompileProperties::buildTextFilesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFrame* readme = Group(QStringLiteral("README file:"), page, layout);
    auto* readmeLayout = new QVBoxLayout(readme);
    ARReadmeSelect = Button(QStringLiteral("ARReadmeSelect"), QString(), readme);
    ARButton3 = Button(QStringLiteral("ARButton3"), QStringLiteral("Reset"), readme);
    auto* readmeRow = new QHBoxLayout;
    readmeRow->addWidget(ARReadmeSelect);
    readmeRow->addStretch();
    readmeRow->addWidget(ARButton3);
    readmeLayout->addLayout(readmeRow);
    CheckCreateReadMeIcon = new QCheckBox(QStringLiteral("Create Start Menu icon."), readme);
    CheckCreateReadMeIcon->setObjectName(QStringLiteral("CheckCreateReadMeIcon"));
    CheckCreateReadMeIcon->setChecked(true);
    readmeLayout->addWidget(CheckCreateReadMeIcon);
    readmeLayout->addWidget(Note(QStringLiteral("When a file is selected, the user will be asked if he or she wants to view the README file after the installation has completed."), readme));

    QFrame* messages = Group(QStringLiteral("License agreement and other messages:"), page, layout);
    auto* messagesLayout = new QVBoxLayout(messages);
    messagesLayout->addWidget(Note(QStringLiteral("These messages are all displayed as pages of the wizard:"), messages));
    ARLicenseSelect = Button(QStringLiteral("ARLicenseSelect"), QString(), messages);
    ARTextSelect1 = Button(QStringLiteral("ARTextSelect1"), QString(), messages);
    ARTextSelect2 = Button(QStringLiteral("ARTextSelect2"), QString(), messages);
    const QList<std::pair<QString, QPushButton*>> pickers = {
        {QStringLiteral("License agreement file:"), ARLicenseSelect},
        {QStringLiteral("Text displayed at the beginning of the installation:"), ARTextSelect1},
        {QStringLiteral("Text displayed after a successful installation:"), ARTextSelect2}};
    for (const auto& [caption, picker] : pickers) {
        auto* label = new QLabel(caption, messages);
        label->setWordWrap(true);
        messagesLayout->addWidget(label);
        auto* row = new QHBoxLayout;
        row->addWidget(picker);
        row->addStretch();
        messagesLayout->addLayout(row);
    }
    ARButton5 = Button(QStringLiteral("ARButton5"), QStringLiteral("Reset"), messages);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch();
    resetRow->addWidget(ARButton5);
    messagesLayout->addLayout(resetRow);
    for (QPushButton* picker : {ARReadmeSelect, ARLicenseSelect, ARTextSelect1, ARTextSelect2})
        connect(picker, &QPushButton::clicked, this, [this, picker] { PickTextFile(picker); });
    connect(ARButton3, &QPushButton::clicked, this, [this] { setPicker(ARReadmeSelect, QString()); });
    connect(ARButton5, &QPushButton::clicked, this, [this] {
        for (QPushButton* picker : {ARLicenseSelect, ARTextSelect1, ARTextSelect2})
            setPicker(picker, QString());
    });
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Text Files"));
}

void frmCompileProperties::buildSystemFilesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFrame* system = Group(QStringLiteral("System Files Distribution:"), page, layout);
    auto* systemLayout = new QVBoxLayout(system);
    CheckNoDlls1 = new QCheckBox(system);
    CheckNoDlls1->setObjectName(QStringLiteral("CheckNoDlls1"));
    CheckNoDlls1->hide(); // carries the retired item from reading to writing
    CheckNoDlls2 = new QCheckBox(system);
    CheckNoDlls2->setObjectName(QStringLiteral("CheckNoDlls2"));
    systemLayout->addLayout(WrappedChoice(CheckNoDlls2, QStringLiteral("Do not distribute the system files (1.7MB compressed).")));
    QLabel* warning = Note(QStringLiteral("WARNING: Do not check the option above unless you are completely sure that the end-user has already installed at least one game created with Varnholt."), system);
    platform::SetTextColour(warning, QColor(0x80, 0, 0));
    systemLayout->addWidget(warning);
    systemLayout->addWidget(Note(QStringLiteral("ABOUT VIDEO CODECS: Unless you are using CODECs that come with Windows (like Indeo, Cinepak, MS Video...), it is strongly recommended that you distribute your codecs with your project. To do so, add the necessary files to the lists that are under the \"Root Files\" tab."),
                                 system));

    QFrame* components = Group(QStringLiteral("Custom OCX Components Distribution:"), page, layout);
    auto* componentsLayout = new QVBoxLayout(components);
    OCXList = new QListWidget(components);
    OCXList->setObjectName(QStringLiteral("OCXList"));
    cmdBrowseComponent = Button(QStringLiteral("Command9"), QStringLiteral("Browse..."), components);
    cmdRemoveComponent = Button(QStringLiteral("Command6"), QStringLiteral("Remove"), components);
    cmdExploreComponents = Button(QStringLiteral("Command5"), QStringLiteral("."), components);
    connect(cmdBrowseComponent, &QPushButton::clicked, this, [this] { BrowseFolderFile(true); });
    connect(cmdRemoveComponent, &QPushButton::clicked, this, [this] { RemoveFolderFile(true); });
    connect(cmdExploreComponents, &QPushButton::clicked, this, [this] { ExploreFolder(true); });
    componentsLayout->addLayout(ListWithButtons(OCXList, {cmdBrowseComponent, cmdRemoveComponent, cmdExploreComponents}));
    componentsLayout->addWidget(Note(QStringLiteral("The ActiveX controls (OCX) listed on the right will be copied to the folder where the game is installed."), components));
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("System Files"));
}

void frmCompileProperties::buildOtherPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFrame* security = Group(QStringLiteral("Security:"), page, layout);
    auto* securityLayout = new QVBoxLayout(security);
    chkAlsoChangeAudioVideoExtensions = new QCheckBox(security);
    chkAlsoChangeAudioVideoExtensions->setObjectName(QStringLiteral("chkAlsoChangeAudioVideoExtensions"));
    securityLayout->addLayout(WrappedChoice(chkAlsoChangeAudioVideoExtensions,
                                            QStringLiteral("Also encrypt the extension of the audio and the video files (more secure but less compatible)")));
    securityLayout->addWidget(Note(QStringLiteral("Note1: If you do not check the option above, only the extension of the pictures and the icons will be encrypted."), security));
    securityLayout->addWidget(Note(QStringLiteral("Note2: the option above does not apply if you select \"CD or DVD distribution\" from the \"General\" tab of this window."), security));
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Other"));
}

void frmCompileProperties::layOut()
{
    // Every page is shown at the height that the tallest needs at this width, the General page
    // with its tallest content.
    kit::FitPagesToTallest(this, SSTab1, WindowWidth, PagesTop, {fmeSplit, fmeCDDistribution});
    imgTitleBar->ResizeRedraw();
}

void frmCompileProperties::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    kit::DrawStatusBar(painter, size());
}

void frmCompileProperties::ShowWindow(QWidget* parent)
{
    frmCompileProperties window(parent);
    window.SetTab();
    window.LoadCompileProperties();
    window.exec();
    kit::RenderShadows();
}

void frmCompileProperties::SetTab()
{
    kit::CreateTabsFromSSTab(this);
    kit::SelectTabByNumber(this, 0);
}

int frmCompileProperties::chosenMode() const
{
    for (int i = 0; i < 4; ++i) {
        if (chkDistributionMode[static_cast<std::size_t>(i)]->isChecked())
            return i;
    }
    return 0;
}

void frmCompileProperties::setPicker(QPushButton* picker, const QString& value)
{
    picker->setText(IsFileOptionSet(value) ? value : kit::ChooseFilePlaceholder);
    kit::AutoSizeControlWidth(picker);
    picker->setFixedWidth(std::min(std::max(picker->width(), picker->sizeHint().width()), WindowWidth - 80));
}

void frmCompileProperties::setProgramIcon(const QString& name)
{
    lblProgramIcon->setText(name);
    QPixmap picture;
    if (name != QStringLiteral("DEFAULT"))
        picture.load(platform::ResolvePath(storage::ApplicationPaths().SoftwareIconsPath + name));
    if (picture.isNull())
        Img1->clear();
    else
        Img1->setPixmap(picture);
}

void frmCompileProperties::RefreshComboBoxes()
{
    const QString language = cboWizardLanguage->currentText();
    cboWizardLanguage->clear();
    cboWizardLanguage->addItem(DefaultLanguage);
    cboWizardLanguage->addItems(FolderFiles(storage::ApplicationPaths().MessagesPath, QStringLiteral("*.isl")));
    const qint16 found = kit::FindComboBoxItem(cboWizardLanguage, language);
    cboWizardLanguage->setCurrentIndex(found >= 0 ? found : 0);

    FillList(FilesList, FolderFiles(storage::ProjectPaths().RootPath, QStringLiteral("*")));
    for (int i = ListFilesToRun->count() - 1; i >= 0; --i) {
        if (kit::FindListBoxItem(FilesList, ListFilesToRun->item(i)->text()) < 0)
            delete ListFilesToRun->takeItem(i);
    }
    FillList(OCXList, FolderFiles(storage::ProjectPaths().ComponentsPath, QStringLiteral("*.ocx")));
    RefreshEnabled();
}

void frmCompileProperties::RefreshEnabled()
{
    fmeSplit->setVisible(chosenMode() == 1);
    fmeCDDistribution->setVisible(chosenMode() == 3);
    for (QPushButton* picker : {ARReadmeSelect, ARLicenseSelect, ARTextSelect1, ARTextSelect2})
        setPicker(picker, picker->text() == kit::ChooseFilePlaceholder ? QString() : picker->text());
}

void frmCompileProperties::LoadCompileProperties()
{
    ListFilesToRun->clear();
    const QString configPath = storage::ProjectPaths().ConfigPath;
    if (!platform::FileExists(DistributionOptionsPath(configPath)))
        return;
    DistributionOptions options;
    // On a read failure its box is shown; what was read before it stays.
    platform::MessageRequests problems;
    distribution::LoadCompileProperties(configPath, options, problems);
    platform::ShowMessages(problems);
    const qint16 colour = kit::FindComboBoxItem(Color, options.WizardBackColor);
    Color->setCurrentIndex(colour >= 0 ? colour : 0);
    setProgramIcon(options.ProgramIcon.isEmpty() ? QStringLiteral("DEFAULT") : options.ProgramIcon);
    setPicker(ARReadmeSelect, options.ReadmeFile);
    setPicker(ARLicenseSelect, options.LicenseFile);
    setPicker(ARTextSelect1, options.InfoBeforeFile);
    setPicker(ARTextSelect2, options.InfoAfterFile);
    CheckCreateReadMeIcon->setChecked(options.CreateReadmeIcon);
    CheckNoDlls1->setChecked(options.NoDlls1);
    CheckNoDlls2->setChecked(options.NoSystemFiles);
    chkAlsoChangeAudioVideoExtensions->setChecked(options.ChangeAudioVideoExtensions);
    const qint16 language = kit::FindComboBoxItem(cboWizardLanguage, options.WizardLanguage);
    cboWizardLanguage->setCurrentIndex(language >= 0 ? language : 0);
    ListFilesToRun->addItems(options.FilesToRun);
    chkDistributionMode[static_cast<std::size_t>(std::clamp<int>(options.DistributionMode, 0, 3))]->setChecked(true);
    txtSplit->setText(QString::number(options.SplitSizeMB));
    RefreshComboBoxes();
    RefreshEnabled();
}

DistributionOptions frmCompileProperties::OptionsFromControls() const
{
    DistributionOptions options;
    options.WizardBackColor = Color->currentText();
    options.ProgramIcon = lblProgramIcon->text();
    options.ReadmeFile = kit::StripPlaceholderText(ARReadmeSelect->text());
    options.CreateReadmeIcon = CheckCreateReadMeIcon->isChecked();
    options.LicenseFile = kit::StripPlaceholderText(ARLicenseSelect->text());
    options.InfoBeforeFile = kit::StripPlaceholderText(ARTextSelect1->text());
    options.InfoAfterFile = kit::StripPlaceholderText(ARTextSelect2->text());
    options.NoDlls1 = CheckNoDlls1->isChecked();
    options.NoSystemFiles = CheckNoDlls2->isChecked();
    options.WizardLanguage = cboWizardLanguage->currentText();
    for (int i = 0; i < ListFilesToRun->count(); ++i)
        options.FilesToRun << ListFilesToRun->item(i)->text();
    options.DistributionMode = qint16(chosenMode());
    options.SplitSizeMB = chosenMode() == 1 ? PartSizeFromText(txtSplit->text()) : qint16(10);
    options.ChangeAudioVideoExtensions = chkAlsoChangeAudioVideoExtensions->isChecked();
    return options;
}

bool frmCompileProperties::SaveCompileProperties()
{
    // Without an open project there is no Config folder to write into.
    if (storage::ProjectPaths().ConfigPath.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Unable to save distribution options."), platform::MessageIcon::Warning, QStringLiteral("Error"));
        return false;
    }
    platform::MessageRequests problems;
    const bool saved = distribution::SaveCompileProperties(storage::ProjectPaths().ConfigPath, OptionsFromControls(), problems);
    platform::ShowMessages(problems);
    return saved;
}

bool frmCompileProperties::IsItValid()
{
    if (chosenMode() != 1)
        return true;
    qint32 size = 0;
    const bool whole = LeadingWholeNumber(txtSplit->text(), &size);
    // The file holds the size as a 16-bit number of megabytes: 1 to 32767.
    if (whole && size >= 1 && size <= 32767)
        return true;
    kit::SelectTabByNumber(this, 0);
    platform::ShowMessage(QStringLiteral("The size of the parts is not valid. Enter a valid size or change the distribution mode."),
                          platform::MessageIcon::Information, QStringLiteral("Invalid Size"));
    return false;
}

void frmCompileProperties::ClickOK()
{
    if (!IsItValid())
        return;
    // A failed save keeps the window open, so the author's choices are not lost.
    if (!SaveCompileProperties())
        return;
    kit::UnloadForm(this);
    done(QDialog::Accepted);
}

void frmCompileProperties::ClickCancel()
{
    kit::UnloadForm(this);
    done(QDialog::Rejected);
}

void frmCompileProperties::PickTextFile(QPushButton* picker)
{
    const QString answer = ShowFileSelect(FileSelectTextDocuments, picker->text());
    setPicker(picker, answer);
}

void frmCompileProperties::PickProgramIcon()
{
    const QString answer = ShowFileSelect(FileSelectSoftwareIcons, lblProgramIcon->text());
    setProgramIcon(answer.isEmpty() ? QStringLiteral("DEFAULT") : answer);
}

void frmCompileProperties::BrowseLanguage()
{
    const QString answer = ShowFileSelect(FileSelectWizardLanguages, QString());
    RefreshComboBoxes();
    const qint16 found = answer.isEmpty() ? qint16(-1) : kit::FindComboBoxItem(cboWizardLanguage, answer);
    cboWizardLanguage->setCurrentIndex(found >= 0 ? found : 0);
}

void frmCompileProperties::BrowseFolderFile(bool components)
{
    storage::OpenFileRequest request;
    request.filter = storage::ToQtFileFilter(components ? QStringLiteral("ActiveX Controls (*.ocx)|*.ocx") : QStringLiteral("All Files (*.*)|*.*"));
    request.flags = storage::FileMustExist;
    const QStringList chosen = storage::OpenFileDialogs().chooseFiles(request);
    kit::ZOrderForm(this);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString source = chosen.first();
    const QString folder = components ? storage::ProjectPaths().ComponentsPath : storage::ProjectPaths().RootPath;
    if (const auto error = CopyFileIntoFolder(source, folder)) {
        platform::ShowMessage(QStringLiteral("Unable to copy '") + source + QStringLiteral("' to '") + folder + QStringLiteral("'.\n\n")
                                  + error->message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
    RefreshComboBoxes();
}

void frmCompileProperties::RemoveFolderFile(bool components)
{
    QListWidget* list = components ? OCXList : FilesList;
    const QString name = SelectedName(list);
    if (name.isEmpty())
        return;
    const QString folder = components ? storage::ProjectPaths().ComponentsPath : storage::ProjectPaths().RootPath;
    const QString path = folder + name;
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove '") + path + QStringLiteral("' ?"), platform::MessageIcon::Question,
                              QString(), platform::MessageButtons::YesNo)
        != platform::AnswerYes)
        return;
    if (!QFile::remove(platform::ResolvePath(path)))
        platform::ShowMessage(QStringLiteral("Unable to remove '") + path + QStringLiteral("'."), platform::MessageIcon::Critical, QStringLiteral("Error"));
    RefreshComboBoxes();
}

void frmCompileProperties::ExploreFolder(bool components)
{
    const QString folder = components ? storage::ProjectPaths().ComponentsPath : storage::ProjectPaths().RootPath;
    const QString name = components ? QStringLiteral("Components") : QStringLiteral("Root");
    if (platform::ShowMessage(QStringLiteral("Do you want to open with Explorer the '") + name + QStringLiteral("' sub-folder that is inside the project folder?"),
                              platform::MessageIcon::Information, QStringLiteral("Explore Folder"), platform::MessageButtons::YesNo)
        != platform::AnswerYes)
        return;
    if (!storage::Shell().open(QUrl::fromLocalFile(folder)))
        platform::ShowMessage(QStringLiteral("An error has occurred while trying to explore the following folder:") + Crlf + folder,
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
}

void frmCompileProperties::AddFileToRun()
{
    const QString name = SelectedName(FilesList);
    if (name.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No File Selected.") + Crlf + Crlf
                                  + QStringLiteral("Select a file from the list of 'Files to copy to the root of the installation folder' and then click 'Add'."),
                              platform::MessageIcon::Information, QStringLiteral("No File Selected"));
        return;
    }
    if (kit::FindListBoxItem(ListFilesToRun, name) >= 0) {
        platform::ShowMessage(QStringLiteral("The selected file is already on the list."), platform::MessageIcon::Information);
        return;
    }
    if (name.size() <= 4) {
        platform::ShowMessage(QStringLiteral("The selected file is not valid. Please select another file."), platform::MessageIcon::Information,
                              QStringLiteral("Invalid File"));
        return;
    }
    // Here a program is a file that may be run, whatever its name ends in.
    const QFileInfo file(platform::ResolvePath(storage::ProjectPaths().RootPath + name));
    if (!file.isExecutable()) {
        platform::ShowMessage(QStringLiteral("Only executable files can be run at the end of the installation process.") + Crlf + Crlf
                                  + QStringLiteral("Please select an executable file (.exe or .com)."),
                              platform::MessageIcon::Information, QStringLiteral("Invalid File"));
        return;
    }
    ListFilesToRun->addItem(name);
}

void frmCompileProperties::RemoveFileToRun()
{
    QListWidgetItem* item = ListFilesToRun->currentItem();
    if (!item || !item->isSelected()) {
        platform::ShowMessage(QStringLiteral("Select the file you want to remove from this list."), platform::MessageIcon::Information,
                              QStringLiteral("No File Selected"));
        return;
    }
    delete ListFilesToRun->takeItem(ListFilesToRun->row(item));
}

void frmCompileProperties::SelectCdLocations()
{
    ShowFramesOperationsMultiCd();
}

void frmCompileProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCompileProperties::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    QDialog::mousePressEvent(event);
}

void frmCompileProperties::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        kit::RenderShadows();
    QDialog::changeEvent(event);
}

} // namespace distribution
