#include "authoring_tools/MediaPreviewRules.h"

#include "authoring_tools/ResourceCategories.h"
#include "platform/RegularFile.h"
#include "platform/SoundFileCheck.h"

#include <QFile>

#include <array>
#include <cmath>

namespace authoring {

PreviewKind PreviewKindOf(const QString& fileName)
{
    if (NameFitsPatterns(fileName, QStringLiteral("*.bmp;*.gif;*.jpg;*.wmf;*.emf")))
        return PreviewKind::Picture;
    if (NameFitsPatterns(fileName, QStringLiteral("*.wav;*.mp3;*.wma;*.mid;*.midi;*.ogg;*.au;*.snd;*.rmi;*.mpa;*.mp2;*.wm;*.asf")))
        return PreviewKind::Sound;
    if (NameFitsPatterns(fileName, QStringLiteral("*.avi")))
        return PreviewKind::VideoNote;
    if (NameFitsPatterns(fileName, QStringLiteral("*.rwm")))
        return PreviewKind::MaskNote;
    return PreviewKind::None;
}

namespace {

bool StartsWith(const QByteArray& bytes, int at, const char* tag)
{
    return bytes.mid(at, int(qstrlen(tag))) == tag;
}

// The length in bytes of the MPEG audio frame whose header starts at `at`; 0 when the four bytes
// there are no frame header (bad sync, a reserved version, layer, rate or sampling rate, or the
// free bit rate, whose length the header does not give).
int MpegFrameLength(const QByteArray& bytes, int at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[at + i]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return 0;
    const int version = (byte(1) >> 3) & 3; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (byte(1) >> 1) & 3;   // 0 reserved, 1 layer III, 2 layer II, 3 layer I
    const int rateIndex = byte(2) >> 4;
    const int samplingIndex = (byte(2) >> 2) & 3;
    const int padding = (byte(2) >> 1) & 1;
    if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || samplingIndex == 3)
        return 0;
    // Kilobits per second by bit-rate index.
    static constexpr std::array<std::array<int, 15>, 5> rates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 and 2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG 2 and 2.5 layers II, III
    }};
    // Hertz by version and sampling-rate index.
    static constexpr std::array<std::array<int, 3>, 4> samplingRates{{
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}}};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const int bitsPerSecond = rates[size_t(table)][size_t(rateIndex)] * 1000;
    const int samplingRate = samplingRates[size_t(version)][size_t(samplingIndex)];
    if (layer == 3)
        return (12 * bitsPerSecond / samplingRate + padding) * 4;
    // Layer III of MPEG 2 and 2.5 has half as many samples a frame.
    const int factor = (layer == 1 && !mpeg1) ? 72 : 144;
    return factor * bitsPerSecond / samplingRate + padding;
}

bool LooksLikeMpegAudio(const QByteArray& start)
{
    if (StartsWith(start, 0, "ID3"))
        return true;
    const bool wholeFile = start.size() < SoundProbeBytes;
    for (int at = 0; at < std::min<int>(start.size(), 4096); ++at) {
        const int length = MpegFrameLength(start, at);
        if (length == 0)
            continue;
        if (MpegFrameLength(start, at + length) > 0 || (wholeFile && at + length == start.size()))
            return true;
    }
    return false;
}

} // namespace

bool LooksLikeSound(const QByteArray& start)
{
    if ((StartsWith(start, 0, "RIFF") || StartsWith(start, 0, "RF64"))
        && (StartsWith(start, 8, "WAVE") || StartsWith(start, 8, "RMID")))
        return true;
    if (StartsWith(start, 0, "MThd") || StartsWith(start, 0, "OggS") || StartsWith(start, 0, ".snd"))
        return true;
    static const QByteArray asfHeader = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    if (start.startsWith(asfHeader))
        return true;
    return LooksLikeMpegAudio(start);
}

bool SoundFileLooksPlayable(const QString& path)
{
    QFile file;
    if (!platform::OpenRegularFileForReading(file, path))
        return false;
    const QByteArray start = file.read(SoundProbeBytes);
    return file.error() == QFileDevice::NoError && LooksLikeSound(start) && platform::SoundFileDamage(file).isEmpty();
}

QRect PicturePreviewRect(QSize paneTwips, QSizeF picture)
{
    const double usableWidth = paneTwips.width() - 300.0;
    const double usableHeight = paneTwips.height() - 300.0;
    if (picture.width() <= 0 || picture.height() <= 0 || usableWidth <= 0 || usableHeight <= 0)
        return QRect();
    double scale = picture.width() / usableWidth;
    if (static_cast<float>(picture.height() / scale) > static_cast<float>(usableHeight))
        scale = picture.height() / usableHeight;
    const int left = static_cast<int>(std::floor(paneTwips.width() / 2.0 - picture.width() / (2 * scale)));
    return QRect(left, 150, static_cast<int>(std::floor(picture.width() / scale + 1e-9)),
                 static_cast<int>(std::floor(picture.height() / scale + 1e-9)));
}

} // namespace authoring
