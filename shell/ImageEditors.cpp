#include "shell/ImageEditors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace shell {
namespace {

// Paint programs by the names their packages install, after the two that the command has always
// looked for.
const char* const KnownPaintPrograms[] = {"Pbrush", "MSPaint", "kolourpaint", "pinta", "mtpaint", "drawing",
                                          "gimp", "krita"};

// A desktop entry is a few lines; anything far larger is not one.
constexpr qint64 MaximumDesktopEntryBytes = 64 * 1024;

QString FindProgram(const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (name.contains(u'/')) {
        const QFileInfo file(name);
        return file.isAbsolute() && file.isFile() && file.isExecutable() ? name : QString();
    }
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name.toLower());
    return found;
}

// The keys of the "[Desktop Entry]" group, with the general escapes of string values resolved.
QHash<QString, QString> ReadDesktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > MaximumDesktopEntryBytes)
        return keys;
    const QString text = QString::fromUtf8(file.readAll());
    bool inEntry = false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.sliced(equals + 1).trimmed());
    }
    return keys;
}

bool IsTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QStringList ListValue(const QString& value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

// The general escapes of a desktop entry's string values.
QString UnescapeValue(const QString& value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        if (next == u's')
            result += u' ';
        else if (next == u'n')
            result += u'\n';
        else if (next == u't')
            result += u'\t';
        else if (next == u'r')
            result += u'\r';
        else
            result += u'\\', result += next; // kept for the quoting rules of "Exec"
    }
    return result;
}

} // namespace

ProgramStart DesktopEntryCommand(const QString& exec)
{
    const QString value = UnescapeValue(exec);
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'%' && i + 1 < value.size() && value.at(i + 1) == u'%') {
                word += value.at(++i);
            } else if (c == u'\\' && i + 1 < value.size()) {
                word += value.at(++i);
            } else {
                word += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == u'%' && i + 1 < value.size()) {
            const QChar code = value.at(++i);
            if (code == u'%')
                word += u'%';
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words << word;
    words.removeAll(QString()); // arguments that were only a field code
    if (words.isEmpty())
        return {};
    const QString program = words.takeFirst();
    return {program, words};
}

QList<ProgramStart> ImageEditorCandidates()
{
    QList<ProgramStart> candidates;
    QSet<QString> programs;
    auto add = [&](const ProgramStart& start) {
        if (!start.program.isEmpty() && !programs.contains(start.program)) {
            programs.insert(start.program);
            candidates.append(start);
        }
    };
    for (const char* name : KnownPaintPrograms)
        add({FindProgram(QString::fromLatin1(name)), {}});

    // An entry in an earlier folder hides one of the same name in a later folder.
    QSet<QString> seenEntries;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (seenEntries.contains(name))
                continue;
            seenEntries.insert(name);
            const QHash<QString, QString> entry = ReadDesktopEntry(dir.filePath(name));
            if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
                || IsTrue(entry.value(QStringLiteral("Hidden"))) || IsTrue(entry.value(QStringLiteral("NoDisplay"))))
                continue;
            const QStringList types = ListValue(entry.value(QStringLiteral("MimeType")));
            const QStringList categories = ListValue(entry.value(QStringLiteral("Categories")));
            const bool opensImages = std::any_of(types.cbegin(), types.cend(), [](const QString& type) {
                return type.startsWith(QLatin1String("image/"));
            });
            if (!opensImages || !categories.contains(QLatin1String("RasterGraphics")))
                continue;
            const QString tryExec = entry.value(QStringLiteral("TryExec"));
            if (!tryExec.isEmpty() && FindProgram(UnescapeValue(tryExec)).isEmpty())
                continue;
            ProgramStart start = DesktopEntryCommand(entry.value(QStringLiteral("Exec")));
            start.program = FindProgram(start.program);
            add(start);
        }
    }
    return candidates;
}

} // namespace shell
