/*
 * Copies one chosen file into a folder, skips the copy when source and target are the same file,
 * and hands a FileError back as a value instead of letting it escape.
 */
#include "distribution/FolderFileCopy.h"

#include "platform/AtomicFile.h"
#include "platform/FileLookup.h"

#include <QFileInfo>

namespace distribution {

std::optional<platform::FileError> CopyFileIntoFolder(const QString& source, const QString& folder)
{
    // The name is joined without a separator, so folder must end with one.
    const QString target = platform::ResolvePath(folder + QFileInfo(source).fileName());
    // Replacing a file with itself would delete it.
    const QString chosen = QFileInfo(source).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test, a missing source and a
    // missing target would count as the same file and the failure would go unreported.
    if (!chosen.isEmpty() && chosen == QFileInfo(target).canonicalFilePath())
        return std::nullopt;
    try {
        platform::CopyFileAtomically(source, target);
    } catch (const platform::FileError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace distribution
