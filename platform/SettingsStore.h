#pragma once
// The per-user program-settings store: text values by application, section and key, as the
// registry's program settings hold them. Each application is one INI file (QSettings) in the
// store's root folder, the user's config folder unless a test points it elsewhere. Sections and
// keys compare without regard to case and keep the spelling they were first written with.
#include <QList>
#include <QString>
#include <optional>

namespace platform {

struct SettingEntry {
    QString key;
    QString value;
    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

class SettingsStore {
public:
    // A store in DefaultRootFolder().
    SettingsStore();
    explicit SettingsStore(QString rootFolder);

    // The folder that stores made without a folder use: the one set with SetDefaultRootFolder,
    // else "Varnholt" in the user's config folder.
    static QString DefaultRootFolder();
    // Points every store made afterwards without a folder at another one; empty restores the
    // user's config folder. For tests.
    static void SetDefaultRootFolder(const QString& folder);

    const QString& rootFolder() const { return rootFolder_; }
    // The INI file that holds an application's settings.
    QString filePath(const QString& application) const;

    // The text value, or defaultValue when the key is missing or holds no text.
    QString GetSetting(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // The text value; nothing when the key is missing or its value is not text.
    std::optional<QString> ReadString(const QString& application, const QString& section,
                                      const QString& key) const;
    // Creates the section and the key when missing. Throws FileError when the store can't be written.
    void SaveSetting(const QString& application, const QString& section, const QString& key,
                     const QString& value);
    // Removes one key; false when it did not exist. Throws FileError when the store can't be written.
    bool DeleteSetting(const QString& application, const QString& section, const QString& key);
    // Removes a section with all its keys; false when it did not exist.
    bool DeleteSetting(const QString& application, const QString& section);
    // Every key of a section that holds text, with its value, in key order without regard to case
    // (so the order is the same whatever order the keys were written in); empty for a missing section.
    QList<SettingEntry> GetAllSettings(const QString& application, const QString& section) const;

private:
    QString rootFolder_;
};

} // namespace platform
