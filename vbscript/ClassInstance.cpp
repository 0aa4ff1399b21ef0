/*
 * Carries out the object protocol for script class instances and procedure references by handing
 * calls to the engine. Both reach it through a shared link whose pointer is tested before use, and
 * both hold their unit, so that the class or procedure they point to stays alive with them.
 */
#include "vbscript/ClassInstance.h"

#include "vbscript/Engine.h"

namespace vb {

ClassInstance::ClassInstance(Engine& engine, ClassInfo& info)
    : unit_(info.unit->shared_from_this()), info_(&info), typeName_(info.display), engine_(engine.link()), fields_(info.fields.size())
{
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        const FieldInfo& field = info.fields[i];
        if (!field.isArray)
            continue;
        auto* array = new ArrayData;
        // Upper bounds 2 and 3 become counts 3 and 4, so 12 elements; an upper bound of -1 becomes
        // count 0.
        for (const std::int32_t upper : field.bounds)
            array->bounds.push_back({0, upper + 1 > 0 ? upper + 1 : 0});
        // Without bounds the array is dynamic and starts with 0 elements, not the 1 of an empty
        // product.
        std::size_t total = field.bounds.empty() ? 0 : 1;
        for (const auto& bound : array->bounds)
            total *= static_cast<std::size_t>(bound.count);
        array->items.resize(total);
        array->fixedSize = !field.bounds.empty();
        fields_[i] = Value::array(array);
    }
}

Value ClassInstance::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    Engine* engine = *engine_;
    if (!engine)
        throw VbError(ObjectDoesNotSupportMember);
    return engine->invokeClassMember(*this, name, kind, args);
}

bool ClassInstance::hasMember(std::u16string_view name) const
{
    return *engine_ && info_->memberIndex.count(FoldCase(name)) > 0;
}

void ClassInstance::lastReleased()
{
    Engine* engine = *engine_;
    if (!terminated_ && engine && info_->terminate && engine->isCurrent(*unit_)) {
        terminated_ = true;
        // This reference lasts as long as the call, so that script code taking and dropping Me
        // does not bring the count to zero and free the running instance.
        references_ = 1;
        try {
            std::vector<Value> none;
            engine->callFunction(info_->terminate, this, none);
        } catch (...) {
            // Errors in Class_Terminate are not reported, as in VBScript.
        }
        if (--references_ > 0)
            return;   // the terminate code kept a reference: freed when that goes
    }
    free(this);
}

ProcedureReference::ProcedureReference(Engine& engine, const Function& function)
    : engine_(engine.link()), unit_(function.unit->shared_from_this()), function_(&function)
{
}

Value ProcedureReference::invoke(std::u16string_view name, Invoke, std::vector<Value>& args)
{
    Engine* engine = *engine_;
    // Only the default member, asked for with an empty name, leads to the procedure.
    if (!name.empty() || !engine)
        throw VbError(ObjectDoesNotSupportMember);
    return engine->callFunction(function_, nullptr, args);
}

Value Enumeration::invoke(std::u16string_view, Invoke, std::vector<Value>&)
{
    throw VbError(ObjectDoesNotSupportMember);
}

} // namespace vb
