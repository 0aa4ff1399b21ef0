#pragma once
// The names of the plugin parameter types as the plugin editor shows them: 0 "CheckBox (bool)",
// 1 "TextBox (string)", 2 "FileBox (string)", 3 "Label".
#include <QString>

namespace scripting {

// The name of a type number; empty for any other number.
QString GetParameterTypeName(int type);
// The type number of a name compared without regard to case; 0 when no name matches.
int GetParameterTypeNumber(const QString& name);

} // namespace scripting
