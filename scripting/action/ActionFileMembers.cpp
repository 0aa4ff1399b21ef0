// The members of "Action" that reach outside the scene: documents, addresses and mail, programs,
// pictures, folders, INI files, per-game parameters and the stored names of media files.
// Every file name a script passes stays inside the game's folder (ActionScriptPaths.h).
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "scripting/action/ActionGameLink.h"
#include "scripting/action/ActionMembers.h"
#include "scripting/action/ActionScriptPaths.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace scripting::members {
namespace {

QString OpenFileFailure(const QString& fileName, const QString& description)
{
    // The text begins with a space because ShowActionFailure puts it directly after the
    // introduction of the description.
    return QStringLiteral(" Error opening the file titled '") + fileName + QStringLiteral("'.\n\n") + description;
}

// The file that OpenFile and OpenExeFileAndWait are given, resolved as an outside file: none when
// the name is empty or leaves the game's folder (that is reported).
std::optional<QString> FileToOpen(ActionCall& call)
{
    const QString fileTitle = call.text(0);
    if (fileTitle.isEmpty())
        return std::nullopt;
    std::optional<QString> path = ResolveScriptFileName(fileTitle, BareNameFolder::External);
    // The refusal is reported here, so callers simply return when they get no path; a box of their
    // own would be a second one for the same failure.
    if (!path)
        ShowActionFailure(OpenFileFailure(fileTitle, OutsideGameFolderDescription()));
    return path;
}

QString ParameterKey(const QString& parameterName)
{
    // SaveParameter and LoadParameter must build the key the same way, or saved values are no
    // longer found: the parameter score is stored as _score in both.
    return QLatin1Char('_') + parameterName;
}

QString QuotedName(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The text up to its first line break: an INI line holds one value.
QString FirstLine(const QString& text)
{
    // Either character ends the line, so a value of one, CR, LF, two gives one, and a text that
    // starts with a break gives an empty value.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// A file pattern with '*' and '?' as the directory search reads them, without regard to case.
bool MatchesWildcards(const QString& name, const QString& pattern)
{
    const QRegularExpression expression(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(name);
    // The unanchored expression can match just part of a name, so the match must start at 0 and
    // cover the whole name. For the pattern *.txt and the name note.txt.bak the match is note.txt,
    // 8 of 12 characters, and the name is rejected.
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == name.size();
}

// The names in the folder that fit the pattern and the attribute mask: normal files always,
// folders with 16, hidden entries (dot-files) with 2. Sorted without regard to case.
QStringList DirectoryMatches(const QString& path, std::int16_t attributes)
{
    const QString folder = QFileInfo(path).path();
    // The last part of the path is the pattern and the rest is the folder to search. A path ending
    // in a slash has no last part and finds nothing.
    const QString pattern = QFileInfo(path).fileName();
    if (pattern.isEmpty())
        return {};
    // The mask is a sum of bits: 18 is 16 + 2 and turns on both folders and hidden entries, while
    // 0 leaves normal visible files. A hidden folder needs both bits, since it has to pass both
    // tests in the loop.
    const bool folders = (attributes & 16) != 0;
    const bool hidden = (attributes & 2) != 0;
    QStringList names;
    // The listing asks for every kind of entry and leaves the choice to the loop, so that what
    // counts as hidden is decided by IsHiddenName alone.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !folders)
            continue;
        if (platform::IsHiddenName(entry.fileName()) && !hidden)
            continue;
        if (MatchesWildcards(entry.fileName(), pattern))
            names.append(entry.fileName());
    }
    return names;
}

} // namespace

vb::Value SendEmail(ActionCall& call)
{
    const QString address = call.text(0);
    if (address.isEmpty())
        return {};
    // A false answer from the link is shown in a box; an exception is not caught here and goes on
    // to the caller.
    if (!call.link.OpenAddress(QStringLiteral("mailto:") + address))
        ShowActionFailure(QStringLiteral(" Error opening the default mail client to send email to: ") + address);
    return {};
}

vb::Value OpenURL(ActionCall& call)
{
    const QString address = call.text(0);
    if (address.isEmpty())
        return {};
    // Built from the address as the script wrote it, because target may be replaced by a resolved
    // file address below.
    const QString failure = QStringLiteral(" Error opening the following URL with the default browser:\n\n") + address;
    // An address that names a file of this computer follows the rule of the other file members.
    QString target = address;
    const bool fileAddress = address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    // Three forms count as local: a file: address, an absolute path, and a letter followed by a
    // colon, such as C:\a.txt, which is caught even where the system does not see it as absolute.
    // The size test protects at(1). Other addresses go to the link unchanged.
    if (fileAddress || QDir::isAbsolutePath(platform::ToNativeSeparators(address))
        || (address.size() > 1 && address.at(1) == QLatin1Char(':') && address.at(0).isLetter())) {
        const QString local = fileAddress ? QUrl(address).toLocalFile() : address;
        const std::optional<QString> path = ResolveScriptFileName(local, BareNameFolder::Game);
        if (!path) {
            ShowActionFailure(failure + QStringLiteral("\n\n") + OutsideGameFolderDescription());
            return {};
        }
        // The link is given the path that the rule returned, not the script's own spelling, so
        // what is opened is what was checked.
        target = QUrl::fromLocalFile(*path).toString();
    }
    if (!call.link.OpenAddress(target))
        ShowActionFailure(failure);
    return {};
}

vb::Value OpenFile(ActionCall& call)
{
    const std::optional<QString> path = FileToOpen(call);
    if (!path)
        return {};
    try {
        // The link can fail in two ways, by answering false or by throwing; both end in a box that
        // names the resolved path.
        if (!call.link.OpenLocalFile(*path))
            ShowActionFailure(OpenFileFailure(*path, QStringLiteral("The file could not be opened.")));
    } catch (const std::exception& failure) {
        ShowActionFailure(OpenFileFailure(*path, platform::ErrorText(failure)));
    }
    return {};
}

vb::Value OpenExeFileAndWait(ActionCall& call)
{
    const std::optional<QString> path = FileToOpen(call);
    if (!path)
        return {};
    // Remembered so that a timer which was already off before the call stays off after it.
    const bool frameTimerWasEnabled = call.link.FrameTimerEnabled();
    try {
        call.link.SetGameWindowEnabled(false);
        call.link.SetFrameTimerEnabled(false);
        // RunAndWait answers with an empty text on success and a description on failure. The game
        // window and frame timer stay off until it returns.
        const QString failure = call.link.RunAndWait(*path);
        if (!failure.isEmpty())
            ShowActionFailure(OpenFileFailure(*path, failure));
    } catch (const std::exception& failure) {
        ShowActionFailure(OpenFileFailure(*path, platform::ErrorText(failure)));
    }
    // Reached after a normal run and after a caught failure alike; placed inside the try, a throw
    // would leave the game window disabled and the frame timer stopped.
    call.link.SetGameWindowEnabled(true);
    call.link.SetFrameTimerEnabled(frameTimerWasEnabled);
    return {};
}

vb::Value LoadAPicture(ActionCall& call)
{
    // Read outside the try, so a value that is no object raises Type mismatch in the script
    // instead of a box.
    vb::Value control = call.object(0);
    const QString fileName = call.text(1);
    const QString path = storage::ProjectPaths().AreasPath + fileName;
    try {
        vb::Value picture;
        if (fileName.isEmpty()) {
            picture = call.link.LoadPicture(QString());
        } else {
            const QString found = call.mediaFile(path);
            // The lookup has already shown its missing-file warning, so the call ends quietly and
            // the control keeps its picture.
            if (!QFileInfo(found).isFile())
                return {};
            picture = call.link.LoadPicture(found);
        }
        // Nothing passes the check in object(), so it is tested here before the assignment. A
        // missing file has ended the call by then, and does so even when the control is Nothing.
        if (control.isNothing())
            throw vb::VbError(vb::ObjectVariableNotSet);
        call.link.AssignPicture(control, picture);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error loading the following picture:'\n") + path + QStringLiteral("'.\n\n")
                          + platform::ErrorText(failure));
    }
    return {};
}

vb::Value LoadGraphicFile(ActionCall& call)
{
    const QString fileName = call.text(0);
    const QString path = storage::ProjectPaths().AreasPath + fileName;
    try {
        // An empty name skips the media lookup, since path would then be the bare areas folder.
        if (fileName.isEmpty())
            return call.link.LoadPicture(QString());
        const QString found = call.mediaFile(path);
        // A missing file and a failed load both answer Nothing, so a script has one result to test
        // for; only the failed load adds a box here.
        if (!QFileInfo(found).isFile())
            return vb::Value::nothing();
        return call.link.LoadPicture(found);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error loading the following graphic file:'\n") + path
                          + QStringLiteral("'.\n\n") + platform::ErrorText(failure));
    }
    return vb::Value::nothing();
}

vb::Value GetPath(ActionCall& call)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    // Number 2 has no case of its own: it gets the external path through the default, as does any
    // number outside the list, such as 99 or -1.
    switch (call.integer(0)) {
    case 0: return TextValue(paths.ProjectPath);
    case 1: return TextValue(paths.RootPath);
    case 3: return TextValue(paths.ConfigPath);
    case 4: return TextValue(paths.AreasPath);
    case 5: return TextValue(paths.FramesPath);
    case 6: return TextValue(paths.FramesDataPath);
    case 7: return TextValue(paths.IconsPath);
    default: return TextValue(paths.ExternalPath);
    }
}

vb::Value SaveParameter(ActionCall& call)
{
    // The name is converted before the try because the failure text needs it; the value is
    // converted inside, where its failure is handled like a failed save.
    const QString name = call.text(0);
    try {
        const QString value = StringOfValue(call.any(1));
        // Values are kept under the project's name, so renaming a project cuts it off from the
        // parameters saved before.
        platform::SettingsStore().SaveSetting(QStringLiteral("Software"), storage::ProjectSettings().ProjectName,
                                              ParameterKey(name), value);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Unable to save the parameter named ") + QuotedName(name)
                          + QStringLiteral(". ") + platform::ErrorText(failure));
    }
    return {};
}

vb::Value LoadParameter(ActionCall& call)
{
    const QString name = call.text(0);
    try {
        const std::optional<QString> stored = platform::SettingsStore().ReadString(
            QStringLiteral("Software"), storage::ProjectSettings().ProjectName, ParameterKey(name));
        // A stored empty text counts as stored and wins over the default. The default is converted
        // only when nothing is stored, so a bad one goes unnoticed until then. A failure answers
        // an empty text, not the default.
        return TextValue(stored ? *stored : StringOfValue(call.any(1)));
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Unable to load the parameter named ") + QuotedName(name)
                          + QStringLiteral(". ") + platform::ErrorText(failure));
    }
    return TextValue(QString());
}

vb::Value ReadINI(ActionCall& call)
{
    const QString fileName = call.text(0);
    const QString section = call.text(1);
    const QString key = call.text(2);
    if (fileName.isEmpty() || section.isEmpty() || key.isEmpty())
        return TextValue(QString());
    const std::optional<QString> path = ResolveScriptFileName(fileName, BareNameFolder::External);
    if (!path) {
        ShowActionFailure(QStringLiteral(" Unable to read the INI file '") + fileName + QStringLiteral("'. ")
                          + OutsideGameFolderDescription());
        return TextValue(QString());
    }
    // A file that does not exist gives an empty text without a box, just like an empty argument;
    // only a refused path is reported.
    if (!platform::FileExists(*path))
        return TextValue(QString());
    return TextValue(platform::ReadINIValue(*path, section, key));
}

vb::Value WriteINI(ActionCall& call)
{
    const QString fileName = call.text(0);
    const QString section = call.text(1);
    const QString key = call.text(2);
    // Converted before the empty checks, so a value that cannot become text raises its error even
    // if nothing would be written.
    const QString value = StringOfValue(call.any(3));
    if (fileName.isEmpty() || section.isEmpty() || key.isEmpty())
        return {};
    const std::optional<QString> path = ResolveScriptFileName(fileName, BareNameFolder::External);
    if (!path) {
        ShowActionFailure(QStringLiteral(" Unable to write the INI file '") + fileName + QStringLiteral("'. ")
                          + OutsideGameFolderDescription());
        return {};
    }
    // A section or key holding a line break is refused by the writer, whose errors are ignored.
    platform::WriteINIValue(*path, section, key, FirstLine(value));
    return {};
}

vb::Value DDir(ActionCall& call)
{
    const QString pathName = call.text(0);
    const std::int16_t attributes = call.integer(1);
    // The search lives in the module between calls: a path starts one, an empty path continues it.
    // With matches a.txt and b.txt, the first call answers a.txt and sets next to 1, the second
    // answers b.txt, the third answers an empty text and resets the search, and a fourth raises an
    // error. The attributes are converted on every call but used only when a search starts.
    VBScriptActionModule::DirectorySearch& search = call.module.directorySearch();
    if (pathName.isEmpty()) {
        // Continuing a search that was never made, or that already reported its end.
        if (search.next < 0)
            throw vb::VbError(vb::InvalidProcedureCall);
        if (search.next >= search.matches.size()) {
            search = {};
            return TextValue(QString());
        }
        return TextValue(search.matches.at(search.next++));
    }
    const std::optional<QString> path = ResolveScriptFileName(pathName, BareNameFolder::Game);
    // A refused path leaves the earlier search in place, so an empty path after it still continues
    // that one.
    if (!path) {
        ShowActionFailure(QStringLiteral(" Unable to search for '") + pathName + QStringLiteral("'. ")
                          + OutsideGameFolderDescription());
        return TextValue(QString());
    }
    // The whole list is taken at once, so files added or deleted later do not change what the
    // following calls answer.
    search.matches = DirectoryMatches(*path, attributes);
    search.next = 0;
    if (search.matches.isEmpty()) {
        // Without a match the search is closed at once, and continuing it is an error rather than
        // a second empty text.
        search = {};
        return TextValue(QString());
    }
    return TextValue(search.matches.at(search.next++));
}

vb::Value GetEncryptedFileName(ActionCall& call)
{
    const QString name = call.text(0);
    // A relative name is looked for in the game's folder.
    auto exists = [](const QString& candidate) {
        const QString native = platform::ToNativeSeparators(candidate);
        return platform::FileExists(QDir::isAbsolutePath(native) ? native
                                                                 : storage::ProjectPaths().ProjectPath + native);
    };
    // The form with media names included is tried first, and the first candidate that exists wins.
    // The answer is the candidate as built, without the project folder that exists() puts before
    // relative names; if neither is found, the script gets its own name back.
    for (bool mediaToo : {true, false}) {
        const QString compiled = storage::GetCompiledFileName(name, false, mediaToo);
        if (exists(compiled))
            return TextValue(compiled);
    }
    return TextValue(name);
}

vb::Value CaptureFrame(ActionCall& call)
{
    call.link.CaptureFrame(call.object(0), call.boolean(1));
    return {};
}

vb::Value SaveAPicture(ActionCall& call)
{
    const vb::Value& picture = call.object(0);
    const QString fileName = call.text(1);
    if (fileName.isEmpty())
        throw vb::VbError(52);   // "Bad file name or number", as saving to no file fails
    const std::optional<QString> path = ResolveScriptFileName(fileName, BareNameFolder::Game);
    if (!path) {
        ShowActionFailure(QStringLiteral(" Unable to save the picture to the file '") + fileName + QStringLiteral("'. ")
                          + OutsideGameFolderDescription());
        return {};
    }
    // Not inside a try: a failed save reaches the caller as an error, unlike a refused path, which
    // only shows a box.
    call.link.SavePicture(picture, *path);
    return {};
}

} // namespace scripting::members
