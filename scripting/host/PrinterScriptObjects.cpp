#include "scripting/host/PrinterScriptObjects.h"

#include "scripting/host/HostObjectProperty.h"

#include "platform/EngineText.h"
#include "platform/Printing.h"
#include "scripting/action/ScriptPicture.h"
#include "storage/StoredColour.h"
#include "vbscript/Builtins.h"
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include <QStringList>

#include <cmath>
#include <functional>

namespace scripting::host {
namespace {

using vb::Value;
using Args = std::vector<Value>;

constexpr int kPrinterError = 482;
constexpr int kInvalidPropertyValue = 380;

[[noreturn]] void ThrowPrinterError()
{
    throw vb::VbError(kPrinterError, u"Printer error");
}

// Runs one printing step, turning the platform's failure into the script's error.
template <typename Step>
auto Printing(Step step)
{
    try {
        return step();
    } catch (const platform::PrintFailed&) {
        ThrowPrinterError();
    }
}

Value Twips(double twips)
{
    return Value::single(float(std::round(twips)));
}

void AddDescription(vb::HostObject& object, std::function<platform::PrinterDescription()> printer)
{
    Property(object, u"DeviceName", [printer] { return platform::TextValue(printer().deviceName); });
    Property(object, u"DriverName", [printer] { return platform::TextValue(printer().driverName); });
    Property(object, u"Port", [printer] { return platform::TextValue(printer().port); });
}

platform::PrinterDescription DefaultOrNone()
{
    return platform::DefaultPrinter().value_or(platform::PrinterDescription());
}

// The default printer with its document; the document is sent when the object goes.
class PrinterObject : public vb::HostObject {
public:
    PrinterObject();

private:
    platform::PrintDocument document_;
};

} // namespace

vb::Object* MakePrinterObject()
{
    return new PrinterObject();
}

PrinterObject::PrinterObject()
    : vb::HostObject(u"Printer")
{
    vb::HostObject* object = this;
    platform::PrintDocument* d = &document_;
    AddDescription(*object, DefaultOrNone);

    auto number = [object, d](std::u16string_view name, double platform::PrintDocument::*field) {
        Property(*object, name, [d, field] { return Twips(d->*field); },
                 [d, field](const Value& v) { d->*field = vb::ToDouble(v); });
    };
    number(u"CurrentX", &platform::PrintDocument::currentX);
    number(u"CurrentY", &platform::PrintDocument::currentY);
    Property(*object, u"FontSize", [d] { return Value::single(float(d->fontSize)); },
             [d](const Value& v) {
                 const double size = vb::ToDouble(v);
                 if (!(size > 0 && size <= 2160))
                     throw vb::VbError(vb::InvalidProcedureCall);
                 d->fontSize = size;
             });
    Property(*object, u"FontName", [d] { return platform::TextValue(d->fontName); },
             [d](const Value& v) { d->fontName = platform::TextOfValue(v); });
    auto flag = [object, d](std::u16string_view name, bool platform::PrintDocument::*field) {
        Property(*object, name, [d, field] { return Value::boolean(d->*field); },
                 [d, field](const Value& v) { d->*field = vb::ToBoolean(v); });
    };
    flag(u"FontBold", &platform::PrintDocument::fontBold);
    flag(u"FontItalic", &platform::PrintDocument::fontItalic);
    flag(u"FontUnderline", &platform::PrintDocument::fontUnderline);
    Property(*object, u"Orientation", [d] { return Value::integer(std::int16_t(d->orientation)); },
             [d](const Value& v) {
                 const std::int32_t orientation = vb::ToLong(v);
                 if (orientation != 1 && orientation != 2)
                     throw vb::VbError(vb::InvalidProcedureCall);
                 d->orientation = orientation;
             });
    Property(*object, u"Copies", [d] { return Value::integer(std::int16_t(d->copies)); },
             [d](const Value& v) {
                 const std::int32_t copies = vb::ToLong(v);
                 if (copies < 1 || copies > 9999)
                     throw vb::VbError(vb::InvalidProcedureCall);
                 d->copies = copies;
             });
    Property(*object, u"Page", [d] { return Value::integer(std::int16_t(d->Page())); });
    auto page = [d] { return Printing([d] { return d->PageSize(); }); };
    auto printable = [d] { return Printing([d] { return d->PrintableSize(); }); };
    Property(*object, u"Width", [page] { return Value::lng(std::int32_t(std::lround(page().width()))); });
    Property(*object, u"Height", [page] { return Value::lng(std::int32_t(std::lround(page().height()))); });
    Property(*object, u"ScaleWidth", [printable] { return Twips(printable().width()); });
    Property(*object, u"ScaleHeight", [printable] { return Twips(printable().height()); });
    object->addMethod(u"TextWidth", [d](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QString text = platform::TextOfValue(args[0]);
        return Twips(Printing([d, &text] { return d->TextWidth(text); }));
    });
    object->addMethod(u"TextHeight", [d](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QString text = platform::TextOfValue(args[0]);
        return Twips(Printing([d, &text] { return d->TextHeight(text); }));
    });
    object->addMethod(u"Print", [d](Args& args) {
        QStringList texts;
        for (const Value& arg : args)
            texts << platform::TextOfValue(arg);
        Printing([d, &texts] { d->Print(texts); });
        return Value();
    });
    object->addMethod(u"PaintPicture", [d](Args& args) {
        if (args.size() < 3 || args.size() > 5)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const std::optional<QImage> picture = ScriptPictureImage(args[0]);
        if (!picture)
            throw vb::VbError(vb::TypeMismatch);
        const double width = args.size() > 3 ? vb::ToDouble(args[3]) : 0;
        const double height = args.size() > 4 ? vb::ToDouble(args[4]) : 0;
        const QRectF place(vb::ToDouble(args[1]), vb::ToDouble(args[2]), width, height);
        Printing([d, &picture, &place] { d->PaintPicture(*picture, place); });
        return Value();
    });
    auto colour = [object, d](std::u16string_view name, QColor platform::PrintDocument::*field) {
        Property(*object, name, [d, field] { return Value::lng(storage::StoredColourNumber(d->*field)); },
                 [d, field](const Value& v) { d->*field = storage::StoredColour(vb::ToLong(v)); });
    };
    colour(u"ForeColor", &platform::PrintDocument::foreColor);
    colour(u"FillColor", &platform::PrintDocument::fillColor);
    Property(*object, u"FillStyle", [d] { return Value::integer(std::int16_t(d->fillStyle)); },
             [d](const Value& v) {
                 const std::int32_t style = vb::ToLong(v);
                 if (style < 0 || style > 7)
                     throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
                 d->fillStyle = style;
             });
    Property(*object, u"DrawWidth", [d] { return Value::integer(std::int16_t(d->drawWidth)); },
             [d](const Value& v) {
                 const std::int32_t width = vb::ToLong(v);
                 if (width < 1 || width > 32767)
                     throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
                 d->drawWidth = width;
             });
    auto given = [](const Args& args, size_t n) {
        return args.size() > n && !args[n].deref().isEmpty() && !vb::IsMissing(args[n].deref());
    };
    auto colourArg = [given](const Args& args, size_t n) {
        return given(args, n) ? storage::StoredColour(vb::ToLong(args[n])) : QColor();
    };
    auto point = [](const Args& args, size_t n) { return QPointF(vb::ToDouble(args[n]), vb::ToDouble(args[n + 1])); };
    object->addMethod(u"Line", [d, given, colourArg, point](Args& args) {
        if (args.size() < 4 || args.size() > 6)
            throw vb::VbError(vb::WrongNumberOfArguments);
        int box = 0;
        if (given(args, 5)) {
            const QString flag = platform::TextOfValue(args[5]).toUpper();
            if (flag != u"B" && flag != u"BF")
                throw vb::VbError(vb::InvalidProcedureCall);
            box = flag == u"B" ? 1 : 2;
        }
        Printing([&] { d->Line(point(args, 0), point(args, 2), colourArg(args, 4), box); });
        return Value();
    });
    object->addMethod(u"Circle", [d, colourArg, point](Args& args) {
        if (args.size() < 3 || args.size() > 4)
            throw vb::VbError(vb::WrongNumberOfArguments);
        Printing([&] { d->Circle(point(args, 0), vb::ToDouble(args[2]), colourArg(args, 3)); });
        return Value();
    });
    object->addMethod(u"PSet", [d, colourArg, point](Args& args) {
        if (args.size() < 2 || args.size() > 3)
            throw vb::VbError(vb::WrongNumberOfArguments);
        Printing([&] { d->PSet(point(args, 0), colourArg(args, 2)); });
        return Value();
    });
    object->addMethod(u"NewPage", [d](Args&) {
        Printing([d] { d->NewPage(); });
        return Value();
    });
    object->addMethod(u"EndDoc", [d](Args&) {
        Printing([d] { d->EndDoc(); });
        return Value();
    });
    object->addMethod(u"KillDoc", [d](Args&) {
        d->KillDoc();
        return Value();
    });
}

vb::Object* MakePrintersCollection()
{
    auto* object = new vb::HostObject(u"Printers");
    auto printerAt = [](std::int32_t index) -> vb::Object* {
        const QList<platform::PrinterDescription> printers = platform::Printers().printers();
        if (index < 0 || index >= printers.size())
            throw vb::VbError(vb::SubscriptOutOfRange);
        auto* printer = new vb::HostObject(u"Printer");
        const platform::PrinterDescription description = printers[index];
        AddDescription(*printer, [description] { return description; });
        return printer;
    };
    Property(*object, u"Count", [] { return Value::integer(std::int16_t(platform::Printers().printers().size())); });
    object->addMethod(u"Item", [printerAt](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        return Value::object(printerAt(vb::ToLong(args[0])));
    });
    object->setDefaultMember(u"Item");
    object->setEnumerator([printerAt](std::vector<Value>& items) {
        const qsizetype count = platform::Printers().printers().size();
        for (qsizetype i = 0; i < count; ++i)
            items.push_back(Value::object(printerAt(std::int32_t(i))));
    });
    return object;
}

} // namespace scripting::host
