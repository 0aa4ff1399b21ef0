/*
 * Edits one plugin file in a dialog of six tabs. The constructor builds the tabs and their fields,
 * LoadPlugin fills the fields from a file in the plugins folder, and ClickOK sends them back:
 * CheckValidity, then SavePlugin, which collects them through PluginFromFields, then the removal
 * of the old file if the name changed. sLoadedFileName links loading to that last step. Two
 * numberings must stay in step with the construction: the tab indexes used by the checks, and the
 * link numbers that tell Enlarge which text box to open. Parameter rows are counted from 1 between
 * the methods.
 */
#include "authoring_tools/windows/frmPluginProperties.h"

#include "authoring_tools/windows/PluginPage.h"
#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginParameterTypes.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/StoredTextBox.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/FileHelpers.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/ScreenUnits.h"
#include "storage/ShellOpen.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ValidationBoxes.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace authoring_tools {
namespace {

// CheckValidity refuses this character in the description, the code boxes, the parameter captions
// and the command fields.
const QString Tilde = QStringLiteral("~");

QLabel* WrappedLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

kit::ClickableLabel* EnlargeLink()
{
    auto* link = new kit::ClickableLabel;
    link->setText(QStringLiteral("Enlarge..."));
    link->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QPlainTextEdit* CodeBox()
{
    auto* box = new QPlainTextEdit;
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

// A tab's page that holds one titled frame (and, below it, what the caller adds to its layout).
std::pair<QWidget*, QGroupBox*> FramedPage(const QString& caption)
{
    auto* page = new QWidget;
    auto* frame = new QGroupBox(caption);
    (new QVBoxLayout(page))->addWidget(frame);
    return {page, frame};
}

QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

QString InvalidCharactersText(const QString& what)
{
    return QStringLiteral("The plugin \"") + what
        + QStringLiteral("\" cannot contain any of the following characters:\n\" \\ / : * ? \" < > | ,");
}

} // namespace

frmPluginProperties::frmPluginProperties(QWidget* parent) : kit::ToolWindow(QStringLiteral("frmPluginProperties"), parent)
{
    setObjectName(QStringLiteral("frmPluginProperties"));
    lblFormCaption->setText(QStringLiteral("Plugin Properties"));
    setWindowTitle(lblFormCaption->text());
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The checks in CheckValidity name tabs by position: 0 General, 1 Startup, 2 Procedures, 3
    // Variables, 4 Interface, 5 OCXs. A tab added or moved here needs those numbers changed as
    // well, or a refusal will show the wrong page.
    SSTab1->addTab(BuildGeneralTab(), QStringLiteral("General"));
    // The boxes are passed as addresses of the members, which BuildCodeTab fills in. The 1 makes
    // the three links of this tab numbers 1 to 3; the Procedures tab goes on with 4, and 0 belongs
    // to the description.
    SSTab1->addTab(BuildCodeTab(QStringLiteral("Startup VBScript code:"),
                                {{QStringLiteral("Code to execute when the project (or a savegame) starts:"), &txtOnLoad},
                                 {QStringLiteral("Code to execute when a frame is loaded, before executing the rest of "
                                                 "the plugin code:"), &txtOnFrameBefore},
                                 {QStringLiteral("Code to execute when a frame is loaded, after executing the rest of "
                                                 "the plugin code:"), &txtOnFrameAfter}},
                                1, QString()),
                   QStringLiteral("Startup"));
    SSTab1->addTab(BuildCodeTab(QStringLiteral("VBScript Global Procedures:"), {{QString(), &txtGlobalProcedures}}, 4,
                                QStringLiteral("Enter below the procedures that the plugin should add to the project "
                                               "global procedures. To avoid any conflicts, make sure that the procedures "
                                               "names are unique.")),
                   QStringLiteral("Procedures"));
    txtOnLoad->setObjectName(QStringLiteral("txtOnLoad"));
    txtOnFrameBefore->setObjectName(QStringLiteral("txtOnFrameBefore"));
    txtOnFrameAfter->setObjectName(QStringLiteral("txtOnFrameAfter"));
    txtGlobalProcedures->setObjectName(QStringLiteral("txtGlobalProcedures"));
    SSTab1->addTab(BuildVariablesTab(), QStringLiteral("Variables"));
    SSTab1->addTab(BuildInterfaceTab(), QStringLiteral("Interface"));
    SSTab1->addTab(BuildComponentsTab(), QStringLiteral("OCXs"));
    AddStatusBarLink(QStringLiteral("OK"), QStringLiteral("ok"));
    AddStatusBarLink(QStringLiteral("Cancel"), QStringLiteral("cancel"));
    AddStatusBarLink(QStringLiteral("Help"), QStringLiteral("help"));
    SSTab1->setCurrentIndex(0);
    SSTab1->setUsesScrollButtons(false);   // every tab caption shows whole
    // The designed 5520 x 6375 twips, or more where the fonts need it.
    const QSize designed = storage::TwipsSize(5520, 6375);
    // Width and height are compared separately: if 368 x 425 is designed and 450 x 400 needed, the
    // window becomes 450 x 425. The hint is taken before CommandBoxesClicked hides the command
    // fields, so that their room is counted.
    const QSize needed = SSTab1->minimumSizeHint() + QSize(40, 21 + 28 + 40);
    resize(std::max(designed.width(), needed.width()), std::max(designed.height(), needed.height()));
    CommandBoxesClicked();
    txtPluginFileName->setFocus();
    // Beside the main menu, clear of it, below its caption strip.
    if (const QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() + 8, menu->y() + (menu->frameGeometry().height() - menu->height()) + 21);
}

QWidget* frmPluginProperties::BuildGeneralTab()
{
    const auto [page, frame] = FramedPage(QStringLiteral("General Information:"));
    auto* grid = new QGridLayout(frame);
    const auto row = [&](int r, const QString& caption, QLineEdit*& box, const QString& name) {
        box = new QLineEdit;
        box->setObjectName(name);
        grid->addWidget(new QLabel(caption), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, QStringLiteral("Plugin File Name:*"), txtPluginFileName, QStringLiteral("txtPluginFileName"));
    row(1, QStringLiteral("Plugin Name:*"), txtPluginName, QStringLiteral("txtPluginName"));
    row(2, QStringLiteral("Plugin Internal Name:*"), txtPluginInternalName, QStringLiteral("txtPluginInternalName"));
    row(3, QStringLiteral("Configuration Utility:"), txtConfigurationUtility, QStringLiteral("txtConfigurationUtility"));
    auto* descriptionCaption = new QHBoxLayout;
    descriptionCaption->addWidget(new QLabel(QStringLiteral("Plugin Description:")));
    descriptionCaption->addStretch();
    lblEnlarge.append(EnlargeLink());
    descriptionCaption->addWidget(lblEnlarge.last());
    grid->addLayout(descriptionCaption, 4, 0, 1, 2);
    txtPluginDescription = new QPlainTextEdit;
    txtPluginDescription->setObjectName(QStringLiteral("txtPluginDescription"));
    grid->addWidget(txtPluginDescription, 5, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("* required fields")), 6, 0, 1, 2);
    page->layout()->addWidget(WrappedLabel(QStringLiteral(
        "Note: the \"Internal Name\" is used when saving a project to identify the information that belongs to the "
        "plugin. Make sure to make it unique, and to CHANGE IT every time that you make changes to the parameters "
        "under the 'Interface' tab.")));
    connect(lblEnlarge.last(), &kit::ClickableLabel::clicked, this, [this] { Enlarge(0); });
    return page;
}

// Builds a page with one code box per entry, each under its caption and an Enlarge link. The links
// are numbered upwards from firstLink in the order of the entries, and that number is all that
// Enlarge gets, so the order here must agree with its array.
QWidget* frmPluginProperties::BuildCodeTab(const QString& frameCaption,
                                           const QList<std::pair<QString, QPlainTextEdit**>>& boxes, int firstLink,
                                           const QString& note)
{
    const auto [page, frame] = FramedPage(frameCaption);
    auto* inner = new QVBoxLayout(frame);
    if (!note.isEmpty())
        inner->addWidget(WrappedLabel(note));
    int link = firstLink;
    for (const auto& [caption, box] : boxes) {
        auto* captionRow = new QHBoxLayout;
        if (!caption.isEmpty())
            captionRow->addWidget(WrappedLabel(caption), 1);
        else
            captionRow->addStretch();
        lblEnlarge.append(EnlargeLink());
        captionRow->addWidget(lblEnlarge.last(), 0, Qt::AlignBottom);
        inner->addLayout(captionRow);
        *box = CodeBox();
        inner->addWidget(*box);
        // Each handler needs its own copy: with firstLink 1 the three handlers keep 1, 2 and 3,
        // while link itself moves on.
        const int index = link++;
        connect(lblEnlarge.last(), &kit::ClickableLabel::clicked, this, [this, index] { Enlarge(index); });
    }
    return page;
}

QWidget* frmPluginProperties::BuildVariablesTab()
{
    const auto [page, frame] = FramedPage(QStringLiteral("Global Project Variables:"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(WrappedLabel(QStringLiteral("Choose below the global variables that the plugin should add to the "
                                                "project. Make sure that their names are unique.")),
                    0, 0, 1, 2);
    const auto column = [&](int c, const QString& caption, QListWidget*& list, const QString& name,
                            void (frmPluginProperties::*add)(), void (frmPluginProperties::*remove)()) {
        grid->addWidget(new QLabel(caption), 1, c);
        list = new QListWidget;
        list->setObjectName(name);
        grid->addWidget(list, 2, c);
        auto* buttons = new QHBoxLayout;
        auto* addButton = new QPushButton(QStringLiteral("ADD..."));
        auto* removeButton = new QPushButton(QStringLiteral("REMOVE"));
        buttons->addWidget(addButton);
        buttons->addWidget(removeButton);
        grid->addLayout(buttons, 3, c);
        connect(addButton, &QPushButton::clicked, this, add);
        connect(removeButton, &QPushButton::clicked, this, remove);
    };
    column(0, QStringLiteral("Integer variables:"), ListInteger, QStringLiteral("ListInteger"),
           &frmPluginProperties::cmdAddInteger_Click, &frmPluginProperties::cmdRemoveInteger_Click);
    column(1, QStringLiteral("Variant variables:"), ListVariant, QStringLiteral("ListVariant"),
           &frmPluginProperties::cmdAddVariant_Click, &frmPluginProperties::cmdRemoveVariant_Click);
    return page;
}

// The grid rows follow from the counter r, which the fields helper moves on: hotspot box in row 0
// and its fields in 1 to 3, frame box in row 4 and its fields in 5 and 6, parameters in row 7. A
// caption added to either list pushes what follows down without further changes.
QWidget* frmPluginProperties::BuildInterfaceTab()
{
    const auto [page, frame] = FramedPage(QStringLiteral("Plugin User Interface:"));
    auto* grid = new QGridLayout(frame);
    int r = 0;
    const auto fields = [&](QCheckBox*& box, const QString& caption, const QStringList& captions, QList<QLabel*>& labels,
                            QList<QLineEdit*>& edits) {
        box = new QCheckBox(caption);
        grid->addWidget(box, r++, 0, 1, 2);
        for (const QString& text : captions) {
            labels.append(new QLabel(text));
            edits.append(new QLineEdit);
            grid->addWidget(labels.last(), r, 0);
            grid->addWidget(edits.last(), r++, 1);
        }
        // toggled fires on a change made by code too, so LoadPlugin's setChecked also shows or
        // hides the fields.
        connect(box, &QCheckBox::toggled, this, &frmPluginProperties::CommandBoxesClicked);
    };
    // The order of the captions fixes the meaning of the edits: txtHotspot holds caption, item
    // usage caption and procedure at 0 to 2, txtFrame caption and procedure at 0 and 1.
    // LoadPlugin, PluginFromFields and CheckValidity address them by these positions.
    fields(chkHotspot, QStringLiteral("Add a command to the Hotspot Properties window."),
           {QStringLiteral("Caption:"), QStringLiteral("Item usage caption:"), QStringLiteral("VBSript procedure:")},
           lblHotspot, txtHotspot);
    fields(chkFrame, QStringLiteral("Add a command to the Frame Properties window."),
           {QStringLiteral("Caption:"), QStringLiteral("VBSript procedure:")}, lblFrame, txtFrame);
    fmeParameters = new QGroupBox(QStringLiteral("Parameters to pass to the VBScript procedure:"));
    auto* parameters = new QGridLayout(fmeParameters);
    ListParameters = new QTreeWidget;
    ListParameters->setObjectName(QStringLiteral("ListParameters"));
    ListParameters->setRootIsDecorated(false);
    ListParameters->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Type"), QStringLiteral("Default"),
                                     QStringLiteral("Category")});
    // The designed widths, or what the type names need in the font in use.
    const int typeWidth = ListParameters->fontMetrics().horizontalAdvance(QStringLiteral("TextBox (string)")) + 16;
    // At 15 twips to a pixel the type column would be about 67 pixels; a type name of 95 pixels
    // plus 16 makes it 111. The other widths do not depend on the font.
    for (int c = 0; c < 4; ++c)
        ListParameters->setColumnWidth(
            c, c == 1 ? std::max(storage::TwipsToPixels(1000), typeWidth) : storage::TwipsToPixels(c == 0 ? 1600 : 1400));
    parameters->addWidget(ListParameters, 0, 0, 1, 4);
    // The position of a caption is the type number handed to AddParameter: 0 CheckBox, 1 TextBox,
    // 2 FileBox, 3 Label. Reordering the captions alone would make the buttons add the wrong type.
    const QStringList addCaptions{QStringLiteral("Add CheckBox"), QStringLiteral("Add TextBox"),
                                  QStringLiteral("Add FileBox"), QStringLiteral("Add Label")};
    for (int type = 0; type < 4; ++type) {
        auto* button = new QPushButton(addCaptions[type]);
        parameters->addWidget(button, 1, type);
        connect(button, &QPushButton::clicked, this, [this, type] { cmdAddParameter_Click(type); });
    }
    const QList<std::pair<QString, void (frmPluginProperties::*)()>> commands{
        {QStringLiteral("Remove"), &frmPluginProperties::cmdRemoveParameter_Click},
        {QStringLiteral("Move Up"), &frmPluginProperties::cmdMoveParameterUp_Click},
        {QStringLiteral("Move Down"), &frmPluginProperties::cmdMoveParameterDown_Click},
        {QStringLiteral("Edit Selected"), &frmPluginProperties::cmdEdit_Click}};
    for (int c = 0; c < commands.size(); ++c) {
        auto* button = new QPushButton(commands[c].first);
        parameters->addWidget(button, 2, c);
        connect(button, &QPushButton::clicked, this, commands[c].second);
    }
    connect(ListParameters, &QTreeWidget::itemDoubleClicked, this, &frmPluginProperties::cmdEdit_Click);
    grid->addWidget(fmeParameters, r, 0, 1, 2);
    return page;
}

QWidget* frmPluginProperties::BuildComponentsTab()
{
    const auto [page, frame] = FramedPage(QStringLiteral("ActiveX Custom Controls (OCX):"));
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(WrappedLabel(QStringLiteral(
        "Enter the names of the OCX files that are associated to the plugin. The files will be automatically included "
        "in the distribution package of the projects in which the plugin is enabled.")));
    ListComponents = new QListWidget;
    ListComponents->setObjectName(QStringLiteral("ListComponents"));
    inner->addWidget(ListComponents);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add..."));
    auto* remove = new QPushButton(QStringLiteral("Remove"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    inner->addLayout(buttons);
    chkDirectX7 = new QCheckBox(QStringLiteral("The plugin uses DirectX 7."));
    inner->addWidget(chkDirectX7);
    inner->addWidget(WrappedLabel(QStringLiteral(
        "Note: the OCX files must be located inside the \"Plugins\" sub-folder of the Varnholt folder (i.e. in the same "
        "folder as the plugin itself). They are copied with the projects that enable the plugin; Varnholt neither "
        "registers nor loads them.")));
    connect(add, &QPushButton::clicked, this, &frmPluginProperties::cmdAddComponent_Click);
    connect(remove, &QPushButton::clicked, this, &frmPluginProperties::cmdRemoveComponent_Click);
    return page;
}

void frmPluginProperties::showEvent(QShowEvent* event)
{
    kit::ToolWindow::showEvent(event);
    raise();   // above the main menu inside the backdrop
}

void frmPluginProperties::ResizeAll()
{
    if (SSTab1)
        SSTab1->setGeometry(WorkingArea().adjusted(6, 6, -6, -6));
}

// Shows the fields of each ticked command, and the parameters when at least one is ticked, since
// both commands share them. Hiding leaves the texts as they are: PluginFromFields saves them and
// CheckValidity still searches them for the tilde, even for an unticked command.
void frmPluginProperties::CommandBoxesClicked()
{
    const auto widgets = [](const auto& list) {
        QList<QWidget*> all;
        for (QWidget* w : list)
            all << w;
        return all;
    };
    authoring::SetControlsVisible(widgets(lblHotspot) + widgets(txtHotspot), chkHotspot->isChecked());
    authoring::SetControlsVisible(widgets(lblFrame) + widgets(txtFrame), chkFrame->isChecked());
    fmeParameters->setVisible(chkHotspot->isChecked() || chkFrame->isChecked());
}

void frmPluginProperties::SetInternalName(const QString& name)
{
    txtPluginInternalName->setText(name);
}

int frmPluginProperties::CurrentTab() const
{
    return SSTab1->currentIndex();
}

// Takes the file's name with its extension, relative to the plugins folder. The variables,
// parameters and components are appended to their lists, so the dialog must be fresh: a second
// call would show the rows of both files.
void frmPluginProperties::LoadPlugin(const QString& sFileName)
{
    // ClickOK compares this with the name in the field to tell whether the plugin was renamed. It
    // is set before reading, so it holds even when the read fails.
    sLoadedFileName = sFileName;
    scripting::PluginInfo plugin;
    try {
        // On an error the user is told and loading goes on: the fields then get whatever plugin
        // holds at that point, which may be just its initial values.
        scripting::ReadPluginFileInto(storage::ApplicationPaths().PluginsPath + sFileName, plugin);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error loading plugin information.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
    }
    // The file's actual name, never the name stored inside it.
    txtPluginFileName->setText(storage::RemoveExtension(sFileName));
    txtConfigurationUtility->setText(plugin.ConfigurationUtility);
    txtPluginName->setText(plugin.Name);
    kit::ShowStoredText(txtPluginDescription, plugin.Description);
    txtPluginInternalName->setText(plugin.InternalName);
    kit::ShowStoredText(txtOnLoad, plugin.OnLoadCode);
    kit::ShowStoredText(txtOnFrameBefore, plugin.OnFrameBeforeCode);
    kit::ShowStoredText(txtGlobalProcedures, plugin.GlobalProcedures);
    kit::ShowStoredText(txtOnFrameAfter, plugin.OnFrameAfterCode);
    ListInteger->addItems(plugin.IntegerVariables);
    ListVariant->addItems(plugin.VariantVariables);
    chkHotspot->setChecked(plugin.HasHotspotCommand);
    chkFrame->setChecked(plugin.HasFrameCommand);
    const QStringList hotspot{plugin.HotspotCaption, plugin.HotspotItemCaption, plugin.HotspotProcedure};
    for (int i = 0; i < 3; ++i)
        txtHotspot[i]->setText(hotspot[i]);
    txtFrame[0]->setText(plugin.FrameCaption);
    txtFrame[1]->setText(plugin.FrameProcedure);
    // The captions decide the number of rows. value() gives a default when one of the other lists
    // is shorter, so three captions with two defaults make a third row with an empty default
    // instead of an access out of range. Each item belongs to the tree given to its constructor.
    for (qsizetype i = 0; i < plugin.ParameterCaptions.size(); ++i)
        new QTreeWidgetItem(ListParameters, {plugin.ParameterCaptions[i],
                                             scripting::GetParameterTypeName(plugin.ParameterTypes.value(i)),
                                             plugin.ParameterDefaults.value(i), plugin.ParameterFolders.value(i)});
    ListComponents->addItems(plugin.Components);
    chkDirectX7->setChecked(plugin.UsesDirectX7);
    CommandBoxesClicked();
}

// Collects the fields in the reverse direction of LoadPlugin; a field added to one of them has to
// be added to the other, or it is lost on saving. Nothing is checked here, so CheckValidity must
// have run before.
scripting::PluginInfo frmPluginProperties::PluginFromFields() const
{
    scripting::PluginInfo plugin;
    plugin.ConfigurationUtility = txtConfigurationUtility->text();
    plugin.FileName = txtPluginFileName->text();
    plugin.Name = txtPluginName->text();
    plugin.Description = kit::StoredText(txtPluginDescription);
    plugin.InternalName = txtPluginInternalName->text();
    plugin.OnLoadCode = kit::StoredText(txtOnLoad);
    plugin.OnFrameBeforeCode = kit::StoredText(txtOnFrameBefore);
    plugin.GlobalProcedures = kit::StoredText(txtGlobalProcedures);
    plugin.IntegerVariables = Entries(ListInteger);
    plugin.VariantVariables = Entries(ListVariant);
    plugin.HasHotspotCommand = chkHotspot->isChecked();
    plugin.HasFrameCommand = chkFrame->isChecked();
    plugin.HotspotCaption = txtHotspot[0]->text();
    plugin.HotspotItemCaption = txtHotspot[1]->text();
    plugin.HotspotProcedure = txtHotspot[2]->text();
    plugin.FrameCaption = txtFrame[0]->text();
    plugin.FrameProcedure = txtFrame[1]->text();
    // Four parallel lists are filled, one value each per row, so index i means the same parameter
    // in all of them. The type is shown as a name and must be turned back into its number, which
    // works only as long as GetParameterTypeNumber undoes GetParameterTypeName.
    for (int i = 0; i < ListParameters->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListParameters->topLevelItem(i);
        plugin.ParameterCaptions << row->text(0);
        plugin.ParameterTypes << scripting::GetParameterTypeNumber(row->text(1));
        plugin.ParameterDefaults << row->text(2);
        plugin.ParameterFolders << row->text(3);
    }
    plugin.Components = Entries(ListComponents);
    plugin.OnFrameAfterCode = kit::StoredText(txtOnFrameAfter);
    plugin.UsesDirectX7 = chkDirectX7->isChecked();
    return plugin;
}

// Writes under the name in the field, not the one loaded, so a renamed plugin becomes a new file
// next to the old one until ClickOK removes that. PluginsPath is joined without a separator and
// must end in one. An error is reported here, and false tells ClickOK to stay open.
bool frmPluginProperties::SavePlugin()
{
    try {
        scripting::WritePluginFile(storage::ApplicationPaths().PluginsPath + txtPluginFileName->text()
                                       + QStringLiteral(".pl1"),
                                   PluginFromFields(), QDate::currentDate());
        return true;
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Error saving plugin information.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        return false;
    }
}

// Turns to the tab before showing the message, so the user sees the field in question behind it.
// It always returns false, which lets CheckValidity end with a single return statement.
bool frmPluginProperties::Refuse(int tab, const QString& title, const QString& text)
{
    SSTab1->setCurrentIndex(tab);
    platform::ShowMessage(text, platform::MessageIcon::Information, title);
    return false;
}

// Runs the checks one after another and stops at the first refusal, with its tab in front. Two
// findings about the configuration utility are only questions, and a Yes lets the checks go on.
// The field may be changed on the way: a utility of a single space is emptied.
bool frmPluginProperties::CheckValidity()
{
    const auto warn = [this](int tab, const QString& text, const QString& title = QString()) {
        SSTab1->setCurrentIndex(tab);
        platform::ShowMessage(text, platform::MessageIcon::Warning, title);
        return false;
    };
    const auto askToGoOn = [this](const QString& title, const QString& text) {
        SSTab1->setCurrentIndex(0);
        return platform::ShowMessage(text + QStringLiteral("\n\nDo you want to continue anyway?"),
                                     platform::MessageIcon::Warning, title, platform::MessageButtons::YesNo)
            == platform::AnswerYes;
    };
    if (txtPluginFileName->text().isEmpty())
        return Refuse(0, QStringLiteral("No File Name Entered"), QStringLiteral("You must give a file name to the plugin."));
    // 7 is the result treated as a refusal here and in the two checks below.
    if (storage::HasInvalidFileNameChars(txtPluginFileName->text()) == 7) {
        SSTab1->setCurrentIndex(0);
        storage::ShowInvalidFileNameChars();
        return false;
    }
    if (storage::HasInvalidFileNameChars(txtPluginInternalName->text()) == 7)
        return warn(0, InvalidCharactersText(QStringLiteral("Internal Name")));
    const QString utility = txtConfigurationUtility->text();
    if (storage::HasInvalidFileNameChars(utility) == 7)
        return warn(0, QStringLiteral("The plugin \"Configuration Utility\" file name cannot contain any of the "
                                      "following characters:\n\" \\ / : * ? \" < > | ,"));
    // The utility is a program of the plugins folder: one that is there must be executable.
    const QString utilityPath = utility.isEmpty() || utility == QLatin1String(" ")
        ? QString() : platform::ResolveInFolder(storage::ApplicationPaths().PluginsPath, utility);
    const bool utilityExists = !utilityPath.isEmpty() && platform::FileExists(utilityPath);
    // The two questions exclude each other: this one needs a file that exists, the later one a
    // file that does not.
    if (utilityExists && !QFileInfo(utilityPath).isExecutable()
        && !askToGoOn(QStringLiteral("Not An Executable"),
                      QStringLiteral("WARNING! The plugin \"Configuration Utility\" that you have chosen is not an "
                                     "executable!")))
        return false;
    // The later test reads the box again instead of the copy in utility, so the emptying has to
    // come first. With a single space the box is empty by then and nothing is asked; with a name
    // that is not in the folder the question about the missing file appears.
    if (utility == QLatin1String(" "))
        txtConfigurationUtility->clear();
    if (!txtConfigurationUtility->text().isEmpty() && !utilityExists
        && !askToGoOn(QStringLiteral("File Not Found"),
                      QStringLiteral("WARNING! The plugin \"Configuration Utility\" that you have chosen was not found. "
                                     "It is supposed to be located inside the \"Plugins\" sub-folder that is inside the "
                                     "Varnholt folder.")))
        return false;
    if (txtPluginName->text().isEmpty())
        return Refuse(0, QStringLiteral("No Name Entered"), QStringLiteral("You must give a name to the plugin."));
    if (txtPluginInternalName->text().isEmpty())
        return Refuse(0, QStringLiteral("No Internal Name Entered"), QStringLiteral("The plugin must have an Internal Name."));
    const QString invalid = QStringLiteral("Invalid Character");
    if (kit::StoredText(txtOnLoad).contains(Tilde) || kit::StoredText(txtOnFrameBefore).contains(Tilde)
        || kit::StoredText(txtOnFrameAfter).contains(Tilde))
        return Refuse(1, invalid, QStringLiteral("VBScript code must not contain the following character: ~"));
    if (kit::StoredText(txtGlobalProcedures).contains(Tilde))
        return Refuse(2, invalid, QStringLiteral("VBScript code must not contain the following character: ~"));
    if (kit::StoredText(txtPluginDescription).contains(Tilde))
        return Refuse(0, invalid, QStringLiteral("The plugin description must not contain the following character: ~"));
    for (int i = 0; i < ListParameters->topLevelItemCount(); ++i)
        if (ListParameters->topLevelItem(i)->text(0).contains(Tilde))
            return Refuse(4, invalid, QStringLiteral("The parameters to pass to the VBScript procedure must not contain "
                                                     "the following character: ~"));
    // All five command fields are searched, ticked or not, because they are saved in either case.
    for (const QLineEdit* box : txtHotspot + txtFrame)
        if (box->text().contains(Tilde))
            return Refuse(4, invalid, QStringLiteral("The text fields must not contain the following character: ~"));
    const QString noProcedure = QStringLiteral("No VBScript Procedure Specified");
    // Index 2 is the procedure. It is required only for a ticked command; an unticked one may stay
    // incomplete.
    if (chkHotspot->isChecked() && txtHotspot[2]->text().isEmpty())
        return Refuse(4, noProcedure, QStringLiteral("You have chosen to add a command to the Hotspot Properties window "
                                                     "but you have not chosen which  VBScript procedure the command "
                                                     "should be associated to."));
    if (chkFrame->isChecked() && txtFrame[1]->text().isEmpty())
        return Refuse(4, noProcedure, QStringLiteral("You have chosen to add a command to the Frame Properties window "
                                                     "but you have not chosen which  VBScript procedure the command "
                                                     "should be associated to."));
    if (storage::ContainsQuote(txtPluginName->text()))
        return Refuse(0, invalid, QStringLiteral("The plugin name must not contain quotation marks."));
    // AddVariable already refuses quotes, but entries that LoadPlugin took from a file have not
    // been through it.
    const auto anyQuote = [](const QListWidget* list) {
        const QStringList entries = Entries(list);
        return std::any_of(entries.cbegin(), entries.cend(), storage::ContainsQuote);
    };
    if (anyQuote(ListInteger))
        return Refuse(3, invalid, QStringLiteral("The list of integer variables must not contain quotation marks."));
    if (anyQuote(ListVariant))
        return Refuse(3, invalid, QStringLiteral("The list of variant variables must not contain quotation marks."));
    if (anyQuote(ListComponents))
        return Refuse(5, invalid, QStringLiteral("The components list must not contain quotation marks."));
    return true;
}

// Returns true once the plugin is stored and the dialog closed, false when a check or the save
// keeps it open. Opening old.pl1 and entering new as its name writes new.pl1 and then deletes
// old.pl1; with the name unchanged the file is just written over.
bool frmPluginProperties::ClickOK()
{
    if (!CheckValidity())
        return false;
    // The new file is written first: a failed save loses nothing and keeps the dialog open.
    if (!SavePlugin())
        return false;
    // Compared below with the loaded name, extension included. If the two are equal the deletion
    // must not run, as it would remove the file just written; if nothing was loaded there is no
    // old file to delete.
    const QString fileName = txtPluginFileName->text() + QStringLiteral(".pl1");
    // Names differ in case too on this system: "old" saved as "OLD" is a new file, and the old one goes.
    if (!sLoadedFileName.isEmpty() && sLoadedFileName != fileName) {
        try {
            storage::DeleteFileIfExists(storage::ApplicationPaths().PluginsPath + sLoadedFileName);
        } catch (const std::exception& error) {
            // The new file is already stored, so a failed deletion is only reported and the dialog
            // still closes as accepted.
            platform::ShowMessage(QStringLiteral("Error saving plugin information.\n\n") + platform::ErrorText(error),
                                  platform::MessageIcon::Warning, QStringLiteral("Error"));
        }
    }
    sLoadedFileName.clear();
    Unload(QDialog::Accepted);
    return true;
}

void frmPluginProperties::ClickCancel()
{
    sLoadedFileName.clear();
    Unload(QDialog::Rejected);
}

void frmPluginProperties::ClickHelp()
{
    platform::ShowMessages(storage::OpenHelpPageReportingFailure(QStringLiteral("plugin_properties.htm")));
}

void frmPluginProperties::LinkClicked(const QString& tag)
{
    if (tag == QLatin1String("ok"))
        ClickOK();
    else if (tag == QLatin1String("cancel"))
        ClickCancel();
    else if (tag == QLatin1String("help"))
        ClickHelp();
}

// Opens one text box in a larger editor. The link number is used as an index without a check, so
// it must lie between 0 and 4 and follow the numbering set up by the Build methods. Link 2, for
// example, is txtOnFrameBefore in mode 1 as a script, and only link 4 counts as procedures.
void frmPluginProperties::Enlarge(int link)
{
    QPlainTextEdit* boxes[] = {txtPluginDescription, txtOnLoad, txtOnFrameBefore, txtOnFrameAfter, txtGlobalProcedures};
    QPlainTextEdit* box = boxes[link];
    const int mode = link == 0 ? 2 : 1;
    const bool procedures = link == 4;
    if (enlarge) {
        enlarge(box, mode, procedures);
        return;
    }
    // The holder lives on the stack, so the editor must have finished with it when the call
    // returns.
    EditBoxTextHolder holder(box);
    if (mode == 2)
        EnlargeDescription(this, holder);
    else
        EnlargeScript(this, holder, procedures);
}

// A cancelled box gives no value and an empty answer counts the same: nothing is added. Quotes are
// refused at once, by the same rule that CheckValidity applies to both variable lists.
void frmPluginProperties::AddVariable(QListWidget* list, const QString& prompt)
{
    const std::optional<QString> answer = storage::InputBox(prompt, QStringLiteral("Add Variable"));
    if (!answer || answer->isEmpty())
        return;
    if (storage::ContainsQuote(*answer)) {
        storage::ShowNoQuotesAllowed();
        return;
    }
    list->addItem(*answer);
}

void frmPluginProperties::cmdAddInteger_Click()
{
    AddVariable(ListInteger, QStringLiteral("Enter integer variable"));
}

void frmPluginProperties::cmdAddVariant_Click()
{
    AddVariable(ListVariant, QStringLiteral("Enter variant variable:"));
}

void frmPluginProperties::cmdRemoveInteger_Click()
{
    // An item can be current without being selected, for instance after its selection was taken
    // away, so both are tested. Deleting a QListWidgetItem also takes it out of its list.
    if (QListWidgetItem* item = ListInteger->currentItem(); item && item->isSelected())
        delete item;
}

void frmPluginProperties::cmdRemoveVariant_Click()
{
    if (QListWidgetItem* item = ListVariant->currentItem(); item && item->isSelected())
        delete item;
}

// Asks for the values one after another and adds the row at the end only when all are there, so
// cancelling at any point leaves the list unchanged. The result is the new row's number counted
// from 1, or 0 when nothing was added; with three rows before, it is 4. The default arguments fill
// the input boxes, which is how cmdEdit_Click reuses this method.
int frmPluginProperties::AddParameter(int type, const QString& sDefaultCaption, const QString& sDefaultCheckStatus,
                                      const QString& sDefaultValue, const QString& sDefaultCategory)
{
    const std::optional<QString> caption =
        storage::InputBox(QStringLiteral("Enter parameter caption:"), QStringLiteral("Add Parameter"), sDefaultCaption);
    if (!caption || caption->isEmpty())
        return 0;
    // Empty defaults, as passed for a new parameter, are replaced by 0, unchecked, and by folder
    // 7, the one marked as default in the prompt.
    const QString checkStatus = sDefaultCheckStatus.isEmpty() ? QStringLiteral("0") : sDefaultCheckStatus;
    const QString category = sDefaultCategory.isEmpty() ? QStringLiteral("7") : sDefaultCategory;
    QString defaultAnswer;
    QString categoryAnswer;
    const auto number = [](const QString& text, double* value) {
        bool ok = false;
        *value = text.trimmed().toDouble(&ok);
        return ok;
    };
    switch (type) {
    case 0:
        // Asks again until the answer is 0 or 1; only cancelling leaves early. An empty answer is
        // no number and so brings up the message. What is stored is the text as typed, not the
        // parsed number.
        for (;;) {
            const std::optional<QString> answer = storage::InputBox(
                QStringLiteral("Enter default position:\n\n0 = Unchecked\n1 = Checked"), QStringLiteral("Add Parameter"),
                checkStatus);
            if (!answer)
                return 0;
            double value = 0;
            if (number(*answer, &value) && (value == 0 || value == 1)) {
                defaultAnswer = *answer;
                break;
            }
            platform::ShowMessage(QStringLiteral("You must enter either 0 or 1."), platform::MessageIcon::Information,
                                  QStringLiteral("Invalid Number"));
        }
        break;
    case 1: {
        const std::optional<QString> answer = storage::InputBox(
            QStringLiteral("Enter parameter default value:\n\n(you can also use the keywords \"GetProjectWidth\" and "
                           "\"GetProjectHeight\")"),
            QStringLiteral("Add Parameter"), sDefaultValue);
        // An empty default is a valid answer for a text box, so only cancelling gives up.
        if (!answer)
            return 0;
        defaultAnswer = *answer;
        break;
    }
    case 2:
        for (;;) {
            const std::optional<QString> answer = storage::InputBox(
                QStringLiteral("Enter the number that identifies the sub-folder in which to browse:\n\n"
                               "1 = Hotspot Graphic Files\n2 = Frame Backgrounds\n3 = Icons and Cursors\n"
                               "4 = Video Files\n5 = Sound Files\n6 = Rippling Water Masks\n"
                               "7 = External Files (DEFAULT)\n8 = Root Files\n9 = Custom ActiveX Components\n"),
                QStringLiteral("Add Parameter"), category);
            // Unlike the check box, an empty answer here gives up just as cancelling does.
            if (!answer || answer->isEmpty())
                return 0;
            double value = 0;
            if (number(*answer, &value) && value >= 1 && value <= 9) {
                categoryAnswer = *answer;
                break;
            }
            platform::ShowMessage(QStringLiteral("You must enter a number between 1 and 9"),
                                  platform::MessageIcon::Information, QStringLiteral("Invalid Number"));
        }
        break;
    // A label, type 3, has neither default nor folder, so the caption alone is enough.
    default:
        break;
    }
    new QTreeWidgetItem(ListParameters, {*caption, scripting::GetParameterTypeName(type), defaultAnswer, categoryAnswer});
    return ListParameters->topLevelItemCount();
}

// Row numbers count from 1. Only the texts of the four columns change places, while the items and
// with them the selection stay where they are. Two equal numbers count as done without a range
// check; otherwise a number outside 1 to the row count returns false and changes nothing.
bool frmPluginProperties::SwapParameters(int iIndex1, int iIndex2)
{
    if (iIndex1 == iIndex2)
        return true;
    const int count = ListParameters->topLevelItemCount();
    if (iIndex1 < 1 || iIndex1 > count || iIndex2 < 1 || iIndex2 > count)
        return false;
    QTreeWidgetItem* first = ListParameters->topLevelItem(iIndex1 - 1);
    QTreeWidgetItem* second = ListParameters->topLevelItem(iIndex2 - 1);
    for (int column = 0; column < 4; ++column) {
        const QString text = first->text(column);
        first->setText(column, second->text(column));
        second->setText(column, text);
    }
    return true;
}

// Counts from 1, so that 0 can mean no selection; subtract 1 for topLevelItem.
int frmPluginProperties::SelectedParameterRow() const
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(ListParameters);
    return item ? ListParameters->indexOfTopLevelItem(item) + 1 : 0;
}

void frmPluginProperties::cmdAddParameter_Click(int type)
{
    AddParameter(type, QString(), QString(), QString(), QString());
}

// Edits by replacing: the new values are added as a last row, swapped with the selected one, and
// the last row, which now holds the old values, is removed. With three rows and row 2 selected,
// AddParameter returns 4, rows 4 and 2 swap and index 3 is deleted. If the user cancels, 0 comes
// back and the row keeps its values.
void frmPluginProperties::cmdEdit_Click()
{
    const int selected = SelectedParameterRow();
    if (selected == 0)
        return;
    const QTreeWidgetItem* row = ListParameters->topLevelItem(selected - 1);
    // The Default column is passed twice, as check status and as value, because the type decides
    // which of them is used. The type itself comes from the row, so editing cannot change it.
    const int added = AddParameter(scripting::GetParameterTypeNumber(row->text(1)), row->text(0), row->text(2),
                                   row->text(2), row->text(3));
    if (added != 0 && added != selected && SwapParameters(added, selected))
        delete ListParameters->takeTopLevelItem(added - 1);
}

void frmPluginProperties::cmdMoveParameterUp_Click()
{
    const int selected = SelectedParameterRow();
    if (selected <= 1)
        return;
    SwapParameters(selected, selected - 1);
    ListParameters->clearSelection();
    // SwapParameters moves texts, not items, so the selection has to follow: from row 3 the texts
    // went to row 2, which is index 1, or selected - 2.
    ListParameters->setCurrentItem(ListParameters->topLevelItem(selected - 2));
}

void frmPluginProperties::cmdMoveParameterDown_Click()
{
    const int selected = SelectedParameterRow();
    if (selected == 0 || selected >= ListParameters->topLevelItemCount())
        return;
    SwapParameters(selected, selected + 1);
    ListParameters->clearSelection();
    // Row 2 has moved to row 3, whose index is 2, the old row number itself.
    ListParameters->setCurrentItem(ListParameters->topLevelItem(selected));
}

void frmPluginProperties::cmdRemoveParameter_Click()
{
    const int selected = SelectedParameterRow();
    // takeTopLevelItem only detaches the item, and the caller must delete it.
    if (selected > 0)
        delete ListParameters->takeTopLevelItem(selected - 1);
}

// Only the name is kept, not a path, so a file is accepted only if it is found in the plugins
// folder. An empty name means that nothing was chosen and ends without a message.
void frmPluginProperties::cmdAddComponent_Click()
{
    const QString name = chooseComponent ? chooseComponent() : authoring::frmFileSelect::ShowDialog(15, QString(), this);
    if (name.isEmpty())
        return;
    const QString folder = storage::ApplicationPaths().PluginsPath;
    // The plain name test comes first and stops the evaluation, so only a plain name is ever
    // looked for in the folder.
    if (!storage::IsPlainName(name) || !platform::FileExists(platform::ResolveInFolder(folder, name))) {
        platform::ShowMessage(QStringLiteral("The file \"") + name
                                  + QStringLiteral("\" was not found. Make sure that it is located inside the \"Plugins\" "
                                                   "sub-folder that is inside the Varnholt folder."),
                              platform::MessageIcon::Warning, QStringLiteral("File Not Found"));
        return;
    }
    // -1 means not found, so the same file is not added twice.
    if (kit::FindListBoxItem(ListComponents, name) != -1) {
        platform::ShowMessage(QStringLiteral("The file that you have entered is already on the list."),
                              platform::MessageIcon::Information, QStringLiteral("File Already Added"));
        return;
    }
    ListComponents->addItem(name);
}

void frmPluginProperties::cmdRemoveComponent_Click()
{
    if (QListWidgetItem* item = ListComponents->currentItem(); item && item->isSelected())
        delete item;
}

} // namespace authoring_tools
