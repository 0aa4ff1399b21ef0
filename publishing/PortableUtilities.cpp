/*
 * Writes encoded page text to an open device and turns project values into the text forms that a
 * page needs. PrintLineToFile goes through PrintToFile, so both share one failure check.
 */
#include "publishing/PortableUtilities.h"

#include "platform/FileError.h"
#include "platform/TextCodec.h"

#include <QFileDevice>

namespace publishing {

void PrintToFile(QIODevice& file, const QString& text)
{
    const QByteArray bytes = platform::EncodeWindows1252(text);
    if (file.write(bytes) != bytes.size()) {
        const auto* named = qobject_cast<QFileDevice*>(&file);
        throw platform::FileError(named ? named->fileName() : QString(), QStringLiteral("Writing"), file.errorString());
    }
}

void PrintLineToFile(QIODevice& file, const QString& text)
{
    PrintToFile(file, text + QStringLiteral("\r\n"));
}

QString CollectionToJSArray(const QStringList& names, const ProjectCollection& variables)
{
    QString result;
    for (const QString& name : names)
        result += u'\'' + RecordOf(variables, name).text(QStringLiteral("id")) + QStringLiteral("',");
    // Drops the comma after the last entry; an empty name list leaves the result empty.
    if (result.size() >= 2 && result.endsWith(u','))
        result.chop(1);
    return result;
}

QString ConvertColor(qint32 mode, const QList<qint64>& values)
{
    if (mode != 3 || values.isEmpty())
        return QString();
    // Hexadecimal of the value as a 32-bit word: a negative value shows its two's complement.
    const QString digits = QString::number(quint32(values.first()), 16).toUpper().rightJustified(6, u'0').right(6);
    // Reverses the three bytes: 255 is padded to 0000FF and comes out as FF0000, while -1 is cut
    // from FFFFFFFF to FFFFFF.
    return digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

} // namespace publishing
