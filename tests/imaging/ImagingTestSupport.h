/*
 * Supplies the imaging tests with repeatable input and independent ways to judge output.
 * PhotoLikePicture makes the source picture; RunTool pipes encoded bytes through an outside
 * program, ReadNetpbm turns a decoder's output back into a picture, and Psnr measures its distance
 * from the source. ParseJpeg instead splits a file into segments, so that its structure can be
 * checked without a decoder. Failures come back as values such as a null picture, -1 or an empty
 * list, so callers have to check for them.
 */
#pragma once
// Pictures, outside tools and measures shared by the imaging tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace imaging_test {

// A picture with smooth gradients, edges and fine texture, like a photograph; the same every run.
inline QImage PhotoLikePicture(int width, int height, std::uint32_t seed = 1)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
    // platform.
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // Four high bits give 0 to 15, centred to -7.5 to 7.5. The same noise goes into the
            // three channels, so the texture is in brightness rather than colour.
            double noise = double((state >> 24) & 0x0F) - 7.5;
            // The max keeps a picture one pixel wide or high from dividing by zero.
            double u = double(x) / std::max(1, width - 1), v = double(y) / std::max(1, height - 1);
            double r = 40 + 150 * u + 30 * std::sin(x * 0.09) + noise;
            double g = 60 + 120 * v + 25 * std::cos((x + y) * 0.05) + noise;
            // Integer division makes tiles of 37 x 29 pixels whose blue jumps by 70; these are the
            // sharp edges.
            double b = 180 - 100 * u * v + ((x / 37 + y / 29) % 2 ? 35 : -35) + noise;
            auto clamp = [](double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); };
            picture.setPixel(x, y, qRgb(clamp(r), clamp(g), clamp(b)));
        }
    }
    return picture;
}

// An exitCode of -1 stands for a program that did not start, ran out of time or crashed.
struct ToolResult {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Gives an empty string when the program is not on the search path.
inline QString FindTool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

// Runs an outside program (with a time limit) and collects its output.
inline ToolResult RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    ToolResult result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Signals end of input; a program reading standard input to its end would otherwise wait until
    // the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// Reads a binary PPM (P6) or PGM (P5) as an RGB32 picture; a null picture when it is not one.
inline QImage ReadNetpbm(const QByteArray& bytes)
{
    int position = 0;
    // Skips white space and # comments, then takes the bytes up to the next white space. At the
    // end of the data it gives an empty token, which toInt reads as 0 and the checks below refuse.
    auto token = [&]() {
        while (position < bytes.size()) {
            if (bytes[position] == '#') {
                while (position < bytes.size() && bytes[position] != '\n')
                    ++position;
            } else if (std::isspace(static_cast<unsigned char>(bytes[position]))) {
                ++position;
            } else {
                break;
            }
        }
        int start = position;
        while (position < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[position])))
            ++position;
        return bytes.mid(start, position - start);
    };
    QByteArray magic = token();
    int width = token().toInt(), height = token().toInt(), maximum = token().toInt();
    // Exactly one white space byte separates the header from the pixels. Skipping more could
    // swallow a first sample that happens to be 0x20 or 0x0A.
    ++position;
    int channels = magic == "P6" ? 3 : (magic == "P5" ? 1 : 0);
    // A maximum of 255 means one byte per sample. The qsizetype cast comes first so that the
    // product is not computed in int, where large sizes could overflow.
    if (channels == 0 || width < 1 || height < 1 || maximum != 255
        || bytes.size() - position < qsizetype(width) * height * channels)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + position;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += channels)
            picture.setPixel(x, y, channels == 3 ? qRgb(p[0], p[1], p[2]) : qRgb(p[0], p[0], p[0]));
    return picture;
}

// Peak signal-to-noise ratio over the three channels, in dB (999 for equal pictures).
inline double Psnr(const QImage& a, const QImage& b)
{
    // -1 lies below the limits the tests set, so a null picture from a failed decode fails the
    // comparison.
    if (a.size() != b.size())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    // With every channel off by 1 the mean is 1 and the result about 48.1 dB.
    double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 999.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The picture in grey levels, each the luminance of its colour.
inline QImage Luminance(const QImage& picture)
{
    QImage grey(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb p = picture.pixel(x, y);
            // The weights add up to 1, so the level stays within 0 to 255; pure green gives 149.7,
            // rounded to 150.
            int level = int(std::lround(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
            grey.setPixel(x, y, qRgb(level, level, level));
        }
    return grey;
}

// One segment of a JPEG file: its marker and its bytes after the length (empty for SOI and EOI);
// for SOS, `data` holds the header and `entropy` the coded bytes that follow.
struct Segment {
    int marker = 0;
    QByteArray data;
    QByteArray entropy;
};

// Walks from marker to marker and gives an empty list if it meets something other than 0xFF where
// a marker should start.
inline std::vector<Segment> ParseJpeg(const QByteArray& file)
{
    std::vector<Segment> segments;
    // Goes through unsigned char because a plain char may be signed, and 0xFF would then compare
    // as -1.
    auto byte = [&](qsizetype i) { return int(static_cast<unsigned char>(file[i])); };
    qsizetype i = 0;
    while (i + 1 < file.size()) {
        if (byte(i) != 0xFF)
            return {};
        Segment segment;
        segment.marker = byte(i + 1);
        i += 2;
        if (segment.marker == 0xD8 || segment.marker == 0xD9) {
            segments.push_back(segment);
            continue;
        }
        if (i + 1 >= file.size())
            return {};
        // The length counts its own two bytes: 00 11 is 17, so 15 bytes of data follow and i moves
        // on by 17.
        int length = byte(i) * 256 + byte(i + 1);
        segment.data = file.mid(i + 2, length - 2);
        i += length;
        if (segment.marker == 0xDA) {
            qsizetype start = i;
            // 0xFF 0x00 is a coded 0xFF byte and stays in the entropy data; 0xFF with another byte
            // after it is the next marker and ends the scan.
            while (i + 1 < file.size() && !(byte(i) == 0xFF && byte(i + 1) != 0x00))
                ++i;
            segment.entropy = file.mid(start, i - start);
        }
        segments.push_back(segment);
    }
    return segments;
}

// A file that cannot be opened reads as empty, so comparing two missing files would succeed.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertions need a void function. A failure leaves this function but does not stop the
// calling test.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace imaging_test
