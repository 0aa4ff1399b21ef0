#pragma once
// The open-file dialog of the main menu window: one dialog whose initial folder callers may set
// before asking, and which is cleared after each use. The dialog itself sits behind a small
// service, so tests script the choice.
#include <QString>

namespace storage {

struct OpenFileRequest {
    QString filter;        // Qt form: "Pictures (*.bmp *.jpg);;All files (*)"
    QString initialFolder; // empty: the dialog's own choice
    qint32 flags = 0;      // the caller's flags with FileMustExist added
};

inline constexpr qint32 FileMustExist = 4096;

class OpenFileDialogService {
public:
    virtual ~OpenFileDialogService() = default;
    // The chosen file's full path; empty when cancelled.
    virtual QString chooseFile(const OpenFileRequest& request) = 0;
};

// The service in use: QFileDialog unless another is installed (the caller keeps ownership).
OpenFileDialogService& OpenFileDialogs();
void SetOpenFileDialogService(OpenFileDialogService* service);

// The dialog's initial folder (`CDialog.InitDir`), cleared after every ShowOpenFileDialog.
QString& OpenFileDialogInitialFolder();

// Turns a filter in the "description|pattern;pattern|..." form into Qt's form. "*.*" takes every
// file, with or without a dot.
QString ToQtFileFilter(const QString& filter);

// Shows the open dialog; the chosen file's full path, or an empty text when the user cancels.
QString ShowOpenFileDialog(const QString& filter, qint32 flags);

} // namespace storage
