// The Menu page of the project properties dialog: title-screen schemes in the shared schemes
// folder, their four graphics, four colours and "Hide title" option, the scheme's picture files
// and the preview of the title screen. Every change is written to the scheme's Scheme.txt at once.
#include "project_settings/windows/frmProjectProperties.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/TextColour.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/DialogParts.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIBackgroundModule.h"
#include "storage/FolderHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/SchemeFile.h"
#include "storage/ShellOpen.h"
#include "storage/StoredColour.h"
#include "storage/ScreenUnits.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ValidationBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace project_settings {
namespace {

// Caption of a slot without a picture of its own. SaveScheme writes captions as they stand, so
// this text also ends up in Scheme.txt.
const QString DefaultGraphic = QStringLiteral("[DEFAULT]");
// Shared ending of the messages in LoadScheme and UpdatePreview.
const QString DamagedSchemeParagraph =
    QStringLiteral("The scheme may be corrupted, some scheme files may be missing or the scheme may have been created with a different "
                   "version of Varnholt. To change the scheme, go to the project properties and click the 'Initial Screen Graphics' tab.");
// Black, white, grey and silver, stored with red in the low byte.
constexpr std::array<qint32, 4> DefaultColours = {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0};
// Tops of the preview's Start, Load and Exit buttons, in twips.
constexpr std::array<int, 3> ButtonTops = {1080, 1560, 2040};
// In pixels. At 15 twips to the pixel the Exit button starts at 2040 / 15 = 136 and is 24 high, so
// it ends at 160 and fits.
constexpr int PreviewHeight = 168;

// Both spellings mean that no picture file is to be loaded, in any case of letters.
bool IsDefaultGraphic(const QString& caption)
{
    const QString lower = caption.toLower();
    return lower == QLatin1String("[none]") || lower == QLatin1String("[default]");
}

// The built-in picture of a preview button: its word on a dark strip.
QPixmap BuiltInButtonPicture(const QString& word)
{
    // The same 120 x 24 that buildMenuPage gives the preview's button images, so it is shown
    // without stretching.
    QPixmap picture(120, 24);
    picture.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&picture);
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    // drawRect draws its right and bottom lines one pixel beyond the rectangle's size, so without
    // the -1 they would fall outside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.drawText(picture.rect(), Qt::AlignCenter, word);
    return picture;
}

// The picture of the "Position and Size :" panel: the title screen and where its parts go.
QPixmap PositionsPicture()
{
    // Half of 640 x 480 each way.
    QPixmap picture(320, 240);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.drawText(QRect(8, 8, 304, 20), Qt::AlignLeft, QStringLiteral("Title (640 x 480 title screen, shown at half size)"));
    const QStringList words = {QStringLiteral("Start button"), QStringLiteral("Load button"), QStringLiteral("Exit button")};
    for (int i = 0; i < 3; ++i) {
        // Button tops are halved like the picture and moved down 40 to clear the heading. At 15
        // twips to the pixel, 1080 gives 72 / 2 + 40 = 76, and the next two give 92 and 108: steps
        // of 16 for boxes 15 high.
        const QRect place(8, storage::TwipsToWholePixels(ButtonTops[std::size_t(i)]) / 2 + 40, 125, 15);
        painter.drawRect(place);
        // The word starts at 8 + 132 = 140, just right of the box that ends at 133, and gets 60
        // pixels more width than the box.
        painter.drawText(place.translated(132, 0).adjusted(0, 0, 60, 0), Qt::AlignLeft | Qt::AlignVCenter, words[i]);
    }
    painter.drawText(QRect(8, 210, 304, 20), Qt::AlignLeft, QStringLiteral("Background: tiled from the top left corner"));
    return picture;
}

void SetSwatch(QPushButton* swatch, qint32 colour)
{
    // The swatch only displays the colour. The number that is saved is kept in ColorValue, so the
    // two have to be set together.
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(storage::StoredColour(colour).name()));
}

// One colour for the whole program run, black at first. The reference lets Color_Click store the
// new choice, which is still there when the dialog is opened again.
QColor& LastChosenColour()
{
    static QColor colour = Qt::black;
    return colour;
}

QPushButton* PanelButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so without this Enter could press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void frmProjectProperties::buildMenuPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* schemeRow = new QHBoxLayout;
    auto* schemeLabel = new QLabel(QStringLiteral("Schemes:"), page);
    cboScheme = new QComboBox(page);
    // Lookups with findChild go by this object name and not by the member's name, so changing it
    // would break any that use it.
    cboScheme->setObjectName(QStringLiteral("Combo2"));
    cmdNewScheme = PanelButton(QStringLiteral("Command4"), QStringLiteral("New..."), page);
    cmdDeleteScheme = PanelButton(QStringLiteral("Command1"), QStringLiteral("Delete"), page);
    schemeRow->addWidget(schemeLabel);
    schemeRow->addWidget(cboScheme, 1);
    schemeRow->addWidget(cmdNewScheme);
    schemeRow->addWidget(cmdDeleteScheme);
    layout->addLayout(schemeRow);
    // The index passed by the signal is dropped; SchemeChosen reads the current text instead.
    connect(cboScheme, &QComboBox::currentIndexChanged, this, [this] { SchemeChosen(); });
    connect(cmdNewScheme, &QPushButton::clicked, this, &frmProjectProperties::CreateNewScheme);
    connect(cmdDeleteScheme, &QPushButton::clicked, this, &frmProjectProperties::DeleteSelectedScheme);

    FrameScheme = kit::Group(QStringLiteral("Scheme:"), page, layout);
    FrameScheme->setObjectName(QStringLiteral("FrameScheme"));
    auto* grid = new QGridLayout(FrameScheme);
    const QStringList graphics = {QStringLiteral("Start:"), QStringLiteral("Load:"), QStringLiteral("Exit:"), QStringLiteral("Background:")};
    const QStringList colours = {QStringLiteral("Background"), QStringLiteral("Title"), QStringLiteral("Text"), QStringLiteral("Buttons")};
    // Each row holds graphic i and colour i, which do not belong together: graphics run Start,
    // Load, Exit, Background, and colours run Background, Title, Text, Buttons. The background is
    // therefore graphic 3 but colour 0.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(graphics[i], FrameScheme);
        kit::RegularFont(label);
        QPushButton* browse = PanelButton(QStringLiteral("CmdBrowse(%1)").arg(i), DefaultGraphic, FrameScheme);
        browse->setProperty("Index", i);
        kit::RegularFont(browse);
        auto* colourLabel = new QLabel(colours[i], FrameScheme);
        kit::RegularFont(colourLabel);
        QPushButton* swatch = PanelButton(QStringLiteral("Color(%1)").arg(i), QString(), FrameScheme);
        swatch->setProperty("Index", i);
        swatch->setFixedSize(28, 18);
        grid->addWidget(label, i, 0);
        grid->addWidget(browse, i, 1);
        grid->addWidget(colourLabel, i, 2, Qt::AlignRight);
        grid->addWidget(swatch, i, 3);
        connect(browse, &QPushButton::clicked, this, [this, i] { CmdBrowse_Click(i); });
        connect(swatch, &QPushButton::clicked, this, [this, i] { Color_Click(i); });
        CmdBrowse[std::size_t(i)] = browse;
        Color[std::size_t(i)] = swatch;
    }
    grid->setColumnStretch(1, 1);
    CheckHideTitle = new QCheckBox(QStringLiteral("Hide title"), FrameScheme);
    CheckHideTitle->setObjectName(QStringLiteral("CheckHideTitle"));
    kit::RegularFont(CheckHideTitle);
    grid->addWidget(CheckHideTitle, 4, 0, 1, 4);
    connect(CheckHideTitle, &QCheckBox::toggled, this, [this] {
        SchemeOptionChanged(true);
        loadingScheme_ = false;
    });
    // The logo values travel with the scheme; no page shows them.
    CheckLogoFloat = new QCheckBox(FrameScheme);
    CheckLogoFloat->setObjectName(QStringLiteral("CheckLogoFloat"));
    CheckLogoFloat->hide();
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(FrameScheme);
        option->setObjectName(QStringLiteral("optLogoBackColor(%1)").arg(i));
        // Ticked before the signal is connected, so building the page does not run UpdateVHLogo,
        // which needs ImgLogo, made further down.
        option->setChecked(i == 0);
        option->hide();
        optLogoBackColor[std::size_t(i)] = option;
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Switching from one option to the other sends the signal from both buttons; only the
            // one going on is handled, so the scheme is saved once per switch.
            if (!on)
                return;
            UpdateVHLogo();
            SchemeOptionChanged(false);
        });
    }
    connect(CheckLogoFloat, &QCheckBox::toggled, this, [this] {
        UpdateVHLogo();
        // No redraw is asked for, because the logo does not appear in the preview.
        SchemeOptionChanged(false);
    });

    Background = new QWidget(page);
    Background->setObjectName(QStringLiteral("Background"));
    Background->setFixedHeight(PreviewHeight);
    Background->installEventFilter(this);
    txtSoftwareTitle = new QLabel(Background);
    txtSoftwareTitle->setObjectName(QStringLiteral("txtSoftwareTitle"));
    QFont titleFont = txtSoftwareTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    txtSoftwareTitle->setFont(titleFont);
    txtSoftwareTitle->setGeometry(16, 12, 320, 28);
    const QStringList words = {QStringLiteral("Start"), QStringLiteral("Load"), QStringLiteral("Exit")};
    // The first three images are the buttons, with a built-in picture and a fixed place. The
    // fourth stands for the background and gets neither, so its default picture stays null.
    for (int i = 0; i < 4; ++i) {
        auto* image = new QLabel(Background);
        image->setObjectName(QStringLiteral("ImgPreview(%1)").arg(i));
        image->setScaledContents(true);
        if (i < 3) {
            DefaultPicture[std::size_t(i)] = BuiltInButtonPicture(words[i]);
            image->setPixmap(DefaultPicture[std::size_t(i)]);
            image->setGeometry(16, storage::TwipsToWholePixels(ButtonTops[std::size_t(i)]), 120, 24);
        }
        image->hide();
        ImgPreview[std::size_t(i)] = image;
    }
    // These captions stand in the same places as the button images; UpdatePreview shows one or the
    // other.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(words[i], Background);
        label->setObjectName(QStringLiteral("lblButton(%1)").arg(i));
        label->move(16, storage::TwipsToWholePixels(ButtonTops[std::size_t(i)]));
        label->adjustSize();
        lblButton[std::size_t(i)] = label;
    }
    ImgLogo = new QLabel(Background);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->hide();
    layout->addWidget(Background);
    layout->addStretch();
    SSTab1->addTab(page, QStringLiteral("Menu"));
    // Comes last because it writes to the captions, swatches and options made above.
    ResetDefault();
}

void frmProjectProperties::buildSchemePanels()
{
    // A child of the dialog and not of a tab, because ShowPanel shows it in place of all the
    // pages.
    FrameFiles = new QWidget(this);
    FrameFiles->setObjectName(QStringLiteral("FrameFiles"));
    auto* files = new QVBoxLayout(FrameFiles);
    auto* heading = new QLabel(QStringLiteral("Select a graphic file from the following list and click OK:"), FrameFiles);
    heading->setWordWrap(true);
    files->addWidget(heading);
    auto* row = new QHBoxLayout;
    FilesList = new QListWidget(FrameFiles);
    FilesList->setObjectName(QStringLiteral("FilesList"));
    row->addWidget(FilesList, 1);
    auto* column = new QVBoxLayout;
    cmdBrowseSchemeFile = PanelButton(QStringLiteral("Command6"), QStringLiteral("Browse..."), FrameFiles);
    cmdRemoveSchemeFile = PanelButton(QStringLiteral("Command5"), QStringLiteral("Remove"), FrameFiles);
    cmdExploreSchemeFolder = PanelButton(QStringLiteral("Command15"), QStringLiteral("Explore..."), FrameFiles);
    cmdRefreshSchemeFiles = PanelButton(QStringLiteral("Command19"), QStringLiteral("Refresh"), FrameFiles);
    cmdPositionAndSize = PanelButton(QStringLiteral("Command17"), QStringLiteral("Position and Size..."), FrameFiles);
    for (QPushButton* button : {cmdBrowseSchemeFile, cmdRemoveSchemeFile, cmdExploreSchemeFolder, cmdRefreshSchemeFiles, cmdPositionAndSize})
        column->addWidget(button);
    column->addStretch();
    row->addLayout(column);
    files->addLayout(row, 1);
    auto* note = new QLabel(QStringLiteral("All the files listed above are located in the folder of the scheme, and all of them will be "
                                           "included in the distributed game."),
                            FrameFiles);
    note->setWordWrap(true);
    files->addWidget(note);
    auto* buttons = new QHBoxLayout;
    CommandOK = PanelButton(QStringLiteral("CommandOK"), QStringLiteral("OK"), FrameFiles);
    CommandCancel = PanelButton(QStringLiteral("CommandCancel"), QStringLiteral("Cancel"), FrameFiles);
    buttons->addStretch();
    buttons->addWidget(CommandOK);
    buttons->addWidget(CommandCancel);
    files->addLayout(buttons);
    // A double click counts as choosing the file and pressing OK.
    connect(FilesList, &QListWidget::itemDoubleClicked, this, [this] { CommandOK_Click(); });
    connect(CommandOK, &QPushButton::clicked, this, &frmProjectProperties::CommandOK_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &frmProjectProperties::CommandCancel_Click);
    connect(cmdBrowseSchemeFile, &QPushButton::clicked, this, &frmProjectProperties::BrowseSchemeFile);
    connect(cmdRemoveSchemeFile, &QPushButton::clicked, this, &frmProjectProperties::RemoveSchemeFile);
    connect(cmdExploreSchemeFolder, &QPushButton::clicked, this, &frmProjectProperties::ExploreSchemeFolder);
    connect(cmdRefreshSchemeFiles, &QPushButton::clicked, this, &frmProjectProperties::RefreshFilesList);
    // The positions panel is reached from the file list, and its own OK goes back there and not to
    // the pages.
    connect(cmdPositionAndSize, &QPushButton::clicked, this, [this] { ShowPanel(FrameCoordinates); });

    FrameCoordinates = new QWidget(this);
    FrameCoordinates->setObjectName(QStringLiteral("FrameCoordinates"));
    auto* coordinates = new QVBoxLayout(FrameCoordinates);
    auto* title = new QLabel(QStringLiteral("Position and Size :"), FrameCoordinates);
    auto* picture = new QLabel(FrameCoordinates);
    picture->setPixmap(PositionsPicture());
    cmdCoordinatesOK = PanelButton(QStringLiteral("Command18"), QStringLiteral("OK"), FrameCoordinates);
    coordinates->addWidget(title);
    coordinates->addWidget(picture, 0, Qt::AlignHCenter);
    coordinates->addStretch();
    coordinates->addWidget(cmdCoordinatesOK, 0, Qt::AlignRight);
    connect(cmdCoordinatesOK, &QPushButton::clicked, this, [this] { ShowPanel(FrameFiles); });
}

// One of the pages, the file list or the positions panel stands where the pages are.
void frmProjectProperties::ShowPanel(QWidget* panel)
{
    // The cast is needed because the braced list has to hold pointers of a single type.
    for (QWidget* each : {static_cast<QWidget*>(SSTab1), FrameFiles, FrameCoordinates})
        each->setVisible(each == panel);
    // The tab strip goes with the pages; left visible, it would let the author change pages behind
    // a panel.
    picTabs->setVisible(panel == SSTab1);
}

// Folder of the selected scheme, or an empty string when the name is not a plain one. Callers test
// for empty before they use it, and append file names directly to the result.
QString frmProjectProperties::SchemeFolder() const
{
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    const QString name = cboScheme->currentText();
    if (!storage::IsPlainName(name))
        return QString();
    return storage::ProjectSubfolder(schemes, name);
}

void frmProjectProperties::RefreshSchemesList()
{
    // Taken before the list is cleared, so the same scheme can be selected again.
    const QString remembered = cboScheme->currentText();
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    QStringList names;
    if (!schemes.isEmpty() && platform::FolderExists(schemes))
        names = QDir(platform::ResolvePath(schemes)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    {
        const QSignalBlocker quiet(cboScheme);
        cboScheme->clear();
        // The blank first entry lets the author choose to have no scheme.
        cboScheme->addItem(QString());
        cboScheme->addItems(names);
        // Starting from no selection makes the selection below a change that is signalled, so a
        // scheme found again is loaded through SchemeChosen.
        cboScheme->setCurrentIndex(-1);
    }
    cboScheme->setCurrentIndex(kit::FindComboBoxItem(cboScheme, remembered));
}

void frmProjectProperties::SchemeChosen()
{
    // The order matters: loading sets the captions and colours that UpdatePreview then draws.
    LoadScheme(cboScheme->currentText());
    RefreshEnabled();
    UpdatePreview();
}

void frmProjectProperties::SchemeOptionChanged(bool redraw)
{
    if (loadingScheme_)
        return;
    // With no scheme selected there is no file to write to, so the change shows in the preview
    // only.
    if (!cboScheme->currentText().isEmpty())
        SaveScheme(cboScheme->currentText());
    if (redraw)
        UpdatePreview();
}

void frmProjectProperties::LoadScheme(const QString& name)
{
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    // An empty name reads the Scheme.txt that lies directly in the schemes folder. A name that is
    // not plain gives no folder and ends in the defaults, as a missing file does.
    const QString folder = name.isEmpty() ? schemes : (storage::IsPlainName(name) ? storage::ProjectSubfolder(schemes, name) : QString());
    const QString path = folder.isEmpty() ? QString() : platform::ResolveInFolder(folder, QStringLiteral("Scheme.txt"));
    if (path.isEmpty() || !platform::FileExists(path)) {
        ResetDefault();
        return;
    }
    loadingScheme_ = true;
    const storage::SchemeFile scheme = storage::ReadSchemeFile(path);
    // The editor's four slots take no more than four of each.
    bool damaged = scheme.pictures.isEmpty() || scheme.pictureUnreadable || scheme.pictureCount > 4;
    // Pictures are taken even from a damaged file, as many as fit. A file with six fills the four
    // slots and is reported; a file with two fills slots 0 and 1 and leaves the captions of the
    // others.
    for (int i = 0; i < std::min<int>(4, int(scheme.pictures.size())); ++i)
        CmdBrowse[std::size_t(i)]->setText(scheme.pictures[i]);
    // Damage among the pictures stops the load here, so colours and options keep their present
    // values. Damage found from here on is still reported, but what could be read is applied.
    if (!damaged) {
        damaged = scheme.damaged || scheme.colours.isEmpty() || scheme.colourCount > 4;
        for (int i = 0; i < std::min<int>(4, int(scheme.colours.size())); ++i) {
            ColorValue[std::size_t(i)] = scheme.colours[i];
            SetSwatch(Color[std::size_t(i)], scheme.colours[i]);
        }
        // An option that the file does not give leaves its control alone. Any number other than 0
        // counts as ticked.
        if (scheme.hideTitle)
            CheckHideTitle->setChecked(*scheme.hideTitle != 0);
        // The number is used as an index into two options, so anything but 0 or 1 is passed over
        // without being counted as damage.
        if (scheme.logoBackColour && (*scheme.logoBackColour == 0 || *scheme.logoBackColour == 1))
            optLogoBackColor[std::size_t(*scheme.logoBackColour)]->setChecked(true);
        if (scheme.logoFloat)
            CheckLogoFloat->setChecked(*scheme.logoFloat);
    }
    loadingScheme_ = false;
    // Told once, after everything usable has been taken from the file.
    if (damaged)
        platform::ShowMessage(QStringLiteral("Unable to load the following scheme file: ") + path + QStringLiteral("\n\n") + DamagedSchemeParagraph,
                              platform::MessageIcon::Critical, QStringLiteral("Error Loading Scheme"));
}

// Writes the whole scheme from the controls and ColorValue, so these must already hold the new
// state when it is called.
void frmProjectProperties::SaveScheme(const QString& name)
{
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    const QString folder = storage::IsPlainName(name) ? storage::ProjectSubfolder(schemes, name) : QString();
    storage::SchemeFile scheme;
    scheme.name = name;
    for (QPushButton* browse : CmdBrowse)
        scheme.pictures << browse->text();
    for (qint32 colour : ColorValue)
        scheme.colours << colour;
    scheme.hideTitle = CheckHideTitle->isChecked() ? 1 : 0;
    scheme.logoBackColour = optLogoBackColor[1]->isChecked() ? 1 : 0;
    scheme.logoFloat = CheckLogoFloat->isChecked();
    try {
        // A name that gives no folder is turned into the same error as a failed write, so one
        // message covers both.
        if (folder.isEmpty())
            throw platform::FileError(schemes + name, QStringLiteral("Saving"), QStringLiteral("not a scheme name"));
        storage::WriteSchemeFile(folder + QStringLiteral("Scheme.txt"), scheme, QDate::currentDate());
    } catch (const platform::FileError&) {
        platform::ShowMessage(QStringLiteral("Unable to save scheme information."), platform::MessageIcon::Critical,
                              QStringLiteral("Error Saving Scheme"));
    }
}

// Sets the controls of a scheme back to their starting values. The number and the swatch of each
// colour change together.
void frmProjectProperties::ResetDefault()
{
    for (QPushButton* browse : CmdBrowse)
        browse->setText(DefaultGraphic);
    for (std::size_t i = 0; i < 4; ++i) {
        ColorValue[i] = DefaultColours[i];
        SetSwatch(Color[i], DefaultColours[i]);
    }
    CheckHideTitle->setChecked(false);
    optLogoBackColor[0]->setChecked(true);
    CheckLogoFloat->setChecked(false);
}

void frmProjectProperties::CreateNewScheme()
{
    if (platform::ShowMessage(QStringLiteral("This will create a new folder inside the Schemes folder of Varnholt. To distribute the Scheme "
                                             "or to give it to another Varnholt user, just copy the new folder with all its contents. Do "
                                             "you want to continue?"),
                              platform::MessageIcon::Information, QStringLiteral("Create New Scheme"),
                              platform::MessageButtons::OkCancel) != platform::AnswerOk)
        return;
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    QString typed;
    // Repeats until the name can be used. What was typed is offered again, so the author can
    // correct it instead of starting over.
    for (;;) {
        const std::optional<QString> answer = storage::InputBox(QStringLiteral("Give a name to the new scheme:"),
                                                                QStringLiteral("Enter Scheme Name"), typed);
        // Cancelling and leaving the box empty both end here, before any folder is made.
        if (!answer || answer->isEmpty())
            return;
        typed = *answer;
        if (storage::HasInvalidFileNameChars(typed) != 0 || !storage::IsPlainName(typed)) {
            storage::ShowInvalidFileNameChars();
            continue;
        }
        // A plain file of that name is refused as well, since a folder cannot be made beside it
        // under the same name.
        if (platform::FileExists(schemes + typed) || platform::FolderExists(schemes + typed)) {
            platform::ShowMessage(QStringLiteral("A scheme with the name you specified already exists. Specify a different name."),
                                  platform::MessageIcon::Information, QStringLiteral("Scheme Already Exists"));
            continue;
        }
        break;
    }
    // The parent comes first, because the schemes folder itself may not exist yet.
    storage::MakeFolder(schemes);
    storage::MakeFolder(schemes + typed);
    cboScheme->addItem(typed);
    // The new entry is the last one. Selecting it runs SchemeChosen, which finds no Scheme.txt and
    // sets the defaults; the save that follows writes those. Saving first would give the new
    // scheme the values of the one shown before.
    cboScheme->setCurrentIndex(cboScheme->count() - 1);
    SaveScheme(typed);
}

// Returns 2 when the author declines and 0 otherwise. A removal that fails also returns 0, after
// its own message.
int frmProjectProperties::RemoveScheme(const QString& name)
{
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove the folder: ") + schemes + name +
                                  QStringLiteral(" and all its contents? (All the graphic files will be removed!)"),
                              platform::MessageIcon::Warning, QStringLiteral("Confirm Removal?"),
                              platform::MessageButtons::YesNo) != platform::AnswerYes)
        return 2;
    const QString folder = storage::IsPlainName(name) ? storage::ProjectSubfolder(schemes, name) : QString();
    bool removed = !folder.isEmpty();
    if (removed) {
        // The file is removed before the earlier result is looked at, so one failure does not stop
        // the others from being deleted. In the other order the first failure would skip all the
        // rest.
        for (const QString& file : platform::VisibleFiles(folder))
            removed = QFile::remove(folder + file) && removed;
        // rmdir removes only an empty folder, so a subfolder or a file that was not listed keeps
        // the folder in place and leads to the message below.
        removed = removed && QDir().rmdir(folder);
    }
    if (!removed)
        platform::ShowMessage(QStringLiteral("Unable to remove ") + schemes + name + QStringLiteral("."), platform::MessageIcon::Critical,
                              QStringLiteral("Error Removing Scheme"));
    return 0;
}

void frmProjectProperties::DeleteSelectedScheme()
{
    if (cboScheme->currentText().isEmpty()) {
        platform::ShowMessage(QStringLiteral("Select the scheme you want to remove."), platform::MessageIcon::Information,
                              QStringLiteral("Scheme Removal"));
        return;
    }
    if (RemoveScheme(cboScheme->currentText()) == 2)
        return;
    // With the removed scheme gone from the list nothing is selected again, so SchemeChosen does
    // not run; the defaults and the preview are therefore set here.
    RefreshComboBoxes();
    ResetDefault();
    UpdatePreview();
}

void frmProjectProperties::CmdBrowse_Click(int slot)
{
    // Remembers which graphic is being chosen; CommandOK_Click writes the picked file into this
    // slot.
    CurrentGraphicSlot = slot;
    RefreshFilesList();
    ShowPanel(FrameFiles);
}

void frmProjectProperties::RefreshFilesList()
{
    if (cboScheme->currentText().isEmpty()) {
        platform::ShowMessage(QStringLiteral("Unable to retrieve graphic files from scheme folder."), platform::MessageIcon::Warning,
                              QStringLiteral("Invalid Scheme Folder."));
        return;
    }
    FilesList->clear();
    // Added before the folder is looked at, so a slot can be set back to the default even when the
    // scheme has no files.
    FilesList->addItem(DefaultGraphic);
    const QString folder = SchemeFolder();
    if (folder.isEmpty() || !platform::FolderExists(folder))
        return;
    QStringList files;
    for (const QString& file : platform::VisibleFiles(folder)) {
        // Lower case makes "Back.JPG" pass as jpg. Only these three endings are listed, so a png
        // file in the folder does not appear.
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("bmp") || suffix == QLatin1String("gif") || suffix == QLatin1String("jpg"))
            files << file;
    }
    // Sorted apart from the list widget, so the default entry stays at the top.
    files.sort(Qt::CaseInsensitive);
    FilesList->addItems(files);
}

void frmProjectProperties::BrowseSchemeFile()
{
    storage::OpenFileRequest request;
    request.filter = storage::ToQtFileFilter(QStringLiteral("Graphic files (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg"));
    request.flags = storage::FileMustExist;
    const QStringList chosen = storage::OpenFileDialogs().chooseFiles(request);
    kit::ZOrderForm(this);
    // No file was chosen. When there are several, only the first is used.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString folder = SchemeFolder();
    const QString name = QFileInfo(chosen.first()).fileName();
    // QFile::copy does not overwrite an existing file and would just fail, so this case is caught
    // first and gets a message of its own.
    if (!folder.isEmpty() && platform::FileExists(folder + name)) {
        platform::ShowMessage(QStringLiteral("The selected file is already in the scheme folder."), platform::MessageIcon::Warning);
        return;
    }
    if (folder.isEmpty() || !QFile::copy(chosen.first(), folder + name)) {
        platform::ShowMessage(QStringLiteral("Unable to add files."), platform::MessageIcon::Critical, QStringLiteral("Error Adding Files"));
        return;
    }
    // Reads the folder again so that the copied file can be picked.
    RefreshFilesList();
}

void frmProjectProperties::RemoveSchemeFile()
{
    QListWidgetItem* item = FilesList->currentItem();
    if (!item || !item->isSelected()) {
        platform::ShowMessage(QStringLiteral("Select the file you want to remove."), platform::MessageIcon::Information,
                              QStringLiteral("File Removal"));
        return;
    }
    // These entries stand for a choice without a file, so there is nothing to delete.
    if (item->text() == DefaultGraphic || item->text() == QLatin1String("[NONE]")) {
        platform::ShowMessage(QStringLiteral("The selected file cannot be removed."), platform::MessageIcon::Information);
        return;
    }
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove '") + schemes + cboScheme->currentText() + u'/' + item->text() +
                                  QStringLiteral(" ?"),
                              platform::MessageIcon::Warning, QStringLiteral("Confirm Removal?"),
                              platform::MessageButtons::YesNo) != platform::AnswerYes)
        return;
    const QString folder = SchemeFolder();
    // The tests run from left to right, so nothing is deleted unless the scheme has a folder and
    // the entry is a plain file name.
    if (folder.isEmpty() || !storage::IsPlainName(item->text()) || !QFile::remove(folder + item->text())) {
        platform::ShowMessage(QStringLiteral("Unable to remove the selected file."), platform::MessageIcon::Critical,
                              QStringLiteral("Error Removing File"));
        return;
    }
    RefreshFilesList();
}

void frmProjectProperties::ExploreSchemeFolder()
{
    const QString name = cboScheme->currentText();
    const QString folder = storage::ApplicationPaths().SchemesPath + name;
    const QString text = QStringLiteral("The list above contains the files that are located in the '") + name +
                         QStringLiteral("' folder (which is inside the 'Schemes' folder of Varnholt) and that have the following "
                                        "extensions: *.bmp;*.gif;*.jpg\n\nThe complete path of the folder where these files are "
                                        "located is: \n") +
                         folder + QStringLiteral("\n\nDo you want to open that folder with the file manager?");
    if (platform::ShowMessage(text, platform::MessageIcon::Information, QStringLiteral("Explore Folder"), platform::MessageButtons::YesNo) !=
        platform::AnswerYes)
        return;
    // fromLocalFile turns the path into a file URL and takes care of spaces and other special
    // characters in it.
    storage::Shell().open(QUrl::fromLocalFile(folder));
}

void frmProjectProperties::Color_Click(int index)
{
    // Opens with the colour chosen last, on whichever swatch, and not with the colour of the
    // swatch clicked.
    const std::optional<QColor> chosen = storage::OpenFileDialogs().chooseColour(LastChosenColour());
    if (!chosen || !chosen->isValid())
        return;
    LastChosenColour() = *chosen;
    // Stored before the swatch, the save and the preview, which all read ColorValue.
    ColorValue[std::size_t(index)] = storage::StoredColourNumber(*chosen);
    SetSwatch(Color[std::size_t(index)], ColorValue[std::size_t(index)]);
    if (!cboScheme->currentText().isEmpty())
        SaveScheme(cboScheme->currentText());
    UpdatePreview();
}

// Redraws the preview from the captions, the colours and the options. It loads the pictures from
// the scheme's folder each time, so a changed file shows up at the next call.
void frmProjectProperties::UpdatePreview()
{
    const QString folder = SchemeFolder();
    bool failed = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const QString caption = CmdBrowse[i]->text();
        QLabel* image = ImgPreview[i];
        // No picture: the image is hidden, and for a button its caption label takes over further
        // down. For slot 3 the tile is dropped too, so only the background colour remains.
        if (IsDefaultGraphic(caption)) {
            image->setPixmap(QPixmap());
            image->hide();
            if (i == 3)
                backgroundTile = QPixmap();
            continue;
        }
        QPixmap picture;
        // A picture that cannot be loaded is replaced by the built-in one, and the failure is
        // reported once after the loop. Slot 3 has no built-in picture, so a failed background
        // leaves a null tile.
        if (folder.isEmpty() || !storage::IsPlainName(caption) || !picture.load(platform::ResolveInFolder(folder, caption))) {
            failed = true;
            picture = DefaultPicture[i];
        }
        image->setPixmap(picture);
        // The label stretches its contents, so it takes the size of the picture; a null picture
        // would shrink it to nothing.
        if (!picture.isNull())
            image->resize(picture.size());
        image->show();
        if (i == 3)
            backgroundTile = picture;
    }
    // The background is tiled by PaintBackground, so the label of its slot stays hidden even when
    // the picture loaded.
    ImgPreview[3]->hide();
    for (std::size_t i = 0; i < 3; ++i) {
        // isHidden tells whether the image itself was hidden. isVisible would also be false while
        // the page is not on screen, and the captions would then appear together with the
        // pictures.
        lblButton[i]->setVisible(ImgPreview[i]->isHidden());
        lblButton[i]->adjustSize();
    }
    UpdateButtonsCaption();
    const auto foreground = [](QLabel* label, qint32 colour) {
        platform::SetTextColour(label, storage::StoredColour(colour));
    };
    // Colour 3 is for the button captions and 1 for the title; PaintBackground uses 0.
    for (QLabel* label : lblButton)
        foreground(label, ColorValue[3]);
    foreground(txtSoftwareTitle, ColorValue[1]);
    txtSoftwareTitle->setVisible(!CheckHideTitle->isChecked());
    // Without a Load button, the Exit caption moves up into its place: 1560 twips instead of 2040,
    // or 104 pixels instead of 136 at 15 twips to the pixel. The other branch moves it back.
    if (CheckHideLoad->isChecked()) {
        ImgPreview[1]->setPixmap(QPixmap());
        lblButton[1]->hide();
        lblButton[2]->move(lblButton[2]->x(), storage::TwipsToWholePixels(ButtonTops[1]));
    } else {
        lblButton[2]->move(lblButton[2]->x(), storage::TwipsToWholePixels(ButtonTops[2]));
    }
    // Asks for a repaint, so that the new tile and background colour appear.
    Background->update();
    // Shown last, when the preview is complete behind the box.
    if (failed)
        platform::ShowMessage(QStringLiteral("Unable to load the following scheme: ") + cboScheme->currentText() + QStringLiteral("\n\n") +
                                  DamagedSchemeParagraph,
                              platform::MessageIcon::Critical, QStringLiteral("Error Loading Scheme"));
}

void frmProjectProperties::PaintBackground(QWidget* box)
{
    QPainter painter(box);
    // The colour goes down first, so it shows through transparent parts of the tile and fills the
    // box when there is no tile.
    painter.fillRect(box->rect(), storage::StoredColour(ColorValue[0]));
    // A tile without width or height would keep the loops below from advancing, so they would
    // never end.
    if (backgroundTile.isNull() || backgroundTile.width() <= 0 || backgroundTile.height() <= 0)
        return;
    // Tiles start at the top left corner and the last ones are cut off at the edges: a tile 100
    // wide in a box 250 wide is drawn at x 0, 100 and 200.
    for (int x = 0; x < box->width(); x += backgroundTile.width())
        for (int y = 0; y < box->height(); y += backgroundTile.height())
            painter.drawPixmap(x, y, backgroundTile);
}

void frmProjectProperties::UpdateVHLogo()
{
    // Floating moves the logo and adds 2 to the LogoPicture number, and the second back colour
    // adds 1. The number so runs from 0 to 3, and a floating logo with the second colour gives 3.
    const bool floats = CheckLogoFloat->isChecked();
    ImgLogo->move(storage::TwipsToWholePixels(floats ? 4440 : 4560), storage::TwipsToWholePixels(-720));
    // The logo is never shown; its place and kind are kept for the title screen's layout.
    ImgLogo->setProperty("LogoPicture", (optLogoBackColor[1]->isChecked() ? 1 : 0) + (floats ? 2 : 0));
}

} // namespace project_settings
