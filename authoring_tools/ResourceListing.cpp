#include "authoring_tools/ResourceListing.h"

#include "authoring_tools/ResourceCategories.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/FileHelpers.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace authoring {

namespace {

bool IsIconType(const QString& type)
{
    return type == QLatin1String("ico") || type == QLatin1String("cur");
}

bool FitsAnyPattern(const QString& name, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern.startsWith(QLatin1String("*.")) && pattern.indexOf(u'*', 1) < 0 && pattern.indexOf(u'?') < 0) {
            if (NameFitsPatterns(name, pattern))
                return true;
        } else if (platform::MatchesPattern(name, pattern, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

void AddFiles(QList<ResourceEntry>& entries, QSet<QString>& keys, const QString& folder, const QString& patterns,
              platform::MessageRequests& problems)
{
    const QString resolved = platform::ResolvePath(folder);
    if (folder.isEmpty() || !QFileInfo(resolved).isDir()) {
        problems.append({QStringLiteral("Error"), QStringLiteral("Error displaying files list.\n\nPath not found: ") + folder,
                         platform::MessageIcon::Critical});
        return;
    }
    QStringList patternList;
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts))
        patternList.append(pattern.trimmed());
    const auto& application = storage::ApplicationPaths();
    const auto& project = storage::ProjectPaths();
    const bool iconFolder = folder == application.SoftwareIconsPath || folder == project.IconsPath;
    // One read of the folder: its visible files in name order, measured as they are listed.
    QFileInfoList files = QDir(resolved).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int blind = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a.fileName() < b.fileName();
    });
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (platform::IsHiddenName(name) || !FitsAnyPattern(name, patternList))
            continue;
        ResourceEntry entry;
        entry.name = name;
        entry.folder = folder;
        const qint64 bytes = file.size();
        entry.sizeText = storage::FileSizeText(bytes);
        entry.type = storage::GetLowerCaseExtension(name);
        entry.sizeKB = bytes / 1024;
        const QString key = storage::MakeKeyFromName(name.toLower());
        if (!keys.contains(key)) {
            keys.insert(key);
            entry.key = key;
        }
        entry.imageKey = (iconFolder || IsIconType(entry.type)) ? entry.fullPath() : entry.type;
        entries.append(entry);
    }
}

} // namespace

QList<ResourceEntry> ListCategoryFiles(int category, platform::MessageRequests& problems)
{
    QList<ResourceEntry> entries;
    QSet<QString> keys;
    for (const ListedFolder& listed : CategoryListingFolders(category))
        AddFiles(entries, keys, listed.folder, listed.patterns, problems);

    if (category == IconsCategory && storage::IsPortableTarget()) {
        const QString icons = storage::ProjectPaths().IconsPath;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const ResourceEntry& entry) {
                          return !platform::FileExists(icons + storage::RemoveExtension(entry.name) + QStringLiteral(".png"));
                      }),
                      entries.end());
    }

    qsizetype width = 0;
    for (const ResourceEntry& entry : entries)
        width = std::max(width, QString::number(entry.sizeKB).size());
    for (ResourceEntry& entry : entries)
        entry.paddedKB = QStringLiteral("%1").arg(entry.sizeKB, static_cast<int>(width), 10, QChar(u'0'));
    return entries;
}

double GetFolderSize(const QList<ResourceEntry>& entries)
{
    double total = 0;
    for (const ResourceEntry& entry : entries)
        total += static_cast<double>(entry.sizeKB);
    return (std::floor(total / 100) + 1) / 10;
}

QString FolderSizeText(double megabytes)
{
    return QStringLiteral("Folder size (uncompressed): ") + QLocale().toString(megabytes, 'g', 15) + QStringLiteral("MB");
}

SortState NextSort(SortState current, int clickedColumn)
{
    const bool sameColumn = current.column == PaddedSizeColumn ? clickedColumn == SizeColumn
                                                                 : clickedColumn == current.column;
    if (sameColumn)
        return {current.column, !current.descending};
    if (clickedColumn == SizeColumn)
        return {PaddedSizeColumn, true};
    return {clickedColumn, false};
}

} // namespace authoring
