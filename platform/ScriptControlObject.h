#pragma once
// A script control offered to scripts as an object (the game adds its two controls
// as "ScriptControlObject" and "ScriptControl2Object"): Language, Timeout, Reset,
// AddCode, Run(name, arguments...), Procedures (Count, Item(i) with Name, NumArgs,
// HasReturnValue) and Error (Number, Description, Source, Line, Column, Text, Clear).
// A failure of the control reaches the script as a run-time error with the control's
// number and description. Once the control is gone every member raises 424
// "Object required".
#include "vbscript/Object.h"

namespace platform {

class ScriptControl;

vb::Object* MakeScriptControlObject(ScriptControl& control);

} // namespace platform
