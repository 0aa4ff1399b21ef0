/*
 * Turns a relative archive path into a file below root_, checking every level on the way.
 * writeFile() has prepareFile() walk the path and create missing folders, and then writes the
 * content to the path it answers. Failures found here leave as DistributionError through
 * ThrowWrite(), with the full path concerned.
 */
#include "distribution/SafeFolderWriter.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace distribution {
namespace {

const QString Source = QStringLiteral("CompressionControl.ExtractFilesFromArchiv()");

[[noreturn]] void ThrowWrite(const QString& path, const QString& why)
{
    throw DistributionError(ErrorKind::File, Source, why, path);
}

} // namespace

SafeFolderWriter::SafeFolderWriter(const QString& destination)
    : root_(QDir(destination).absolutePath())
{
    if (!QDir().mkpath(root_))
        ThrowWrite(root_, QStringLiteral("The destination folder cannot be created"));
}

QString SafeFolderWriter::prepareFile(const QString& relativePath)
{
    const QStringList components = relativePath.split(QLatin1Char('/'));
    QString path = root_;
    // For "Maps/a.dat" the first turn creates or accepts the folder "Maps", and the second checks
    // "a.dat" as the file itself.
    for (qsizetype i = 0; i < components.size(); ++i) {
        path += QLatin1Char('/') + components[i];
        const QByteArray native = QFile::encodeName(path);
        struct stat status {};
        const bool last = i == components.size() - 1;
        // lstat describes a link itself, where stat would describe its target and hide the link
        // from the test below.
        if (::lstat(native.constData(), &status) != 0) {
            // Only a missing entry may be created; any other error, such as a denied permission,
            // ends the walk.
            if (errno != ENOENT)
                ThrowWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
            if (!last && ::mkdir(native.constData(), 0777) != 0)
                ThrowWrite(path, QStringLiteral("The folder cannot be created: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            // A missing last component is left uncreated, because writeFile() makes the file.
            continue;
        }
        if (S_ISLNK(status.st_mode))
            ThrowWrite(path, QStringLiteral("A link is in the way; links in the destination are not followed"));
        if (!last && !S_ISDIR(status.st_mode))
            ThrowWrite(path, QStringLiteral("A file is in the way of a folder of the archive"));
        // An existing regular file is accepted and will be replaced by the write.
        if (last && !S_ISREG(status.st_mode))
            ThrowWrite(path, QStringLiteral("Something other than a file is in the way"));
    }
    return path;
}

void SafeFolderWriter::writeFile(const QString& relativePath, QByteArrayView content)
{
    const QString path = prepareFile(relativePath);
    try {
        // fromRawData() does not copy the bytes, so the caller's content must stay valid until the
        // write returns.
        platform::WriteFileAtomically(path, QByteArray::fromRawData(content.data(), content.size()));
    } catch (const platform::FileError& error) {
        // Converted so that callers see the same error type for a failed write as for a refused
        // path.
        ThrowWrite(path, error.message());
    }
}

} // namespace distribution
