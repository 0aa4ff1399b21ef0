/*
 * Keeps text settings in one INI file per application and finds sections and keys without regard
 * to case. Each call that needs the file opens it anew, so a store holds just its root folder.
 * Names are encoded before they reach QSettings; lookups compare the decoded names and then work
 * with the stored spelling they found. Reads and deletions stop early when the file or section is
 * missing, whereas saving creates what is needed. Changes are flushed at once so that a failed
 * write can be thrown to the caller.
 */
#include "platform/SettingsStore.h"

#include "platform/FileError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace platform {
namespace {

QString& DefaultRootOverride()
{
    static QString folder;
    return folder;
}

// QSettings reads '/' and '\' in names as group separators, so they (and '%', which escapes
// them) are written as %XX. An empty name, which the registry allows, is written as a lone '%'.
QString EncodeName(const QString& name)
{
    // A '%' within a name becomes "%25", so the lone sign cannot clash with a real name. The
    // encoded form is therefore never empty, which lets FindStored use an empty result for "not
    // found".
    if (name.isEmpty())
        return QStringLiteral("%");
    QString encoded;
    encoded.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            encoded += QStringLiteral("%25");
        else if (c == u'/')
            encoded += QStringLiteral("%2F");
        else if (c == u'\\')
            encoded += QStringLiteral("%5C");
        else
            encoded += c;
    }
    return encoded;
}

QString DecodeName(const QString& encoded)
{
    if (encoded == QStringLiteral("%"))
        return QString();
    QString name;
    name.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // Needs two more characters after the '%': "a%2Fb" becomes "a/b", while a '%' with no hex
        // number behind it is kept as it stands.
        if (encoded[i] == u'%' && i + 2 < encoded.size()) {
            bool ok = false;
            int code = encoded.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                name += QChar(code);
                i += 2;
                continue;
            }
        }
        name += encoded[i];
    }
    return name;
}

// The stored spelling (encoded) of the entry that equals name without regard to case, or an
// empty text when there is none.
QString FindStored(const QStringList& storedNames, const QString& name)
{
    const QString encoded = EncodeName(name);
    // An exact match goes first, so where a file holds both "Size" and "size" each can still be
    // reached by its own spelling.
    if (storedNames.contains(encoded))
        return encoded;
    for (const QString& stored : storedNames)
        if (DecodeName(stored).compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    return QString();
}

std::optional<QString> TextOf(const QVariant& value)
{
    // QSettings returns an unquoted INI value with commas as a string list; such a value counts as
    // no text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The stored file at path opened, and the stored name of section in it (found without regard to
// case); no settings when the file or the section does not exist.
struct StoredSection {
    std::unique_ptr<QSettings> settings;
    QString group;
};

StoredSection OpenStoredSection(const QString& path, const QString& section)
{
    if (!QFile::exists(path))
        return {};
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    QString group = FindStored(settings->childGroups(), section);
    if (group.isEmpty())
        return {};
    return {std::move(settings), group};
}

void CheckWritten(QSettings& settings)
{
    // setValue and remove change only memory and report no failure; the sync writes the file now
    // and sets the status tested next.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        throw FileError(settings.fileName(), QStringLiteral("write settings"),
                        QStringLiteral("the settings file cannot be written"));
}

} // namespace

SettingsStore::SettingsStore()
    : rootFolder_(DefaultRootFolder())
{
}

SettingsStore::SettingsStore(QString rootFolder)
    : rootFolder_(std::move(rootFolder))
{
}

QString SettingsStore::DefaultRootFolder()
{
    if (!DefaultRootOverride().isEmpty())
        return DefaultRootOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Varnholt");
}

void SettingsStore::SetDefaultRootFolder(const QString& folder)
{
    DefaultRootOverride() = folder;
}

QString SettingsStore::filePath(const QString& application) const
{
    // Application names compare without regard to case, so the file name is in lower case; any
    // character that could leave the folder or hide the file is written as %XX.
    QString name;
    const QString lower = application.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        QChar c = lower[i];
        // A dot is plain except in first place: ".." becomes "%2e." and "a/b" becomes "a%2fb", so
        // neither names another folder.
        bool plain = (c.isLetterOrNumber() && c.unicode() < 128) || c == u' ' || c == u'_' || c == u'-'
            || (c == u'.' && i > 0);
        name += plain ? QString(c) : QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    if (name.isEmpty())
        name = QStringLiteral("%");
    return QDir(rootFolder_).filePath(name + QStringLiteral(".ini"));
}

std::optional<QString> SettingsStore::ReadString(const QString& application, const QString& section,
                                                 const QString& key) const
{
    StoredSection found = OpenStoredSection(filePath(application), section);
    if (!found.settings)
        return std::nullopt;
    QSettings& settings = *found.settings;
    const QString& group = found.group;
    settings.beginGroup(group);
    const QString stored = FindStored(settings.childKeys(), key);
    if (stored.isEmpty())
        return std::nullopt;
    return TextOf(settings.value(stored));
}

QString SettingsStore::GetSetting(const QString& application, const QString& section, const QString& key,
                                  const QString& defaultValue) const
{
    // Only a missing key or a value that is not text gives the default; an empty text that was
    // saved comes back empty.
    return ReadString(application, section, key).value_or(defaultValue);
}

void SettingsStore::SaveSetting(const QString& application, const QString& section, const QString& key,
                                const QString& value)
{
    if (!QDir().mkpath(rootFolder_))
        throw FileError(rootFolder_, QStringLiteral("create settings folder"),
                        QStringLiteral("the folder cannot be created"));
    QSettings settings(filePath(application), QSettings::IniFormat);
    QString group = FindStored(settings.childGroups(), section);
    // The stored spelling wins: after a save under "Window", one under "WINDOW" goes to the same
    // section instead of making a second that differs only in case.
    settings.beginGroup(group.isEmpty() ? EncodeName(section) : group);
    QString stored = FindStored(settings.childKeys(), key);
    // A value stored already is not written again: every start records the same values, and each
    // writing replaces the file and waits for the disk.
    const QVariant current = stored.isEmpty() ? QVariant() : settings.value(stored);
    // A missing key leaves an invalid QVariant, which fails the type test, so even an empty value
    // is written the first time.
    if (current.typeId() == QMetaType::QString && current.toString() == value)
        return;
    settings.setValue(stored.isEmpty() ? EncodeName(key) : stored, value);
    settings.endGroup();
    CheckWritten(settings);
}

bool SettingsStore::DeleteSetting(const QString& application, const QString& section, const QString& key)
{
    StoredSection found = OpenStoredSection(filePath(application), section);
    if (!found.settings)
        return false;
    QSettings& settings = *found.settings;
    const QString& group = found.group;
    settings.beginGroup(group);
    const QString stored = FindStored(settings.childKeys(), key);
    // This test also guards the removal: QSettings::remove with an empty name would delete every
    // key of the current group.
    if (stored.isEmpty())
        return false;
    settings.remove(stored);
    settings.endGroup();
    CheckWritten(settings);
    return true;
}

bool SettingsStore::DeleteSetting(const QString& application, const QString& section)
{
    StoredSection found = OpenStoredSection(filePath(application), section);
    if (!found.settings)
        return false;
    QSettings& settings = *found.settings;
    const QString& group = found.group;
    // Runs at the root, with no group begun, so the name means the section itself and its keys go
    // with it. It is not empty, as OpenStoredSection gives settings only with a section it found.
    settings.remove(group);
    CheckWritten(settings);
    return true;
}

QList<SettingEntry> SettingsStore::GetAllSettings(const QString& application, const QString& section) const
{
    QList<SettingEntry> entries;
    StoredSection found = OpenStoredSection(filePath(application), section);
    if (!found.settings)
        return entries;
    QSettings& settings = *found.settings;
    const QString& group = found.group;
    settings.beginGroup(group);
    for (const QString& stored : settings.childKeys())
        if (std::optional<QString> text = TextOf(settings.value(stored)))
            entries.append({DecodeName(stored), *text});
    // Keys that are equal but for case are ordered by their exact characters, so "b", "a", "A"
    // come out as "A", "a", "b".
    std::sort(entries.begin(), entries.end(), [](const SettingEntry& a, const SettingEntry& b) {
        int order = a.key.compare(b.key, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.key < b.key;
    });
    return entries;
}

} // namespace platform
