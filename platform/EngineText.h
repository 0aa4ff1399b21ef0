#pragma once
// Text between Qt and the script engine: a QString's characters as the engine's UTF-16 text,
// and a script value as a QString. Every window and service converts through here.
#include <QString>

#include <string>
#include <string_view>

namespace vb {
class Value;
}

namespace platform {

// The QString's characters, valid while the QString lives unchanged.
inline std::u16string_view View(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

inline QString FromEngineText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The value as a string conversion gives it: Null raises 94 "Invalid use of Null".
QString StringOfValue(const vb::Value& value);
// The value as & joins it: Null reads as "".
QString TextOfValue(const vb::Value& value);
// A string value holding the text.
vb::Value TextValue(const QString& text);

} // namespace platform
