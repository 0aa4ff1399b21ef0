#include "platform/FolderConfinement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace platform {
namespace {

bool EntryExists(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

std::optional<QString> Canonical(const QByteArray& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved) == nullptr)
        return std::nullopt;
    return QString::fromLocal8Bit(resolved);
}

// The folder that IsInsideFolder last resolved: its name as given, where it really leads, and
// that folder's identity. A game asks about one folder for every file it reads.
struct ResolvedFolder {
    QString name;
    QString real;
    dev_t device = 0;
    ino_t inode = 0;
};

std::mutex& ResolvedFolderLock()
{
    static std::mutex lock;
    return lock;
}

ResolvedFolder& LastResolvedFolder()
{
    static ResolvedFolder folder;
    return folder;
}

// The real path of folder when it is an existing folder; nothing otherwise. The resolution of an
// absolute name is kept while its real path still holds the same folder (one stat instead of a
// walk through every part); should the name come to lead elsewhere meanwhile, its files no longer
// reach the kept real path and count as outside, never the other way round.
std::optional<QString> RealFolder(const QString& folder)
{
    // A relative name depends on the working folder: it is resolved each time.
    const bool keep = folder.startsWith(u'/');
    if (keep) {
        std::lock_guard<std::mutex> hold(ResolvedFolderLock());
        const ResolvedFolder& last = LastResolvedFolder();
        struct stat status {};
        if (!last.name.isEmpty() && last.name == folder && ::stat(QFile::encodeName(last.real).constData(), &status) == 0
            && S_ISDIR(status.st_mode) && status.st_dev == last.device && status.st_ino == last.inode)
            return last.real;
    }
    const std::optional<QString> real = RealPathOf(folder);
    if (!real)
        return std::nullopt;
    struct stat status {};
    if (::stat(QFile::encodeName(*real).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    if (keep) {
        std::lock_guard<std::mutex> hold(ResolvedFolderLock());
        LastResolvedFolder() = {folder, *real, status.st_dev, status.st_ino};
    }
    return real;
}

} // namespace

std::optional<QString> RealPathOf(const QString& path)
{
    QString normal = path;
    normal.replace(u'\\', u'/');
    if (normal.isEmpty() || normal.contains(QChar(0)))
        return std::nullopt;
    if (!normal.startsWith(u'/'))
        normal = QDir::currentPath() + u'/' + normal;
    // A name that exists all the way is resolved by the system in one call; the walk below
    // gives the same answer for it and is kept for names whose end does not exist yet.
    if (std::optional<QString> whole = Canonical(QFile::encodeName(normal)))
        return whole;
    // "." and empty parts change nothing; ".." is left to the system while the parts exist,
    // since after a link it climbs from where the link leads.
    QStringList parts;
    for (const QString& part : normal.split(u'/', Qt::SkipEmptyParts))
        if (part != u".")
            parts.append(part);

    // The longest existing prefix, found from the root downwards.
    QString existing = QStringLiteral("/");
    qsizetype used = 0;
    for (; used < parts.size(); ++used) {
        const QString next = (existing == u"/" ? existing : existing + u'/') + parts[used];
        if (!EntryExists(next.toLocal8Bit()))
            break;
        existing = next;
    }
    std::optional<QString> real = Canonical(existing.toLocal8Bit());
    if (!real)
        return std::nullopt; // a dangling link, or a loop of links
    QString result = *real;
    for (qsizetype i = used; i < parts.size(); ++i) {
        if (parts[i] == u"..")
            return std::nullopt;
        if (!result.endsWith(u'/'))
            result += u'/';
        result += parts[i];
    }
    return result;
}

bool IsInsideFolder(const QString& path, const QString& folder)
{
    const std::optional<QString> realFolder = RealFolder(folder);
    if (!realFolder)
        return false;
    const std::optional<QString> realPath = RealPathOf(path);
    if (!realPath)
        return false;
    if (*realPath == *realFolder)
        return true;
    const QString prefix = realFolder->endsWith(u'/') ? *realFolder : *realFolder + u'/';
    return realPath->startsWith(prefix);
}

QString OutsideFolderDescription()
{
    return QStringLiteral("Only files inside the game's folder can be used.");
}

QString NotPlainFileDescription()
{
    return QStringLiteral("The file's name is taken by a link or by something that is not a plain file.");
}

QString PlainFileWriteRefusal(const QString& path, const QString& folder)
{
    struct stat status {};
    QString normal = path;
    normal.replace(u'\\', u'/');
    if (::lstat(QFile::encodeName(normal).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return NotPlainFileDescription();
    if (!IsInsideFolder(normal, folder))
        return OutsideFolderDescription();
    return QString();
}

bool LeadsOutsideFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    QString spelled = path;
    spelled.replace(u'\\', u'/');
    QString root = folder;
    root.replace(u'\\', u'/');
    const QString normal = QDir::cleanPath(spelled);
    root = QDir::cleanPath(root);
    if (normal == root || !normal.startsWith(root == u"/" ? root : root + u'/', Qt::CaseInsensitive))
        return false;
    const QString place = spelled.endsWith(u'/') ? normal : QFileInfo(normal).path();
    return !IsInsideFolder(place, folder);
}

namespace {

QString& ConfinementFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void ConfineWritesTo(const QString& folder)
{
    ConfinementFolder() = folder;
}

QString WriteConfinementFolder()
{
    return ConfinementFolder();
}

QString LeadsOutsideDescription()
{
    return QStringLiteral("The folder leads outside the project folder through a link; files are changed only inside "
                          "the project folder.");
}

bool IsSymbolicLink(const QString& path)
{
    QString normal = path;
    normal.replace(u'\\', u'/');
    while (normal.size() > 1 && normal.endsWith(u'/'))
        normal.chop(1);
    struct stat status {};
    return ::lstat(normal.toLocal8Bit().constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace platform
