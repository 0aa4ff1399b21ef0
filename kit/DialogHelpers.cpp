/*
 * Gathers stateless lookups and text, size and colour calculations, together with message boxes
 * and program starting. Three pieces of state live for the whole process: the installed program
 * starter, the installed frame properties opener and one remembered list view header.
 * RunExternalProgram goes through StartProgram, which picks the installed starter or
 * StartDetached, and passes any failure text on to ShowProgramNotRun. SaveListViewHeaderStyle has
 * to run before ToggleListViewHeaderStyle, which works from the saved state and not from the view
 * it is given.
 */
#include "kit/DialogHelpers.h"

#include "platform/MessageBox.h"
#include "storage/ShellOpen.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QListWidget>
#include <QProcess>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>

namespace kit {

bool CaselessTreeItem::operator<(const QTreeWidgetItem& other) const
{
    // An item that is not in a tree has no sort column to ask for, so column 0 is compared.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

namespace {

ProgramStarter programStarter;
FramePropertiesOpener framePropertiesOpener;
// A single slot: saving a second view's header replaces the first. QPointer turns null when the
// header is destroyed, which is what the toggle tests.
QPointer<QHeaderView> savedHeaderWindow;
bool savedHeaderClickable = false;

bool StartDetached(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    // The reason is written on failure only, and a caller that does not want it may pass null.
    if (error)
        *error = process.errorString();
    return false;
}

void AutoSize(QWidget* control, const QFont& font)
{
    if (!control)
        return;
    // Reading the caption as a Qt property lets labels and buttons share this code without a cast.
    // A class without that property yields an invalid variant, and the control keeps its size.
    const QVariant caption = control->property("text");
    if (!caption.isValid())
        return;
    const QFontMetrics metrics(font);
    // A caption measuring 60 pixels gives a width of 75; the height stays.
    control->resize(metrics.horizontalAdvance(caption.toString()) + 15, control->height());
}

} // namespace

qint16 FindComboBoxItem(const QComboBox* box, const QString& text)
{
    // The null test sits in the loop condition, so a missing box runs no pass and ends at -1 like
    // a text that isn't found. The other list loops here do the same.
    for (int i = 0; box && i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return qint16(i);
    return -1;
}

qint16 FindListBoxItem(const QListWidget* box, const QString& text)
{
    for (int i = 0; box && i < box->count(); ++i)
        if (box->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return qint16(i);
    return -1;
}

qint16 FindListViewItem(const QTreeWidget* view, const QString& text)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0).compare(text, Qt::CaseInsensitive) == 0)
            return qint16(i + 1);
    return -1;
}

bool ListViewKeyExists(const QTreeWidget* view, const QString& key)
{
    // An item that was never given a key reads back as an empty string, so without this test an
    // empty key would match it.
    if (key.isEmpty())
        return false;
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->data(0, ListViewKeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SaveListViewHeaderStyle(const QTreeWidget* view)
{
    savedHeaderWindow = view ? view->header() : nullptr;
    savedHeaderClickable = savedHeaderWindow && savedHeaderWindow->sectionsClickable();
}

void ToggleListViewHeaderStyle(const QTreeWidget*)
{
    // Inverts the saved value, not the current one, so repeated calls give the same result: saved
    // as clickable, the header is set flat each time until the next save.
    if (savedHeaderWindow)
        savedHeaderWindow->setSectionsClickable(!savedHeaderClickable);
}

bool ListViewHasMultipleSelection(const QTreeWidget* view)
{
    int selected = 0;
    // Only top-level rows are counted; selected child items do not add to the result.
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->isSelected() && ++selected == 2)
            return true;
    return false;
}

QTreeWidgetItem* GetSelectedListItem(const QTreeWidget* view)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->isSelected())
            return view->topLevelItem(i);
    return nullptr;
}

void DeselectAllListItems(QTreeWidget* view)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        view->topLevelItem(i)->setSelected(false);
}

void UncheckAllListItems(QTreeWidget* view)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        view->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

QString StripPlaceholderText(const QString& text)
{
    if (text.compare(ChooseFramePlaceholder, Qt::CaseInsensitive) == 0
        || text.compare(ChooseFilePlaceholder, Qt::CaseInsensitive) == 0)
        return QString();
    return text;
}

QString PlaceholderIfEmpty(const QString& text, bool isFrame)
{
    if (!text.isEmpty())
        return text;
    return isFrame ? ChooseFramePlaceholder : ChooseFilePlaceholder;
}

void AutoSizeControlWidth(QWidget* control)
{
    // This font is used for measuring alone. The control's own font is neither read nor changed,
    // so the fit holds only for a control drawn in a similar font.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    AutoSize(control, font);
}

void AutoSizeControlWidthBold(QWidget* control)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    font.setBold(true);
    AutoSize(control, font);
}

double MaxOfThree(double a, double b, double c)
{
    double result = a;
    if (b > result)
        result = b;
    if (c > result)
        result = c;
    return result;
}

double MinOfThree(double a, double b, double c)
{
    double result = a;
    if (b < result)
        result = b;
    if (c < result)
        result = c;
    return result;
}

// Takes the bright bit from the original channels, then stretches the channels to the full range
// and rounds each to on or off. For example red 100, green 50, blue 50 is not bright; scaling
// gives 255, 127.5, 127.5, the second stretch takes the last two to about 96, and the result is 4.
// Pure red 255 gives 8 + 4 = 12.
int GetContrastingColor(qint32 colour)
{
    // The masks pick out three bytes, so anything in the top byte of the colour is ignored.
    double r = colour & 255;
    double g = (colour & 65280) / 256;
    double b = (colour & 0xFF0000) / 65536;
    const double mx = MaxOfThree(r, g, b);
    const double mn = MinOfThree(r, g, b);
    // Must be computed before the channels are rescaled below. The second test catches strong
    // mixtures without a high peak: 200, 180, 20 gives 400 - 40 = 360 and counts as bright.
    const int bright = (mx > 200 || r + g + b - 2 * mn > 300) ? 1 : 0;
    // Lifts the largest channel to 255. Black is skipped, as it would divide by zero.
    if (mx > 0) {
        r = r * 255 / mx;
        g = g * 255 / mx;
        b = b * 255 / mx;
    }
    // Pulls the smallest channel towards 0, using the minimum from before the scaling. Scaling
    // never lowers a channel, so the results stay within 0 to 255. White is skipped to avoid
    // dividing by zero.
    if (mn < 255) {
        r = 255 - (255 - r) * 255 / (255 - mn);
        g = 255 - (255 - g) * 255 / (255 - mn);
        b = 255 - (255 - b) * 255 / (255 - mn);
    }
    // Each quotient lies between 0 and just under 2, so floor yields one bit: 127 gives 0 and 128
    // gives 1.
    return 8 * bright + 4 * int(std::floor(r / 128)) + 2 * int(std::floor(g / 128)) + int(std::floor(b / 128));
}

void ShowTooManyFramesSelected()
{
    platform::ShowMessage(QStringLiteral("Too many frames are selected. Select only one frame and try again."),
                          platform::MessageIcon::Information, QStringLiteral("Multiple Selection Not Allowed"));
}

void ShowTooManyFilesSelected()
{
    platform::ShowMessage(QStringLiteral("Too many files are selected. Select only one file and try again."),
                          platform::MessageIcon::Information, QStringLiteral("Multiple Selection Not Allowed"));
}

void DisplayNoFramesMessage(const QString& framesPath, const QString& applicationTitle)
{
    // A folder that does not exist lists no files either, and so leads to the message about
    // creating a frame.
    const QStringList frames = QDir(framesPath).entryList({QStringLiteral("*.fme")}, QDir::Files);
    if (!frames.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must select a frame."), platform::MessageIcon::Information,
                              QStringLiteral("No Frame Selected"));
        return;
    }
    platform::ShowMessage(QStringLiteral("The project does not contain any frame. To create a new frame, click "
                                         "'Create New Frames...'."),
                          platform::MessageIcon::Information, applicationTitle);
}

void ExploreFolder(const QString& name, const QString& path, const QString& extensions)
{
    const QString text =
        QStringLiteral("The dropdown list above contains the files that are located in the ") + name
        + QStringLiteral(" folder and that have the following extensions: ") + extensions
        + QStringLiteral("\n\nThe path of the ") + name + QStringLiteral(" folder is:\n") + path
        + QStringLiteral("\n\nFiles must be in that folder in order to be recognized by Varnholt. To copy a file "
                         "from another location to that folder, click 'Browse'. To remove a file from that "
                         "folder, click 'Remove'.\n\nDo you want to open that folder with Explorer?");
    const platform::MessageAnswer answer = platform::ShowMessage(text, platform::MessageIcon::Information,
                                                                 QStringLiteral("Explore Folder"),
                                                                 platform::MessageButtons::YesNo);
    if (answer != platform::AnswerYes)
        return;
    // The folder opens in the desktop's file manager; no command line is built from the path.
    if (!storage::Shell().open(QUrl::fromLocalFile(path)))
        platform::ShowMessage(QStringLiteral("An error has occurred while trying to explore the following folder:\n") + path,
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
}

bool StartProgram(const QString& program, const QStringList& arguments, QString* error)
{
    return programStarter ? programStarter(program, arguments, error) : StartDetached(program, arguments, error);
}

void RunExternalProgram(const QString& appPath, const QString& fileName)
{
    // The two parts are joined as they stand, so appPath must already end with its separator.
    const QString program = appPath + fileName;
    QString error;
    const bool started = StartProgram(program, {}, &error);
    if (!started)
        ShowProgramNotRun(program, error);
}

void ShowProgramNotRun(const QString& program, const QString& reason)
{
    platform::ShowMessage(QStringLiteral("Unable to run '") + program + QStringLiteral("'\n\n") + reason,
                          platform::MessageIcon::Critical, QStringLiteral("Error"));
}

void SetProgramStarter(ProgramStarter starter)
{
    programStarter = std::move(starter);
}

void SetFramePropertiesOpener(FramePropertiesOpener opener)
{
    framePropertiesOpener = std::move(opener);
}

void ShowFrameProperties()
{
    if (framePropertiesOpener)
        framePropertiesOpener();
}

} // namespace kit
