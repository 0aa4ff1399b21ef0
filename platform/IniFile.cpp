#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace platform {
namespace {

bool IsSectionHeader(const QString& trimmedLine)
{
    return trimmedLine.startsWith(u'[');
}

// The name of a header line: the text between '[' and ']' (to the line's end without ']').
QString SectionName(const QString& trimmedLine)
{
    qsizetype close = trimmedLine.indexOf(u']');
    return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// The index of the first CR or LF, or -1.
qsizetype FirstLineBreak(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    return -1;
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

IniFile IniFile::Load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return IniFile(path);
    QString reason;
    if (!OpenRegularFileForReading(file, path, &reason))
        throw FileError(path, QStringLiteral("open"), reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, QStringLiteral("read"), file.errorString());
    return FromBytes(path, bytes);
}

IniFile IniFile::FromBytes(const QString& path, const QByteArray& bytes)
{
    IniFile ini(path);
    if (bytes.isEmpty())
        return ini;
    ini.lines_ = DecodeWindows1252(bytes).split(u'\n');
    for (QString& line : ini.lines_)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (ini.lines_.last().isEmpty()) // the line end of the last line
        ini.lines_.removeLast();
    return ini;
}

qsizetype IniFile::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString line = lines_[i].trimmed();
        if (IsSectionHeader(line) && SectionName(line).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && !IsSectionHeader(lines_[i].trimmed()))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString& key) const
{
    const QString wanted = key.trimmed();
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        qsizetype equals = lines_[i].indexOf(u'=');
        if (equals >= 0 && lines_[i].left(equals).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    QString text = lines_[line].mid(lines_[line].indexOf(u'=') + 1).trimmed();
    // The profile reader drops one pair of matching quotes around the value.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return text;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& text)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.contains(u']') || HasLineBreak(sectionName))
        throw FileError(path_, QStringLiteral("write"), QStringLiteral("invalid section name \"%1\"").arg(section));
    if (keyName.isEmpty() || keyName.startsWith(u'[') || keyName.contains(u'=') || HasLineBreak(keyName))
        throw FileError(path_, QStringLiteral("write"), QStringLiteral("invalid key name \"%1\"").arg(key));

    // A line break would start new entries of the file; readers only ever get the first line back.
    const QString value = text.left(FirstLineBreak(text));
    qsizetype header = findSection(sectionName);
    if (header < 0) {
        lines_.append(u'[' + sectionName + u']');
        lines_.append(keyName + u'=' + value);
        return;
    }
    qsizetype line = findKey(header, keyName);
    if (line >= 0) {
        // The key keeps the spelling it has in the file.
        const QString& existing = lines_[line];
        lines_[line] = existing.left(existing.indexOf(u'=')).trimmed() + u'=' + value;
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay where they are.
    qsizetype insertAt = sectionEnd(header);
    while (insertAt - 1 > header && lines_[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, keyName + u'=' + value);
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += EncodeWindows1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void IniFile::save() const
{
    WriteFileAtomically(path_, toBytes());
}

QString ReadINIValue(const QString& filePath, const QString& section, const QString& key)
{
    try {
        std::optional<QString> value = IniFile::Load(ResolvePath(filePath)).value(section, key);
        return value ? value->left(IniFile::MaxProfileValueLength) : QString();
    } catch (const FileError&) {
        return QString(); // the profile reader answers its default, which callers give as empty
    }
}

void WriteINIValue(const QString& filePath, const QString& section, const QString& key, const QString& value)
{
    try {
        IniFile ini = IniFile::Load(ResolvePath(filePath));
        ini.setValue(section, key, value);
        ini.save();
    } catch (const FileError&) {
        // The profile writer's result is ignored by every caller.
    }
}

} // namespace platform
