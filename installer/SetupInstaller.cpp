/*
 * Installs a game from an opened installer and removes it again with the help of a log.
 * InstallSetup creates the target, then passes the manifest's files to GameFolderInstall, which
 * takes their bytes from one sequential SetupDataReader; the uninstaller and the desktop entries
 * follow, and the log is written last. Two things are shared by reference along the way:
 * InstallRecord, with absolute paths, takes the work back when an exception is thrown, and the log
 * lines tell UninstallGame later what to delete.
 */
#include "installer/SetupInstaller.h"

#include "installer/DesktopIcon.h"
#include "installer/SetupScript.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/SafeFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace installer {
namespace {

const QString Step = QStringLiteral("Installing");

// What an install has done so far, so a failure can take it back.
class InstallRecord {
public:
    QStringList createdFolders;               // absolute, outermost first
    QStringList createdFiles;                 // absolute
    QList<QPair<QString, QString>> replaced;  // target, backup

    // Best effort: results are ignored, so one path that cannot be removed does not stop the rest.
    // Folders come last because rmdir takes only empty ones.
    void rollBack()
    {
        for (auto it = createdFiles.crbegin(); it != createdFiles.crend(); ++it)
            QFile::remove(*it);
        // The new file has to go first, since QFile::rename refuses to overwrite an existing
        // target.
        for (const auto& [target, backup] : replaced) {
            QFile::remove(target);
            QFile::rename(backup, target);
        }
        // Walking backwards removes the innermost folder first: with /a/b and /a/b/c recorded, c
        // goes before b. A folder that holds anything else stays.
        for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it)
            QDir().rmdir(*it);
    }
    // Gives up the way back by deleting the backups, so it may run only once nothing else in the
    // install can fail.
    void commit()
    {
        for (const auto& pair : replaced)
            QFile::remove(pair.second);
    }
};

// Written beside the target under a temporary name, which takes the target's name, but without a
// flush to disk: flushing here would also force out every file the install has just written, and
// a failure is undone anyway.
void WriteInstalledFile(const QString& path, const QByteArray& bytes)
{
    platform::AtomicFileWriter file(path, Step, platform::AtomicFileWriter::Durability::Unsynced);
    file.write(bytes);
    file.commit();
}

bool IsRegularFile(const QString& path)
{
    struct stat status {};
    // lstat looks at the link itself, so a symbolic link to a regular file gives false, as does a
    // missing path.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsRealFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Returns an empty array when the file cannot be opened or read. That never equals a 32-byte
// checksum, so installFile then treats the file as different and replaces it.
QByteArray HashFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    SetupSha256Hasher hash;
    QByteArray buffer(SetupChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            return {};
        if (got == 0)
            return hash.result();
        hash.addData(buffer.constData(), got);
    }
}

// Makes a text fit for a file name: ASCII letters, digits, dots and hyphens stay, and any other
// character becomes an underscore. "My Game: 2" gives "My_Game__2".
QString Slug(const QString& text)
{
    QString slug;
    for (const QChar c : text)
        slug += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : QChar(u'_');
    return slug;
}

// A desktop-entry string value: escapes that the format reads, no line break.
QString EntryValue(const QString& text)
{
    // A line break inside a value would start a new line of the entry, so control characters
    // become spaces: "A", newline, "B" gives "A B".
    QString value;
    for (const QChar c : text) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n' || c == u'\r' || c == u'\t' || c.unicode() < 32)
            value += u' ';
        else
            value += c;
    }
    return value;
}

// One Exec argument in double quotes, with the characters the format reserves escaped.
QString ExecArgument(const QString& argument)
{
    // This is the first of two levels of escaping. DesktopEntryText passes the joined command
    // through EntryValue, which doubles the backslashes added here: a$b becomes "a\$b" with its
    // quotes, then "a\\$b" in the file.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // In Exec a percent sign begins a field code such as %f, and a doubled one stands for the
        // character itself.
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

QStringList ReadLogLines(const QString& path)
{
    // Skipping empty parts drops the piece after the final line break that writeLog adds. What is
    // left must begin with the same header line that InstallSetup puts first.
    QStringList lines = QString::fromUtf8(platform::ReadWholeFileBytes(path)).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != QStringLiteral("VHUNINSTALL 1"))
        throw platform::FileError(path, QStringLiteral("Reading"), QStringLiteral("This is not an uninstall log of ours."));
    lines.removeFirst();
    return lines;
}

// Folder must end in a slash, as the name is simply appended. An existing entry is moved aside and
// put on record before the new one is written, so a failing write still gets the old entry back.
void WriteEntry(const QString& folder, const QString& fileName, const QString& text, InstallRecord& record, QStringList& log)
{
    const QString path = folder + fileName;
    // Tested before exists(), which follows links and would report a dangling link as nothing
    // there.
    if (QFileInfo(path).isSymLink())
        throw platform::FileError(path, Step, QStringLiteral("A link is in the way; links are not followed"));
    const bool existed = QFileInfo::exists(path);
    if (existed) {
        const QString backup = path + QStringLiteral(".vhbackup");
        QFile::remove(backup);
        if (!QFile::rename(path, backup))
            throw platform::FileError(path, Step, QStringLiteral("The old entry cannot be replaced"));
        record.replaced.append({path, backup});
    }
    WriteInstalledFile(path, text.toUtf8());
    if (!existed)
        record.createdFiles << path;
    // The name alone is logged; UninstallGame looks it up in the applications folder rather than
    // in the game folder.
    log << QStringLiteral("entry\t") + fileName;
}

// The target and its missing parents, so a failure leaves no empty folder behind.
void CreateTarget(const QString& target, InstallRecord& record)
{
    QStringList missing;
    // Collected before mkpath, since afterwards all of them exist. For /a/b/c with only /a present
    // this yields /a/b, then /a/b/c, the outermost-first order that rollBack relies on.
    for (QString folder = target; !QFileInfo::exists(folder) && folder != QDir::rootPath(); folder = QFileInfo(folder).path())
        missing.prepend(folder);
    if (!QDir().mkpath(target))
        throw platform::FileError(target, Step, QStringLiteral("The folder cannot be created"));
    record.createdFolders << missing;
    // mkpath also succeeds on a link that leads to a folder, so the target is looked at once more
    // without following links.
    if (!IsRealFolder(target))
        throw platform::FileError(target, Step, QStringLiteral("The destination is not a folder"));
}

// What an install writes in the game folder, recorded for the rollback and the uninstall log.
class GameFolderInstall {
public:
    // Keeps references to the record and the log, so both must outlive this object. The target
    // must be a clean absolute path without a trailing slash, because prepareFolder cuts it off by
    // length.
    GameFolderInstall(const QString& target, InstallRecord& record, QStringList& log)
        : target_(target), writer_(target), record_(record), log_(log) {}

    void prepareFolder(const QString& relativePath)
    {
        for (const QString& folder : writer_.prepareFolder(relativePath)) {
            record_.createdFolders << folder;
            // Turns the absolute path into a relative one: with the target /g/Game, the folder
            // /g/Game/data/maps is logged as data/maps.
            log_ << QStringLiteral("dir\t") + folder.mid(target_.size() + 1);
        }
    }

    // Installs one file from the data, which is read (and checked) even when the file is skipped.
    void installFile(const SetupManifestFile& f, SetupDataReader& data)
    {
        const qsizetype slash = f.path.lastIndexOf(u'/');
        if (slash > 0)
            prepareFolder(f.path.left(slash));
        const QString path = writer_.prepareFile(f.path);
        const bool exists = QFileInfo::exists(path);
        // The first flag keeps whatever file is there. The second, despite its name, compares no
        // dates or versions: the file is skipped when its size and SHA-256 equal those in the
        // manifest, and the size test spares hashing a file that cannot match.
        bool skip = exists && (f.flags & FlagOnlyIfDoesntExist);
        if (exists && !skip && (f.flags & FlagSkipIfSameOrOlder))
            skip = QFileInfo(path).size() == f.size && HashFile(path) == f.sha256;
        // Written beside the target under a temporary name, which takes the target's name once
        // its checksum holds (no flush to disk per file: a failure is undone by the rollback).
        std::optional<platform::AtomicFileWriter> out;
        if (!skip)
            out.emplace(path, Step, platform::AtomicFileWriter::Durability::Unsynced);
        // The data reader checks every chunk's SHA-256 as it reads it.
        QByteArray buffer;
        // The data is one continuous stream, so the bytes of a skipped file must be consumed too,
        // or the next file would begin with them. A file of size 0 skips the loop and is created
        // empty by commit.
        for (qint64 left = f.size; left > 0;) {
            buffer.resize(0); // keeps its capacity for the next piece
            const qint64 take = qMin<qint64>(left, SetupChunkSize);
            data.read(take, buffer);
            left -= take;
            if (out)
                out->write(buffer);
        }
        if (skip)
            return;
        // The old file is moved only after all new bytes have been read, so damaged data leaves it
        // in place. A leftover backup is deleted first because rename does not overwrite.
        if (exists) {
            const QString backup = path + QStringLiteral(".vhbackup");
            QFile::remove(backup);
            if (!QFile::rename(path, backup))
                throw platform::FileError(path, Step, QStringLiteral("The old file cannot be replaced"));
            // Recorded before commit, so that a commit that throws still gets the old file
            // restored.
            record_.replaced.append({path, backup});
        }
        out->commit();
        // Any execute bit in the manifest's mode selects 0x7755, which in Qt's flags is rwxr-xr-x;
        // otherwise 0x6644 gives rw-r--r--. A mode of 0744 therefore becomes 0755.
        QFile::setPermissions(path, f.mode & 0111 ? QFileDevice::Permissions(0x7755) : QFileDevice::Permissions(0x6644));
        if (!exists)
            record_.createdFiles << path;
        if (!(f.flags & FlagNeverUninstall))
            log_ << QStringLiteral("file\t") + f.path;
    }

    // The uninstaller: the installer program alone.
    void writeUninstaller(const OpenedSetup& setup)
    {
        QFile self(setup.path);
        if (!self.open(QIODevice::ReadOnly))
            throw platform::FileError(setup.path, Step, self.errorString());
        const QString uninstaller = writer_.prepareFile(UninstallerName());
        const bool existed = QFileInfo::exists(uninstaller);
        // The first programSize bytes are the program whose hash OpenSetup compared; the game
        // data, manifest and trailer behind it are left out.
        WriteInstalledFile(uninstaller, self.read(setup.trailer.programSize));
        QFile::setPermissions(uninstaller, QFileDevice::Permissions(0x7755));
        if (!existed)
            record_.createdFiles << uninstaller;
    }

    // The icon file a desktop entry names: the game's own where a desktop shows it, else a PNG of
    // it installed beside it; the original's name when it holds no picture that can be read.
    QString installDesktopIcon(const QString& iconFile)
    {
        if (iconFile.isEmpty() || IsDesktopIconFormat(iconFile))
            return iconFile;
        // Reads the icon from the target folder, so the game's files must be installed by now.
        const QByteArray png = DesktopIconPng(target_ + u'/' + iconFile);
        if (png.isEmpty())
            return iconFile;
        // The suffix is added to the full name, so game.ico gives game.ico.png and leaves a
        // game.png of the game's own alone.
        const QString pngFile = iconFile + QStringLiteral(".png");
        const QString path = writer_.prepareFile(pngFile);
        const bool existed = QFileInfo::exists(path);
        WriteInstalledFile(path, png);
        if (!existed)
            record_.createdFiles << path;
        log_ << QStringLiteral("file\t") + pngFile;
        return pngFile;
    }

    // Must come after every step that adds log lines, because later ones would not reach the disk
    // and UninstallGame would not know of them.
    void writeLog()
    {
        const QString logPath = writer_.prepareFile(UninstallLogName());
        const bool logExisted = QFileInfo::exists(logPath);
        WriteInstalledFile(logPath, (log_.join(u'\n') + u'\n').toUtf8());
        if (!logExisted)
            record_.createdFiles << logPath;
    }

private:
    QString target_;
    platform::SafeFolderWriter writer_;
    InstallRecord& record_;
    QStringList& log_;
};

// The desktop entries of the game's icons and of its uninstaller, in the applications folder.
void WriteDesktopEntries(const SetupManifest& m, const QString& target, GameFolderInstall& game, InstallRecord& record,
                         QStringList& log)
{
    const QString applications = UserApplicationsFolder();
    if (!m.icons.isEmpty() || m.alwaysCreateUninstallIcon) {
        QStringList missing;
        // cleanPath drops the trailing slash. With it, QFileInfo::path() would return the same
        // folder once more, and the folder would be listed twice.
        for (QString folder = QDir::cleanPath(applications); !QFileInfo::exists(folder) && folder != QDir::rootPath();
             folder = QFileInfo(folder).path())
            missing.prepend(folder);
        if (!QDir().mkpath(applications))
            throw platform::FileError(applications, Step, QStringLiteral("The applications folder cannot be created"));
        record.createdFolders << missing;
    }
    // The group keeps the entries of different games apart: group "My Game" and icon "Play" give
    // vh-My_Game-Play.desktop.
    const QString group = Slug(m.defaultGroupName.isEmpty() ? m.appName : m.defaultGroupName);
    for (const SetupManifestIcon& icon : m.icons) {
        const QString program = target + u'/' + icon.filename;
        // A target without the owner's execute permission, such as a manual, is opened through
        // xdg-open. This reads the permissions that installFile set, so the files must be in place
        // first.
        const bool document = !(QFileInfo(program).permissions() & QFileDevice::ExeOwner);
        const QString iconFile = game.installDesktopIcon(icon.iconFilename);
        WriteEntry(applications, QStringLiteral("vh-%1-%2.desktop").arg(group, Slug(icon.name)),
                   DesktopEntryText(icon.name, program, {}, icon.workingDir.isEmpty() ? target : target + u'/' + icon.workingDir,
                                    iconFile.isEmpty() ? QString() : target + u'/' + iconFile, document),
                   record, log);
    }
    if (m.alwaysCreateUninstallIcon) {
        WriteEntry(applications, QStringLiteral("vh-%1-uninstall.desktop").arg(group),
                   DesktopEntryText(QStringLiteral("Uninstall ") + m.appName, target + u'/' + UninstallerName(),
                                    {QStringLiteral("--uninstall")}, target, QString(), false),
                   record, log);
    }
}

} // namespace

// A relative XDG_DATA_HOME is ignored like an unset one. The result ends in a slash, and callers
// append names to it directly.
QString UserProgramsFolder()
{
    QString folder = qEnvironmentVariable("XDG_DATA_HOME");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(folder) + u'/';
}

QString UserApplicationsFolder() { return UserProgramsFolder() + QStringLiteral("applications/"); }

QString ExpandDefaultDir(const QString& defaultDirName)
{
    // Drops four characters without looking at them, so the text must begin with "{pf}". "{pf}/My
    // Game" leaves "/My Game", and the loop below strips the slash.
    QString rest = defaultDirName.mid(4);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    // A remainder that is refused as a relative path falls back to a folder named Game.
    if (platform::ConfinedRelativePath(rest).isEmpty())
        return UserProgramsFolder() + QStringLiteral("Game");
    return UserProgramsFolder() + rest;
}

// Both names are fixed, so UninstallGame can find and delete these two files without log lines for
// them.
QString UninstallLogName() { return QStringLiteral("unins000.dat"); }
QString UninstallerName() { return QStringLiteral("unins000"); }

QString DesktopEntryText(const QString& name, const QString& program, const QStringList& arguments,
                         const QString& workingDir, const QString& icon, bool opensDocument)
{
    QStringList exec;
    if (opensDocument)
        exec << QStringLiteral("xdg-open");
    exec << ExecArgument(program);
    for (const QString& argument : arguments)
        exec << ExecArgument(argument);
    // The two-argument form of arg() fills both places in one pass, so a "%2" inside a game's name
    // is not replaced by the command.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(EntryValue(name), EntryValue(exec.join(u' ')));
    if (!workingDir.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(EntryValue(workingDir));
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(EntryValue(icon));
    text += QStringLiteral("Terminal=false\nCategories=Game;\n");
    return text;
}

void InstallSetup(const OpenedSetup& setup, const QString& targetFolder, const InstallProgress& progress)
{
    const SetupManifest& m = setup.manifest;
    InstallRecord record;
    QStringList log{QStringLiteral("VHUNINSTALL 1")};
    // Desktop entries need absolute paths, and the clean form is what GameFolderInstall expects of
    // its target.
    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    try {
        CreateTarget(target, record);
        GameFolderInstall game(target, record, log);
        for (const QString& dir : m.dirs)
            game.prepareFolder(dir);
        SetupDataReader data(setup);
        qint64 total = 0;
        for (const SetupManifestFile& f : m.files)
            total += f.size;
        qint64 done = 0;
        // The reader has no notion of files, so this loop must follow the manifest's order from
        // the first file on. Percentages count the bytes finished before the current file: 100 of
        // 400 shows 25, and a total of 0 shows 100.
        for (const SetupManifestFile& f : m.files) {
            if (progress.file)
                progress.file(f.path, total > 0 ? int(done * 100 / total) : 100);
            game.installFile(f, data);
            done += f.size;
        }
        game.writeUninstaller(setup);
        WriteDesktopEntries(m, target, game, record, log);
        for (const SetupManifestDelete& d : m.uninstallDelete)
            log << (d.dirIfEmpty ? QStringLiteral("delete-dirifempty\t") : QStringLiteral("delete-files\t")) + d.name;
        game.writeLog();
        if (progress.file)
            progress.file(QString(), 100);
        record.commit();
    } catch (...) {
        // The reader and the file writers were destroyed on leaving the try block, so the reading
        // thread has ended before files are removed. An exception from the progress callback ends
        // here as well.
        record.rollBack();
        throw;
    }
}

void UninstallGame(const QString& gameFolder)
{
    const QString folder = QDir::cleanPath(QDir(gameFolder).absolutePath());
    const QString logPath = folder + u'/' + UninstallLogName();
    // Throws before anything is deleted when the log is missing or has another header.
    const QStringList lines = ReadLogLines(logPath);
    QStringList dirs;
    QStringList dirsIfEmpty;
    const QString applications = UserApplicationsFolder();
    // Gives an absolute path only when the logged path is already in its confined, plain form.
    // Otherwise the result is empty and the line is passed over.
    auto confined = [&](const QString& relative) { return platform::ConfinedRelativePath(relative) == relative ? folder + u'/' + relative : QString(); };
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString kind = line.left(tab);
        const QString value = tab < 0 ? QString() : line.mid(tab + 1);
        if (kind == QStringLiteral("file") || kind == QStringLiteral("delete-files")) {
            const QString path = confined(value);
            if (!path.isEmpty() && IsRegularFile(path))
                QFile::remove(path);
        } else if (kind == QStringLiteral("dir")) {
            const QString path = confined(value);
            if (!path.isEmpty())
                dirs << path;
        } else if (kind == QStringLiteral("entry")) {
            // The name must be a plain .desktop file name without a slash, which keeps the
            // deletion inside the applications folder itself.
            if (!value.contains(u'/') && value.endsWith(QStringLiteral(".desktop")) && !platform::ConfinedRelativePath(value).isEmpty()
                && IsRegularFile(applications + value))
                QFile::remove(applications + value);
        } else if (kind == QStringLiteral("delete-dirifempty")) {
            dirsIfEmpty << (value.isEmpty() ? folder : confined(value));
        }
    }
    // A subfolder's path is longer than its parent's, so sorting by length puts /g/a/b before /g/a
    // and the parent can be empty when its turn comes.
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& dir : dirs) {
        if (IsRealFolder(dir))
            QDir().rmdir(dir);
    }
    // On Linux a running program can be unlinked, so this works even when the uninstaller itself
    // is running.
    QFile::remove(folder + u'/' + UninstallerName());
    QFile::remove(logPath);
    // Has to wait until the uninstaller and the log are gone: an empty name in the log stands for
    // the game folder itself, which would not be empty before.
    for (const QString& dir : dirsIfEmpty) {
        if (!dir.isEmpty() && IsRealFolder(dir))
            QDir().rmdir(dir);
    }
    if (IsRealFolder(folder))
        QDir().rmdir(folder);
}

} // namespace installer
