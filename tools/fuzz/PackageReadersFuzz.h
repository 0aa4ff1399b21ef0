#pragma once
// The bodies of the fuzz targets of the package readers. Each takes arbitrary bytes, must never
// crash or hang, and aborts when a reader accepts input in a way that breaks its promises (a
// short "success", an entry that could leave the destination). The libFuzzer programs in this
// folder call them; the unit tests run them over mutated seeds as well.
#include "distribution/FolderArchive.h"
#include "distribution/clsHuffman.h"
#include "distribution/modAddInfoToFile.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace distribution_fuzz {

inline void FuzzContainerDecoder(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return;
    QByteArray buffer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool huffman = size >= 11 && data[2] == '3';
    const qint32 announced = huffman ? qFromLittleEndian<qint32>(data + 5) : 0;
    distribution::clsHuffman coder;
    try {
        if (!coder.DecodeByte(buffer, static_cast<qint32>(buffer.size())))
            std::abort(); // nothing asked for an abort
        if (huffman && buffer.size() != announced)
            std::abort(); // a short or long "success"
    } catch (const distribution::DistributionError&) {
    }
}

inline void FuzzArchiveReader(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView archive(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        for (const distribution::ArchiveEntry& entry : distribution::ReadFolderArchive(archive)) {
            if (entry.contentOffset < 0 || entry.contentSize < 0 || entry.contentOffset + entry.contentSize > archive.size())
                std::abort();
            const QString& path = entry.relativePath;
            if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
                || path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
                std::abort();
            for (const QString& component : path.split(QLatin1Char('/')))
                if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
                    std::abort();
        }
    } catch (const distribution::DistributionError&) {
    }
}

inline void FuzzTrailerReader(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static platform::RecordingMessageBox messages;
    platform::SetMessageBoxService(&messages);
    const QString path = folder.filePath(QStringLiteral("package.vh1"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    platform::MessageRequests problems;
    const QString text = distribution::ReadInfoToFile(path, problems);
    if (text.size() > static_cast<qsizetype>(size))
        std::abort();
    // A file that ends with a complete trailer refuses a second one; any other takes one.
    const bool complete = size >= 10
        && distribution::EndsWithTrailer(QByteArrayView(reinterpret_cast<const char*>(data) + size - 10, 10), static_cast<qint64>(size));
    if (size > 0 && distribution::AddInfoToFile(path, QStringLiteral("EngineVersion=Version 4.7.1"), problems) == complete)
        std::abort();
    messages.clear();
    platform::SetMessageBoxService(nullptr);
}

} // namespace distribution_fuzz
