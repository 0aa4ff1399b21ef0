#pragma once
// An instance of a script class. Its lifetime follows its references: when the
// last one goes, Class_Terminate runs and the instance is freed.
#include "vbscript/Bytecode.h"
#include "vbscript/Object.h"

#include <memory>

namespace vb {

class Engine;

class ClassInstance final : public Object {
public:
    ClassInstance(Engine& engine, ClassInfo& info);

    ClassInfo& info() const { return *info_; }
    std::vector<Value>& fields() { return fields_; }

    std::u16string typeName() const override { return typeName_; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    bool hasMember(std::u16string_view name) const override;
    ClassInstance* asClassInstance() override { return this; }

protected:
    void lastReleased() override;

private:
    std::shared_ptr<Unit> unit_;   // first: released last, after the fields
    ClassInfo* info_;
    std::u16string typeName_;
    std::shared_ptr<Engine*> engine_;
    std::vector<Value> fields_;
    bool terminated_ = false;
};

// The object GetRef returns: calling its default member calls the procedure.
class ProcedureReference final : public Object {
public:
    ProcedureReference(Engine& engine, const Function& function);
    std::u16string typeName() const override { return u"Object"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;

private:
    std::shared_ptr<Engine*> engine_;
    std::shared_ptr<Unit> unit_;
    const Function* function_;
};

// A snapshot of the items For Each walks through.
class Enumeration final : public Object {
public:
    std::vector<Value> items;
    std::size_t next = 0;
    std::u16string typeName() const override { return u"Object"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
};

} // namespace vb
