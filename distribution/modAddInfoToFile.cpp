#include "distribution/modAddInfoToFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace distribution {
namespace {

constexpr qint64 TrailerFieldsSize = 10;
constexpr qint64 LargestStartPosition = 999999999;

platform::MessageRequest AddError(const QString& text, platform::MessageIcon icon = platform::MessageIcon::Critical)
{
    return {QStringLiteral("Error"), QStringLiteral("Error in AddInfoToFile: ") + text, icon, platform::MessageButtons::Ok};
}

platform::MessageRequest ReadError(const QString& text)
{
    return {QStringLiteral("Error"), QStringLiteral("Error in ReadInfoToFile: ") + text, platform::MessageIcon::Warning,
            platform::MessageButtons::Ok};
}

QByteArray ReadLastTenBytes(QFile& file)
{
    if (file.size() < TrailerFieldsSize || !file.seek(file.size() - TrailerFieldsSize))
        return QByteArray();
    return file.read(TrailerFieldsSize);
}

} // namespace

std::optional<qint64> TrailerStartPosition(QByteArrayView lastTenBytes)
{
    if (lastTenBytes.size() != TrailerFieldsSize)
        return std::nullopt;
    qint64 position = 0;
    for (int i = 0; i < 9; ++i) {
        const char c = lastTenBytes[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        position = position * 10 + (c - '0');
    }
    return position;
}

bool EndsWithTrailer(QByteArrayView lastTenBytes, qint64 fileSize)
{
    if (lastTenBytes.size() != TrailerFieldsSize || lastTenBytes[9] != '^')
        return false;
    const std::optional<qint64> start = TrailerStartPosition(lastTenBytes);
    // The content before a trailer holds at least one byte, and the text ends where the digits begin.
    return start && *start >= 2 && *start <= fileSize - TrailerFieldsSize + 1;
}

bool AddInfoToFile(const QString& filePath, const QString& text, platform::MessageRequests& problems)
{
    if (text.isEmpty()) {
        problems.append(AddError(QStringLiteral("no text to add.")));
        return false;
    }
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile()) {
        problems.append(AddError(QStringLiteral("destination file not found.")));
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite)) {
        problems.append(AddError(file.errorString(), platform::MessageIcon::Warning));
        return false;
    }
    const qint64 size = file.size();
    const qint64 start = size + 1;
    if (start < 2 || start > LargestStartPosition) {
        problems.append(AddError(QStringLiteral("the size of the destination file in invalid.")));
        return false;
    }
    // A file whose content happens to end in "^" can still take its trailer; only a complete
    // trailer already in place refuses it.
    if (EndsWithTrailer(ReadLastTenBytes(file), size)) {
        problems.append(AddError(QStringLiteral("the destination file already contains some text.")));
        return false;
    }
    const QByteArray trailer = platform::EncodeWindows1252(text)
                               + QByteArray::number(start).rightJustified(9, '0') + '^';
    if (!file.seek(size) || file.write(trailer) != trailer.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.resize(size); // leaves the content as it was
        problems.append(AddError(reason, platform::MessageIcon::Warning));
        return false;
    }
    return true;
}

QString ReadInfoToFile(const QString& filePath, platform::MessageRequests& problems)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return QString();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.append(ReadError(file.errorString()));
        return QString();
    }
    const qint64 size = file.size();
    if (size < TrailerFieldsSize) {
        problems.append({QString(), QStringLiteral("Invalid file."), platform::MessageIcon::Warning, platform::MessageButtons::Ok});
        return QString();
    }
    const QByteArray lastTen = ReadLastTenBytes(file);
    if (lastTen.size() != TrailerFieldsSize) {
        problems.append(ReadError(file.errorString()));
        return QString();
    }
    const std::optional<qint64> start = TrailerStartPosition(lastTen);
    if (!start)
        return QString();
    if (*start < 1) {
        problems.append(ReadError(QStringLiteral("the trailer's start position is 0.")));
        return QString();
    }
    const qint64 textEnd = size - TrailerFieldsSize; // one-based position of the text's last byte
    if (*start > textEnd)
        return QString();
    const qint64 length = textEnd - *start + 1;
    if (!file.seek(*start - 1)) {
        problems.append(ReadError(file.errorString()));
        return QString();
    }
    const QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        problems.append(ReadError(file.errorString()));
        return QString();
    }
    return platform::DecodeWindows1252(bytes);
}

} // namespace distribution
