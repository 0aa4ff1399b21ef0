#include "platform/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The entry of the folder that answers the name: the exact spelling first, else, of the entries
// that differ from it only in case, the first in the order of a listing sorted by name.
// When exactMissing is true the caller has just found no entry of the exact spelling.
QString FindEntry(const QString& folder, const QString& name, bool exactMissing = false)
{
    const QString base = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (!exactMissing) {
        const QString exact = base.endsWith(u'/') ? base + name : base + u'/' + name;
        struct stat status {};
        if (::stat(QFile::encodeName(exact).constData(), &status) == 0)
            return name;
    }
    // The listing is read into a buffer on the stack: opendir would take 32 KiB from the heap for
    // every lookup of a missing name.
    const int directory = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return QString();
    QString found;
    alignas(dirent64) char listing[16384];
    ssize_t size = 0;
    while ((size = ::getdents64(directory, listing, sizeof listing)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
            at += entry->d_reclen;
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const QString candidate = QFile::decodeName(raw);
            if (candidate.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || candidate < found))
                found = candidate;
        }
    }
    ::close(directory);
    return found;
}

// One character of a pattern against one of the text; without regard to case both are folded.
bool SameCharacter(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

bool MatchFrom(const QString& text, qsizetype t, const QString& pattern, qsizetype p, Qt::CaseSensitivity cs)
{
    while (p < pattern.size()) {
        QChar token = pattern[p];
        if (token == u'*') {
            while (p < pattern.size() && pattern[p] == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype start = t; start <= text.size(); ++start)
                if (MatchFrom(text, start, pattern, p, cs))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        QChar c = text[t];
        if (token == u'?') {
            ++p;
        } else if (token == u'#') {
            if (!c.isDigit())
                return false;
            ++p;
        } else if (token == u'[') {
            qsizetype close = pattern.indexOf(u']', p + 1);
            if (close < 0) { // an unclosed bracket matches itself
                if (c != token)
                    return false;
                ++p;
            } else {
                QString list = pattern.mid(p + 1, close - p - 1);
                bool negate = list.startsWith(u'!');
                if (negate)
                    list.remove(0, 1);
                bool found = false;
                for (qsizetype i = 0; i < list.size() && !found; ++i) {
                    if (i + 2 < list.size() && list[i + 1] == u'-') {
                        QChar low = list[i], high = list[i + 2];
                        QChar probe = c;
                        if (cs == Qt::CaseInsensitive) {
                            low = low.toLower(); high = high.toLower(); probe = probe.toLower();
                        }
                        found = probe >= low && probe <= high;
                        i += 2;
                    } else {
                        found = SameCharacter(list[i], c, cs);
                    }
                }
                if (found == negate)
                    return false;
                p = close + 1;
            }
        } else {
            if (!SameCharacter(token, c, cs))
                return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

// A pattern that is '*' followed by plain characters (ASCII, no wildcard) fits exactly the names
// that end in those characters without regard to case: the suffix, or nothing for other patterns.
std::optional<QString> LiteralSuffix(const QString& pattern)
{
    if (!pattern.startsWith(u'*'))
        return std::nullopt;
    const QString rest = pattern.mid(1);
    for (QChar c : rest)
        if (c.unicode() >= 0x80 || c == u'*' || c == u'?' || c == u'#' || c == u'[')
            return std::nullopt;
    return rest;
}

bool EndsWithLiteral(const QString& name, const QString& suffix)
{
    if (name.size() < suffix.size())
        return false;
    const qsizetype start = name.size() - suffix.size();
    for (qsizetype i = 0; i < suffix.size(); ++i)
        if (!SameCharacter(suffix[i], name[start + i], Qt::CaseInsensitive))
            return false;
    return true;
}

// Whether a folder entry is listed as a file: a regular file, or a symbolic link whose target
// exists and is no folder. Only links and entries of unknown type cost a look at the file.
bool IsListedFile(int folderDescriptor, const dirent* entry)
{
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat own;
        if (fstatat(folderDescriptor, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISREG(own.st_mode))
            return true;
        type = S_ISLNK(own.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_REG)
        return true;
    if (type != DT_LNK)
        return false;
    struct stat target;
    return fstatat(folderDescriptor, entry->d_name, &target, 0) == 0 && !S_ISDIR(target.st_mode);
}

} // namespace

QString ToNativeSeparators(const QString& path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString ResolvePath(const QString& path)
{
    QString normal = ToNativeSeparators(path);
    if (normal.isEmpty() || QFileInfo::exists(normal))
        return normal;
    const bool absolute = normal.startsWith(u'/');
    const bool trailing = normal.endsWith(u'/');
    const QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    // Where the folder of the last part exists as spelled, every part before it answers with its
    // own spelling: only the last part is looked for.
    qsizetype start = 0;
    // Then the whole path, just found missing, is the last part's exact spelling in that folder.
    bool lastExactMissing = false;
    if (parts.size() > 1) {
        QString folder = current + parts.mid(0, parts.size() - 1).join(u'/');
        if (QFileInfo::exists(folder)) {
            current = std::move(folder);
            start = parts.size() - 1;
            lastExactMissing = !trailing;
        }
    }
    for (const QString& part : parts.mid(start)) {
        QString name = part;
        if (resolving && part != u"." && part != u"..") {
            QString found = FindEntry(current, part, lastExactMissing);
            if (found.isEmpty())
                resolving = false;
            else
                name = found;
        }
        if (!current.isEmpty() && !current.endsWith(u'/'))
            current += u'/';
        current += name;
    }
    if (trailing && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

QString ResolveInFolder(const QString& folder, const QString& relativeName)
{
    QString base = ToNativeSeparators(folder);
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return ResolvePath(base + ToNativeSeparators(relativeName));
}

bool IsHiddenName(const QString& fileName)
{
    return fileName.startsWith(u'.');
}

bool FileExists(const QString& path)
{
    QString normal = ToNativeSeparators(path);
    if (normal.isEmpty() || normal.endsWith(u'/'))
        return false;
    const qsizetype slash = normal.lastIndexOf(u'/');
    const QString name = normal.mid(slash + 1);
    if (HasWildcard(name)) {
        const QString folder = slash < 0 ? QStringLiteral(".") : normal.left(slash + 1);
        return !VisibleFiles(folder, name).isEmpty();
    }
    QFileInfo info(ResolvePath(normal));
    return info.exists() && info.isFile() && !IsHiddenName(info.fileName());
}

QString ExistingFilePath(const QString& path)
{
    const QString normal = ToNativeSeparators(path);
    if (normal.isEmpty() || normal.endsWith(u'/'))
        return QString();
    const QString name = normal.mid(normal.lastIndexOf(u'/') + 1);
    if (HasWildcard(name))
        return FileExists(normal) ? ResolvePath(normal) : QString();
    // A name that exists as spelled is its own resolution: one look at it answers.
    struct stat status {};
    if (::stat(QFile::encodeName(normal).constData(), &status) == 0)
        return S_ISREG(status.st_mode) && !IsHiddenName(name) ? normal : QString();
    QString resolved = ResolvePath(normal);
    const QFileInfo info(resolved);
    return info.exists() && info.isFile() && !IsHiddenName(info.fileName()) ? resolved : QString();
}

bool FolderExists(const QString& path)
{
    QString normal = ToNativeSeparators(path);
    if (normal.isEmpty())
        return false;
    return QFileInfo(ResolvePath(normal)).isDir();
}

QString ExistingFileName(const QString& path)
{
    const QString normal = ToNativeSeparators(path);
    const qsizetype slash = normal.lastIndexOf(u'/');
    const QString name = normal.mid(slash + 1);
    if (HasWildcard(name))
        return VisibleFiles(slash < 0 ? QStringLiteral(".") : normal.left(slash + 1), name).value(0);
    if (!FileExists(normal))
        return QString();
    return QFileInfo(ResolvePath(normal)).fileName();
}

bool MatchesPattern(const QString& text, const QString& pattern, Qt::CaseSensitivity sensitivity)
{
    return MatchFrom(text, 0, pattern, 0, sensitivity);
}

QStringList VisibleFiles(const QString& folder, const QString& pattern)
{
    QString resolved = ResolvePath(ToNativeSeparators(folder));
    if (resolved.isEmpty())
        resolved = QStringLiteral(".");
    // The file search's "*.*" takes every name, with or without a dot.
    const QString effective = pattern == u"*.*" ? QStringLiteral("*") : pattern;
    const std::optional<QString> suffix = LiteralSuffix(effective);

    DIR* directory = opendir(QFile::encodeName(resolved).constData());
    if (!directory)
        return {};
    const int descriptor = dirfd(directory);
    struct Name {
        QString text;
        QString sortKey;
    };
    std::vector<Name> names;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') // hidden, and the folder's own "." and ".."
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const bool fits = suffix ? EndsWithLiteral(name, *suffix) : MatchesPattern(name, effective, Qt::CaseInsensitive);
        if (fits && IsListedFile(descriptor, entry))
            names.push_back({name, name.toLower()});
    }
    closedir(directory);
    // Sorted by the lower-case names; names that differ only in case keep a fixed order.
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
        const int byKey = a.sortKey.compare(b.sortKey);
        return byKey != 0 ? byKey < 0 : a.text < b.text;
    });
    QStringList result;
    result.reserve(qsizetype(names.size()));
    for (Name& name : names)
        result.append(std::move(name.text));
    return result;
}

} // namespace platform
