#include "platform/FolderOwnership.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// This process's claims: lock path -> open descriptor holding the lock.
QHash<QString, int>& Claims()
{
    static QHash<QString, int> claims;
    return claims;
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// True when the name still leads to the file the descriptor has open (a sweeper may have removed
// the lock file between our open and our lock).
bool StillNamed(int descriptor, const QByteArray& path)
{
    struct stat opened {}, named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

QString FolderLockPath(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path + QStringLiteral(".lock");
}

bool ClaimFolder(const QString& folder)
{
    const QString lockPath = FolderLockPath(folder);
    if (Claims().contains(lockPath))
        return false;
    const QByteArray name = Encoded(lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0)
            return false;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            return false;
        }
        if (StillNamed(descriptor, name)) {
            Claims().insert(lockPath, descriptor);
            return true;
        }
        ::close(descriptor); // the file was removed under us: try again with a fresh one
    }
    return false;
}

void ReleaseFolder(const QString& folder)
{
    const QString lockPath = FolderLockPath(folder);
    const auto found = Claims().find(lockPath);
    if (found == Claims().end())
        return;
    ::unlink(Encoded(lockPath).constData());
    ::close(found.value());
    Claims().erase(found);
}

} // namespace platform
