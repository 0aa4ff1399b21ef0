#include "frame_editor/FramesWindowRules.h"

#include "platform/SettingsStore.h"
#include "storage/FileHelpers.h"
#include "storage/FrameFolders.h"
#include "storage/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace frame_editor {

QString FolderNodeKey(const QString& folder)
{
    return QStringLiteral("key_") + folder.toLower();
}

QString FrameRowKey(const QString& frame)
{
    return storage::MakeKeyFromName(frame.toLower());
}

bool IsFixedFolderKey(const QString& key)
{
    return key == RootFolderKey || key == DefaultFolderKey;
}

QStringList FrameRowKeys(const QStringList& frames)
{
    QSet<QString> taken;
    QStringList keys;
    keys.reserve(frames.size());
    for (const QString& frame : frames) {
        const QString key = FrameRowKey(frame);
        keys.append(taken.contains(key) ? QString() : key);
        taken.insert(key);
    }
    return keys;
}

QString ChooseSelectedFolder(const QString& stored, const QStringList& userFolderKeys)
{
    if (stored.isEmpty())
        return storage::AllFramesFolderName();
    if (stored.compare(storage::DefaultFolderName(), Qt::CaseInsensitive) == 0)
        return storage::DefaultFolderName();
    if (userFolderKeys.contains(FolderNodeKey(stored)))
        return stored.toLower();
    return storage::AllFramesFolderName();
}

int SavedViewStyle(const storage::FramesViewSettings& views)
{
    for (int i = 0; i < 4; ++i)
        if (views.view[i])
            return i + 1;
    return 0;
}

std::optional<int> SavedFramesWindowTwips(const QString& key)
{
    const platform::SettingsStore store;
    bool ok = false;
    const int value = store.GetSetting(QStringLiteral("Settings"), QStringLiteral("A"), key).toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

QRect PickerPlace(QPoint topLeft, QSize windowSize, std::optional<QRect> screenArea)
{
    QRect place(topLeft, QSize(windowSize.width(), std::max(1, windowSize.height() - 120)));
    if (screenArea) {
        const QRect& area = *screenArea;
        place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
        place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    }
    return place;
}

void DeleteThumbnailFiles(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (file.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
            storage::DeleteFileIfExists(file.filePath());
}

} // namespace frame_editor
