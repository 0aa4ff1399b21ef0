/*
 * Checks, deletes and writes files, leaving the writing itself to the platform's atomic functions.
 * Both writers turn a platform::FileError into an ImagingError, so callers handle one error type;
 * other exceptions pass through unchanged.
 */
#include "imaging/FileReplacement.h"

#include "imaging/ImagingError.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QFile>
#include <QFileInfo>

namespace imaging {
namespace {

ImagingError AsImagingError(const platform::FileError& error)
{
    return ImagingError(ErrorFileAccess, error.message(), error.file(), error.step());
}

} // namespace

bool FileExistsAnyAttributes(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    // exists() follows a link and is false when its target is gone; the second test still reports
    // such a link.
    return info.exists() || info.isSymLink();
}

void DeleteFileClearingAttributes(const QString& path)
{
    if (!FileExistsAnyAttributes(path))
        return;
    QFile file(path);
    // Adds the owner's write permission to those already set, because some platforms refuse to
    // delete a read-only file.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    file.remove();
}

bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    try {
        return platform::WriteNewFileAtomically(path, bytes);
    } catch (const platform::FileError& error) {
        throw AsImagingError(error);
    }
}

void ReplaceFile(const QString& path, const QByteArray& bytes)
{
    try {
        platform::WriteFileAtomically(path, bytes);
    } catch (const platform::FileError& error) {
        throw AsImagingError(error);
    }
}

} // namespace imaging
