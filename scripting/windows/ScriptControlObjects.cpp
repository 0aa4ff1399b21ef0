#include "scripting/windows/ScriptControlObjects.h"

#include "vbscript/Builtins.h"
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "player/windows/Game.h"
#include "player/windows/ScriptControls.h"
#include "scripting/action/ScriptPicture.h"
#include "scripting/components/ComponentControl.h"
#include "scripting/windows/ControlArrayObject.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace scripting {
namespace {

using player::ScriptControlKind;
using vb::Value;
using Args = std::vector<Value>;

constexpr int kInvalidPropertyValue = 380;
constexpr int kPathNotFound = 76;
constexpr int kDeviceUnavailable = 68;

[[noreturn]] void InvalidValue()
{
    throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
}

bool Given(const Args& args, size_t n)
{
    return args.size() > n && !args[n].deref().isEmpty() && !vb::IsMissing(args[n].deref());
}

Value Colour(const QColor& colour)
{
    return Value::lng(storage::StoredColourNumber(colour));
}

QColor ColourOf(const Value& v)
{
    return storage::StoredColour(vb::ToLong(v));
}

std::int32_t RangedValue(const Value& v, std::int32_t low, std::int32_t high)
{
    const std::int32_t n = vb::ToLong(v);
    if (n < low || n > high)
        InvalidValue();
    return n;
}

QImage PictureOf(const Value& v)
{
    const std::optional<QImage> image = ScriptPictureImage(v);
    if (!image)
        throw vb::VbError(vb::TypeMismatch);
    return *image;
}

class ScriptControlElement : public vb::HostObject, public WidgetScriptObject {
public:
    ScriptControlElement(player::Game& game, ScriptControlKind kind, QWidget* widget, int index)
        : vb::HostObject(TypeNameOf(kind)), game_(&game), kind_(kind), widget_(widget), index_(index)
    {
        AddCommon();
        switch (kind) {
        case ScriptControlKind::CheckBox: AddCheckBox(); break;
        case ScriptControlKind::Line: AddLine(); break;
        case ScriptControlKind::Shape: AddShape(); break;
        case ScriptControlKind::TextBox: AddTextBox(); break;
        case ScriptControlKind::PictureBox: AddPictureBox(); break;
        case ScriptControlKind::ListBox: AddList(); AddListBox(); break;
        case ScriptControlKind::ImageBox: AddImageBox(); break;
        case ScriptControlKind::FileBox:
        case ScriptControlKind::DirBox:
        case ScriptControlKind::DriveBox: AddList(); AddFolderList(); break;
        }
    }

    QWidget* widget() const override
    {
        if (!game_ || !widget_)
            return nullptr;
        const std::vector<QWidget*>& elements = player::ScriptControlArray(*game_, kind_);
        return size_t(index_) < elements.size() && elements[size_t(index_)] == widget_ ? widget_.data() : nullptr;
    }
    player::Game* game() const { return game_; }
    ScriptControlKind kind() const { return kind_; }
    int index() const { return index_; }

private:
    static std::u16string TypeNameOf(ScriptControlKind kind)
    {
        switch (kind) {
        case ScriptControlKind::CheckBox: return u"CheckBox";
        case ScriptControlKind::Line: return u"Line";
        case ScriptControlKind::Shape: return u"Shape";
        case ScriptControlKind::TextBox: return u"TextBox";
        case ScriptControlKind::PictureBox: return u"PictureBox";
        case ScriptControlKind::ListBox: return u"ListBox";
        case ScriptControlKind::ImageBox: return u"Image";
        case ScriptControlKind::FileBox: return u"FileListBox";
        case ScriptControlKind::DirBox: return u"DirListBox";
        case ScriptControlKind::DriveBox: return u"DriveListBox";
        }
        return u"Object";
    }

    QWidget& w() const
    {
        QWidget* held = widget();
        if (!held)
            throw vb::VbError(vb::ObjectRequired);
        return *held;
    }
    template <typename T>
    T& as() const
    {
        return static_cast<T&>(w());
    }

    // Members are added only where the kind's list names them.
    bool offers(std::u16string_view name) const
    {
        return player::HasScriptControlMember(kind_, QString::fromStdU16String(std::u16string(name)));
    }
    void property(std::u16string_view name, std::function<Value()> read, std::function<void(const Value&)> write = {})
    {
        if (!offers(name))
            return;
        addMethod(name, [read](Args& args) {
            if (!args.empty())
                throw vb::VbError(vb::WrongNumberOfArguments);
            return read();
        });
        if (write) {
            addSetter(name, [write](Args& args, const Value& value) {
                if (!args.empty())
                    throw vb::VbError(vb::WrongNumberOfArguments);
                write(value);
            });
        }
    }
    void method(std::u16string_view name, Method call)
    {
        if (offers(name))
            addMethod(name, std::move(call));
    }

    void AddCommon();
    void AddFont();
    void AddCheckBox();
    void AddLine();
    void AddShape();
    void AddTextBox();
    void AddPictureBox();
    void AddList();
    void AddListBox();
    void AddImageBox();
    void AddFolderList();

    QPointer<player::Game> game_;
    ScriptControlKind kind_;
    QPointer<QWidget> widget_;
    int index_;
};

void ScriptControlElement::AddCommon()
{
    property(u"Left", [this] { return PixelsToTwipsValue(w().x()); }, [this](const Value& v) { w().move(TwipsValueToPixels(v), w().y()); });
    property(u"Top", [this] { return PixelsToTwipsValue(w().y()); }, [this](const Value& v) { w().move(w().x(), TwipsValueToPixels(v)); });
    property(u"Width", [this] { return PixelsToTwipsValue(w().width()); },
             [this](const Value& v) { w().resize(std::max(0, TwipsValueToPixels(v)), w().height()); });
    property(u"Height", [this] { return PixelsToTwipsValue(w().height()); },
             [this](const Value& v) { w().resize(w().width(), std::max(0, TwipsValueToPixels(v))); });
    method(u"Move", [this](Args& args) {
        if (args.empty() || args.size() > 4)
            throw vb::VbError(vb::WrongNumberOfArguments);
        QWidget& widget = w();
        const int left = TwipsValueToPixels(args[0]);
        const int top = Given(args, 1) ? TwipsValueToPixels(args[1]) : widget.y();
        const int width = Given(args, 2) ? std::max(0, TwipsValueToPixels(args[2])) : widget.width();
        const int height = Given(args, 3) ? std::max(0, TwipsValueToPixels(args[3])) : widget.height();
        widget.setGeometry(left, top, width, height);
        return Value();
    });
    property(u"Visible", [this] { return Value::boolean(!w().isHidden()); }, [this](const Value& v) { w().setVisible(vb::ToBoolean(v)); });
    property(u"Enabled", [this] { return Value::boolean(w().isEnabled()); }, [this](const Value& v) { w().setEnabled(vb::ToBoolean(v)); });
    property(u"Tag", [this] { return platform::TextValue(w().property("Tag").toString()); },
             [this](const Value& v) { w().setProperty("Tag", platform::TextOfValue(v)); });
    property(u"Index", [this] { return Value::integer(std::int16_t(index_)); });
    property(u"Name", [this] { return platform::TextValue(w().objectName()); });
    property(u"ToolTipText", [this] { return platform::TextValue(w().toolTip()); },
             [this](const Value& v) { w().setToolTip(platform::TextOfValue(v)); });
    if (kind_ == ScriptControlKind::Shape) {
        property(u"BackColor", [this] { return Colour(as<player::ScriptShapeControl>().backColor); }, [this](const Value& v) {
            as<player::ScriptShapeControl>().backColor = ColourOf(v);
            w().update();
        });
    } else {
        // Boxes that hold text paint their inside with Base and Text, the others with Window and
        // WindowText: both are set. A check box fills itself with Button and keeps its square,
        // drawn with Base, white.
        property(u"BackColor", [this] { return Colour(w().palette().color(QPalette::Window)); }, [this](const Value& v) {
            QPalette palette = w().palette();
            palette.setColor(QPalette::Window, ColourOf(v));
            palette.setColor(kind_ == ScriptControlKind::CheckBox ? QPalette::Button : QPalette::Base, ColourOf(v));
            w().setPalette(palette);
            w().setAutoFillBackground(true);
        });
    }
    property(u"ForeColor", [this] { return Colour(w().palette().color(QPalette::WindowText)); }, [this](const Value& v) {
        QPalette palette = w().palette();
        palette.setColor(QPalette::WindowText, ColourOf(v));
        palette.setColor(QPalette::Text, ColourOf(v));
        w().setPalette(palette);
    });
    AddFont();
    method(u"SetFocus", [this](Args&) {
        QWidget& widget = w();
        if (widget.isHidden() || !widget.isEnabled())
            throw vb::VbError(vb::InvalidProcedureCall);
        widget.setFocus(Qt::OtherFocusReason);
        return Value();
    });
    method(u"ZOrder", [this](Args& args) {
        if (Given(args, 0) && vb::ToLong(args[0]) == 1)
            w().lower();
        else
            w().raise();
        return Value();
    });
    method(u"Refresh", [this](Args&) {
        if (auto* list = dynamic_cast<player::ScriptFolderListBox*>(&w()))
            list->Refill();
        w().update();
        return Value();
    });
}

void ScriptControlElement::AddFont()
{
    auto fontFlag = [this](std::u16string_view name, bool (QFont::*read)() const, void (QFont::*write)(bool)) {
        property(name, [this, read] { return Value::boolean((w().font().*read)()); }, [this, write](const Value& v) {
            QFont font = w().font();
            (font.*write)(vb::ToBoolean(v));
            w().setFont(font);
        });
    };
    property(u"FontName", [this] { return platform::TextValue(w().font().family()); }, [this](const Value& v) {
        QFont font = w().font();
        font.setFamily(platform::TextOfValue(v));
        w().setFont(font);
    });
    property(u"FontSize", [this] { return Value::single(float(w().font().pointSizeF())); }, [this](const Value& v) {
        const double size = vb::ToDouble(v);
        if (!(size > 0 && size <= 2160))
            InvalidValue();
        QFont font = w().font();
        font.setPointSizeF(size);
        w().setFont(font);
    });
    fontFlag(u"FontBold", &QFont::bold, &QFont::setBold);
    fontFlag(u"FontItalic", &QFont::italic, &QFont::setItalic);
    fontFlag(u"FontUnderline", &QFont::underline, &QFont::setUnderline);
    fontFlag(u"FontStrikethru", &QFont::strikeOut, &QFont::setStrikeOut);
}

void ScriptControlElement::AddCheckBox()
{
    auto box = [this]() -> QCheckBox& { return as<QCheckBox>(); };
    property(u"Caption", [box] { return platform::TextValue(box().text()); }, [box](const Value& v) { box().setText(platform::TextOfValue(v)); });
    property(u"Value", [box] {
        switch (box().checkState()) {
        case Qt::Checked: return Value::integer(1);
        case Qt::PartiallyChecked: return Value::integer(2);
        default: return Value::integer(0);
        }
    }, [box](const Value& v) {
        static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
        box().setCheckState(states[RangedValue(v, 0, 2)]);
    });
}

void ScriptControlElement::AddLine()
{
    auto line = [this]() -> player::ScriptLineControl& { return as<player::ScriptLineControl>(); };
    auto end = [this, line](std::u16string_view name, bool second, bool vertical) {
        property(name, [line, second, vertical] {
            const QPoint at = second ? line().end2() : line().end1();
            return PixelsToTwipsValue(vertical ? at.y() : at.x());
        }, [line, second, vertical](const Value& v) {
            QPoint at = second ? line().end2() : line().end1();
            (vertical ? at.ry() : at.rx()) = TwipsValueToPixels(v);
            if (second)
                line().setEnds(line().end1(), at);
            else
                line().setEnds(at, line().end2());
        });
    };
    end(u"X1", false, false);
    end(u"Y1", false, true);
    end(u"X2", true, false);
    end(u"Y2", true, true);
    property(u"BorderColor", [line] { return Colour(line().borderColor); }, [line](const Value& v) {
        line().borderColor = ColourOf(v);
        line().update();
    });
    property(u"BorderWidth", [line] { return Value::integer(std::int16_t(line().borderWidth)); },
             [line](const Value& v) { line().setBorderWidth(RangedValue(v, 1, 8192)); });
    property(u"BorderStyle", [line] { return Value::integer(std::int16_t(line().borderStyle)); }, [line](const Value& v) {
        line().borderStyle = RangedValue(v, 0, 6);
        line().update();
    });
}

void ScriptControlElement::AddShape()
{
    auto shape = [this]() -> player::ScriptShapeControl& { return as<player::ScriptShapeControl>(); };
    auto number = [this, shape](std::u16string_view name, int player::ScriptShapeControl::*field, int low, int high) {
        property(name, [shape, field] { return Value::integer(std::int16_t(shape().*field)); }, [shape, field, low, high](const Value& v) {
            shape().*field = RangedValue(v, low, high);
            shape().update();
        });
    };
    auto colour = [this, shape](std::u16string_view name, QColor player::ScriptShapeControl::*field) {
        property(name, [shape, field] { return Colour(shape().*field); }, [shape, field](const Value& v) {
            shape().*field = ColourOf(v);
            shape().update();
        });
    };
    number(u"Shape", &player::ScriptShapeControl::shape, 0, 5);
    number(u"FillStyle", &player::ScriptShapeControl::fillStyle, 0, 7);
    number(u"BorderWidth", &player::ScriptShapeControl::borderWidth, 1, 8192);
    number(u"BorderStyle", &player::ScriptShapeControl::borderStyle, 0, 6);
    number(u"BackStyle", &player::ScriptShapeControl::backStyle, 0, 1);
    colour(u"FillColor", &player::ScriptShapeControl::fillColor);
    colour(u"BorderColor", &player::ScriptShapeControl::borderColor);
}

void ScriptControlElement::AddTextBox()
{
    auto box = [this]() -> QLineEdit& { return as<QLineEdit>(); };
    property(u"Text", [box] { return platform::TextValue(box().text()); }, [box](const Value& v) { box().setText(platform::TextOfValue(v)); });
    property(u"MaxLength", [box] { return Value::lng(box().maxLength() >= 32767 ? 0 : box().maxLength()); },
             [box](const Value& v) {
                 const std::int32_t length = vb::ToLong(v);
                 if (length < 0)
                     InvalidValue();
                 box().setMaxLength(length == 0 ? 32767 : length);
             });
    property(u"Locked", [box] { return Value::boolean(box().isReadOnly()); }, [box](const Value& v) { box().setReadOnly(vb::ToBoolean(v)); });
    property(u"SelStart", [box] {
        return Value::lng(box().hasSelectedText() ? box().selectionStart() : box().cursorPosition());
    }, [box](const Value& v) {
        const std::int32_t start = vb::ToLong(v);
        if (start < 0)
            InvalidValue();
        box().setCursorPosition(std::min<int>(start, int(box().text().size())));
    });
    property(u"SelLength", [box] { return Value::lng(std::int32_t(box().selectedText().size())); }, [box](const Value& v) {
        const std::int32_t length = vb::ToLong(v);
        if (length < 0)
            InvalidValue();
        const int start = box().hasSelectedText() ? box().selectionStart() : box().cursorPosition();
        box().setSelection(start, std::min<int>(length, int(box().text().size()) - start));
    });
    property(u"SelText", [box] { return platform::TextValue(box().selectedText()); }, [box](const Value& v) {
        // Replaces the selection, or inserts at the caret.
        const bool locked = box().isReadOnly();
        box().setReadOnly(false);
        box().insert(platform::TextOfValue(v));
        box().setReadOnly(locked);
    });
    property(u"PasswordChar", [box] { return platform::TextValue(box().property("PasswordChar").toString()); }, [box](const Value& v) {
        const QString character = platform::TextOfValue(v).left(1);
        box().setProperty("PasswordChar", character);
        box().setEchoMode(character.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    });
    property(u"Alignment", [box] {
        const Qt::Alignment alignment = box().alignment();
        return Value::integer(alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 2 : 0);
    }, [box](const Value& v) {
        static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        box().setAlignment(alignments[RangedValue(v, 0, 2)] | Qt::AlignVCenter);
    });
}

void ScriptControlElement::AddPictureBox()
{
    auto box = [this]() -> player::ScriptPictureBox& { return as<player::ScriptPictureBox>(); };
    property(u"Picture", [box] { return MakeScriptPicture(box().picture()); }, [box](const Value& v) { box().setPicture(PictureOf(v)); });
    property(u"AutoRedraw", [box] { return Value::boolean(box().autoRedraw); }, [box](const Value& v) { box().autoRedraw = vb::ToBoolean(v); });
    property(u"CurrentX", [box] { return Value::single(float(box().currentX)); }, [box](const Value& v) { box().currentX = vb::ToDouble(v); });
    property(u"CurrentY", [box] { return Value::single(float(box().currentY)); }, [box](const Value& v) { box().currentY = vb::ToDouble(v); });
    property(u"ScaleMode", [box] { return Value::integer(std::int16_t(box().scaleMode)); }, [box](const Value& v) {
        const std::int32_t mode = vb::ToLong(v);
        if (mode != 1 && mode != 3)
            InvalidValue();
        box().scaleMode = mode;
    });
    // The inside of the box in its scale; read only, as the box knows no scale of the script's own.
    property(u"ScaleWidth", [box] { return Value::single(float(box().FromPixels(box().width()))); });
    property(u"ScaleHeight", [box] { return Value::single(float(box().FromPixels(box().height()))); });
    property(u"AutoSize", [box] { return Value::boolean(box().autoSize()); }, [box](const Value& v) { box().setAutoSize(vb::ToBoolean(v)); });
    // What the box shows (back colour, picture and drawing) as a picture.
    property(u"Image", [box] { return MakeScriptPicture(box().Composite()); });
    property(u"DrawWidth", [box] { return Value::integer(std::int16_t(box().drawWidth)); },
             [box](const Value& v) { box().drawWidth = RangedValue(v, 1, 32767); });
    property(u"FillColor", [box] { return Colour(box().fillColor); }, [box](const Value& v) { box().fillColor = ColourOf(v); });
    property(u"FillStyle", [box] { return Value::integer(std::int16_t(box().fillStyle)); },
             [box](const Value& v) { box().fillStyle = RangedValue(v, 0, 7); });
    auto point = [](const Args& args, size_t n) { return QPointF(vb::ToDouble(args[n]), vb::ToDouble(args[n + 1])); };
    auto colour = [](const Args& args, size_t n) { return Given(args, n) ? ColourOf(args[n]) : QColor(); };
    method(u"Cls", [box](Args&) {
        box().Cls();
        return Value();
    });
    method(u"PSet", [box, point, colour](Args& args) {
        if (args.size() < 2 || args.size() > 3)
            throw vb::VbError(vb::WrongNumberOfArguments);
        box().PSet(point(args, 0), colour(args, 2));
        return Value();
    });
    method(u"Line", [box, point, colour](Args& args) {
        if (args.size() < 4 || args.size() > 6)
            throw vb::VbError(vb::WrongNumberOfArguments);
        int frame = 0;
        if (Given(args, 5)) {
            const QString flag = platform::TextOfValue(args[5]).toUpper();
            if (flag == u"B")
                frame = 1;
            else if (flag == u"BF")
                frame = 2;
            else
                throw vb::VbError(vb::InvalidProcedureCall);
        }
        box().Line(point(args, 0), point(args, 2), colour(args, 4), frame);
        return Value();
    });
    method(u"Circle", [box, point, colour](Args& args) {
        if (args.size() < 3 || args.size() > 7)
            throw vb::VbError(vb::WrongNumberOfArguments);
        // The arc's ends in radians, each within one turn either way.
        auto angle = [&args](size_t n) -> std::optional<double> {
            if (!Given(args, n))
                return std::nullopt;
            const double radians = vb::ToDouble(args[n]);
            if (std::abs(radians) > 2 * std::numbers::pi + 1e-9)
                throw vb::VbError(vb::InvalidProcedureCall);
            return radians;
        };
        const std::optional<double> start = angle(4);
        const std::optional<double> end = angle(5);
        const double aspect = Given(args, 6) ? vb::ToDouble(args[6]) : 1.0;
        box().Circle(point(args, 0), vb::ToDouble(args[2]), colour(args, 3), start, end, aspect);
        return Value();
    });
    method(u"PaintPicture", [box](Args& args) {
        if (args.size() < 3 || args.size() > 10)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QImage picture = PictureOf(args[0]);
        player::ScriptPictureBox& target = box();
        auto number = [&args](size_t n) { return vb::ToDouble(args[n]); };
        // The part of the picture in the box's scale; by default all of it from (x2, y2) on. The
        // place takes the part's size unless given.
        const double x2 = Given(args, 5) ? target.ToPixels(number(5)) : 0;
        const double y2 = Given(args, 6) ? target.ToPixels(number(6)) : 0;
        const double w2 = Given(args, 7) ? target.ToPixels(number(7)) : picture.width() - x2;
        const double h2 = Given(args, 8) ? target.ToPixels(number(8)) : picture.height() - y2;
        const double w1 = Given(args, 3) ? number(3) : target.FromPixels(std::abs(w2));
        const double h1 = Given(args, 4) ? number(4) : target.FromPixels(std::abs(h2));
        const quint32 operation = Given(args, 9) ? quint32(vb::ToLong(args[9])) : 0xCC0020u;
        if (!target.PaintPicture(picture, QRectF(number(1), number(2), w1, h1), QRectF(x2, y2, w2, h2), operation))
            throw vb::VbError(vb::InvalidProcedureCall);
        return Value();
    });
    method(u"TextWidth", [box](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        return Value::single(float(box().TextWidth(platform::TextOfValue(args[0]))));
    });
    method(u"TextHeight", [box](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        return Value::single(float(box().TextHeight(platform::TextOfValue(args[0]))));
    });
    method(u"Print", [box](Args& args) {
        QString line;
        for (const Value& arg : args)
            line += platform::TextOfValue(arg);
        box().Print(line);
        return Value();
    });
    method(u"Point", [box, point](Args& args) {
        if (args.size() != 2)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QColor colour = box().Point(point(args, 0));
        return Value::lng(colour.isValid() ? storage::StoredColourNumber(colour) : -1);
    });
}

// List, ListCount and ListIndex of every list.
void ScriptControlElement::AddList()
{
    auto list = [this]() -> QListWidget& {
        if (auto* folders = dynamic_cast<player::ScriptFolderListBox*>(&w()))
            folders->EnsureListed();
        return as<QListWidget>();
    };
    addMethod(u"List", [list](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const std::int32_t n = vb::ToLong(args[0]);
        if (n < 0 || n >= list().count())
            return Value::string(u"");
        return platform::TextValue(list().item(n)->text());
    });
    if (kind_ == ScriptControlKind::ListBox) {
        addSetter(u"List", [list](Args& args, const Value& value) {
            if (args.size() != 1)
                throw vb::VbError(vb::WrongNumberOfArguments);
            const std::int32_t n = vb::ToLong(args[0]);
            if (n < 0 || n >= list().count())
                throw vb::VbError(kInvalidPropertyValue, u"Invalid property array index");
            list().item(n)->setText(platform::TextOfValue(value));
        });
    }
    property(u"ListCount", [list] { return Value::integer(std::int16_t(list().count())); });
    property(u"ListIndex", [list] { return Value::integer(std::int16_t(list().currentRow())); }, [list](const Value& v) {
        const std::int32_t n = RangedValue(v, -1, list().count() - 1);
        list().setCurrentRow(n);
        if (n < 0)
            list().clearSelection();
    });
}

void ScriptControlElement::AddListBox()
{
    auto list = [this]() -> QListWidget& { return as<QListWidget>(); };
    method(u"AddItem", [list](Args& args) {
        if (args.empty() || args.size() > 2)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QString text = platform::TextOfValue(args[0]);
        if (Given(args, 1) && !list().isSortingEnabled())
            list().insertItem(RangedValue(args[1], 0, list().count()), text);
        else
            list().addItem(text);
        if (list().isSortingEnabled())
            list().sortItems();
        return Value();
    });
    method(u"RemoveItem", [list](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        delete list().takeItem(RangedValue(args[0], 0, list().count() - 1));
        return Value();
    });
    method(u"Clear", [list](Args&) {
        list().clear();
        return Value();
    });
    property(u"Text", [list] {
        const QListWidgetItem* item = list().currentItem();
        return platform::TextValue(item && list().currentRow() >= 0 ? item->text() : QString());
    });
    property(u"Sorted", [list] { return Value::boolean(list().isSortingEnabled()); }, [list](const Value& v) {
        list().setSortingEnabled(vb::ToBoolean(v));
        if (list().isSortingEnabled())
            list().sortItems();
    });
}

void ScriptControlElement::AddImageBox()
{
    auto box = [this]() -> player::ScriptImageBox& { return as<player::ScriptImageBox>(); };
    property(u"Picture", [box] { return MakeScriptPicture(box().picture()); }, [box](const Value& v) { box().setPicture(PictureOf(v)); });
    property(u"Stretch", [box] { return Value::boolean(box().stretch()); }, [box](const Value& v) { box().setStretch(vb::ToBoolean(v)); });
}

void ScriptControlElement::AddFolderList()
{
    auto list = [this]() -> player::ScriptFolderListBox& {
        auto& box = as<player::ScriptFolderListBox>();
        box.EnsureListed();
        return box;
    };
    property(u"Path", [list] { return platform::TextValue(list().folders().Path()); }, [list](const Value& v) {
        player::ScriptFolderListBox& box = list();
        const bool found = box.folders().SetPath(platform::TextOfValue(v));
        box.Refill();
        if (!found)
            throw vb::VbError(kPathNotFound);
    });
    property(u"Pattern", [list] { return platform::TextValue(list().folders().Pattern()); }, [list](const Value& v) {
        list().folders().SetPattern(platform::TextOfValue(v));
        list().Refill();
    });
    property(u"FileName", [list] {
        const QListWidgetItem* item = list().currentItem();
        return platform::TextValue(item && list().currentRow() >= 0 ? item->text() : QString());
    }, [list](const Value& v) {
        // A name with wildcards is a pattern; a plain name is picked when it is listed.
        const QString name = platform::TextOfValue(v);
        if (name.contains(u'*') || name.contains(u'?')) {
            list().folders().SetPattern(name);
            list().Refill();
            return;
        }
        const QList<QListWidgetItem*> found = list().findItems(name, Qt::MatchFixedString);
        if (!found.isEmpty())
            list().setCurrentItem(found.first());
    });
    // The file list's attribute filters (player/ConfinedFolderList.h).
    const std::pair<std::u16string_view, bool player::FileAttributeFilter::*> filters[] = {
        {u"Archive", &player::FileAttributeFilter::Archive},   {u"Hidden", &player::FileAttributeFilter::Hidden},
        {u"Normal", &player::FileAttributeFilter::Normal},     {u"ReadOnly", &player::FileAttributeFilter::ReadOnly},
        {u"System", &player::FileAttributeFilter::System}};
    for (const auto& [name, filter] : filters) {
        property(name, [list, filter] { return Value::boolean(list().folders().Attributes().*filter); },
                 [list, filter](const Value& v) {
                     player::FileAttributeFilter attributes = list().folders().Attributes();
                     attributes.*filter = vb::ToBoolean(v);
                     list().folders().SetAttributes(attributes);
                     list().Refill();
                 });
    }
    property(u"Drive", [list] { return platform::TextValue(list().folders().Drive()); }, [list](const Value& v) {
        player::ScriptFolderListBox& box = list();
        const QString drive = platform::TextOfValue(v);
        if (!box.folders().Drives().contains(drive) || !box.folders().SetPath(drive))
            throw vb::VbError(kDeviceUnavailable);
        box.Refill();
    });
}

} // namespace

vb::Object* MakeScriptControlArray(player::Game& game, player::ScriptControlKind kind)
{
    QPointer<player::Game> window(&game);
    return MakeControlArray(
        [window, kind] {
            if (!window)
                throw vb::VbError(vb::ObjectRequired);
            return player::ScriptControlArray(*window, kind);
        },
        [window, kind](QWidget* element, int index) {
            if (!window)
                throw vb::VbError(vb::ObjectRequired);
            return Value::object(new ScriptControlElement(*window, kind, element, index));
        });
}

std::optional<bool> LoadScriptControlElement(const vb::Value& value, bool load)
{
    const vb::Value& held = value.deref();
    if (!held.isObject() || !held.asObject())
        return std::nullopt;
    const auto* element = dynamic_cast<const ScriptControlElement*>(held.asObject());
    if (!element)
        return std::nullopt;
    if (!element->widget() || !element->game())
        return false;
    // Loading through element 0 loads the next free element; an element that is loaded already
    // cannot be loaded again.
    if (load)
        return element->index() == 0 && player::LoadScriptControl(*element->game(), element->kind()) >= 0;
    return player::UnloadScriptControl(*element->game(), element->kind(), element->index());
}

} // namespace scripting
