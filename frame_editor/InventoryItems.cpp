#include "frame_editor/InventoryItems.h"

#include "platform/TextCodec.h"
#include "storage/FileHelpers.h"
#include "storage/SafeNames.h"

#include <QFile>
#include <QFileInfo>

namespace frame_editor {

namespace {

// The name with the characters an item file cannot store replaced.
QString StorableName(const QString& name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name)
        result += (c == u'"' || !platform::IsWindows1252(QString(c))) ? QChar(u'_') : c;
    return result;
}

bool SameContent(const QString& a, const QString& b)
{
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (infoA.size() != infoB.size())
        return false;
    QFile fileA(a);
    QFile fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 16;
    while (!fileA.atEnd()) {
        if (fileA.read(Chunk) != fileB.read(Chunk))
            return false;
    }
    return true;
}

} // namespace

bool ItemFileExists(const QString& areasPath, const QString& itemName)
{
    const QString path = storage::PathOfPlainName(areasPath, itemName + QStringLiteral(".obj"));
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString PlaceItemPicture(const QString& source, const QString& areasPath)
{
    const QString title = StorableName(QFileInfo(source).fileName());
    const QString base = QFileInfo(title).completeBaseName();
    const QString suffix = QFileInfo(title).suffix();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? title
                                    : base + u'_' + QString::number(n) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        const QString target = storage::PathOfPlainName(areasPath, name);
        if (target.isEmpty())
            return name;
        const QFileInfo existing(target);
        if (!existing.exists()) {
            storage::CopyFileIfMissing(source, target);
            return name;
        }
        if (existing.isFile() && SameContent(source, target))
            return existing.fileName();
    }
}

} // namespace frame_editor
