#pragma once
// The title-screen scheme file "Scheme.txt" (in a scheme's folder inside the schemes folder):
// its one reader and its one writer. One sequential item a line:
//
//   scheme name, editor version ("Version 4.7.1"), date saved ("mm/dd/yyyy")   skipped by readers
//   P, then P picture items          Start, Load, Exit button, tiled background: a file name of
//                                    the scheme folder, "[DEFAULT]" or "[none]" (any case)
//   C, then C colours (Long)         background, title, text, buttons; stored colours
//   "", "", "", hide title (0 or 1)  from here on optional: readers test for the end of the file
//   "", logo backing (0 black, 1 white), logo float (Boolean)       optional as well
//
// The editor writes P = C = 4.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace storage {

struct SchemeFile {
    QString name;
    // The picture items; an item that cannot be read is "[DEFAULT]". Empty when the picture
    // count is 0 or no number: the scheme is unreadable.
    QStringList pictures;
    // The colours (the first four of C); empty when the colour count is 0 or no number, or the
    // colours cannot be read.
    QList<qint32> colours;
    std::optional<qint16> hideTitle;
    std::optional<qint16> logoBackColour;
    std::optional<bool> logoFloat;
    // Something after the picture items could not be read (a colour count of 0 included); what
    // was read before it stays.
    bool damaged = false;
    // The counts as the file gives them, and whether a picture item could not be read: the
    // editor, which has four slots of each, refuses what the game reads past.
    int pictureCount = 0;
    int colourCount = 0;
    bool pictureUnreadable = false;
};

// Reads the file. A file that cannot be opened reads as unreadable (no pictures).
SchemeFile ReadSchemeFile(const QString& path);

// The file's bytes as the editor writes them; absent tail items are written as 0 and False.
QByteArray SchemeFileBytes(const SchemeFile& scheme, const QDate& savedOn);
// Writes the file whole (platform/AtomicFile); throws platform::FileError.
void WriteSchemeFile(const QString& path, const SchemeFile& scheme, const QDate& savedOn);

} // namespace storage
