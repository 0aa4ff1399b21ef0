/*
 * Wraps the project's integer and variant variables as script objects and converts values between
 * the script's type and QVariant. The wrappers share ownership of the stored variable, so a
 * script's assignment changes the project's own variable and several wrappers of one variable see
 * the same value. Reads and writes of variant variables pass through the two conversion functions
 * at the end, which must be kept matched: a type that one of them stores has to be recognised by
 * the other.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "scripting/host/VariableScriptObjects.h"

#include "storage/ProjectVariables.h"
#include "storage/SavedVariantValue.h"

#include <QDateTime>
#include <cmath>
#include <memory>

// Lets a QVariant carry a script value whole, which the conversions use for objects and arrays.
Q_DECLARE_METATYPE(vb::Value)

namespace scripting::host {
namespace {

std::u16string Text(const QString& text)
{
    return text.toStdU16String();
}

// Builds the object for both kinds of variable; the read and write functions carry all that
// differs between them. The closures hold the shared pointer, so the variable lives at least as
// long as its script object. Arguments to Value raise an error, as a variable takes no index.
template <typename Element>
vb::Object* MakeVariableObject(std::shared_ptr<Element> element, std::function<vb::Value(const Element&)> read,
                               std::function<void(Element&, const vb::Value&)> write)
{
    auto* object = new vb::HostObject(u"ClassVariable");
    object->addMethod(u"Name", [element](std::vector<vb::Value>&) { return vb::Value::string(Text(element->Name())); });
    object->addSetter(u"Name", [element](std::vector<vb::Value>&, const vb::Value& value) {
        element->setName(platform::TextOfValue(value));
    });
    object->addMethod(u"Value", [element, read](std::vector<vb::Value>& args) {
        if (!args.empty())
            throw vb::VbError(vb::WrongNumberOfArguments);
        return read(*element);
    });
    object->addSetter(u"Value", [element, write](std::vector<vb::Value>& args, const vb::Value& value) {
        if (!args.empty())
            throw vb::VbError(vb::WrongNumberOfArguments);
        write(*element, value);
    });
    object->setDefaultMember(u"Value");
    return object;
}

vb::Object* IntegerObject(std::shared_ptr<storage::ClassVariable> element)
{
    // The assigned value goes through a double so that its fraction reaches the variable's own
    // rounding: 2.5 is stored as 2 and 3.5 as 4.
    return MakeVariableObject<storage::ClassVariable>(
        std::move(element), [](const storage::ClassVariable& v) { return vb::Value::integer(v.Value()); },
        [](storage::ClassVariable& v, const vb::Value& value) { v.setValueFromNumber(vb::ToDouble(value)); });
}

vb::Object* VariantObject(std::shared_ptr<storage::ClassVariableVariant> element)
{
    return MakeVariableObject<storage::ClassVariableVariant>(
        std::move(element), [](const storage::ClassVariableVariant& v) { return ScriptValueFromVariant(v.Value()); },
        [](storage::ClassVariableVariant& v, const vb::Value& value) { v.setValue(VariantFromScriptValue(value)); });
}

} // namespace

QList<GameScriptObject> ProjectVariableObjects()
{
    QList<GameScriptObject> objects;
    const storage::ProjectVariableState& variables = storage::ProjectVariables();
    // The entry's name is a copy made now; a script that later sets Name renames the variable but
    // not this entry.
    for (const auto& element : variables.Variables)
        objects.append(GameScriptObject{element->Name(), vb::Ref<vb::Object>(IntegerObject(element)), true});
    for (const auto& element : variables.VariablesVariant)
        objects.append(GameScriptObject{element->Name(), vb::Ref<vb::Object>(VariantObject(element)), true});
    return objects;
}

// A variant variable hides an integer variable whose name differs from its own at most in case.
vb::Value VariableObjectByName(const QString& name)
{
    const storage::ProjectVariableState& variables = storage::ProjectVariables();
    for (const auto& element : variables.VariablesVariant) {
        if (element->Name().compare(name, Qt::CaseInsensitive) == 0)
            return vb::Value::object(VariantObject(element));
    }
    for (const auto& element : variables.Variables) {
        if (element->Name().compare(name, Qt::CaseInsensitive) == 0)
            return vb::Value::object(IntegerObject(element));
    }
    return vb::Value::nothing();
}

// Empty becomes an invalid QVariant and Null a null pointer value, so the two stay distinct.
// Numeric subtypes are not kept: a Long 5 is stored as an int and comes back as an Integer, and a
// Currency comes back as a Double. Dates are kept to the whole second.
QVariant VariantFromScriptValue(const vb::Value& given)
{
    const vb::Value& value = given.deref();
    switch (value.type()) {
    case vb::Type::Empty: return QVariant();
    case vb::Type::Null: return QVariant::fromValue(nullptr);
    case vb::Type::Boolean: return value.asBoolean();
    case vb::Type::Byte:
    case vb::Type::Integer:
    case vb::Type::Long: return int(vb::ToLong(value));
    case vb::Type::Single:
    case vb::Type::Double:
    case vb::Type::Currency: return vb::ToDouble(value);
    case vb::Type::String: return platform::StringOfValue(value);
    case vb::Type::Date: {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        vb::DateParts(vb::ToDate(value), year, month, day, hour, minute, second);
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
    }
    // Wrapped in a type of its own, since a bare int would come back as a number.
    case vb::Type::Error: return QVariant::fromValue(storage::VariantErrorValue{value.asLong()});
    default: return QVariant::fromValue(vb::Value(value));   // objects and arrays are kept as they are
    }
}

vb::Value ScriptValueFromVariant(const QVariant& value)
{
    if (!value.isValid())
        return vb::Value();
    if (value.canConvert<vb::Value>() && value.metaType() == QMetaType::fromType<vb::Value>())
        return value.value<vb::Value>();
    switch (value.typeId()) {
    case QMetaType::Nullptr: return vb::Value::null();
    case QMetaType::Bool: return vb::Value::boolean(value.toBool());
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        // The smallest script type that fits is chosen: 300 becomes an Integer, 40000 a Long and
        // 3000000000 a Double.
        if (number >= -32768 && number <= 32767)
            return vb::Value::integer(std::int16_t(number));
        if (number >= INT32_MIN && number <= INT32_MAX)
            return vb::Value::lng(std::int32_t(number));
        return vb::Value::dbl(double(number));
    }
    case QMetaType::Double:
    case QMetaType::Float: return vb::Value::dbl(value.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // A bare time has no date to convert, so it is placed on day 0 of the script date count,
        // 30 December 1899.
        const QDateTime moment = value.toDateTime().isValid() ? value.toDateTime()
                                                              : QDateTime(QDate(1899, 12, 30), value.toTime());
        double date = 0;
        vb::DateSerial(moment.date().year(), moment.date().month(), moment.date().day(), date);
        const QTime time = moment.time();
        const double fraction = (time.hour() * 3600 + time.minute() * 60 + time.second()) / 86400.0;
        // In a negative script date the time of day counts away from zero. 29 December 1899 at
        // 06:00 is day -1 with the fraction 0.25, giving -1.25; adding would give -0.75, which is
        // 18:00 on day 0.
        return vb::Value::date(date >= 0 ? date + fraction : date - fraction);
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<storage::VariantErrorValue>())
        return vb::Value::error(value.value<storage::VariantErrorValue>().code);
    return platform::TextValue(value.toString());
}

} // namespace scripting::host
