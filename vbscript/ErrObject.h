#pragma once
// The Err object: Number (default), Description, Source, HelpFile, HelpContext,
// Raise and Clear over the engine's error state.
#include "vbscript/Object.h"

#include <memory>

namespace vb {

class Engine;

class ErrObject final : public Object {
public:
    explicit ErrObject(Engine& engine);
    std::u16string typeName() const override { return u"ErrObject"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    bool hasMember(std::u16string_view name) const override;

private:
    std::shared_ptr<Engine*> engine_;
};

} // namespace vb
