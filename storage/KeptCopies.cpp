#include "storage/KeptCopies.h"

#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {
namespace {

const QString Suffix = QStringLiteral(".damaged");

} // namespace

QString KeptCopyPath(const QString& path, int number)
{
    return number <= 1 ? path + Suffix : path + Suffix + QString::number(number);
}

bool IsKeptCopyName(const QString& fileName)
{
    const qsizetype at = fileName.lastIndexOf(Suffix);
    if (at <= 0)
        return false;
    const QString number = fileName.mid(at + Suffix.size());
    if (number.isEmpty())
        return true;
    bool ok = false;
    const int value = number.toInt(&ok);
    // Only the spelling KeptCopyPath gives: no sign, no leading zero, 2 and up.
    return ok && value >= 2 && QString::number(value) == number;
}

bool IsKeptCopy(const QString& path)
{
    const QFileInfo copy(path);
    const QString name = copy.fileName();
    if (!IsKeptCopyName(name) || !copy.isFile() || copy.isSymLink())
        return false;
    const QString original = name.left(name.lastIndexOf(Suffix));
    return QFileInfo(platform::ResolvePath(copy.dir().filePath(original))).isFile();
}

bool IsOwnKeptCopy(const QString& copy, const QByteArray& bytes, const QString& folder)
{
    // The name is opened without following a link and without waiting on a pipe; the opened entry
    // itself is what is checked and read, so nothing put in its place meanwhile is taken.
    const int descriptor = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return false;
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1
        || status.st_size != bytes.size())
        return false;
    return platform::IsInsideFolder(copy, folder) && file.readAll() == bytes && file.error() == QFile::NoError;
}

} // namespace storage
