#pragma once
// The folders that the system names: the temporary folder and the user's desktop and documents.
#include <QString>

namespace storage {

// Linux has no Windows folder nor Windows System folder: both answer an empty text, which is
// what the procedures answer when the system gives nothing.
QString GetWindowsFolder();
QString GetSystemFolder();

// Shell folder numbers that callers use.
enum : qint32 { SpecialFolderDesktop = 0, SpecialFolderDocuments = 5 };

// The folder's path without a trailing separator; empty for a number that has no folder here.
QString GetSpecialFolder(qint32 folderNumber);

// The system's temporary folder, always with a trailing separator.
QString GetTempFolder();

} // namespace storage
