#pragma once
// INI files as the Windows profile functions read and write them: sections and keys compared
// without regard to case, values trimmed of blanks, "General" an ordinary section, the file and
// the section created on write. Text is Windows-1252 with CR LF line ends; saving writes a
// temporary file beside the target and renames it.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class IniFile {
public:
    // The longest value the profile reader delivers: a 4095-character buffer less its NUL.
    static constexpr qsizetype MaxProfileValueLength = 4094;

    // An empty INI file that will be saved to the path.
    explicit IniFile(QString path = QString());

    // Reads the file whole. A missing file gives an empty INI file; a file that exists but cannot
    // be read throws FileError.
    static IniFile Load(const QString& path);
    // Parses bytes as the contents of the file at path (nothing is read).
    static IniFile FromBytes(const QString& path, const QByteArray& bytes);

    const QString& path() const { return path_; }

    bool hasSection(const QString& section) const;
    // The value of the first key of that name in the first section of that name, trimmed of blanks
    // and other white space and of one pair of matching quotes around it, at full length; nothing
    // when the section or the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the section at
    // the end of the file. A value is written up to its first line break (all that a reader would
    // get back; the rest would become entries of its own). Throws FileError for a section holding
    // ']' or a line break, or an empty key, a key that begins with '[' or holds '=' or a line break.
    void setValue(const QString& section, const QString& key, const QString& text);

    // The file's text as written: Windows-1252, CR LF after every line.
    QByteArray toBytes() const;
    // Writes toBytes() to path() through a temporary file; throws FileError on failure.
    void save() const;

private:
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString& section) const;
    // Index of the key's line within the section that starts at header, or -1.
    qsizetype findKey(qsizetype header, const QString& key) const;
    // Index one past the section's last line.
    qsizetype sectionEnd(qsizetype header) const;

    QString path_;
    QStringList lines_; // the file's lines without their line ends
};

// Reads one value as the system's profile reader does: the value trimmed and cut to
// MaxProfileValueLength characters; the empty text when the file, the section or the key is
// missing, or on any error. The file name is found without regard to letter case.
QString ReadINIValue(const QString& filePath, const QString& section, const QString& key);

// Writes one value as the system's profile writer does, creating the file and the section when
// they are missing. Errors are ignored, as callers expect.
void WriteINIValue(const QString& filePath, const QString& section, const QString& key, const QString& value);

} // namespace platform
