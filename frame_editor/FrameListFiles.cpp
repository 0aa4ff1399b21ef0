/*
 * Maps a frame name to the files that make up the frame on disk, and clones, renames and removes
 * them as a group. The settings file (".fme") stands for the frame itself: it decides whether the
 * frame exists, and it is handled apart from the set that FrameFileSet lists. Paths are put
 * together from the current project folders at each call, so nothing here outlives a change of
 * project. Failures are thrown as platform::Error, while a bad name comes back as a
 * FrameNameProblem that FrameNameProblemBox turns into a message.
 */
#include "frame_editor/FrameListFiles.h"

#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/FileHelpers.h"
#include "storage/FramePacking.h"
#include "storage/ProjectPaths.h"
#include "storage/Validation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace frame_editor {
namespace {

QString FolderPath(FrameFile::Folder folder)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    switch (folder) {
    case FrameFile::Thumbnails:
        return paths.ThumbnailsPath;
    case FrameFile::FramesData:
        return paths.FramesDataPath;
    case FrameFile::Frames:
        // Frames shares the return after the switch, which also gives any unlisted value a folder.
        break;
    }
    return paths.FramesPath;
}

// Accepts ASCII digits only; an empty view is not a number.
bool IsDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

struct Move {
    QString from;
    QString to;
};

// Undoes renames in reverse order; what cannot go back stays where it is.
void RenameBack(const QList<Move>& done)
{
    for (auto it = done.crbegin(); it != done.crend(); ++it)
        QFile::rename(it->to, it->from);
}

} // namespace

// Built once, on the first call. The order matters to DuplicateFrameFiles, which copies the first
// entry ahead of the settings file. ".fme" is left out because callers treat its absence as an
// error, while the files listed here may be missing.
const QList<FrameFile>& FrameFileSet()
{
    static const QList<FrameFile> set = [] {
        QList<FrameFile> files{{FrameFile::Frames, QStringLiteral(".lks")},
                               {FrameFile::Frames, QStringLiteral(".chn")},
                               {FrameFile::Thumbnails, QStringLiteral(".bmp")},
                               {FrameFile::Frames, QStringLiteral(".rwe")},
                               {FrameFile::Frames, QStringLiteral(".rwm")},
                               {FrameFile::FramesData, QStringLiteral(".dlg")}};
        for (int i = 0; i <= 5; ++i)
            files.append({FrameFile::FramesData, QStringLiteral(".fm%1").arg(i)});
        for (int i = 1; i <= 3; ++i)
            files.append({FrameFile::FramesData, QStringLiteral(".mr%1").arg(i)});
        return files;
    }();
    return set;
}

// The parts are joined without a separator, so the project folders must end with one.
QString FrameFilePath(const FrameFile& file, const QString& frame)
{
    return FolderPath(file.folder) + frame + file.extension;
}

QString FrameSettingsPath(const QString& frame)
{
    return storage::ProjectPaths().FramesPath + frame + QStringLiteral(".fme");
}

bool FrameExists(const QString& frame)
{
    return platform::FileExists(FrameSettingsPath(frame));
}

// Counts on from the number that ends the name and returns the first name that taken refuses.
// "Room07" gives head "Room" and number 7, so "Room08" is tried first; "Room9" keeps a width of
// one digit and goes on to "Room10". A name without such an ending, or shorter than three
// characters, is kept whole and gets "01".
QString ProposeCloneName(const QString& frame, const std::function<bool(const QString&)>& taken)
{
    QString head = frame;
    int number = 0;
    int digits = 2;
    if (frame.size() >= 3) {
        const QStringView lastTwo = QStringView(frame).right(2);
        const QStringView lastOne = QStringView(frame).right(1);
        // Zero doesn't count as a number to go on from: "Room00" fails both tests, stays whole as
        // the head, and the first proposal is "Room0001".
        if (IsDigits(lastTwo) && lastTwo.toInt() != 0) {
            head.chop(2);
            number = lastTwo.toInt();
        } else if (IsDigits(lastOne) && lastOne.toInt() != 0) {
            head.chop(1);
            number = lastOne.toInt();
            digits = 1;
        }
    }
    for (int k = number + 1; k <= 32767; ++k) {
        // The width is only a minimum, padded with zeros, so numbers past 99 simply grow longer.
        const QString name = head + QStringLiteral("%1").arg(k, digits, 10, QLatin1Char('0'));
        if (!taken(name))
            return name;
    }
    throw platform::Error(QStringLiteral("No free name is left for a copy of '%1'.").arg(frame));
}

// Invalid characters are tested first, so a name with both problems is reported for its
// characters.
FrameNameProblem CheckFrameName(const QString& name)
{
    if (storage::HasInvalidFileNameChars(name) != 0)
        return FrameNameProblem::InvalidCharacters;
    if (platform::IsHiddenName(name))
        return FrameNameProblem::StartsWithDot;
    return FrameNameProblem::None;
}

platform::MessageRequest FrameNameProblemBox(FrameNameProblem problem)
{
    switch (problem) {
    case FrameNameProblem::InvalidCharacters:
        return storage::InvalidFileNameCharsBox();
    case FrameNameProblem::StartsWithDot:
        return {QStringLiteral("Invalid Name"), QStringLiteral("A frame name cannot start with a dot."),
                platform::MessageIcon::Information};
    case FrameNameProblem::None:
        break;
    }
    // With no problem the box is an empty request, so callers should test for None before showing
    // it.
    return {};
}

// Works in three passes: list the files that exist, move leftovers out of the way, then rename.
// Nothing on disk changes until the list is complete, and a failure in either later pass undoes
// the steps done so far before throwing.
void RenameFrameFiles(const QString& oldName, const QString& newName)
{
    QList<Move> moves;
    const QString settings = platform::ResolvePath(FrameSettingsPath(oldName));
    if (!platform::FileExists(settings))
        throw platform::Error(QStringLiteral("The settings file of the frame '%1' is missing.").arg(oldName),
                              FrameSettingsPath(oldName));
    // The target is placed in the folder where the source was found, so the rename never crosses
    // folders.
    moves.append({settings, QFileInfo(settings).path() + u'/' + newName + QStringLiteral(".fme")});
    for (const FrameFile& file : FrameFileSet()) {
        const QString from = platform::ResolvePath(FrameFilePath(file, oldName));
        if (platform::FileExists(from))
            moves.append({from, QFileInfo(from).path() + u'/' + newName + file.extension});
    }

    // Leftovers that already carry a new name go aside first, so every target is free.
    QList<Move> asideDone;
    QString backup;
    for (const Move& move : moves) {
        const QString stale = platform::ResolvePath(move.to);
        // A target that is the source file itself, as when only the letter case of the name
        // changes on a case-insensitive disk, is no leftover and must not be moved aside.
        if (!platform::FileExists(stale) || QFileInfo(stale) == QFileInfo(move.from))
            continue;
        // The backup folder is made only for the first leftover; if its path comes back empty, the
        // test below stops the rename.
        if (backup.isEmpty())
            backup = storage::MakeTempBackupFolder();
        const QString target = backup + QFileInfo(stale).fileName();
        if (backup.isEmpty() || !QFile::rename(stale, target)) {
            RenameBack(asideDone);
            throw platform::Error(QStringLiteral("Unable to move the leftover file '%1' aside.").arg(stale), stale);
        }
        asideDone.append({stale, target});
    }

    QList<Move> done;
    for (const Move& move : moves) {
        // QFile::rename doesn't overwrite an existing file, which is why the targets had to be
        // cleared first.
        if (!QFile::rename(move.from, move.to)) {
            // The frame's files go back first, which frees the new names for the leftovers to
            // return to.
            RenameBack(done);
            RenameBack(asideDone);
            throw platform::Error(QStringLiteral("Unable to rename '%1' to '%2'.").arg(move.from, move.to), move.from);
        }
        done.append(move);
    }
}

void DuplicateFrameFiles(const QString& frame, const QString& clone)
{
    const FrameFile settings{FrameFile::Frames, QStringLiteral(".fme")};
    storage::CopyFileIfMissing(FrameFilePath(FrameFileSet().at(0), frame), FrameFilePath(FrameFileSet().at(0), clone));
    storage::CopyFileIfMissing(FrameFilePath(settings, frame), FrameFilePath(settings, clone));
    for (const FrameFile& file : FrameFileSet().mid(1))
        storage::CopyFileIfMissing(FrameFilePath(file, frame), FrameFilePath(file, clone));
    // Only the clone's settings file is checked, since a frame may lack any of the others.
    if (!FrameExists(clone))
        throw platform::Error(QStringLiteral("The settings file of '%1' could not be copied.").arg(frame),
                              FrameSettingsPath(clone));
}

// The settings file goes last, so FrameExists stays true while the others are being deleted. If it
// is missing, the error comes after those deletions, and they are not undone.
void RemoveFrameFiles(const QString& frame)
{
    for (const FrameFile& file : FrameFileSet())
        storage::DeleteFileIfExists(FrameFilePath(file, frame));
    const QString settings = platform::ResolvePath(FrameSettingsPath(frame));
    if (!platform::FileExists(settings))
        throw platform::Error(QStringLiteral("File not found"), FrameSettingsPath(frame));
    QFile file(settings);
    if (!file.remove())
        throw platform::Error(file.errorString(), settings);
}

} // namespace frame_editor
