/*
 * Lists the files and folders of one current folder, which must lie inside one of a fixed set of
 * roots. SetPath moves that folder, and a refused move leaves path_ empty, which makes the
 * listings and Drive() come back empty until a move succeeds. Confinement is checked on the move
 * and again at each listing, for the folder and for every entry. Files also pass the name pattern
 * and the attribute filter; the roots stand in for drives.
 */
#include "player/ConfinedFolderList.h"

#include "platform/FolderConfinement.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace player {
namespace {

QString WithoutTrailingSeparator(QString path)
{
    // The length check keeps the root folder "/" from becoming an empty path, which would mean no
    // folder.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    // Patterns are separated by semicolons, as in "*.txt; *.wav", and one match is enough. An
    // empty pattern has no parts and so matches nothing.
    for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString wildcard = part.trimmed();
        // Taken as everything, since "*.*" read as a plain wildcard would miss names without a
        // dot.
        if (wildcard == u"*.*" || wildcard == u"*")
            return true;
        const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(wildcard),
                                            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(name).hasMatch())
            return true;
    }
    return false;
}

// The player cannot write it, or no one may by its permissions: a player allowed to write
// anything (the superuser) still sees such a file as read-only.
bool IsReadOnly(const QFileInfo& file)
{
    constexpr QFileDevice::Permissions anyoneWrites = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !file.isWritable() || !(file.permissions() & anyoneWrites);
}

void SortByName(QStringList& names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

bool ListsFile(const FileAttributeFilter& filter, bool hidden, bool readOnly)
{
    if ((hidden && !filter.Hidden) || (readOnly && !filter.ReadOnly))
        return false;
    // A hidden or read-only file that got this far has its flag set in the filter and needs no
    // other. With ReadOnly alone set, read-only files are listed and ordinary ones are not.
    return filter.Archive || filter.Normal || hidden || readOnly;
}

ConfinedFolderList::ConfinedFolderList(QStringList roots)
{
    for (const QString& root : roots) {
        if (!root.isEmpty())
            roots_ << WithoutTrailingSeparator(QDir::cleanPath(root));
    }
    // The first root is the starting folder, so the order of the roots matters.
    if (!roots_.isEmpty() && Confined(roots_.first()))
        path_ = roots_.first();
}

bool ConfinedFolderList::Confined(const QString& path) const
{
    return std::any_of(roots_.begin(), roots_.end(),
                       [&path](const QString& root) { return platform::IsInsideFolder(path, root); });
}

bool ConfinedFolderList::SetPath(const QString& path)
{
    QString spelled = path;
    spelled.replace(u'\\', u'/');
    const QString base = path_.isEmpty() ? (roots_.isEmpty() ? QString() : roots_.first()) : path_;
    // A relative path starts from the current folder: from "/game/maps", "..\music" gives
    // "/game/music". The dots are resolved before the confinement check, so it judges the folder
    // actually reached.
    const QString wanted = QDir::cleanPath(QDir::isAbsolutePath(spelled) ? spelled : base + u'/' + spelled);
    // An empty path would otherwise resolve to the base folder and be accepted.
    if (spelled.isEmpty() || base.isEmpty() || !QFileInfo(wanted).isDir() || !Confined(wanted)) {
        path_.clear();
        return false;
    }
    path_ = WithoutTrailingSeparator(wanted);
    return true;
}

QStringList ConfinedFolderList::Entries(bool folders) const
{
    QStringList names;
    // Checked again because the folder may have been replaced by a link since SetPath.
    if (path_.isEmpty() || !Confined(path_))
        return names;
    const QDir folder(path_);
    // Hidden entries are asked for so that ListsFile can decide on files; hidden folders are
    // always included.
    const QDir::Filters filter = (folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QFileInfo& entry : folder.entryInfoList(filter)) {
        // A link that leads out of the game's folders is not offered.
        if (!Confined(entry.filePath()))
            continue;
        if (folders
            || (MatchesPattern(entry.fileName(), pattern_)
                && ListsFile(attributes_, entry.fileName().startsWith(u'.'), IsReadOnly(entry))))
            names << entry.fileName();
    }
    SortByName(names);
    return names;
}

QStringList ConfinedFolderList::Files() const
{
    return Entries(false);
}

QStringList ConfinedFolderList::Folders() const
{
    return Entries(true);
}

QStringList ConfinedFolderList::Drives() const
{
    QStringList drives;
    for (const QString& root : roots_) {
        if (QFileInfo(root).isDir())
            drives << root;
    }
    return drives;
}

QString ConfinedFolderList::Drive() const
{
    // Where roots lie inside one another, the earliest in the list wins.
    for (const QString& root : roots_) {
        if (!path_.isEmpty() && platform::IsInsideFolder(path_, root))
            return root;
    }
    return QString();
}

} // namespace player
