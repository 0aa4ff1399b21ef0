// Used by the editor's plugin dialog only; kept apart so that the game runtime does not link it.
#include "scripting/plugins/PluginParameterTypes.h"

#include <array>

namespace scripting {
namespace {

const std::array<const char*, 4> TypeNames{"CheckBox (bool)", "TextBox (string)", "FileBox (string)", "Label"};

} // namespace

QString GetParameterTypeName(int type)
{
    if (type < 0 || type >= int(TypeNames.size()))
        return QString();
    return QString::fromLatin1(TypeNames[std::size_t(type)]);
}

int GetParameterTypeNumber(const QString& name)
{
    for (std::size_t i = 0; i < TypeNames.size(); ++i) {
        if (name.compare(QLatin1String(TypeNames[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 0;
}

} // namespace scripting
