#include "player/ScriptControlKinds.h"

namespace player {
namespace {

// Every control but the line: place, state and the framework's methods. The line has no box of
// its own (its ends are X1, Y1, X2, Y2) and takes neither focus nor text.
const QStringList& PlacedMembers()
{
    static const QStringList members{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Move")};
    return members;
}

const QStringList& EveryControlMembers()
{
    static const QStringList members{QStringLiteral("Visible"), QStringLiteral("Tag"), QStringLiteral("Index"), QStringLiteral("Name"), QStringLiteral("ZOrder"), QStringLiteral("Refresh")};
    return members;
}

// Controls that take the pointer and the keyboard, with colours and a font of their own.
const QStringList& InteractiveMembers()
{
    static const QStringList members{QStringLiteral("Enabled"),  QStringLiteral("ToolTipText"), QStringLiteral("BackColor"),     QStringLiteral("ForeColor"),
                                     QStringLiteral("FontName"), QStringLiteral("FontSize"),    QStringLiteral("FontBold"),      QStringLiteral("FontItalic"),
                                     QStringLiteral("FontUnderline"), QStringLiteral("FontStrikethru"), QStringLiteral("SetFocus")};
    return members;
}

const QStringList& ListMembers()
{
    static const QStringList members{QStringLiteral("List"), QStringLiteral("ListCount"), QStringLiteral("ListIndex")};
    return members;
}

QStringList Build(ScriptControlKind kind)
{
    QStringList members = EveryControlMembers();
    if (kind != ScriptControlKind::Line)
        members += PlacedMembers();
    switch (kind) {
    case ScriptControlKind::CheckBox:
        members += InteractiveMembers();
        members += {QStringLiteral("Caption"), QStringLiteral("Value")};
        break;
    case ScriptControlKind::Line:
        members += {QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("X2"), QStringLiteral("Y2"), QStringLiteral("BorderColor"), QStringLiteral("BorderWidth"), QStringLiteral("BorderStyle")};
        break;
    case ScriptControlKind::Shape:
        members += {QStringLiteral("Shape"),       QStringLiteral("FillStyle"),   QStringLiteral("FillColor"), QStringLiteral("BorderColor"),
                    QStringLiteral("BorderWidth"), QStringLiteral("BorderStyle"), QStringLiteral("BackStyle"), QStringLiteral("BackColor")};
        break;
    case ScriptControlKind::TextBox:
        members += InteractiveMembers();
        members += {QStringLiteral("Text"),      QStringLiteral("MaxLength"), QStringLiteral("Locked"),       QStringLiteral("SelStart"),
                    QStringLiteral("SelLength"), QStringLiteral("SelText"),   QStringLiteral("PasswordChar"), QStringLiteral("Alignment")};
        break;
    case ScriptControlKind::PictureBox:
        members += InteractiveMembers();
        members += {QStringLiteral("Picture"),   QStringLiteral("AutoRedraw"), QStringLiteral("Cls"),       QStringLiteral("PSet"),      QStringLiteral("Line"),
                    QStringLiteral("Circle"),    QStringLiteral("Print"),      QStringLiteral("CurrentX"),  QStringLiteral("CurrentY"),  QStringLiteral("ScaleMode"),
                    QStringLiteral("Point"),     QStringLiteral("DrawWidth"),  QStringLiteral("FillColor"), QStringLiteral("FillStyle"),
                    QStringLiteral("PaintPicture"), QStringLiteral("TextWidth"), QStringLiteral("TextHeight"), QStringLiteral("ScaleWidth"),
                    QStringLiteral("ScaleHeight"), QStringLiteral("Image"),     QStringLiteral("AutoSize")};
        break;
    case ScriptControlKind::ListBox:
        members += InteractiveMembers();
        members += ListMembers();
        members += {QStringLiteral("AddItem"), QStringLiteral("RemoveItem"), QStringLiteral("Clear"), QStringLiteral("Text"), QStringLiteral("Sorted")};
        break;
    case ScriptControlKind::ImageBox:
        members += {QStringLiteral("Enabled"), QStringLiteral("ToolTipText"), QStringLiteral("Picture"), QStringLiteral("Stretch")};
        break;
    case ScriptControlKind::FileBox:
        members += InteractiveMembers();
        members += ListMembers();
        members += {QStringLiteral("Path"),   QStringLiteral("Pattern"), QStringLiteral("FileName"), QStringLiteral("Archive"),
                    QStringLiteral("Hidden"), QStringLiteral("Normal"),  QStringLiteral("ReadOnly"), QStringLiteral("System")};
        break;
    case ScriptControlKind::DirBox:
        members += InteractiveMembers();
        members += ListMembers();
        members += QStringLiteral("Path");
        break;
    case ScriptControlKind::DriveBox:
        members += InteractiveMembers();
        members += ListMembers();
        members += QStringLiteral("Drive");
        break;
    }
    return members;
}

} // namespace

const std::array<ScriptControlKindInfo, ScriptControlKindCount>& ScriptControlKinds()
{
    static const std::array<ScriptControlKindInfo, ScriptControlKindCount> kinds{{
        {ScriptControlKind::CheckBox, "CheckBox", "CheckBoxObject"},
        {ScriptControlKind::Line, "LineObject", "LineObject"},
        {ScriptControlKind::Shape, "Shape", "ShapeObject"},
        {ScriptControlKind::TextBox, "TextBox", "TextBoxObject"},
        {ScriptControlKind::PictureBox, "PicBox", "PictureBoxObject"},
        {ScriptControlKind::ListBox, "ListBox", "ListBoxObject"},
        {ScriptControlKind::ImageBox, "ImgBox", "ImageBoxObject"},
        {ScriptControlKind::FileBox, "FileBox", "FileBoxObject"},
        {ScriptControlKind::DirBox, "DirBox", "DirBoxObject"},
        {ScriptControlKind::DriveBox, "DriveBox", "DriveBoxObject"},
    }};
    return kinds;
}

const ScriptControlKindInfo& InfoOf(ScriptControlKind kind)
{
    return ScriptControlKinds()[static_cast<std::size_t>(kind)];
}

const QStringList& ScriptControlMembers(ScriptControlKind kind)
{
    static const std::array<QStringList, ScriptControlKindCount> members = [] {
        std::array<QStringList, ScriptControlKindCount> built;
        for (const ScriptControlKindInfo& info : ScriptControlKinds())
            built[static_cast<std::size_t>(info.kind)] = Build(info.kind);
        return built;
    }();
    return members[static_cast<std::size_t>(kind)];
}

bool HasScriptControlMember(ScriptControlKind kind, const QString& member)
{
    return ScriptControlMembers(kind).contains(member, Qt::CaseInsensitive);
}

} // namespace player
