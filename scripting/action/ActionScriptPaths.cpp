/*
 * Turns a file name given by a script into a full path, or refuses it. ResolveScriptFileName tests
 * the text of the name, chooses the folder it belongs to, looks the file up there and passes the
 * result through KeptInside, which checks the real location. ResolveScriptMediaFile leaves the
 * lookup and its warnings to storage::ResolveMediaFilePath.
 */
#include "scripting/action/ActionScriptPaths.h"

#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QStringList>

namespace scripting {

namespace {

// The text of the name decides little: a linked file or folder inside the game's folder may lead
// anywhere, so the path is kept only when its real path stays inside.
std::optional<QString> KeptInside(const QString& path)
{
    if (!platform::IsInsideFolder(path, storage::ProjectPaths().ProjectPath))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> ResolveScriptFileName(const QString& name, BareNameFolder bareNameFolder)
{
    const QString gameFolder = QDir::cleanPath(storage::ProjectPaths().ProjectPath);
    // Without a loaded project there is no folder to confine the name to, so every name is
    // refused.
    if (name.isEmpty() || storage::ProjectPaths().ProjectPath.isEmpty())
        return std::nullopt;
    QString path = platform::ToNativeSeparators(name);
    if (path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return std::nullopt;
    const QStringList parts = path.split(QLatin1Char('/'));
    // Whole components are compared, so "a..b.txt" passes while "pics/../a.txt" is refused even
    // though it would stay inside.
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return std::nullopt;
    }
    if (QDir::isAbsolutePath(path)) {
        const QString cleaned = QDir::cleanPath(path);
        // The added separator keeps sibling folders out: with the game in /games/demo, the path
        // /games/demo2/a.bmp shares the prefix but is refused.
        if (cleaned != gameFolder && !cleaned.startsWith(gameFolder + QLatin1Char('/')))
            return std::nullopt;
        return KeptInside(platform::ResolvePath(cleaned));
    }
    path = QDir::cleanPath(path);
    // Tested after cleaning, so "./a.txt" counts as a bare name too.
    if (!path.contains(QLatin1Char('/'))) {
        const QString folder = bareNameFolder == BareNameFolder::External ? storage::ProjectPaths().ExternalPath
                                                                           : storage::ProjectPaths().ProjectPath;
        return KeptInside(platform::ResolveInFolder(folder, path));
    }
    return KeptInside(platform::ResolveInFolder(storage::ProjectPaths().ProjectPath, path));
}

QString ResolveScriptMediaFile(const QString& name, platform::MessageRequests& problems)
{
    if (name.isEmpty())
        return QString();
    const QString path = platform::ToNativeSeparators(name);
    // The project path is joined without a separator, so it has to end with one.
    return storage::ResolveMediaFilePath(QDir::isAbsolutePath(path) ? path : storage::ProjectPaths().ProjectPath + path,
                                         problems);
}

QString OutsideGameFolderDescription()
{
    return platform::OutsideFolderDescription();
}

} // namespace scripting
