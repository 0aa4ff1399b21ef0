/*
 * Walks the project's External folder for the files a package will not carry and turns the list
 * into a Continue or Cancel warning. ExternalFilesLeftOut does the disk work and yields sorted
 * relative paths; the other functions only build text from such a list, so they can run without a
 * project on disk. ExternalFilesWarning joins title and text into a request and leaves showing it
 * to the caller.
 */
#include "distribution/ExternalFilesLeftOut.h"

#include "platform/FileLookup.h"

#include <QDir>
#include <QDirIterator>

namespace distribution {

QStringList ExternalFilesLeftOut(const QString& projectPath, const WalkProgress& progress)
{
    QStringList files;
    const QString folder = platform::ResolveInFolder(projectPath, QStringLiteral("External"));
    const QDir external(folder);
    if (!external.exists())
        return files;
    // Folders are entries too, so that a tree of empty folders also reports as it goes.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    qsizetype looked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // The count covers folders and hidden entries too, and advances only when a callback was
        // given. Stopping here keeps what was found so far, so the caller gets a partial list,
        // still sorted.
        if (progress && ++looked % WalkReportEvery == 0 && !progress(looked))
            break;
        if (!it.fileInfo().isFile())
            continue;
        // Each part of the path is tested, so a visible file inside a hidden folder is left out as
        // well.
        const QString relative = external.relativeFilePath(path);
        bool hidden = false;
        for (const QString& part : relative.split(u'/'))
            hidden = hidden || platform::IsHiddenName(part);
        if (!hidden)
            files << relative;
    }
    files.sort(Qt::CaseInsensitive);
    return files;
}

QString ExternalFilesWarningTitle()
{
    return QStringLiteral("Warning! The External folder is not part of the package.");
}

QString ExternalFilesWarningText(const QStringList& files)
{
    if (files.isEmpty())
        return QString();
    const QString line = QStringLiteral("\\\\");
    QString text = QStringLiteral("The project that you are about to compile keeps %1 in its External folder. A package "
                                  "carries only the Areas, Config, Frames, FramesData and Icons folders (the \"create "
                                  "executable\" command installs the External folder with the game):")
                       .arg(files.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files.size()));
    text += line;
    // Names are appended after arg() has run, so a "%1" in a file name stays as it is. With 12
    // files, ten are named and the tail says "... and 2 more."; with exactly ten there is no tail.
    for (const QString& file : files.mid(0, ExternalFilesNamed))
        text += line + platform::WithoutLineBreakMarkers(file);
    if (files.size() > ExternalFilesNamed)
        text += line + QStringLiteral("... and %1 more.").arg(files.size() - ExternalFilesNamed);
    text += line + line
            + QStringLiteral("If you decide to continue anyway, the scripts that open these files will not find them "
                             "when the package is played.");
    return text;
}

platform::SkinnedMessageRequest ExternalFilesWarning(const QStringList& files)
{
    platform::SkinnedMessageRequest request;
    request.title = ExternalFilesWarningTitle();
    request.text = ExternalFilesWarningText(files);
    request.buttons = {QStringLiteral("Continue"), QStringLiteral("Cancel")};
    request.icon = platform::SkinnedIcon::Warning;
    request.placement = platform::SkinnedPlacement::BelowMainTitle;
    return request;
}

} // namespace distribution
