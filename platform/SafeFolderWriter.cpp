/*
 * Turns stored relative names into files and folders below one root. A name passes a purely
 * textual check first; then walk goes down from the root one component at a time, looks at what is
 * on disk and creates missing folders. The public methods differ only in whether the last
 * component is a folder and in what they do with the path walk returns.
 */
#include "platform/SafeFolderWriter.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {
namespace {

[[noreturn]] void ThrowWrite(const QString& path, const QString& why)
{
    throw FileError(path, QStringLiteral("Writing"), why);
}

// The empty result is the sign of refusal. It cannot be confused with an accepted path, because an
// empty name is itself refused.
QString Refuse(QString* refusal, const QString& why)
{
    if (refusal)
        *refusal = why;
    return QString();
}

} // namespace

QString ConfinedRelativePath(const QString& storedPath, QString* refusal)
{
    if (storedPath.isEmpty())
        return Refuse(refusal, QStringLiteral("the name is empty"));
    for (QChar c : storedPath) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return Refuse(refusal, QStringLiteral("the name holds a control character"));
        if (c == QLatin1Char(':'))
            return Refuse(refusal, QStringLiteral("the name holds a drive letter or a colon"));
    }
    QString path = storedPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return Refuse(refusal, QStringLiteral("the name is an absolute path"));
    // Split keeps empty parts, so "a//b" and "a/" both yield an empty component and are refused
    // below.
    const QStringList components = path.split(QLatin1Char('/'));
    for (const QString& component : components) {
        if (component.isEmpty())
            return Refuse(refusal, QStringLiteral("the name has an empty folder name"));
        bool onlyDots = true;
        for (QChar c : component)
            onlyDots = onlyDots && (c == QLatin1Char('.') || c == QLatin1Char(' '));
        // Spaces count along with dots, so ".. " and ". ." are refused like "..", while "a.."
        // passes.
        if (onlyDots)
            return Refuse(refusal, QStringLiteral("the name refers to a parent or the current folder"));
    }
    return path;
}

// The root is made absolute once, so a later change of the current folder does not move it.
SafeFolderWriter::SafeFolderWriter(const QString& destination)
    : root_(QDir(destination).absolutePath())
{
    if (!QDir().mkpath(root_))
        ThrowWrite(root_, QStringLiteral("The destination folder cannot be created"));
}

// Needs the root to exist already. When a component is refused, the folders created for the
// earlier ones stay on disk.
QString SafeFolderWriter::walk(const QString& relativePath, bool lastIsFolder, QStringList* created)
{
    QString refusal;
    if (ConfinedRelativePath(relativePath, &refusal).isEmpty())
        ThrowWrite(relativePath, QStringLiteral("The name was refused: ") + refusal);
    const QStringList components = relativePath.split(QLatin1Char('/'));
    QString path = root_;
    for (qsizetype i = 0; i < components.size(); ++i) {
        path += QLatin1Char('/') + components[i];
        const QByteArray native = QFile::encodeName(path);
        struct stat status {};
        // For "a/b/c.txt" with lastIsFolder false, "a" and "b" must be folders and only "c.txt" is
        // treated as a file; with lastIsFolder true all three are folders.
        const bool folder = lastIsFolder || i < components.size() - 1;
        // lstat describes a link itself rather than its target, which is what lets the link test
        // below work.
        if (::lstat(native.constData(), &status) != 0) {
            if (errno != ENOENT)
                ThrowWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
            if (folder) {
                if (::mkdir(native.constData(), 0777) != 0)
                    ThrowWrite(path, QStringLiteral("The folder cannot be created: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
                if (created)
                    created->append(path);
            }
            // A missing last file is fine: it is left for the caller to create, and there is
            // nothing to check yet.
            continue;
        }
        if (S_ISLNK(status.st_mode))
            ThrowWrite(path, QStringLiteral("A link is in the way; links in the destination are not followed"));
        if (folder && !S_ISDIR(status.st_mode))
            ThrowWrite(path, QStringLiteral("A file is in the way of a folder"));
        if (!folder && !S_ISREG(status.st_mode))
            ThrowWrite(path, QStringLiteral("Something other than a file is in the way"));
    }
    return path;
}

QString SafeFolderWriter::prepareFile(const QString& relativePath)
{
    return walk(relativePath, false, nullptr);
}

QStringList SafeFolderWriter::prepareFolder(const QString& relativePath)
{
    QStringList created;
    walk(relativePath, true, &created);
    return created;
}

void SafeFolderWriter::writeFile(const QString& relativePath, QByteArrayView content)
{
    const QString path = prepareFile(relativePath);
    // The byte array only wraps the caller's bytes without copying them, so they must stay valid
    // until the write has returned.
    WriteFileAtomically(path, QByteArray::fromRawData(content.data(), content.size()));
}

} // namespace platform
