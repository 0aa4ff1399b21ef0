/*
 * Lays out a new project on disk and keeps the text in Config/Version. The folders come from the
 * shared ProjectPaths, which must be set before CreateNewProjectFolders or SaveProjectVersion is
 * called; ReadProjectVersion takes its folder as an argument and so works on any project. File
 * errors are caught here, and a failed version write becomes a box in the caller's list.
 */
#include "storage/ProjectFolder.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/Version.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFile>

namespace storage {
namespace {

void MakeOneFolder(const QString& path)
{
    if (!path.isEmpty())
        QDir().mkdir(path); // one level; an existing folder or a missing parent is ignored
}

void CopyApplicationIcons()
{
    const QString& appPath = ApplicationPaths().AppPath;
    const QString& iconsPath = ProjectPaths().IconsPath;
    // An empty path means there is no source or no target, and nothing is copied.
    if (appPath.isEmpty() || iconsPath.isEmpty())
        return;
    const QString source = platform::ResolveInFolder(appPath, "Icons") + u'/';
    for (const QString& name : platform::VisibleFiles(source, "*.*")) {
        const QString target = platform::ResolveInFolder(iconsPath, name);
        // QFile::copy refuses to overwrite, so an icon already there has to be removed first.
        if (QFile::exists(target))
            QFile::remove(target);
        QFile::copy(source + name, target);
    }
}

} // namespace

QString EditorVersionText()
{
    return platform::VersionCaptionText();
}

ProjectCreationSteps& CreationSteps()
{
    // One instance for the whole program: a step set through the returned reference is the one
    // that later calls run.
    static ProjectCreationSteps steps;
    return steps;
}

void CreateNewProjectFolders(platform::MessageRequests& problems)
{
    const ProjectPathState& paths = ProjectPaths();
    // MakeOneFolder creates a single level, so a parent has to stand before the folders inside it;
    // ProjectPath comes first.
    for (const QString* folder : {&paths.ProjectPath, &paths.FramesPath, &paths.FramesDataPath, &paths.AreasPath,
                                  &paths.IconsPath, &paths.ConfigPath, &paths.ExternalPath, &paths.ThumbnailsPath,
                                  &paths.RootPath, &paths.ComponentsPath})
        MakeOneFolder(*folder);
    CopyApplicationIcons();
    // A step that was not set is an empty function, and calling it would throw.
    if (CreationSteps().saveProjectSignature)
        CreationSteps().saveProjectSignature(problems);
    SaveProjectVersion(problems);
    try {
        platform::SequentialWriter().writeInteger(0).save(platform::ResolveInFolder(paths.ConfigPath, "Variables"));
    } catch (const platform::FileError&) {
        // a step that fails is left out; the project opens without a variables list
    }
}

void SaveProjectVersion(platform::MessageRequests& problems)
{
    try {
        // Thrown to reach the catch below, so a missing project gives the same box as a failed
        // write.
        if (ProjectPaths().ConfigPath.isEmpty())
            throw platform::FileError("Config/Version", "Saving", "no project is open");
        platform::SequentialWriter().writeString(EditorVersionText())
            .save(platform::ResolveInFolder(ProjectPaths().ConfigPath, "Version"));
    } catch (const platform::FileError&) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("Unable to modify the project files.\n\nPlease make sure that the project "
                                        "folder and files are not marked as \"Read-Only\"."),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
    }
}

QString ReadProjectVersion(const QString& folder)
{
    try {
        const QString path = platform::ResolveInFolder(folder, "Config/Version");
        // A missing file and a read error both give empty text, which the opening accepts without
        // a question.
        if (!platform::FileExists(path))
            return QString();
        return platform::SequentialReader::fromFile(path).readString();
    } catch (const platform::FileError&) {
        return QString();
    }
}

} // namespace storage
