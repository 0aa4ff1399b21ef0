#pragma once
// Small text procedures shared by the editor and the game.
#include <QString>
#include <QStringList>

namespace storage {

// The text with every double quote removed.
QString RemoveQuotes(const QString& text);

// The text after the last '|'; the whole text when it has none.
QString GetTextAfterLastBar(const QString& text);

// A name that reads as a number ("12", " -1.5e3 ") gets "numeric" appended, so it can serve as
// the key of a keyed list, whose keys must not be numeric; other names are returned unchanged.
QString MakeKeyFromName(const QString& name);

// "Version 4.7.1" gives 471 and "Version 4.7" gives 469: every "Version " and "." is removed,
// the rest read as a number and rounded (halves to even); a result below 100 becomes
// number x 10 - 1, so a two-part version counts as older than the three-part ones after it.
// Throws vb::VbError (13 Type mismatch, 6 Overflow) for a text that is no version number.
qint16 GetVersionNumber(const QString& versionText);

// Joins members 1..count with CR LF. count <= 0 means every member; a larger count is cut to the
// number of members; the count used is written back. When members are left out, a further line
// "[...]" follows.
QString CollectionToText(const QStringList& collection, int& count);

// Removes every member, from the last to the first.
void ClearCollection(QStringList& collection);

// Keyed collections with the language's Count and 1-based Remove.
template <class Collection>
void ClearCollection(Collection& collection)
{
    for (auto index = collection.Count(); index >= 1; --index)
        collection.Remove(index);
}

// True when low <= V <= high, V being the leading number of the text (blanks skipped, 0 when the
// text does not begin with a number). A number too large to read is outside every range.
bool IsBetween(const QString& value, double low, double high);

} // namespace storage
