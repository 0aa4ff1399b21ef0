#include "imaging/FileReplacement.h"

#include "imaging/ImagingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

const QFileDevice::Permissions NewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A temporary file beside the target holding the bytes, closed and ready to be renamed.
std::unique_ptr<QTemporaryFile> WriteTemporary(const QString& path, const QByteArray& bytes)
{
    QFileInfo target(path);
    auto temporary = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary->open())
        throw ImagingError(ErrorFileAccess, temporary->errorString(), path, QStringLiteral("Saving"));
    if (temporary->write(bytes) != bytes.size() || !temporary->flush()) {
        QString reason = temporary->errorString();
        throw ImagingError(ErrorFileAccess, reason, path, QStringLiteral("Saving"));
    }
    temporary->setPermissions(NewFilePermissions);
    temporary->close();
    return temporary;
}

} // namespace

bool FileExistsAnyAttributes(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void DeleteFileClearingAttributes(const QString& path)
{
    if (!FileExistsAnyAttributes(path))
        return;
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    file.remove();
}

bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<QTemporaryFile> temporary = WriteTemporary(path, bytes);
    if (FileExistsAnyAttributes(path))
        return false;
    if (!temporary->rename(path)) {
        if (FileExistsAnyAttributes(path))
            return false;
        throw ImagingError(ErrorFileAccess, temporary->errorString(), path, QStringLiteral("Saving"));
    }
    temporary->setAutoRemove(false);
    return true;
}

void ReplaceFile(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<QTemporaryFile> temporary = WriteTemporary(path, bytes);
    // rename() replaces the target in one step, whatever the target's own permissions.
    if (std::rename(QFile::encodeName(temporary->fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw ImagingError(ErrorFileAccess, QString::fromLocal8Bit(std::strerror(errno)), path, QStringLiteral("Saving"));
    temporary->setAutoRemove(false);
}

} // namespace imaging
