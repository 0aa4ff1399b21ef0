/*
 * Reads and writes text box records and picks file numbers for new ones. Loading wraps the bytes
 * in a reader and hands it to ReadTextBox; saving runs WriteTextBox into memory and then writes
 * the file. The two record functions must name the same items in the same order, since position
 * alone tells one item from the next.
 */
#include "storage/TextBoxFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileLookup.h"

namespace storage {

QString TextBoxFile::shownCaption() const
{
    // Only the answer is blanked; Caption keeps the marker, so saving writes it back unchanged.
    return Caption.compare(u"[empty]", Qt::CaseInsensitive) == 0 ? QString() : Caption;
}

QString TextBoxFile::effectiveFontName() const
{
    return FontName.isEmpty() ? QStringLiteral("Arial") : FontName;
}

void ReadTextBox(RecordItems& items, TextBoxFile& t)
{
    t.Caption = items.text();
    t.X = items.number();
    t.Y = items.number();
    t.FontBold = items.boolean();
    t.FontItalic = items.boolean();
    t.FontName = items.text();
    t.FontSize = items.number();
    t.FontStrikethru = items.boolean();
    t.FontUnderline = items.boolean();
    t.ForeColor = items.longInteger();
}

TextBoxFile LoadTextBoxFile(const QString& path)
{
    return LoadTextBoxFile(path, platform::ReadWholeFileBytes(path));
}

TextBoxFile LoadTextBoxFile(const QString& path, const QByteArray& bytes)
{
    platform::SequentialReader reader(bytes, path);
    RecordItems items(reader, RecordSource::WorkingFile);
    TextBoxFile text;
    ReadTextBox(items, text);
    return text;
}

void WriteTextBox(platform::SequentialWriter& w, const TextBoxFile& t)
{
    w.writeString(t.Caption).writeDouble(t.X).writeDouble(t.Y);
    w.writeBoolean(t.FontBold).writeBoolean(t.FontItalic).writeString(t.FontName);
    w.writeDouble(t.FontSize).writeBoolean(t.FontStrikethru).writeBoolean(t.FontUnderline);
    w.writeInteger(t.ForeColor);
}

QByteArray SaveTextBoxFile(const QString& path, const TextBoxFile& text)
{
    // The whole record is built in memory first, so the file is touched only once all items are
    // encoded.
    platform::SequentialWriter writer;
    WriteTextBox(writer, text);
    const QByteArray bytes = writer.bytes();
    platform::WriteFileAtomically(path, bytes);
    return bytes;
}

QString TextBoxFileName(int number)
{
    // Two is a minimum width: 7 gives "Text07.lbl", 100 gives "Text100.lbl".
    return QStringLiteral("Text%1.lbl").arg(number, 2, 10, QLatin1Char('0'));
}

int NextFreeTextBoxNumber(const QString& folder)
{
    int number = 1;
    // Gaps are reused: with files 1 and 3 present the answer is 2. Nothing is reserved, so asking
    // again before saving gives the same number.
    while (platform::FileExists(platform::ResolveInFolder(folder, TextBoxFileName(number))))
        ++number;
    return number;
}

} // namespace storage
