#pragma once
// The body of the installer-payload fuzz target, shared with the unit test that runs it over
// mutated seeds: the whole-installer check (trailer, manifest checksum, segment places) and the
// manifest reader on its own, whose output the writer must write back unchanged.
#include "installer/SetupPayload.h"

#include <cstddef>
#include <cstdint>

inline void FuzzSetupPayload(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)installer::CheckSetupBytes(bytes);
    } catch (const installer::SetupPayloadError&) {
    }
    try {
        const installer::SetupManifest manifest = installer::ReadSetupManifest(bytes, QStringLiteral("fuzz"));
        const QByteArray written = installer::SetupManifestBytes(manifest);
        if (installer::SetupManifestBytes(installer::ReadSetupManifest(written, QStringLiteral("fuzz"))) != written)
            __builtin_trap();
    } catch (const installer::SetupPayloadError&) {
    }
}
