#pragma once
// The body of the installer-payload fuzz target, shared with the unit test that runs it over
// mutated seeds: the whole-installer check (trailer, manifest checksum, segment places) and the
// manifest reader on its own, whose output the writer must write back unchanged.
#include "platform/SetupPayload.h"

#include <cstddef>
#include <cstdint>

inline void FuzzSetupPayload(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)platform::CheckSetupBytes(bytes);
    } catch (const platform::SetupPayloadError&) {
    }
    try {
        const platform::SetupManifest manifest = platform::ReadSetupManifest(bytes, QStringLiteral("fuzz"));
        const QByteArray written = platform::SetupManifestBytes(manifest);
        if (platform::SetupManifestBytes(platform::ReadSetupManifest(written, QStringLiteral("fuzz"))) != written)
            __builtin_trap();
    } catch (const platform::SetupPayloadError&) {
    }
}
