#pragma once
// The global namespace of an engine: variables, constants, procedures, classes
// and host objects, each in a slot whose address never changes.
#include "vbscript/Value.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace vb {

struct Function;
struct ClassInfo;
class Object;

struct Global {
    std::u16string display;
    Value value;
    Function* function = nullptr;
    ClassInfo* classInfo = nullptr;
    bool isConst = false;
    bool declared = false;     // Dim, Const, procedure, class or host object; false: only used
    bool hostObject = false;
};

class Globals {
public:
    // Slot of a folded name, or -1.
    int find(const std::u16string& folded) const
    {
        const auto found = index_.find(folded);
        return found != index_.end() ? found->second : -1;
    }
    // Slot of a name, made when missing.
    int slot(const std::u16string& folded, const std::u16string& display)
    {
        const int existing = find(folded);
        if (existing >= 0)
            return existing;
        slots_.push_back(Global{});
        slots_.back().display = display;
        const int index = static_cast<int>(slots_.size() - 1);
        index_.emplace(folded, index);
        return index;
    }
    Global& operator[](int index) { return slots_[static_cast<std::size_t>(index)]; }
    std::size_t size() const { return slots_.size(); }
    void clear()
    {
        // Values go first so that Class_Terminate still finds the other globals,
        // and script variables before host objects that terminate code may use.
        for (Global& global : slots_) {
            if (!global.hostObject)
                global.value = Value();
        }
        for (Global& global : slots_)
            global.value = Value();
        slots_.clear();
        index_.clear();
    }

private:
    std::deque<Global> slots_;
    std::unordered_map<std::u16string, int> index_;
};

class Object;

// Host objects whose members are visible as global names.
struct GlobalMemberObject {
    int slot = -1;
    const Object* object = nullptr;
};

} // namespace vb
