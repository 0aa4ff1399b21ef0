/*
 * Turns typed numbers and frame size choices into values without letting a conversion error out.
 */
#include "project_settings/ProjectPropertiesValues.h"

#include "platform/EngineText.h"
#include "vbscript/VbNumbers.h"

#include <limits>

namespace project_settings {

double NumericValue(const QString& text)
{
    try {
        return vb::Val(platform::View(text));
    } catch (const vb::VbError&) {
        // The largest double makes a later CInt overflow and refuse the text, where 0 would pass
        // as a number.
        return std::numeric_limits<double>::max();
    }
}

std::optional<FrameSizeText> ListedFrameSize(int index)
{
    struct Entry {
        const char* width;
        const char* height;
    };
    // The null pair keeps the custom entry's place, so that index 4 still means 800 x 600.
    static constexpr std::array<Entry, 6> Sizes = {
        {{"320", "200"}, {"320", "240"}, {"640", "480"}, {nullptr, nullptr}, {"800", "600"}, {"1024", "768"}}};
    if (index < 0 || index >= int(Sizes.size()) || !Sizes[std::size_t(index)].width)
        return std::nullopt;
    const Entry& size = Sizes[std::size_t(index)];
    return FrameSizeText{QLatin1String(size.width), QLatin1String(size.height)};
}

} // namespace project_settings
