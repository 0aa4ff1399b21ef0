#include "scripting/action/ActionScriptPaths.h"

#include "platform/FileLookup.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QStringList>

namespace scripting {

std::optional<QString> ResolveScriptFileName(const QString& name, BareNameFolder bareNameFolder)
{
    const QString gameFolder = QDir::cleanPath(storage::ProjectPaths().ProjectPath);
    if (name.isEmpty() || storage::ProjectPaths().ProjectPath.isEmpty())
        return std::nullopt;
    QString path = platform::ToNativeSeparators(name);
    if (path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return std::nullopt;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return std::nullopt;
    }
    if (QDir::isAbsolutePath(path)) {
        const QString cleaned = QDir::cleanPath(path);
        if (cleaned != gameFolder && !cleaned.startsWith(gameFolder + QLatin1Char('/')))
            return std::nullopt;
        return platform::ResolvePath(cleaned);
    }
    path = QDir::cleanPath(path);
    if (!path.contains(QLatin1Char('/'))) {
        const QString folder = bareNameFolder == BareNameFolder::External ? storage::ProjectPaths().ExternalPath
                                                                           : storage::ProjectPaths().ProjectPath;
        return platform::ResolveInFolder(folder, path);
    }
    return platform::ResolveInFolder(storage::ProjectPaths().ProjectPath, path);
}

QString OutsideGameFolderDescription()
{
    return QStringLiteral("Only files inside the game's folder can be used.");
}

} // namespace scripting
