/*
 * Reads and writes the two kinds of texts file, which differ in their six leading items and share
 * the counted list at the end. The writers build the whole content in memory and save it as the
 * last step, so a refused text leaves the file on disk untouched. On Config/Texts, ReadTextsChoice
 * has to come first, then five skipped items, then ReadCountedTexts.
 */
#include "storage/InterfaceTextsFile.h"

#include "platform/AtomicFile.h"
#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/SafeNames.h"
#include "vbscript/VbNumbers.h"

namespace storage {
namespace {

void WriteCountedTexts(platform::SequentialWriter& writer, const QString& path, const QStringList& texts)
{
    writer.writeInteger(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].contains(u'"'))
            throw platform::FileError(path, QStringLiteral("Saving"),
                                      QStringLiteral("text %1 holds a double quote").arg(i + 1));
        writer.writeString(texts[i]);
    }
}

} // namespace

int ReadTextsChoice(platform::SequentialReader& reader)
{
    const platform::SequentialItem item = reader.readItem();
    double value = -1;
    switch (item.kind) {
    case platform::SequentialItem::Kind::Empty: value = 0; break;
    // True counts as -1, as in VBScript, and so ends as no valid choice, while False selects set
    // 0.
    case platform::SequentialItem::Kind::Boolean: value = item.boolean ? -1 : 0; break;
    case platform::SequentialItem::Kind::Number:
    case platform::SequentialItem::Kind::Text:
        if (vb::IsNumeric(platform::View(item.text)))
            value = vb::ReadNumericText(platform::View(item.text)).value;
        break;
    default: break;
    }
    // Compared before the cast, so 1.5 gives -1 instead of being cut to 1.
    if (value == 0 || value == 1 || value == 2)
        return int(value);
    return -1;
}

void ReadCountedTexts(platform::SequentialReader& reader, InterfaceTextState& table)
{
    const int count = reader.readInteger();
    for (int number = 1; number <= count; ++number) {
        // Checked inside the loop, so a count of 61 stores sixty texts before it throws, and a
        // count of zero or less reads nothing. Entries above the count keep what they held.
        if (number > InterfaceTextsCapacity)
            throw platform::FileError(reader.fileName(), QStringLiteral("Reading item %1").arg(reader.itemsRead() + 1),
                                      QStringLiteral("Subscript out of range (more than %1 texts)")
                                          .arg(InterfaceTextsCapacity));
        table.Texts[number] = reader.readString();
    }
}

void WriteInterfaceTextsFile(const QString& path, int textsChoice, const QString& presetName,
                             const QStringList& texts)
{
    platform::SequentialWriter writer;
    writer.writeInteger(textsChoice).writeString(EditorVersionText());
    // Works on a copy because remove changes the string in place. Quotes are dropped from the
    // name, whereas a quote in a text makes the save fail.
    writer.writeString(QString(presetName).remove(u'"'));
    writer.writeString(QString()).writeString(QString()).writeString(QString());
    WriteCountedTexts(writer, path, texts);
    SaveProjectFile(path, writer.bytes());
}

QString TextPresetPath(const QString& presetsFolder, const QString& presetName)
{
    if (!IsPlainName(presetName))
        return QString();
    return PathOfPlainName(presetsFolder, presetName + QStringLiteral(".pre"));
}

void ReadTextPreset(const QString& path, InterfaceTextState& table)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    // The name, version text, date and three empty texts stand before the count.
    reader.skipItems(6);
    ReadCountedTexts(reader, table);
}

void WriteTextPreset(const QString& path, const QString& presetName, const QStringList& texts, const QDate& saved)
{
    platform::SequentialWriter writer;
    writer.writeString(QString(presetName).remove(u'"')).writeString(EditorVersionText());
    writer.writeString(saved.toString(QStringLiteral("MM/dd/yyyy")));
    writer.writeString(QString()).writeString(QString()).writeString(QString());
    WriteCountedTexts(writer, path, texts);
    platform::WriteFileAtomically(path, writer.bytes());
}

} // namespace storage
