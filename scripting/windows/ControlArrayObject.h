#pragma once
// A control array of the game window as scripts see it: a live view over the window's vector
// (nullptr where no element is loaded) that gives an element by index (Item, the default member),
// Count, LBound, UBound and For Each. A missing index raises 340 "Control array element 'n'
// doesn't exist".
#include "vbscript/Object.h"

#include <functional>
#include <vector>

class QWidget;

namespace scripting {

// A script object over one widget of the window; ScriptHostGameObjects::WidgetOf finds the widget.
class WidgetScriptObject {
public:
    virtual ~WidgetScriptObject() = default;
    // The widget while it is still the one the object was made for; nullptr once it went.
    virtual QWidget* widget() const = 0;
};

using ControlArrayElements = std::function<std::vector<QWidget*>()>;
// The script object of the element at that index.
using ControlArrayElementObject = std::function<vb::Value(QWidget* element, int index)>;

vb::Object* MakeControlArray(ControlArrayElements elements, ControlArrayElementObject elementObject);

} // namespace scripting
