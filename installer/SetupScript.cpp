/*
 * Turns the text of an installer script into a SetupScript, refusing what it does not know at the
 * first offending line. ParseSetupScript walks the lines once and remembers the current section,
 * so an entry means something only after its section header. A LineParser made for the line splits
 * an entry into parameters and throws errors that carry the script path and line number. Paths
 * written with "{app}" or "{group}" then go through AppRelativePath or GroupRelative, so the lists
 * in the result hold relative names without those prefixes. ReadSetupScript does the same from a
 * file and turns a read failure into the same exception type.
 */
#include "installer/SetupScript.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/SafeFolderWriter.h"
#include "platform/TextCodec.h"

#include <QSet>

namespace installer {
namespace {

// Lower case, because a header is lower-cased before the lookup. A name added here also needs a
// row in Parameters and a branch in ParseSetupScript, whose last else takes whatever section is
// left as uninstalldelete.
const QStringList Sections = {QStringLiteral("setup"), QStringLiteral("dirs"), QStringLiteral("files"),
                              QStringLiteral("icons"), QStringLiteral("run"), QStringLiteral("uninstalldelete")};

// Only the names are checked against this set; the values are stored as text, without a look at
// their form.
const QSet<QString> Directives = {
    QStringLiteral("bits"), QStringLiteral("appname"), QStringLiteral("appvername"), QStringLiteral("appcopyright"),
    QStringLiteral("defaultdirname"), QStringLiteral("defaultgroupname"), QStringLiteral("minversion"),
    QStringLiteral("alwayscreateuninstallicon"), QStringLiteral("sourcedir"), QStringLiteral("backcolor"),
    QStringLiteral("diskspanning"), QStringLiteral("disksize"), QStringLiteral("licensefile"),
    QStringLiteral("infobeforefile"), QStringLiteral("infoafterfile"), QStringLiteral("messagesfile")};

// The parameters that each entry section accepts.
const QMap<QString, QSet<QString>> Parameters = {
    {QStringLiteral("dirs"), {QStringLiteral("name")}},
    {QStringLiteral("files"), {QStringLiteral("source"), QStringLiteral("destdir"), QStringLiteral("destname"),
                               QStringLiteral("copymode"), QStringLiteral("flags")}},
    {QStringLiteral("icons"), {QStringLiteral("name"), QStringLiteral("filename"), QStringLiteral("workingdir"),
                               QStringLiteral("iconfilename")}},
    {QStringLiteral("run"), {QStringLiteral("filename")}},
    {QStringLiteral("uninstalldelete"), {QStringLiteral("type"), QStringLiteral("name")}},
};

// Splits one entry line and ties its errors to that line.
class LineParser {
public:
    LineParser(const QString& path, int line) : path_(path), line_(line) {}

    // Never returns, so the code after a failed check may rely on the condition, such as a colon
    // having been found.
    [[noreturn]] void fail(const QString& what) const { throw SetupScriptError(path_, line_, what); }

    // "Name: value; Name: "quoted ""value"""" into lower-case names and values.
    QMap<QString, QString> parameters(const QString& text, const QSet<QString>& allowed) const
    {
        QMap<QString, QString> result;
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            while (i < n && text[i].isSpace())
                ++i;
            // Reached when only spaces follow the last ";", so "Name: a; " is accepted as one
            // parameter.
            if (i >= n)
                break;
            // The search does not stop at ";". In "Foo; Name: x" the name becomes "foo; name",
            // which is then refused as unknown.
            const qsizetype colon = text.indexOf(u':', i);
            if (colon < 0)
                fail(QStringLiteral("a parameter name must be followed by \":\""));
            const QString name = text.mid(i, colon - i).trimmed().toLower();
            if (!allowed.contains(name))
                fail(QStringLiteral("unknown parameter \"%1\"").arg(text.mid(i, colon - i).trimmed()));
            // QMap::insert would silently replace the first value, so a repeat has to be caught
            // before the insert.
            if (result.contains(name))
                fail(QStringLiteral("the parameter \"%1\" is given twice").arg(name));
            i = colon + 1;
            while (i < n && text[i].isSpace())
                ++i;
            QString value;
            // Inside quotes a ";" is plain text and spaces are kept. A doubled quote stands for
            // one quote and a single one ends the value: "a ""b""" is read as a "b", its last
            // quote being the closing one.
            if (i < n && text[i] == u'"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            value += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    value += text[i++];
                }
                if (!closed)
                    fail(QStringLiteral("a quoted value is not closed"));
                while (i < n && text[i].isSpace())
                    ++i;
                // After the closing quote only spaces may come before the ";" or the end of the
                // line; other text would otherwise be read as part of the next name.
                if (i < n && text[i] != u';')
                    fail(QStringLiteral("\";\" expected after the value of \"%1\"").arg(name));
            } else {
                // An unquoted value runs to the next ";" or, when there is none, to the end of the
                // line, and loses its outer spaces. A quote further inside it is an ordinary
                // character.
                const qsizetype end = text.indexOf(u';', i);
                value = text.mid(i, end < 0 ? n - i : end - i).trimmed();
                i = end < 0 ? n : end;
            }
            // Here i stands on the ";" or at the end of the text; stepping over the separator lets
            // the next round begin at a name.
            if (i < n && text[i] == u';')
                ++i;
            result.insert(name, value);
        }
        return result;
    }

    // An empty value counts as missing, so Name: "" is refused too. The name is passed in the
    // script's spelling for the message and lower-cased for the lookup.
    QString required(const QMap<QString, QString>& parameters, const char* name) const
    {
        const QString key = QString::fromLatin1(name).toLower();
        if (!parameters.contains(key) || parameters.value(key).isEmpty())
            fail(QStringLiteral("the parameter \"%1\" is missing").arg(QString::fromLatin1(name)));
        return parameters.value(key);
    }

private:
    // Held by reference: the path must outlive the parser. The functions here build the parser as
    // a local from their own path argument, which keeps to that.
    const QString& path_;
    int line_;
};

// Compares whole path parts, with either slash as separator: "a..b" passes, while "a\..\b" is
// found. Parts are trimmed first, so ".. " with a trailing space counts as well.
bool HasParentReference(const QString& path)
{
    const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
    for (const QString& part : parts) {
        if (part.trimmed() == QStringLiteral(".."))
            return true;
    }
    return false;
}

// "{group}\Name" into "Name".
QString GroupRelative(const LineParser& parser, const QString& value)
{
    const QString prefix = QStringLiteral("{group}");
    // The length test comes before the indexing and keeps it in range. It also asks for at least
    // one character after the slash: "{group}\" has 8 characters, which is 7 + 1, and is refused.
    if (!value.startsWith(prefix, Qt::CaseInsensitive) || value.size() <= prefix.size() + 1
        || (value[prefix.size()] != u'\\' && value[prefix.size()] != u'/'))
        parser.fail(QStringLiteral("a shortcut must lie in \"{group}\": \"%1\"").arg(value));
    const QString name = value.mid(prefix.size() + 1);
    if (name.contains(u'\\') || name.contains(u'/') || HasParentReference(name) || name.trimmed().isEmpty())
        parser.fail(QStringLiteral("a shortcut name must be one plain name: \"%1\"").arg(value));
    return name;
}

} // namespace

// An empty result means the game folder itself, not a failure, so callers that need a file must
// test for it. For example "{app}\Frames\" becomes "/Frames/" after the prefix is cut and the
// slashes are turned, then "Frames".
QString AppRelativePath(const QString& scriptPath, int line, const QString& value, const QString& what)
{
    const LineParser parser(scriptPath, line);
    if (HasParentReference(value))
        parser.fail(QStringLiteral("\"..\" is not allowed in %1: \"%2\"").arg(what, value));
    // The prefix test below would refuse this as well; testing it first gives a message that says
    // why.
    if (value.startsWith(QStringLiteral("{sys}"), Qt::CaseInsensitive))
        parser.fail(QStringLiteral("\"{sys}\" is not supported: files install only into \"{app}\""));
    const QString prefix = QStringLiteral("{app}");
    if (!value.startsWith(prefix, Qt::CaseInsensitive))
        parser.fail(QStringLiteral("%1 must lie in \"{app}\": \"%2\"").arg(what, value));
    QString rest = value.mid(prefix.size());
    rest.replace(u'\\', u'/');
    if (rest.isEmpty() || rest == QStringLiteral("/"))
        return QString();
    // Without this, "{app}Frames" would pass as the folder "Frames" although no separator follows
    // the prefix.
    if (!rest.startsWith(u'/'))
        parser.fail(QStringLiteral("%1 must lie in \"{app}\": \"%2\"").arg(what, value));
    rest = rest.mid(1);
    if (rest.endsWith(u'/'))
        rest.chop(1);
    QString refusal;
    // An empty answer is taken as a refusal, which is why the game folder itself has to return
    // earlier.
    const QString checked = platform::ConfinedRelativePath(rest, &refusal);
    if (checked.isEmpty())
        parser.fail(QStringLiteral("%1 \"%2\" was refused: %3").arg(what, value, refusal));
    return checked;
}

SetupScript ParseSetupScript(const QString& path, const QByteArray& bytes)
{
    SetupScript script;
    script.path = path;
    const QStringList lines = platform::DecodeWindows1252(bytes).split(u'\n');
    QString section;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Line numbers in errors and entries count from 1. Blank and comment lines are counted
        // too, since the number comes from the index.
        const int number = int(index + 1);
        const LineParser parser(path, number);
        QString text = lines[index];
        if (text.endsWith(u'\r'))
            text.chop(1);
        const QString trimmed = text.trimmed();
        // A ";" starts a comment only as the first visible character; later in an entry line it
        // separates parameters.
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                parser.fail(QStringLiteral("a section name must end with \"]\""));
            // The section holds until the next header. One that appears again simply adds to the
            // same lists.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            if (!Sections.contains(section))
                parser.fail(QStringLiteral("unknown section \"%1\"").arg(trimmed));
            continue;
        }
        if (section.isEmpty())
            parser.fail(QStringLiteral("a line outside any section"));
        if (section == QStringLiteral("setup")) {
            // The first "=" splits the line, so "AppName=A=B" gives the value "A=B". Zero is
            // refused along with -1, because the name would be empty.
            const qsizetype equals = trimmed.indexOf(u'=');
            if (equals <= 0)
                parser.fail(QStringLiteral("\"Directive=value\" expected"));
            const QString name = trimmed.left(equals).trimmed();
            if (!Directives.contains(name.toLower()))
                parser.fail(QStringLiteral("unknown directive \"%1\"").arg(name));
            // A repeated directive replaces the earlier one. Value and line number are written
            // together, so the line always belongs to the value that is kept.
            script.setup.insert(name.toLower(), trimmed.mid(equals + 1).trimmed());
            script.setupLines.insert(name.toLower(), number);
            continue;
        }
        const QMap<QString, QString> p = parser.parameters(trimmed, Parameters.value(section));
        if (section == QStringLiteral("dirs")) {
            script.dirs.append({number, AppRelativePath(path, number, parser.required(p, "Name"), QStringLiteral("Name"))});
        } else if (section == QStringLiteral("files")) {
            SetupScriptFile file;
            file.line = number;
            file.source = parser.required(p, "Source");
            // Source names a file on the building side and does not pass through AppRelativePath,
            // so it needs its own check for "..".
            if (HasParentReference(file.source))
                parser.fail(QStringLiteral("\"..\" is not allowed in Source: \"%1\"").arg(file.source));
            file.source.replace(u'\\', u'/');
            file.destDir = AppRelativePath(path, number, parser.required(p, "DestDir"), QStringLiteral("DestDir"));
            file.destName = p.value(QStringLiteral("destname"));
            if (!file.destName.isEmpty() && (file.destName.contains(u'/') || file.destName.contains(u'\\')
                                             || platform::ConfinedRelativePath(file.destName).isEmpty()))
                parser.fail(QStringLiteral("DestName must be one plain file name: \"%1\"").arg(file.destName));
            // "normal", "alwaysoverwrite" and a missing CopyMode set no flag.
            const QString copyMode = p.value(QStringLiteral("copymode")).toLower();
            if (copyMode == QStringLiteral("onlyifdoesntexist"))
                file.flags |= FlagOnlyIfDoesntExist;
            else if (copyMode == QStringLiteral("alwaysskipifsameorolder"))
                file.flags |= FlagSkipIfSameOrOlder;
            else if (!copyMode.isEmpty() && copyMode != QStringLiteral("normal") && copyMode != QStringLiteral("alwaysoverwrite"))
                parser.fail(QStringLiteral("unknown CopyMode \"%1\"").arg(copyMode));
            // The flags are single bits joined to those of CopyMode: "isreadme
            // uninsneveruninstall" gives 1 | 2 = 3, and with onlyifdoesntexist 7. "sharedfile" and
            // "regserver" are accepted but leave no trace in the entry.
            for (const QString& flag : p.value(QStringLiteral("flags")).split(u' ', Qt::SkipEmptyParts)) {
                const QString f = flag.toLower();
                if (f == QStringLiteral("isreadme"))
                    file.flags |= FlagIsReadme;
                else if (f == QStringLiteral("uninsneveruninstall"))
                    file.flags |= FlagNeverUninstall;
                else if (f != QStringLiteral("sharedfile") && f != QStringLiteral("regserver"))
                    parser.fail(QStringLiteral("unknown flag \"%1\"").arg(flag));
            }
            script.files.append(file);
        } else if (section == QStringLiteral("icons")) {
            SetupScriptIcon icon;
            icon.line = number;
            icon.name = GroupRelative(parser, parser.required(p, "Name"));
            icon.filename = AppRelativePath(path, number, parser.required(p, "Filename"), QStringLiteral("Filename"));
            if (icon.filename.isEmpty())
                parser.fail(QStringLiteral("Filename must name a file in \"{app}\""));
            // Tested with contains, so a missing WorkingDir stays empty, while one written as ""
            // reaches AppRelativePath and is refused for lacking "{app}".
            if (p.contains(QStringLiteral("workingdir")))
                icon.workingDir = AppRelativePath(path, number, p.value(QStringLiteral("workingdir")), QStringLiteral("WorkingDir"));
            if (p.contains(QStringLiteral("iconfilename")))
                icon.iconFilename = AppRelativePath(path, number, p.value(QStringLiteral("iconfilename")), QStringLiteral("IconFilename"));
            script.icons.append(icon);
        } else if (section == QStringLiteral("run")) {
            const QString program = AppRelativePath(path, number, parser.required(p, "Filename"), QStringLiteral("Filename"));
            if (program.isEmpty())
                parser.fail(QStringLiteral("Filename must name a program in \"{app}\""));
            script.run.append({number, program});
        } else {
            SetupScriptUninstallDelete entry;
            entry.line = number;
            const QString type = parser.required(p, "Type").toLower();
            if (type == QStringLiteral("dirifempty"))
                entry.dirIfEmpty = true;
            else if (type != QStringLiteral("files"))
                parser.fail(QStringLiteral("unknown Type \"%1\"").arg(type));
            entry.name = AppRelativePath(path, number, parser.required(p, "Name"), QStringLiteral("Name"));
            // "{app}" alone is allowed for dirifempty, where it means the game folder, but "files"
            // needs a name below it.
            if (!entry.dirIfEmpty && entry.name.isEmpty())
                parser.fail(QStringLiteral("Type: files must name a file"));
            script.uninstallDelete.append(entry);
        }
    }
    return script;
}

SetupScript ReadSetupScript(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = platform::ReadWholeFileBytes(path);
    } catch (const platform::FileError& error) {
        throw SetupScriptError(path, 0, error.message());
    }
    return ParseSetupScript(path, bytes);
}

} // namespace installer
