#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The entry of the folder that answers the name: the exact spelling first, else the first
// entry in sorted order that differs only in case.
QString FindEntry(const QString& folder, const QString& name)
{
    QDir directory(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (QFileInfo::exists(directory.filePath(name)))
        return name;
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot,
                                                    QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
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
                        found = QString(list[i]).compare(QString(c), cs) == 0;
                    }
                }
                if (found == negate)
                    return false;
                p = close + 1;
            }
        } else {
            if (QString(token).compare(QString(c), cs) != 0)
                return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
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
    for (const QString& part : parts) {
        QString name = part;
        if (resolving && part != u"." && part != u"..") {
            QString found = FindEntry(current, part);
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
    QDir directory(resolved.isEmpty() ? QStringLiteral(".") : resolved);
    // The file search's "*.*" takes every name, with or without a dot.
    const QString effective = pattern == u"*.*" ? QStringLiteral("*") : pattern;
    QStringList names;
    const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (IsHiddenName(entry.fileName()))
            continue;
        if (MatchesPattern(entry.fileName(), effective, Qt::CaseInsensitive))
            names.append(entry.fileName());
    }
    return names;
}

} // namespace platform
