#pragma once
// The folder picker with which the author chooses where an export goes. The dialog sits behind a
// small service so tests script the choice; the editor installs the real one.
#include <QString>

class QWidget;

namespace publishing {

class FolderPickerService {
public:
    virtual ~FolderPickerService() = default;
    // The chosen folder as the dialog gives it; empty when the author cancels.
    virtual QString chooseFolder(QWidget* owner, const QString& title) = 0;
};

// The service in use; none answers every request with an empty text until one is installed
// (the caller keeps ownership; nullptr removes it).
FolderPickerService* FolderPicker();
void SetFolderPickerService(FolderPickerService* service);

// The chosen folder's path, or an empty text on cancel. The root stays "/"; no other answer ends
// with a separator.
QString BrowseForFolder(QWidget* owner, const QString& title);

} // namespace publishing
