#include "distribution/StorageStandIns.h"

#include "distribution/DistributionError.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace distribution {
namespace {

struct MediaCode {
    const char* extension;
    int code;
    bool audioVideo;
};

// One fixed code per extension, shared by every writer and reader of compiled names.
constexpr MediaCode MediaCodes[] = {
    {".ico", 2, false}, {".cur", 3, false}, {".bmp", 4, false}, {".jpg", 5, false}, {".gif", 6, false},
    {".wmf", 7, false}, {".emf", 8, false},
    {".wav", 9, true}, {".mid", 10, true}, {".mp3", 11, true}, {".avi", 12, true}, {".wma", 13, true},
    {".mpg", 14, true}, {".mpe", 15, true}, {".m1v", 16, true}, {".wmv", 17, true}, {".ogg", 18, true},
    {".snd", 19, true}, {".rmi", 20, true}, {".mpa", 21, true}, {".mp2", 22, true}, {".asf", 23, true},
};

} // namespace

QString GetCompiledFileName(const QString& fileName, bool plainCode, bool audioVideo)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    const QString name = fileName.mid(slash + 1);
    if (name.size() < 5)
        return fileName;
    const QString extension = fileName.right(4).toLower();
    for (const MediaCode& media : MediaCodes) {
        if (extension != QLatin1String(media.extension) || (media.audioVideo && !audioVideo))
            continue;
        int number = media.code;
        if (!plainCode) {
            const QByteArray lead = platform::EncodeWindows1252(name.left(3).toLower());
            const int a1 = static_cast<uchar>(lead[0]);
            const int a2 = static_cast<uchar>(lead[1]);
            const int a3 = static_cast<uchar>(lead[2]);
            number += std::abs(a1 * (media.code % 3 + 1) - a2 + a3 * (media.code % 2 + 1));
        }
        return fileName.left(fileName.size() - 4) + QLatin1Char('.') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    }
    return fileName;
}

bool RemoveFolderTree(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(info.filePath());
    if (!info.exists())
        return true;
    // removeRecursively() removes links as links and does not descend through them.
    QDir(folder).removeRecursively();
    return !QFileInfo::exists(folder);
}

void CopyFolderInto(const QString& sourceFolder, const QString& targetFolder, const QString& copiedName)
{
    const QString source = QDir(sourceFolder).absolutePath();
    const QString target = QDir(targetFolder).absoluteFilePath(copiedName);
    const QString errorSource = QStringLiteral("CopyFolder()");
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The folder to copy does not exist"), source);
    if (!QDir().mkpath(target))
        throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The folder cannot be created"), target);
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            CopyFolderInto(entry.absoluteFilePath(), target, entry.fileName());
            continue;
        }
        const QString copy = target + QLatin1Char('/') + entry.fileName();
        QFile::remove(copy);
        QFile file(entry.absoluteFilePath());
        if (!file.copy(copy))
            throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The file cannot be copied: %1").arg(file.errorString()),
                                    entry.absoluteFilePath());
    }
}

} // namespace distribution
