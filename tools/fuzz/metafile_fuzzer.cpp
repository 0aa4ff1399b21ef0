// Feeds arbitrary bytes to the WMF and EMF player. The first byte chooses how the rest is seen:
// as it is (odd), or with a placeable WMF header or an EMF header taken from the first seed
// shape put in front (even), so that mutations reach the records and not only the headers.
// The zigzag seeds (a polygon whose edges cross every row of a 640 x 480 picture side by side)
// are tests/fixtures_support/MetafileFixtures.h's ZigzagEmf(1, 4000) and ZigzagWmf(1, 4000); the
// far seeds (polygons outlined by wide, dotted and solid pens whose corners lie far beyond the
// picture) are its OutlinedWmf pictures that tests/storage/MetafileTest.cpp names.
#include "storage/Metafile.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray WithHeader(bool emf, const QByteArray& records)
{
    QByteArray header;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); header.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); header.append(b, 2); };
    if (emf) {
        // An EMF header of 88 bytes: a 200 x 150 pixel frame on a 96 dpi device.
        u32(1), u32(88);
        for (quint32 v : {0u, 0u, 200u, 150u, 0u, 0u, 5292u, 3969u})
            u32(v);
        u32(0x464D4520), u32(0x10000), u32(0), u32(0), u32(16), u32(0), u32(0), u32(0);
        for (quint32 v : {1024u, 768u, 271u, 203u})
            u32(v);
    } else {
        u32(0x9AC6CDD7), u16(0);
        for (quint16 v : {0, 0, 200, 150, 96})
            u16(v);
        u32(0), u16(0);
        for (quint16 v : {1, 9, 0x0300})
            u16(v);
        u32(0), u16(16), u32(0), u16(0);
    }
    return header + records;
}

} // namespace

// Qt's font database keeps what fontconfig gives it until the program ends; that is no leak of
// the player's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray bytes = data[0] & 1 ? rest : WithHeader(data[0] & 2, rest);
    QString reason;
    const QImage picture = storage::DrawMetafile(bytes, reason);
    if (picture.isNull() == reason.isEmpty())
        std::abort(); // a picture or a reason, never both nor neither
    return 0;
}
