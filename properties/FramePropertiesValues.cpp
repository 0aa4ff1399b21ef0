/*
 * Supplies the dialog's starting values and the conversions between typed text and numbers that
 * the file mapping and the checks share. Defaults that do not depend on the project come from the
 * member initialisers of FramePropertiesValues.
 */
#include "properties/FramePropertiesValues.h"

#include "platform/EngineText.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <limits>

namespace properties {

FramePropertiesValues DefaultFrameValues(int projectWidth, int projectHeight, const QString& transitionDuration,
                                         const QString& fadeDuration)
{
    FramePropertiesValues values;
    values.transitionDuration = transitionDuration;
    values.fadeDuration = fadeDuration;
    values.videoBox = {QStringLiteral("0"), QStringLiteral("0"), QString::number(projectWidth), QString::number(projectHeight)};
    return values;
}

FramePropertiesValues DefaultFrameValuesForProject()
{
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    return DefaultFrameValues(project.ProjectWidth, project.ProjectHeight,
                              storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultTransitionDurationFrame,
                                                          QStringLiteral("0.8")),
                              storage::ReadProjectSetting(storage::ProjectSectionKey::DefaultFadeDurationFrame,
                                                          QStringLiteral("2")));
}

// Does not pass on a VbError, an infinity or a NaN: each becomes 0, so callers can compare the
// result directly and a duration that cannot be read fails their "greater than 0" tests.
double NumberValue(const QString& text)
{
    try {
        const double value = vb::Val(platform::View(text));
        return std::isfinite(value) ? value : 0;
    } catch (const vb::VbError&) {
        return 0;
    }
}

double MillisecondsFromText(const QString& seconds)
{
    const double value = NumberValue(seconds);
    const double scaled = value * 1000;
    if (std::fabs(scaled) >= 1e15)
        return std::floor(scaled);
    // A text of at most three decimals is exactly a whole number of milliseconds; its double may
    // lie a hair below that number, which flooring would cut to the one before.
    const double nearest = std::nearbyint(scaled);
    // Dividing back shows whether the text meant a whole millisecond: for "1.001", 1001 / 1000
    // equals the value, so 1001 is returned. For "1.0019" the nearest is 1002, which does not
    // match, so flooring gives 1001.
    if (nearest / 1000 == value)
        return nearest;
    return std::floor(scaled);
}

QString NumberText(double value)
{
    return storage::ProjectSettingNumber(value);
}

} // namespace properties
