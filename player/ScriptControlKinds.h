#pragma once
// The ten kinds of control that scripts load on the game window during play (check boxes, lines,
// shapes, text boxes, picture boxes, list boxes, image boxes, file, folder and drive lists): the
// window's control array of each, the script object that reaches it, and the members a script
// may use on an element. A member outside a kind's list is one the kind lacks (the script gets
// 438 "Object doesn't support this property or method").
#include <QString>
#include <QStringList>

#include <array>

namespace player {

enum class ScriptControlKind { CheckBox, Line, Shape, TextBox, PictureBox, ListBox, ImageBox, FileBox, DirBox, DriveBox };

struct ScriptControlKindInfo {
    ScriptControlKind kind;
    // The game window's control array ("CheckBox") and its script object ("CheckBoxObject").
    const char* arrayName;
    const char* scriptName;
};

inline constexpr std::size_t ScriptControlKindCount = 10;
const std::array<ScriptControlKindInfo, ScriptControlKindCount>& ScriptControlKinds();
const ScriptControlKindInfo& InfoOf(ScriptControlKind kind);

// The members of an element of that kind, spelled as scripts name them.
const QStringList& ScriptControlMembers(ScriptControlKind kind);
// Without regard to case.
bool HasScriptControlMember(ScriptControlKind kind, const QString& member);

} // namespace player
