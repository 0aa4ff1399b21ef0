// Feeds arbitrary bytes to the sequential item reader: every item kind, peeking, the typed reads
// and moving the position back and forth.
#include "platform/FileError.h"
#include "platform/SequentialFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::SequentialReader reader(bytes, QStringLiteral("fuzz"));
    // Each step consumes at least one character, so the loops end.
    for (int step = 0; !reader.atEnd(); ++step) {
        const qsizetype before = reader.position();
        const platform::SequentialItem peeked = reader.peekItem();
        try {
            switch (step % 6) {
            case 0: (void)reader.readItem(); break;
            case 1: (void)reader.readInteger(); break;
            case 2: (void)reader.readLong(); break;
            case 3: (void)reader.readDouble(); break;
            case 4: (void)reader.readBoolean(); break;
            case 5: (void)reader.readString(); break;
            }
        } catch (const platform::FileError&) {
        }
        if (reader.position() <= before)
            __builtin_trap();
        platform::SequentialWriter writer;
        writer.writeItem(peeked);
        (void)writer.bytes();
    }
    reader.setPosition(-5);
    reader.setPosition(bytes.size() + 5);
    return 0;
}
