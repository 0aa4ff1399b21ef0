#include "storage/ProjectFrames.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/GameFolderConfinement.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

namespace storage {

qint16 FrameExists(const QString& frameName)
{
    const QString& framesPath = ProjectPaths().FramesPath;
    // A frame name never holds a wildcard; such a name must not find some other frame.
    if (framesPath.isEmpty() || frameName.contains(u'*') || frameName.contains(u'?'))
        return platform::AnswerNo;
    const QString path = framesPath + frameName + QStringLiteral(".fme");
    return IsInsideGameFolder(path) && platform::FileExists(path) ? 0 : platform::AnswerNo;
}

qint32 CountProjectFrames()
{
    const QString& framesPath = ProjectPaths().FramesPath;
    if (ProjectSettings().ProjectName.isEmpty() || framesPath.isEmpty())
        return 0;
    return static_cast<qint32>(platform::VisibleFiles(framesPath, QStringLiteral("*.fme")).size());
}

} // namespace storage
