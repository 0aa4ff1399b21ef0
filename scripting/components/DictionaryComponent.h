#pragma once
// The language's dictionary ("Scripting.Dictionary") as a component of the program's registry, so
// that CreateObject gives it to scripts of a project that allows objects. Every member and For Each
// go to the language's own dictionary object; it raises no events.
#include "vbscript/Dictionary.h"

#include "scripting/components/RuntimeComponent.h"

namespace scripting {

class DictionaryComponent : public RuntimeComponent {
public:
    DictionaryComponent() : RuntimeComponent(u"Dictionary"), dictionary_(new vb::Dictionary) {}

    vb::Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args) override
    {
        return dictionary_->invoke(name, kind, args);
    }
    void enumerate(std::vector<vb::Value>& items) override { dictionary_->enumerate(items); }
    bool hasMember(std::u16string_view name) const override { return dictionary_->hasMember(name); }

private:
    vb::Ref<vb::Dictionary> dictionary_;
};

} // namespace scripting
