/*
 * Builds the two script objects for printing by registering properties and methods as lambdas on
 * vb::HostObject instances. The printer object owns one print document and a scale mode: numbers
 * from scripts are converted to twips on the way in and back to the scale on the way out, so the
 * document never sees the scale. Calls that can fail in the platform pass through Printing, which
 * turns a print failure into a script error. The collection keeps no list of its own and asks the
 * platform for the printers on each access.
 */
#include "scripting/host/PrinterScriptObjects.h"

#include "scripting/host/HostObjectProperty.h"

#include "platform/EngineText.h"
#include "platform/Printing.h"
#include "scripting/action/ScriptPicture.h"
#include "storage/StoredColour.h"
#include "vbscript/Builtins.h"
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include <QPageSize>
#include <QStringList>

#include <cmath>
#include <functional>

namespace scripting::host {
namespace {

using vb::Value;
using Args = std::vector<Value>;

constexpr int kPrinterError = 482;
constexpr int kInvalidPropertyValue = 380;

// Marked noreturn so that the catch branch in Printing needs no return value, whatever type the
// step yields.
[[noreturn]] void ThrowPrinterError()
{
    throw vb::VbError(kPrinterError, u"Printer error");
}

// Runs one printing step, turning the platform's failure into the script's error.
template <typename Step>
auto Printing(Step step)
{
    // Only PrintFailed is translated. A VbError thrown inside the step, for example by a bad
    // argument conversion, passes through with its own number, so steps may convert script values
    // and even nest another Printing call.
    try {
        return step();
    } catch (const platform::PrintFailed&) {
        ThrowPrinterError();
    }
}

// Rounds to whole twips before narrowing to single, so 1439.6 reads as 1440. FromTwips uses it in
// scale mode 1 only; in the other modes fractions are meaningful and stay.
Value Twips(double twips)
{
    return Value::single(float(std::round(twips)));
}

// Takes a function and not a description because it is called again at each property read. The
// caller so decides whether the object follows the system's current state or keeps a fixed copy.
void AddDescription(vb::HostObject& object, std::function<platform::PrinterDescription()> printer)
{
    Property(object, u"DeviceName", [printer] { return platform::TextValue(printer().deviceName); });
    Property(object, u"DriverName", [printer] { return platform::TextValue(printer().driverName); });
    Property(object, u"Port", [printer] { return platform::TextValue(printer().port); });
}

// With no default printer this yields an empty description, so the three names read as empty text
// and raise no error.
platform::PrinterDescription DefaultOrNone()
{
    return platform::DefaultPrinter().value_or(platform::PrinterDescription());
}

// The paper sizes as scripts number them (the system's constants), with the size each is.
struct PaperNumber {
    std::int16_t number;
    QPageSize::PageSizeId size;
};
// The order matters where two numbers share a size: reading PaperSize returns the first match. A
// script that sets 2 reads back 1 (both Letter), and one that sets 10 reads back 9 (both A4).
constexpr PaperNumber PaperNumbers[] = {
    {1, QPageSize::Letter},         {2, QPageSize::Letter},       {3, QPageSize::Tabloid},     {4, QPageSize::Ledger},
    {5, QPageSize::Legal},          {6, QPageSize::Statement},    {7, QPageSize::Executive},   {8, QPageSize::A3},
    {9, QPageSize::A4},             {10, QPageSize::A4},          {11, QPageSize::A5},         {12, QPageSize::B4},
    {13, QPageSize::JisB5},         {14, QPageSize::FanFoldGermanLegal}, {15, QPageSize::Quarto}, {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid},       {18, QPageSize::Note},        {19, QPageSize::Envelope9},  {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},    {22, QPageSize::Envelope12},  {23, QPageSize::Envelope14}, {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},    {29, QPageSize::EnvelopeC3},  {30, QPageSize::EnvelopeC4}, {31, QPageSize::EnvelopeC6},
    {33, QPageSize::EnvelopeB4},    {34, QPageSize::EnvelopeB5},  {35, QPageSize::EnvelopeB6}, {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
};
// A paper the list does not name: the system's user-defined size.
constexpr std::int16_t UserPaper = 256;

// The default printer with its document; the document is sent when the object goes.
class PrinterObject : public vb::HostObject {
public:
    PrinterObject();

private:
    // Twips in one unit of the scale (ScaleMode 1 twips, 2 points, 3 the printer's dots, 4
    // characters, 5 inches, 6 millimetres, 7 centimetres) across or down the page.
    double TwipsPerUnit(bool down);
    // Uses the scale in force at the moment of the call. In mode 5 the value 2 becomes 2 * 1440 =
    // 2880 twips; in mode 4 it becomes 240 across but 480 down, which is why each caller must say
    // which direction it means.
    double ToTwips(const Value& v, bool down) { return vb::ToDouble(v) * TwipsPerUnit(down); }
    Value FromTwips(double twips, bool down)
    {
        const double units = twips / TwipsPerUnit(down);
        return scaleMode_ == 1 ? Twips(units) : Value::single(float(units));
    }

    platform::PrintDocument document_;
    int scaleMode_ = 1;
};

// Direction changes the result only in mode 4, whose character cell is not square. The default
// branch serves mode 1, because the ScaleMode setter admits nothing outside 1 to 7.
double PrinterObject::TwipsPerUnit(bool down)
{
    switch (scaleMode_) {
    case 2: return 20;
    // A printer with 600 dots to the inch gives 1440 / 600 = 2.4 twips for each dot. This is the
    // one mode that has to ask the printer, so in it even reading CurrentX can raise error 482.
    case 3: return 1440.0 / Printing([this] { return document_.Resolution(); });
    case 4: return down ? 240 : 120;
    case 5: return 1440;
    case 6: return 1440 / 25.4;
    case 7: return 1440 / 2.54;
    default: return 1;
    }
}

} // namespace

vb::Object* MakePrinterObject()
{
    return new PrinterObject();
}

// Registers all members once. The small lambdas number, flag and colour each take a pointer to a
// document field and produce a matching reader and writer, so that fields of one kind share the
// same conversion.
PrinterObject::PrinterObject()
    : vb::HostObject(u"Printer")
{
    vb::HostObject* object = this;
    // The registered lambdas keep this raw pointer, and many keep `this` as well. Both point into
    // the object itself, so they are valid exactly as long as it lives at this address.
    platform::PrintDocument* d = &document_;
    AddDescription(*object, DefaultOrNone);

    // Positions and sizes that scripts give and read are in the ScaleMode's units; the document
    // keeps twips.
    auto number = [this, d](std::u16string_view name, double platform::PrintDocument::*field, bool down) {
        Property(*this, name, [this, d, field, down] { return FromTwips(d->*field, down); },
                 [this, d, field, down](const Value& v) { d->*field = ToTwips(v, down); });
    };
    number(u"CurrentX", &platform::PrintDocument::currentX, false);
    number(u"CurrentY", &platform::PrintDocument::currentY, true);
    // Changing the mode leaves the stored twips alone and alters only how they are read. After
    // CurrentX = 1440 in mode 1, setting mode 5 makes CurrentX read 1.
    Property(*object, u"ScaleMode", [this] { return Value::integer(std::int16_t(scaleMode_)); }, [this](const Value& v) {
        const std::int32_t mode = vb::ToLong(v);
        // Checked before the assignment, so a refused value leaves the previous mode in force.
        if (mode < 1 || mode > 7)
            throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
        scaleMode_ = mode;
    });
    Property(*object, u"PaperSize", [d] {
        // A paper chosen by the script wins; until there is one, the document is asked, and that
        // can raise the printer error.
        const QPageSize::PageSizeId paper = d->paper ? *d->paper : Printing([d] { return d->Paper(); });
        for (const PaperNumber& known : PaperNumbers) {
            if (known.size == paper)
                return Value::integer(known.number);
        }
        return Value::integer(UserPaper);
    }, [d](const Value& v) {
        const std::int32_t number = vb::ToLong(v);
        // Setting accepts only numbers in the table. The 256 that reading may return is not among
        // them, so writing it back raises error 380.
        for (const PaperNumber& known : PaperNumbers) {
            if (known.number == number) {
                d->paper = known.size;
                return;
            }
        }
        throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
    });
    Property(*object, u"FontSize", [d] { return Value::single(float(d->fontSize)); },
             [d](const Value& v) {
                 const double size = vb::ToDouble(v);
                 // Written as a negated range so that a NaN, for which every comparison is false,
                 // is refused too.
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
                 // The upper bound also keeps the value within the 16-bit integer that the reader
                 // returns.
                 if (copies < 1 || copies > 9999)
                     throw vb::VbError(vb::InvalidProcedureCall);
                 d->copies = copies;
             });
    Property(*object, u"Page", [d] { return Value::integer(std::int16_t(d->Page())); });
    // Measured again at each read and not stored, so a printer failure surfaces when the script
    // reads the property, not when the object is made.
    auto page = [d] { return Printing([d] { return d->PageSize(); }); };
    auto printable = [d] { return Printing([d] { return d->PrintableSize(); }); };
    // Width and Height skip FromTwips and stay in twips under every ScaleMode, unlike ScaleWidth
    // and ScaleHeight below.
    Property(*object, u"Width", [page] { return Value::lng(std::int32_t(std::lround(page().width()))); });
    Property(*object, u"Height", [page] { return Value::lng(std::int32_t(std::lround(page().height()))); });
    Property(*object, u"ScaleWidth", [this, printable] { return FromTwips(printable().width(), false); });
    Property(*object, u"ScaleHeight", [this, printable] { return FromTwips(printable().height(), true); });
    // Width converts across the page and TextHeight converts down it. In mode 4 a measure of 480
    // twips reads as 4 for a width but as 2 for a height.
    object->addMethod(u"TextWidth", [this, d](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QString text = platform::TextOfValue(args[0]);
        return FromTwips(Printing([d, &text] { return d->TextWidth(text); }), false);
    });
    object->addMethod(u"TextHeight", [this, d](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const QString text = platform::TextOfValue(args[0]);
        return FromTwips(Printing([d, &text] { return d->TextHeight(text); }), true);
    });
    object->addMethod(u"Print", [d](Args& args) {
        // Takes any number of arguments, none included; the list then reaches the document empty.
        QStringList texts;
        for (const Value& arg : args)
            texts << platform::TextOfValue(arg);
        Printing([d, &texts] { d->Print(texts); });
        return Value();
    });
    object->addMethod(u"PaintPicture", [this, d](Args& args) {
        if (args.size() < 3 || args.size() > 5)
            throw vb::VbError(vb::WrongNumberOfArguments);
        // Checked before anything is drawn: a value that yields no image raises a type mismatch
        // and leaves the document untouched.
        const std::optional<QImage> picture = ScriptPictureImage(args[0]);
        if (!picture)
            throw vb::VbError(vb::TypeMismatch);
        // A width or height left off the end of the call reaches the document as 0.
        const double width = args.size() > 3 ? ToTwips(args[3], false) : 0;
        const double height = args.size() > 4 ? ToTwips(args[4], true) : 0;
        const QRectF place(ToTwips(args[1], false), ToTwips(args[2], true), width, height);
        Printing([d, &picture, &place] { d->PaintPicture(*picture, place); });
        return Value();
    });
    // Scripts see colours as long numbers in the stored form, while the document holds QColor; the
    // two storage functions convert in each direction.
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
                 // The limit of 32767 is the largest 16-bit integer, so the reader's narrowing
                 // cast loses nothing.
                 if (width < 1 || width > 32767)
                     throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
                 d->drawWidth = width;
             });
    auto given = [](const Args& args, size_t n) {
        return args.size() > n && !args[n].deref().isEmpty() && !vb::IsMissing(args[n].deref());
    };
    // An invalid QColor stands for a colour that was not given, which keeps it distinct from
    // black.
    auto colourArg = [given](const Args& args, size_t n) {
        return given(args, n) ? storage::StoredColour(vb::ToLong(args[n])) : QColor();
    };
    // Reads arguments n and n + 1 without a check, so callers must test the argument count first.
    auto point = [this](const Args& args, size_t n) { return QPointF(ToTwips(args[n], false), ToTwips(args[n + 1], true)); };
    object->addMethod(u"Line", [d, given, colourArg, point](Args& args) {
        if (args.size() < 4 || args.size() > 6)
            throw vb::VbError(vb::WrongNumberOfArguments);
        // 0 is a plain line, 1 an outlined box ("B") and 2 a filled one ("BF"). The letters are
        // accepted in any case; other text is refused before drawing starts.
        int box = 0;
        if (given(args, 5)) {
            const QString flag = platform::TextOfValue(args[5]).toUpper();
            if (flag != u"B" && flag != u"BF")
                throw vb::VbError(vb::InvalidProcedureCall);
            box = flag == u"B" ? 1 : 2;
        }
        // Capturing by reference is fine here because Printing runs the step before it returns.
        Printing([&] { d->Line(point(args, 0), point(args, 2), colourArg(args, 4), box); });
        return Value();
    });
    // The radius is converted with the across scale. In mode 4 a radius of 2 is therefore 240
    // twips, not 480.
    object->addMethod(u"Circle", [this, d, colourArg, point](Args& args) {
        if (args.size() < 3 || args.size() > 4)
            throw vb::VbError(vb::WrongNumberOfArguments);
        Printing([&] { d->Circle(point(args, 0), ToTwips(args[2], false), colourArg(args, 3)); });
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

// Returns a new object on each call. Both Item and the enumerator go through printerAt, so
// indexing and For Each hand out printers built the same way.
vb::Object* MakePrintersCollection()
{
    auto* object = new vb::HostObject(u"Printers");
    auto printerAt = [](std::int32_t index) -> vb::Object* {
        const QList<platform::PrinterDescription> printers = platform::Printers().printers();
        // The list is fetched anew for each lookup, so the valid range is that of the moment: with
        // two printers, 0 and 1 pass and 2 raises "subscript out of range".
        if (index < 0 || index >= printers.size())
            throw vb::VbError(vb::SubscriptOutOfRange);
        auto* printer = new vb::HostObject(u"Printer");
        // The lambda keeps its own copy, so a printer object a script holds goes on reporting the
        // same names even if the system's list changes. The default printer object, by contrast,
        // asks again at each read.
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
