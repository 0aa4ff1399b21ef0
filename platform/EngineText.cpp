/*
 * Converts script values to QStrings and back; the two readers differ only in the engine
 * conversion called, which decides how Null fares.
 */
#include "vbscript/Conversions.h"
#include "vbscript/Value.h"

#include "platform/EngineText.h"

namespace platform {

QString StringOfValue(const vb::Value& value)
{
    return QString::fromStdU16String(vb::ToString(value));
}

QString TextOfValue(const vb::Value& value)
{
    return QString::fromStdU16String(vb::ToText(value));
}

vb::Value TextValue(const QString& text)
{
    return vb::Value::string(text.toStdU16String());
}

} // namespace platform
