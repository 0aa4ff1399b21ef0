#pragma once
// What the file, folder and drive lists that scripts load on the game window show: the names in
// one folder, kept to the game's folder and the game's disc folders (its "drives"). A path that
// leads anywhere else, by "..", by an absolute name or through a link, is refused and the list
// then shows nothing. Only names are read; no file is opened.
#include <QString>
#include <QStringList>

namespace player {

// The attribute filters of a file list; a new list has Archive, Normal and ReadOnly on, Hidden and
// System off, and so lists every file that is not hidden. Here a file is hidden when its name
// begins with a dot, and read-only when the player cannot write it or its permissions let no one
// write it; every file is ordinary (archive and normal) and none is a system file. A file that
// matches the pattern is listed when all three hold:
// - it is not hidden, or Hidden is on;
// - it is not read-only, or ReadOnly is on;
// - a class it belongs to is on: Archive or Normal take every file, Hidden the hidden ones and
//   ReadOnly the read-only ones. System takes none, so it changes nothing.
struct FileAttributeFilter {
    bool Archive = true;
    bool Hidden = false;
    bool Normal = true;
    bool ReadOnly = true;
    bool System = false;
};

// Whether the filter lists a file of that kind.
bool ListsFile(const FileAttributeFilter& filter, bool hidden, bool readOnly);

class ConfinedFolderList {
public:
    // The roots, the game's folder first; the list starts in the first.
    explicit ConfinedFolderList(QStringList roots);

    // The folder listed, without a trailing separator; empty after a refused path.
    QString Path() const { return path_; }
    // A relative path is taken from the folder listed (or the first root), backslashes as
    // separators. False, with nothing listed, when the folder does not exist or leads outside
    // every root.
    bool SetPath(const QString& path);

    // Wildcards ('*', '?'), several separated by ';'; "*.*" and "*" match every name.
    QString Pattern() const { return pattern_; }
    void SetPattern(const QString& pattern) { pattern_ = pattern.isEmpty() ? QStringLiteral("*.*") : pattern; }

    // Which files Files() lists besides the pattern.
    const FileAttributeFilter& Attributes() const { return attributes_; }
    void SetAttributes(const FileAttributeFilter& attributes) { attributes_ = attributes; }

    // The regular files of the folder that match the pattern and the attribute filter, by name
    // without regard to case.
    QStringList Files() const;
    // The folder's subfolders, by name without regard to case.
    QStringList Folders() const;
    // The roots, as the drive list shows them.
    QStringList Drives() const;
    // The root that holds the folder listed; empty when none is listed.
    QString Drive() const;

private:
    bool Confined(const QString& path) const;
    QStringList Entries(bool folders) const;

    QStringList roots_;
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    FileAttributeFilter attributes_;
};

} // namespace player
