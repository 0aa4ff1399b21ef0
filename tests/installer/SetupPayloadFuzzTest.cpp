// The installer-payload fuzz target's body over mutated seeds, so every test run tries a few
// thousand damaged payloads; the libFuzzer program (tools/fuzz) searches much further.
#include "tools/fuzz/SetupPayloadFuzz.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(SetupPayloadFuzz, MutatedSeedsNeverCrash)
{
    QList<QByteArray> seeds;
    for (const char* name : {"single", "spanned", "manifest"}) {
        QFile file(QStringLiteral(VH_FIXTURES_DIR "/../../tools/fuzz/corpus/setup_payload/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        seeds << file.readAll();
    }
    // The seeds themselves are whole.
    EXPECT_NO_THROW(installer::CheckSetupBytes(seeds[0]));
    EXPECT_NO_THROW(installer::ReadSetupManifest(seeds[2], QStringLiteral("manifest")));
    QRandomGenerator random(39);
    for (int round = 0; round < 6000; ++round) {
        QByteArray data = seeds[round % seeds.size()];
        for (int edit = 0, edits = 1 + int(random.bounded(3)); edit < edits; ++edit) {
            const qsizetype at = data.isEmpty() ? 0 : qsizetype(random.bounded(quint32(data.size())));
            switch (random.bounded(4)) {
            case 0: if (!data.isEmpty()) data[at] = char(data[at] ^ (1 << random.bounded(8))); break;
            case 1: if (!data.isEmpty()) data[at] = char(random.bounded(256)); break;
            case 2: data.truncate(at); break;
            default: data.insert(at, char(random.bounded(256))); break;
            }
        }
        FuzzSetupPayload(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}
