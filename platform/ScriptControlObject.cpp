/*
 * Lets scripts drive a script control as an object. Member names are folded and dispatched to the
 * control, whose failures are rethrown as script errors that the calling script can see. Every
 * access goes through the control's shared link, so the object may outlive the control and then
 * raises an error instead of using a dead pointer. The procedure list it hands out is a snapshot,
 * whereas the error object reads the control afresh on each access.
 */
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "platform/ScriptControl.h"
#include "platform/ScriptControlObject.h"

namespace platform {
namespace {

void Expect(const std::vector<vb::Value>& args, std::size_t count)
{
    if (args.size() != count)
        throw vb::VbError(vb::WrongNumberOfArguments);
}

class ControlObject final : public vb::Object {
public:
    explicit ControlObject(ScriptControl& control) : link_(control.link()) {}

    std::u16string typeName() const override { return u"ScriptControl"; }

    bool hasMember(std::u16string_view name) const override
    {
        const std::u16string folded = vb::FoldCase(name);
        // The names are written in lower case because they are compared with the folded name. A
        // member added to invoke has to be added here too, or hasMember will deny it.
        for (const char16_t* member : {u"language", u"timeout", u"reset", u"addcode", u"run", u"procedures", u"error"}) {
            if (folded == member)
                return true;
        }
        return false;
    }

    // Only language and timeout can be assigned; the others are read or called. Argument counts
    // are checked before the control is touched.
    vb::Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args) override
    {
        // The pointer is read on each call, since the control may have been destroyed since the
        // last one.
        ScriptControl* control = *link_;
        if (!control)
            throw vb::VbError(vb::ObjectRequired);
        const std::u16string member = vb::FoldCase(name);
        const bool assigning = kind == vb::Invoke::Let;
        if (kind == vb::Invoke::Set)
            throw vb::VbError(vb::ObjectDoesNotSupportMember);
        try {
            if (member == u"language") {
                if (assigning) {
                    Expect(args, 1);
                    control->SetLanguage(StringOfValue(args[0]));
                    return {};
                }
                Expect(args, 0);
                return TextValue(control->Language());
            }
            if (member == u"timeout") {
                if (assigning) {
                    Expect(args, 1);
                    control->SetTimeout(vb::ToLong(args[0]));
                    return {};
                }
                Expect(args, 0);
                return vb::Value::lng(control->Timeout());
            }
            // Past this point no member accepts an assignment, so one test covers the branches
            // below as well as unknown names.
            if (assigning)
                throw vb::VbError(vb::ObjectDoesNotSupportMember);
            if (member == u"reset") {
                Expect(args, 0);
                // When the calling script itself runs in this control, the control refuses with
                // ErrorBusy, which the handler below passes on to that script.
                control->Reset();
                return {};
            }
            if (member == u"addcode") {
                Expect(args, 1);
                control->AddCode(StringOfValue(args[0]));
                return {};
            }
            if (member == u"run") {
                if (args.empty())
                    throw vb::VbError(vb::ArgumentNotOptional);
                // The first argument names the procedure and the rest are passed along: Run("Add",
                // 2, 3) calls Add with 2 and 3.
                std::vector<vb::Value> rest(args.begin() + 1, args.end());
                return control->Run(StringOfValue(args[0]), std::move(rest));
            }
            if (member == u"procedures") {
                // Procedures(i) reads the collection's default member, Item.
                vb::Value list = procedures(*control);
                if (args.empty())
                    return list;
                // The empty name selects the default member, so Procedures(2) gives the same as
                // Procedures.Item(2), including its range check.
                return list.asObject()->invoke(u"", kind, args);
            }
            if (member == u"error") {
                Expect(args, 0);
                return error();
            }
        } catch (const ScriptControlError& failure) {
            // Only the number and description travel with the new error; the line, column and
            // source text remain available through the control's Error.
            throw vb::VbError(failure.error().number, failure.error().description.toStdU16String());
        }
        throw vb::VbError(vb::ObjectDoesNotSupportMember);
    }

private:
    static vb::Value procedures(const ScriptControl& control)
    {
        // The lambdas below each capture their own copy of this vector, so code added later does
        // not change a list a script already holds.
        std::vector<vb::Value> items;
        for (const ScriptProcedure& procedure : control.Procedures()) {
            auto* item = new vb::HostObject(u"Procedure");
            vb::Value held = vb::Value::object(item);
            item->addValue(u"Name", TextValue(procedure.name));
            item->addValue(u"NumArgs", vb::Value::lng(procedure.argumentCount));
            item->addValue(u"HasReturnValue", vb::Value::boolean(procedure.hasReturnValue));
            items.push_back(held);
        }
        auto* list = new vb::HostObject(u"Procedures");
        vb::Value held = vb::Value::object(list);
        list->addMethod(u"Count", [items](std::vector<vb::Value>& args) {
            Expect(args, 0);
            return vb::Value::lng(static_cast<std::int32_t>(items.size()));
        });
        // Items count from 1, as the control's collections do.
        list->addMethod(u"Item", [items](std::vector<vb::Value>& args) {
            Expect(args, 1);
            const std::int32_t index = vb::ToLong(args[0]);
            // With three procedures, 1 to 3 are valid, while 0 and 4 raise the subscript error.
            // The lower bound is tested first, so a negative index never reaches the cast to an
            // unsigned type.
            if (index < 1 || static_cast<std::size_t>(index) > items.size())
                throw vb::VbError(vb::SubscriptOutOfRange);
            return items[static_cast<std::size_t>(index - 1)];
        });
        list->setDefaultMember(u"Item");
        // This serves enumeration of the collection, which yields the items in the order Item
        // counts them.
        list->setEnumerator([items](std::vector<vb::Value>& out) { out = items; });
        return held;
    }

    // Builds an object that stores no error data. A script that keeps it sees the control's latest
    // error, or zeros and empty texts once that has been cleared.
    vb::Value error()
    {
        auto* object = new vb::HostObject(u"Error");
        vb::Value held = vb::Value::object(object);
        // The lambdas capture the link and not this object, so they keep working after the object
        // that made them is gone.
        const std::shared_ptr<ScriptControl*> link = link_;
        // Wraps a reader of one error field with the checks they all share: no arguments, and a
        // control that still exists.
        auto field = [link](auto read) {
            return [link, read](std::vector<vb::Value>& args) {
                Expect(args, 0);
                ScriptControl* control = *link;
                if (!control)
                    throw vb::VbError(vb::ObjectRequired);
                return read(control->Error());
            };
        };
        object->addMethod(u"Number", field([](const ScriptError& e) { return vb::Value::lng(e.number); }));
        object->addMethod(u"Description", field([](const ScriptError& e) { return TextValue(e.description); }));
        object->addMethod(u"Source", field([](const ScriptError& e) { return TextValue(e.source); }));
        object->addMethod(u"Line", field([](const ScriptError& e) { return vb::Value::lng(e.line); }));
        object->addMethod(u"Column", field([](const ScriptError& e) { return vb::Value::lng(e.column); }));
        object->addMethod(u"Text", field([](const ScriptError& e) { return TextValue(e.text); }));
        object->addMethod(u"Clear", [link](std::vector<vb::Value>&) {
            // Unlike the fields, Clear does nothing when the control is gone, as there is no error
            // left to clear.
            if (ScriptControl* control = *link)
                control->ClearError();
            return vb::Value();
        });
        // Reading the error object as a plain value gives its number, so a script can compare it
        // with 0 directly.
        object->setDefaultMember(u"Number");
        return held;
    }

    std::shared_ptr<ScriptControl*> link_;
};

} // namespace

// Each call makes a new object, but all objects made for one control share its link and lose it
// together.
vb::Object* MakeScriptControlObject(ScriptControl& control)
{
    return new ControlObject(control);
}

} // namespace platform
