/*
 * Splits and trims path texts by character position alone, with LastSeparator as the shared base
 * for separating folder from file name.
 */
#include "storage/PathHelpers.h"

namespace storage {
namespace {

qsizetype LastSeparator(const QString& path)
{
    // Gives -1 when there is no separator, so adding 1 yields 0: the whole text is the name and
    // the folder part is empty.
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

bool IsPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString ExtractFileName(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString GetFileNameOnly(const QString& path)
{
    return ExtractFileName(path);
}

QString GetFolderPart(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

QString GetLowerCaseExtension(const QString& fileName)
{
    return fileName.size() > 4 ? fileName.right(3).toLower() : QString();
}

QString RemoveExtension(const QString& fileName)
{
    return fileName.size() > 4 ? fileName.chopped(4) : fileName;
}

QString RemoveTrailingBackslash(const QString& path)
{
    // The minimum length keeps the root "/" whole.
    if (path.size() >= 3 && IsPathSeparator(path.back()))
        return path.chopped(1);
    return path;
}

QString EnsureTrailingBackslash(const QString& path)
{
    if (!path.isEmpty() && IsPathSeparator(path.back()))
        return path;
    return path + u'/';
}

} // namespace storage
