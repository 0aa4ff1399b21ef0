#include "authoring_tools/KeywordColouring.h"

#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace authoring_tools {
namespace {

// A keyword file is a short list of words; anything far larger is not one.
constexpr qint64 MaximumKeywordFileBytes = 4 * 1024 * 1024;

std::optional<bool> ParseFlag(const QString& field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

std::optional<qint32> ParseColorIndex(const QString& field)
{
    bool ok = false;
    const int index = field.trimmed().toInt(&ok);
    if (!ok || index < 0 || index > 10)
        return std::nullopt;
    return index;
}

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// True when position `at` of the text lies in code: not inside a string literal and not after a
// comment's apostrophe on its line.
bool IsInCode(const QString& text, int at)
{
    const int lineStart = at == 0 ? 0 : text.lastIndexOf(u'\n', at - 1) + 1;
    bool inString = false;
    for (int i = lineStart; i < at; ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            inString = !inString;
        else if (c == u'\'' && !inString)
            return false;
    }
    return !inString;
}

// The text with every letter folded on its own, so positions stay those of the text.
QString FoldLetters(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        folded[i] = text[i].toCaseFolded();
    return folded;
}

// The separators (line breaks, tabs, spaces) a keyword starts with: the word itself begins after them.
int LeadingSeparators(const QString& keyword)
{
    int count = 0;
    while (count < keyword.size() && keyword.at(count).isSpace())
        ++count;
    return count;
}

// The separators a keyword ends with.
int TrailingSeparators(const QString& keyword)
{
    int count = 0;
    while (count < keyword.size() && keyword.at(keyword.size() - 1 - count).isSpace())
        ++count;
    return count;
}

bool IsWholeWord(const QString& text, int start, int length)
{
    const bool startsClean = start == 0 || !IsWordCharacter(text.at(start - 1)) || !IsWordCharacter(text.at(start));
    const int end = start + length;
    const bool endsClean = end >= text.size() || !IsWordCharacter(text.at(end)) || !IsWordCharacter(text.at(end - 1));
    return startsClean && endsClean;
}

// One character's formatting as the passes leave it.
struct CharFormat {
    qint64 colour = -1; // -1: untouched
    bool heading = false;
    bool operator==(const CharFormat&) const = default;
};

// The walk shared by comments and headings: every occurrence of `marker` from startIndex whose
// position lies in the range, formatted to its line's end (see ColourText).
template <class Mark>
void WalkToLineEnd(const QString& text, const QString& marker, int startIndex, int endIndex, Mark mark)
{
    const int length = text.size();
    // Only occurrences starting by endIndex count, so nothing after that needs searching.
    const QStringView searched = QStringView(text).first(std::min<qsizetype>(length, endIndex - 1 + marker.size()));
    int from = startIndex - 1;
    while (from < length) {
        const int found = static_cast<int>(searched.indexOf(marker, from, Qt::CaseInsensitive));
        if (found < 0 || found + 1 > endIndex)
            return;
        const int p = found + 1; // 1-based
        const int lineBreak = text.indexOf(u'\n', found);
        int e = lineBreak < 0 ? 0 : lineBreak + 1;
        if (e > endIndex)
            e = endIndex;
        if (e == 0)
            e = length;
        const int last = std::min(e, length); // 1-based, inclusive
        const int selection = std::max(last - p + 1, 0);
        mark(found, selection);
        from = found + std::max(selection, 1);
    }
}

} // namespace

KeywordColorTable FilledKeywordColors()
{
    KeywordColorTable colours{};
    colours[2] = 0x8000;
    colours[3] = 0xC00000;
    colours[4] = 0xC0;
    colours[5] = 0x800080;
    colours[6] = 0x8080;
    colours[7] = 0x4080;
    colours[8] = 0x808000;
    colours[9] = 0xFF00FF;
    return colours;
}

QList<KeywordEntry> ParseKeywordFile(const QByteArray& bytes)
{
    QList<KeywordEntry> entries;
    const QString text = platform::DecodeWindows1252(bytes);
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreaks)) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u',');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        const std::optional<qint32> colour = ParseColorIndex(fields[1]);
        const std::optional<bool> correctCase = ParseFlag(fields[2]);
        if (!colour || !correctCase)
            continue;
        QString keyword = fields[0];
        keyword.replace(u'{', u'\n');
        keyword.replace(u'}', u'\t');
        entries.append({keyword, *colour, *correctCase});
    }
    return entries;
}

KeywordTables LoadKeywordTables(const QString& applicationFolder)
{
    KeywordTables tables;
    const QString path = QDir(applicationFolder).filePath(QStringLiteral("Keywords.dat"));
    QFile file;
    if (!platform::OpenRegularFileForReading(file, path))
        return tables;
    tables.KeywordColors = FilledKeywordColors();
    if (file.size() > MaximumKeywordFileBytes)
        return tables;
    tables.Keywords = ParseKeywordFile(file.readAll());
    return tables;
}

ColouringResult ColourText(const QString& text, int startIndex, int endIndex, const KeywordTables& tables)
{
    ColouringResult result;
    const int length = text.size();
    if (startIndex <= 0)
        startIndex = 1;
    if (length == 0 || endIndex < startIndex || startIndex > length)
        return result;

    // Every occurrence starts from startIndex to endIndex, so only that part (and what the longest
    // keyword needs past it) is searched, in a copy folded letter for letter.
    const int base = startIndex - 1;
    int longest = 9; // "Function "
    for (const KeywordEntry& entry : tables.Keywords)
        longest = std::max(longest, static_cast<int>(entry.Keyword.size()));
    const int searchedEnd = static_cast<int>(std::min<qint64>(length, qint64(endIndex) - 1 + longest));
    const QString folded = FoldLetters(QStringView(text).mid(base, searchedEnd - base));

    // The formatting of the characters from base on, grown when a comment runs past the search.
    std::vector<CharFormat> formats(static_cast<std::size_t>(searchedEnd - base));
    int touchedFirst = length;
    int touchedEnd = 0;
    auto paint = [&](int start, int count, qint64 colour, bool heading) {
        const int end = std::min(start + count, length);
        if (end - base > static_cast<int>(formats.size()))
            formats.resize(static_cast<std::size_t>(end - base));
        for (int i = start; i < end; ++i) {
            formats[static_cast<std::size_t>(i - base)].colour = colour;
            if (heading)
                formats[static_cast<std::size_t>(i - base)].heading = true;
        }
        touchedFirst = std::min(touchedFirst, start);
        touchedEnd = std::max(touchedEnd, end);
    };

    // One walk over the searched text finds every entry's occurrences: at each position only the
    // entries whose first letter is there are compared. Each entry's occurrences don't overlap
    // (its search goes on after an occurrence), and they are painted in table order, so later
    // entries win where entries overlap.
    const qsizetype entryCount = tables.Keywords.size();
    QList<QString> foldedKeywords(entryCount);
    std::array<QList<int>, 128> asciiStarts;
    QHash<char16_t, QList<int>> otherStarts;
    for (int k = 0; k < entryCount; ++k) {
        foldedKeywords[k] = FoldLetters(tables.Keywords[k].Keyword);
        if (foldedKeywords[k].isEmpty())
            continue;
        const char16_t first = foldedKeywords[k].at(0).unicode();
        (first < 128 ? asciiStarts[first] : otherStarts[first]).append(k);
    }
    // The text's start stands for the separators an entry asks for before its word, and the
    // text's end for those it asks for after it, so a word that opens or closes the script counts.
    // Such an occurrence covers the word without the missing separators.
    struct Hit {
        int entry;
        int at;      // in folded
        int length;
        int skipped; // leading separators of the keyword that the text's start stood for
    };
    std::vector<Hit> hits;
    std::vector<qsizetype> nextFrom(static_cast<std::size_t>(entryCount), 0);
    const bool searchedToTheEnd = searchedEnd == length;
    if (base == 0)
        for (int k = 0; k < entryCount; ++k) {
            const QString& keyword = foldedKeywords[k];
            const int lead = LeadingSeparators(keyword);
            const int trail = TrailingSeparators(keyword);
            if (lead == 0 || lead == keyword.size())
                continue;
            const QStringView word = QStringView(keyword).sliced(lead);
            qsizetype matched = 0;
            if (QStringView(folded).startsWith(word))
                matched = word.size();
            else if (searchedToTheEnd && trail > 0 && QStringView(folded) == word.first(word.size() - trail))
                matched = folded.size();
            if (matched > 0) {
                hits.push_back({k, 0, int(matched), lead});
                nextFrom[static_cast<std::size_t>(k)] = matched;
            }
        }

    const qsizetype lastStart = std::min<qsizetype>(folded.size(), qsizetype(endIndex) - base);
    for (qsizetype at = 0; at < lastStart; ++at) {
        const char16_t c = folded.at(at).unicode();
        const QList<int>* candidates = nullptr;
        if (c < 128)
            candidates = &asciiStarts[c];
        else if (const auto found = otherStarts.constFind(c); found != otherStarts.cend())
            candidates = &found.value();
        if (!candidates)
            continue;
        for (int k : *candidates) {
            const QString& keyword = foldedKeywords[k];
            if (at < nextFrom[static_cast<std::size_t>(k)] || at + keyword.size() > folded.size()
                || QStringView(folded).mid(at, keyword.size()) != keyword)
                continue;
            hits.push_back({k, static_cast<int>(at), static_cast<int>(keyword.size()), 0});
            nextFrom[static_cast<std::size_t>(k)] = at + keyword.size();
        }
    }
    if (searchedToTheEnd)
        for (int k = 0; k < entryCount; ++k) {
            const QString& keyword = foldedKeywords[k];
            const int trail = TrailingSeparators(keyword);
            if (trail == 0 || trail == keyword.size())
                continue;
            const QStringView word = QStringView(keyword).first(keyword.size() - trail);
            const qsizetype at = folded.size() - word.size();
            if (at >= nextFrom[static_cast<std::size_t>(k)] && at < qsizetype(endIndex) - base
                && QStringView(folded).sliced(at) == word)
                hits.push_back({k, int(at), int(word.size()), 0});
        }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.entry != b.entry ? a.entry < b.entry : a.at < b.at;
    });
    for (const Hit& hit : hits) {
        const KeywordEntry& entry = tables.Keywords[hit.entry];
        const QString keyword = entry.Keyword.mid(hit.skipped, hit.length);
        const int found = base + hit.at;
        paint(found, hit.length, tables.KeywordColors[static_cast<std::size_t>(entry.ColorIndex)], false);
        if (entry.CorrectCase && QStringView(text).mid(found, hit.length) != keyword
            && IsWholeWord(text, found, hit.length) && IsInCode(text, found + LeadingSeparators(keyword)))
            result.corrections.append({found, keyword});
    }

    WalkToLineEnd(text, QStringLiteral("'"), startIndex, endIndex, [&](int start, int count) {
        paint(start, count, tables.KeywordColors[CommentColorIndex], false);
    });
    for (const QString& heading : {QStringLiteral("Sub "), QStringLiteral("Function ")})
        WalkToLineEnd(text, heading, startIndex, endIndex, [&](int start, int count) {
            paint(start, count, tables.KeywordColors[HeadingColorIndex], true);
        });

    // Overlapping corrections (two entries matching the same word): the later entry's case wins.
    for (int i = 0; i < result.corrections.size(); ++i)
        for (int j = i + 1; j < result.corrections.size(); ++j)
            if (result.corrections[i].start == result.corrections[j].start
                && result.corrections[i].text.size() == result.corrections[j].text.size()) {
                result.corrections.removeAt(i--);
                break;
            }

    int i = touchedFirst;
    while (i < touchedEnd) {
        const CharFormat format = formats[static_cast<std::size_t>(i - base)];
        int j = i + 1;
        while (j < touchedEnd && formats[static_cast<std::size_t>(j - base)] == format)
            ++j;
        if (format.colour >= 0) {
            FormatRun run{i, j - i, static_cast<quint32>(format.colour), format.heading, std::nullopt};
            if (format.heading)
                run.points = HeadingFontPoints;
            result.runs.append(run);
        }
        i = j;
    }
    return result;
}

RecolourSpan LineRecolourSpan(const QString& text, int caret, bool enter)
{
    const int length = text.size();
    caret = std::clamp(caret, 0, length);
    const int a = std::max(caret, 1);
    const int previousBreak = text.lastIndexOf(u'\n', a - 1);
    const int start = previousBreak < 0 ? 0 : previousBreak;
    int end = caret;
    if (!enter) {
        const int lineBreak = text.indexOf(u'\n', caret);
        end = lineBreak < 0 ? length : lineBreak + 1;
    }
    return {start, std::max(end, start)};
}

} // namespace authoring_tools
