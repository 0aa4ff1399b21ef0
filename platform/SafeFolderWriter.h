#pragma once
// Writes files below one destination folder from names that outside input supplied (package
// archives, installer payloads). Each name is first checked by ConfinedRelativePath; the writer
// then creates the missing folders one level at a time and refuses to pass through, or write
// onto, a symbolic link or a non-folder, so nothing is ever written outside the destination.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace platform {

// The '/'-separated form of a stored relative path (backslashes are read as separators), or an
// empty text with the reason in refusal when the path is empty, absolute, carries a drive letter
// or a colon, a control character, or an empty, "." or ".." component.
QString ConfinedRelativePath(const QString& storedPath, QString* refusal = nullptr);

class SafeFolderWriter {
public:
    // Creates the destination folder (with its parents) when it is missing. Throws FileError.
    explicit SafeFolderWriter(const QString& destination);

    const QString& root() const { return root_; }

    // Creates the folders of the '/'-separated relative path and answers the file's full path.
    // Throws FileError naming the path that is in the way.
    QString prepareFile(const QString& relativePath);
    // Creates the folders of the path and the folder itself; answers the list of folders it
    // created, outermost first.
    QStringList prepareFolder(const QString& relativePath);
    // prepareFile, then writes the content through a temporary file beside the target.
    void writeFile(const QString& relativePath, QByteArrayView content);

private:
    QString walk(const QString& relativePath, bool lastIsFolder, QStringList* created);
    QString root_;
};

} // namespace platform
