/*
 * Clears out unpack folders that no running editor owns by claiming each candidate, removing it
 * and releasing the claim.
 */
#include "distribution/LeftOverUnpackFolders.h"

#include "distribution/QuietFolders.h"
#include "platform/FolderOwnership.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace distribution {

QStringList RemoveLeftOverUnpackFolders(const QString& sharedTempPath)
{
    QStringList removed;
    if (sharedTempPath.isEmpty())
        return removed;
    const QDir shared(sharedTempPath);
    static const QRegularExpression unpackName(QStringLiteral("^(\\d{5})(\\.lock)?$"));
    // The folder "00042" and its "00042.lock" give one number, so the pair is handled once.
    QSet<QString> numbers;
    for (const QString& entry : shared.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = unpackName.match(entry);
        if (match.hasMatch())
            numbers.insert(match.captured(1));
    }
    QStringList sorted = numbers.values();
    sorted.sort();
    for (const QString& number : sorted) {
        const QString folder = shared.absoluteFilePath(number);
        // Claiming first keeps a running editor's folder, and one an editor is about to make.
        if (!platform::ClaimFolder(folder))
            continue;
        // A lone lock file gets this far without a folder and must not be reported. The link test
        // is needed because exists() follows links and denies a dangling one.
        const bool existed = QFileInfo(folder).exists() || QFileInfo(folder).isSymLink();
        if (RemoveWholeFolder(folder) && existed)
            removed.append(folder);
        platform::ReleaseFolder(folder);
    }
    return removed;
}

} // namespace distribution
