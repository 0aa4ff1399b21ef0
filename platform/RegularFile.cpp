/*
 * Tells regular files from other entries and opens only the former. The opening checks the name
 * first, then opens it without waiting and checks the descriptor, and only then hands that
 * descriptor to the caller's QFile.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsRegularFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString normal = path;
    // Names may arrive with backslashes as separators, which stat would take for ordinary
    // characters.
    normal.replace(u'\\', u'/');
    struct stat status {};
    return ::stat(QFile::encodeName(normal).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString NotRegularFileReason()
{
    return QStringLiteral("The name does not lead to a regular file.");
}

bool OpenRegularFileForReading(QFile& file, const QString& path, QString* reason)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    QString normal = path;
    normal.replace(u'\\', u'/');
    const QByteArray name = QFile::encodeName(normal);
    if (!IsRegularFile(normal)) {
        struct stat status {};
        // An entry that exists but is of another kind gets its own reason; any failure of stat is
        // reported with the "no such file" text.
        return fail(::stat(name.constData(), &status) == 0 ? NotRegularFileReason()
                                                           : QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; it is cleared once the
    // entry is known to be a regular file, where it changes nothing anyway.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    // fstat looks at the entry that was really opened, whatever the name leads to by now.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(NotRegularFileReason());
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // A descriptor carries no name, so the QFile is given one before it takes the descriptor over.
    file.setFileName(normal);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(file.errorString());
    }
    return true;
}

} // namespace platform
