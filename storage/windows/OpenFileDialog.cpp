/*
 * Puts the standard dialogs behind one replaceable service: the free functions and CommonDialog
 * pass their settings to OpenFileDialogs() and turn the answer into their own results. An empty
 * list, an empty text or nullopt from the service means cancel, and each caller reports that in
 * its own way. ShowOpenFileDialog and ShowOpenFilesDialog share one static initial folder, which
 * has to be set again before each call; CommonDialog uses its own InitDir instead.
 */
#include "storage/windows/OpenFileDialog.h"
#include "platform/InstalledService.h"

#include "platform/FolderDialog.h"
#include "storage/StoredColour.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QInputDialog>

namespace storage {
namespace {

// The dialog's instruction as a line of its own above the buttons: a window manager cuts a long
// title, and without one no title shows at all.
void ShowTitleInside(QFileDialog& dialog, const QString& title)
{
    // Only Qt's own widget dialog has this grid, so DontUseNativeDialog must be set before the
    // call; without a grid the text is left out.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (title.isEmpty() || !grid)
        return;
    auto* instruction = new QLabel(title, &dialog);
    instruction->setObjectName(QStringLiteral("lblInstruction"));
    instruction->setWordWrap(true);
    // rowCount() is one past the last row: a grid with rows 0 to 3 gets the label in a new row 4,
    // across all columns.
    grid->addWidget(instruction, grid->rowCount(), 0, 1, grid->columnCount());
}

class QtDialogs : public OpenFileDialogService {
public:
    QStringList chooseFiles(const OpenFileRequest& request) override
    {
        // The folder "/pics" and the name "a.bmp" give "/pics/a.bmp", which opens the folder with
        // the name proposed. An absolute name replaces the folder, because QDir::filePath returns
        // it unchanged.
        const QString start = request.fileName.isEmpty() ? request.initialFolder
                                                         : QDir(request.initialFolder).filePath(request.fileName);
        QFileDialog dialog(QApplication::activeWindow(), request.title, start, request.filter);
        dialog.setObjectName(QStringLiteral("OpenFileDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & AllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        ShowTitleInside(dialog, request.title);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }
    QString chooseSaveFile(const OpenFileRequest& request) override
    {
        const QString start = request.fileName.isEmpty() ? request.initialFolder
                                                         : QDir(request.initialFolder).filePath(request.fileName);
        // Qt asks before overwriting by default, so it is the missing flag that needs an option.
        const QFileDialog::Options options = (request.flags & OverwritePrompt) ? QFileDialog::Options()
                                                                                : QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start, request.filter, nullptr,
                                            options);
    }
    std::optional<QColor> chooseColour(const QColor& initial) override
    {
        const QColor colour = QColorDialog::getColor(initial, QApplication::activeWindow());
        // QColorDialog reports cancel as an invalid colour.
        if (!colour.isValid())
            return std::nullopt;
        return colour;
    }
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        // Cancel and OK on an empty field both return an empty text; only this flag tells them
        // apart.
        bool accepted = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                                   defaultText, &accepted);
        if (!accepted)
            return std::nullopt;
        return text;
    }
    QString chooseFolder(QWidget* owner, const QString& prompt) override
    {
        return platform::ChooseFolder(owner ? owner : QApplication::activeWindow(), prompt, QDir::homePath());
    }
};

platform::InstalledService<OpenFileDialogService, QtDialogs> installedService;

// FileName goes in as the proposed name, so the path left by one Show call is where the next one
// starts unless the caller changes it.
OpenFileRequest RequestOf(const CommonDialog& dialog)
{
    OpenFileRequest request;
    request.filter = ToQtFileFilter(dialog.Filter);
    request.initialFolder = dialog.InitDir;
    request.flags = dialog.Flags;
    request.title = dialog.DialogTitle;
    request.fileName = dialog.FileName;
    return request;
}

void Cancelled(CommonDialog& dialog)
{
    // Both names are cleared before the throw, so a caller that catches the exception finds them
    // empty too. ShowColor and ShowFont do not come through here, as they keep their properties on
    // cancel.
    dialog.FileName.clear();
    dialog.FileTitle.clear();
    if (dialog.CancelError)
        throw CommonDialogCancelled();
}

} // namespace

OpenFileDialogService& OpenFileDialogs()
{
    return installedService.get();
}

void SetOpenFileDialogService(OpenFileDialogService* service)
{
    installedService.install(service);
}

QString& OpenFileDialogInitialFolder()
{
    static QString folder;
    return folder;
}

QString ToQtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts are taken in pairs, so a description without a pattern at the end is dropped, and an
    // empty filter, which splits into one empty part, gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        entries.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

namespace {

QStringList ChooseExistingFiles(const QString& filter, qint32 flags)
{
    OpenFileRequest request;
    request.filter = ToQtFileFilter(filter);
    request.initialFolder = OpenFileDialogInitialFolder();
    request.flags = flags | FileMustExist;
    QStringList chosen;
    try {
        chosen = OpenFileDialogs().chooseFiles(request);
    } catch (const std::exception&) {
        chosen.clear(); // any failure of the dialog counts as no choice
    }
    // Reached after a choice, a cancel or a caught exception, so a folder set for one dialog never
    // carries over to the next.
    OpenFileDialogInitialFolder().clear();
    return chosen;
}

} // namespace

QString ShowOpenFileDialog(const QString& filter, qint32 flags)
{
    // The multi-select bit is masked out even if the caller passed it, and value(0) gives an empty
    // text for an empty list, where first() would need an element.
    return ChooseExistingFiles(filter, flags & ~AllowMultiSelect).value(0);
}

QStringList ShowOpenFilesDialog(const QString& filter, qint32 flags)
{
    return ChooseExistingFiles(filter, flags | AllowMultiSelect);
}

void CommonDialog::ShowOpen()
{
    const QStringList files = OpenFileDialogs().chooseFiles(RequestOf(*this));
    if (files.isEmpty())
        return Cancelled(*this);
    // A single file is stored as a plain full path even with AllowMultiSelect, so readers must
    // look for the null character before splitting FileName.
    if (files.size() == 1) {
        FileName = files.first();
        FileTitle = QFileInfo(FileName).fileName();
        return;
    }
    // Several files: the folder, then each name, separated by the null character.
    QStringList parts{QFileInfo(files.first()).absolutePath()};
    // "/pics/a.bmp" and "/pics/b.bmp" become "/pics", "a.bmp" and "b.bmp". The folder comes from
    // the first file alone, so the names are meaningful only if all files lie in it.
    for (const QString& file : files)
        parts.append(QFileInfo(file).fileName());
    FileName = parts.join(QChar(u'\0'));
    FileTitle = QFileInfo(files.first()).fileName();
}

void CommonDialog::ShowSave()
{
    const QString file = OpenFileDialogs().chooseSaveFile(RequestOf(*this));
    if (file.isEmpty())
        return Cancelled(*this);
    FileName = file;
    FileTitle = QFileInfo(file).fileName();
}

void CommonDialog::ShowColor()
{
    const QColor initial = storage::StoredColour(Color);
    const std::optional<QColor> colour = OpenFileDialogs().chooseColour(initial);
    if (!colour) {
        if (CancelError)
            throw CommonDialogCancelled();
        // Without CancelError the caller cannot tell a cancel from choosing the same colour again,
        // since Color is unchanged in both cases.
        return;
    }
    Color = storage::StoredColourNumber(*colour);
}

void CommonDialog::ShowFont()
{
    TextFont initial = Font;
    // Color is the setting that counts: it overwrites the colour held in Font on the way in, and
    // after a choice both hold the same value. The work is done on a copy, so a cancel leaves Font
    // untouched.
    initial.colour = Color;
    const std::optional<TextFont> chosen = OpenFileDialogs().chooseFont(initial);
    if (!chosen) {
        if (CancelError)
            throw CommonDialogCancelled();
        return;
    }
    Font = *chosen;
    Color = chosen->colour;
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return OpenFileDialogs().askText(prompt, title, defaultText);
}

QString BrowseForFolder(QWidget* owner, const QString& prompt)
{
    const QString folder = OpenFileDialogs().chooseFolder(owner, prompt);
    // This check must come before the slash is added, or a cancel would turn into "/", the root
    // folder.
    if (folder.isEmpty())
        return QString();
    // "/home/a" becomes "/home/a/", while "/" already ends in a slash and stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace storage
