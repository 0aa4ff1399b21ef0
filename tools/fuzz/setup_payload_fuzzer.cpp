// Feeds arbitrary bytes to the installer payload readers.
#include "tools/fuzz/SetupPayloadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetupPayload(data, size);
    return 0;
}
