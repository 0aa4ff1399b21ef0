#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontConfigurationWarmUp::FontConfigurationWarmUp()
    // Reading the configuration is safe beside other threads; a failure here is met again, and
    // reported, where the text is laid out.
    : thread_([] { FcInit(); })
{
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    wait();
}

void FontConfigurationWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
