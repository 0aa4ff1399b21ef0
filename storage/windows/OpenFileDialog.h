#pragma once
// The common dialog of the main menu window and the small standard dialogs beside it: open
// (one file or several), save (asking before an existing file is replaced when the caller's flags
// say so), colour, the input box and the folder picker. The dialogs sit behind one service, so
// tests script the choices; CommonDialog holds the control's settings and results.
#include "storage/TextBoxFile.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class QWidget;

namespace storage {

// The open and save flags as callers name them.
inline constexpr qint32 OverwritePrompt = 0x2;        // OFN_OVERWRITEPROMPT
inline constexpr qint32 AllowMultiSelect = 0x200;     // OFN_ALLOWMULTISELECT
inline constexpr qint32 FileMustExist = 4096;         // OFN_FILEMUSTEXIST
inline constexpr qint32 ExplorerLook = 0x80000;       // OFN_EXPLORER

struct OpenFileRequest {
    QString filter;        // Qt form: "Pictures (*.bmp *.jpg);;All files (*)"
    QString initialFolder; // empty: the dialog's own choice
    qint32 flags = 0;
    QString title;         // empty: the dialog's own title
    QString fileName;      // the proposed name
};

// The font dialog of Qt's widgets with the effects and the basic colour list; nothing when
// cancelled.
std::optional<TextFont> ShowFontChoiceDialog(const TextFont& initial);

class OpenFileDialogService {
public:
    virtual ~OpenFileDialogService() = default;
    // The chosen files' full paths (one unless AllowMultiSelect); empty when cancelled.
    virtual QStringList chooseFiles(const OpenFileRequest& request) = 0;
    // The chosen file's full path; empty when cancelled. With OverwritePrompt the dialog asks
    // before an existing file is chosen.
    virtual QString chooseSaveFile(const OpenFileRequest& request) = 0;
    // The chosen colour; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // The typed text; nothing when cancelled.
    virtual std::optional<QString> askText(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The chosen folder; empty when cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& prompt) = 0;
    // The chosen font and colour; nothing when cancelled. ShowFontChoiceDialog unless replaced.
    virtual std::optional<TextFont> chooseFont(const TextFont& initial) { return ShowFontChoiceDialog(initial); }
};

// The service in use: Qt's dialogs unless another is installed (the caller keeps ownership).
OpenFileDialogService& OpenFileDialogs();
void SetOpenFileDialogService(OpenFileDialogService* service);

// The dialog's initial folder (`CDialog.InitDir`), cleared after every ShowOpenFileDialog.
QString& OpenFileDialogInitialFolder();

// Turns a filter in the "description|pattern;pattern|..." form into Qt's form. "*.*" takes every
// file, with or without a dot.
QString ToQtFileFilter(const QString& filter);

// Shows the open dialog; the chosen file's full path, or an empty text when the user cancels.
QString ShowOpenFileDialog(const QString& filter, qint32 flags);
// Shows the open dialog for one or several existing files; their full paths in the order chosen,
// none when the user cancels.
QStringList ShowOpenFilesDialog(const QString& filter, qint32 flags);

// Raised by CommonDialog on Cancel when CancelError is set; number 32755.
class CommonDialogCancelled : public std::runtime_error {
public:
    CommonDialogCancelled() : std::runtime_error("Cancel was selected.") {}
    static constexpr qint32 Number = 32755;
};

// The common dialog control: set the properties, call a Show method, read the results. Cancel
// leaves FileName empty, or raises CommonDialogCancelled when CancelError is set. With
// AllowMultiSelect and several files chosen, FileName holds the folder and then the names,
// separated by the null character.
class CommonDialog {
public:
    bool CancelError = false;
    QString FileName;
    qint32 Flags = 0;
    QString Filter;     // "description|pattern|..."
    QString DialogTitle;
    QString InitDir;
    QString FileTitle;  // the chosen file's name without its folder
    qint32 Color = 0;   // red in the low byte
    // The font dialog's font and effects (its colour is Color).
    TextFont Font;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    // The font dialog with effects and colour; Cancel leaves every property as it was.
    void ShowFont();
};

// The input box: the typed text, or nothing when cancelled.
std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText = QString());

// The folder picker: the chosen folder with a trailing '/', or an empty text when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& prompt);

} // namespace storage
