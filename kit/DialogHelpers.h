#pragma once
// Small procedures that the editor's dialogs share: finding list entries, the pickers'
// placeholder captions, sizing buttons to their captions, the nearest basic colour, a few standard
// messages, and opening folders and starting programs. Texts compare without regard to case.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <functional>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kit {

inline const QString ChooseFramePlaceholder = QStringLiteral("Click to choose a frame...");
inline const QString ChooseFilePlaceholder = QStringLiteral("Click here to select a file...");

// The index (from 0) of the first entry equal to the text; -1 when none.
qint16 FindComboBoxItem(const QComboBox* box, const QString& text);
qint16 FindListBoxItem(const QListWidget* box, const QString& text);
// A list view row that sorts by the text of the sort column without regard to case, as the
// editor's lists sort.
class CaselessTreeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// The list view's own numbering, from 1; -1 when none.
qint16 FindListViewItem(const QTreeWidget* view, const QString& text);
// The role under which a list view item keeps its key (column 0).
inline constexpr int ListViewKeyRole = Qt::UserRole + 1;
// True when the view holds a top-level item with that key (any case); false for no view or no key.
bool ListViewKeyExists(const QTreeWidget* view, const QString& key);
// True as soon as a second selected item is found.
bool ListViewHasMultipleSelection(const QTreeWidget* view);
// The first selected item in item order, or none.
QTreeWidgetItem* GetSelectedListItem(const QTreeWidget* view);
void DeselectAllListItems(QTreeWidget* view);
void UncheckAllListItems(QTreeWidget* view);

// The header pair: the first remembers the view's column header and whether its sections are
// clickable; the second writes the remembered state back inverted (clickable becomes flat and
// flat becomes clickable). A header destroyed in between is left alone.
void SaveListViewHeaderStyle(const QTreeWidget* view);
void ToggleListViewHeaderStyle(const QTreeWidget* view = nullptr);

// "" for either placeholder (any case), else the text unchanged.
QString StripPlaceholderText(const QString& text);
// The text when not empty; else the frame or the file placeholder.
QString PlaceholderIfEmpty(const QString& text, bool isFrame);

// Sets the control's width to its caption's width in the default font (or Arial 12 bold) plus 15
// pixels. A control without a "text" property is left as it was.
void AutoSizeControlWidth(QWidget* control);
void AutoSizeControlWidthBold(QWidget* control);

// The largest (smallest) of three; on ties the earlier value.
double MaxOfThree(double a, double b, double c);
double MinOfThree(double a, double b, double c);
// The nearest of the sixteen basic colours (bit 0 blue, 1 green, 2 red, 3 bright) to a colour
// with red in the low byte.
int GetContrastingColor(qint32 colour);

void ShowTooManyFramesSelected();
void ShowTooManyFilesSelected();
// Counts the "*.fme" files of the frames folder: "You must select a frame." with at least one,
// else the project-has-no-frame message titled with the application's title.
void DisplayNoFramesMessage(const QString& framesPath, const QString& applicationTitle);

// Explains the folder and offers to open it; Yes opens it through storage::Shell().
void ExploreFolder(const QString& name, const QString& path, const QString& extensions);
// Starts appPath + fileName (no shell, no command line to parse); a failure is reported.
void RunExternalProgram(const QString& appPath, const QString& fileName);
// The box of a program that could not be started: "Unable to run '<program>'", a blank line and
// the reason, titled "Error".
void ShowProgramNotRun(const QString& program, const QString& reason);
// How RunExternalProgram starts a program: true when it started, else false and why. Tests
// install their own (nullptr restores the real one).
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments, QString* error)>;
void SetProgramStarter(ProgramStarter starter);
// Starts a program detached from an argument list through the starter in use, reporting nothing.
bool StartProgram(const QString& program, const QStringList& arguments, QString* error = nullptr);

// Opens the frame properties for the Frames window's selected frame. The frame editor installs
// what it does; without it nothing happens.
using FramePropertiesOpener = std::function<void()>;
void SetFramePropertiesOpener(FramePropertiesOpener opener);
void ShowFrameProperties();

} // namespace kit
