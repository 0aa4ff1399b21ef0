#pragma once
// A text box of a frame: the working file "Text<NN>.lbl" and its record in the text pack. Ten
// items, always all present: caption, X, Y (pixels × 15), bold, italic, font name, font size,
// strikethrough, underline, colour (red + 256 × green + 65536 × blue).
#include "storage/RecordItems.h"

namespace storage {

// The font and colour of a text, as the font dialog shows and returns them; a new text is
// proposed in Arial 12, regular, dark green.
struct TextFont {
    QString name = QStringLiteral("Arial");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    qint32 colour = 32768; // red + 256 × green + 65536 × blue
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct TextBoxFile {
    QString Caption;
    double X = 0;
    double Y = 0;
    bool FontBold = false;
    bool FontItalic = false;
    QString FontName;
    double FontSize = 0;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    qint32 ForeColor = 0;

    // "[empty]" in any case is shown as an empty text by the game.
    QString shownCaption() const;
    // "Arial" when the font name item is empty.
    QString effectiveFontName() const;
};

// Reads the ten items; throws FileError, leaving the items read before the failure in text.
void ReadTextBox(RecordItems& items, TextBoxFile& text);
TextBoxFile LoadTextBoxFile(const QString& path);
// The same for the file's bytes at hand (path names it in errors).
TextBoxFile LoadTextBoxFile(const QString& path, const QByteArray& bytes);

void WriteTextBox(platform::SequentialWriter& writer, const TextBoxFile& text);
// Writes the file whole; the answer is the bytes written.
QByteArray SaveTextBoxFile(const QString& path, const TextBoxFile& text);

// "Text" & n formatted with at least two digits & ".lbl".
QString TextBoxFileName(int number);
// The number of a new text box: the smallest n from 1 up whose file is not in the folder.
int NextFreeTextBoxNumber(const QString& folder);

} // namespace storage
