#pragma once
// The project variables as script objects: each has Name and Value, Value being the default
// member, so a script reads and assigns a variable by its bare name (`score = score + 1`). An
// integer variable keeps a 16-bit value (a number is rounded half to even; 6 "Overflow" outside
// the range); a variant variable keeps any value, objects and arrays included.
//
#include "scripting/host/ScriptHostLinks.h"
#include "vbscript/Value.h"

#include <QVariant>

namespace scripting::host {

// Rows 2 and 3 of the objects table: the integer variables, then the variant variables, in
// collection order, each under its own name with its members global.
QList<GameScriptObject> ProjectVariableObjects();

// The variable of that name (variant variables first, then integer ones, names in any case) as a
// script object; Nothing when there is none.
vb::Value VariableObjectByName(const QString& name);

// A script value as a variant variable holds it, and back.
QVariant VariantFromScriptValue(const vb::Value& value);
vb::Value ScriptValueFromVariant(const QVariant& value);

} // namespace scripting::host
