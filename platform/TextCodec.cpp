#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

namespace platform {
namespace {

// The 256 characters of the code page, in byte order, taken from the system's codec once.
const QString& CodePage()
{
    static const QString characters = [] {
        QByteArray all(256, '\0');
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        QStringDecoder decoder("windows-1252");
        QString decoded = decoder(all);
        Q_ASSERT(decoded.size() == 256);
        return decoded;
    }();
    return characters;
}

const QHash<char16_t, uchar>& ReverseCodePage()
{
    static const QHash<char16_t, uchar> reverse = [] {
        QHash<char16_t, uchar> map;
        const QString& page = CodePage();
        for (int byte = 0; byte < 256; ++byte)
            map.insert(page[byte].unicode(), uchar(byte));
        return map;
    }();
    return reverse;
}

} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    const QString& page = CodePage();
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = page[uchar(bytes[i])];
    return text;
}

QByteArray EncodeWindows1252(const QString& text)
{
    const auto& reverse = ReverseCodePage();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes[i] = char(unit);
            continue;
        }
        auto found = reverse.constFind(unit);
        bytes[i] = found == reverse.constEnd() ? '?' : char(*found);
    }
    return bytes;
}

bool IsWindows1252(const QString& text)
{
    const auto& reverse = ReverseCodePage();
    for (QChar character : text)
        if (character.unicode() >= 0x80 && !reverse.contains(character.unicode()))
            return false;
    return true;
}

} // namespace platform
