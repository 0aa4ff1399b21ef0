#pragma once
// The editor-wide preference store: section "A" of application "Settings" in the per-user settings
// store. Every value is text. One table names every key the editor uses with its default; the
// windows read and write their remembered positions, sizes and views through it.
//
// Some defaults depend on where the main menu stands or on a window's design size; those keys
// have no fixed default in the table and their reader passes the default it computed.
#include <QList>
#include <QString>
#include <optional>

namespace kit {

inline const QString PreferencesApplication = QStringLiteral("Settings");
inline const QString PreferencesSection = QStringLiteral("A");

struct PreferenceKey {
    QString key;
    // The value a missing key stands for; none when the reader computes it.
    std::optional<QString> fixedDefault;
};

// Every key of the section, in groups: tutorial, main menu position, backdrop, external programs,
// the frame editor's last font, the Frames window, the script editor, the variables window and
// the resource picker.
const QList<PreferenceKey>& PreferenceKeys();
// The table's entry of a key (any letter case); none for a key the editor does not use.
std::optional<PreferenceKey> FindPreferenceKey(const QString& key);

// The stored value, else the table's fixed default, else computedDefault.
QString ReadPreference(const QString& key, const QString& computedDefault = QString());
// The stored value when the key holds text; nothing when it is missing.
std::optional<QString> StoredPreference(const QString& key);
// Throws platform::FileError when the store can't be written.
void SavePreference(const QString& key, const QString& value);

} // namespace kit
