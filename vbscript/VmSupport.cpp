// Calls, frames, errors, arrays and members of the virtual machine.
#include "vbscript/Engine.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"

#include <algorithm>
#include <iterator>

namespace vb {
namespace {

// Upper limit for the elements of one array over all its dimensions together, 16,777,216; dimArray
// raises OutOfMemory above it.
constexpr std::size_t kMaxArrayElements = std::size_t(1) << 24;

// Steps between two polls of the stop flag and the time budget (a backward jump or a call is
// one step), and what one error that On Error Resume Next passes over counts for: raising and
// catching it costs as much time as some hundreds of plain steps, so that a loop of such errors
// would otherwise run hundreds of times longer than its budget before the next poll.
constexpr int kStepsBetweenPolls = 2000;
// With 2000 steps between polls, four resumed errors in a row are enough to bring on the next
// poll.
constexpr int kStepsOfResumedError = 500;

} // namespace

// Turns the top count stack values into the first locals of a new frame. It only sets the frame
// up; the result appears on the stack when popFrame runs. popExtra is the number of slots below
// the arguments that leave with the frame, such as the object of a member call.
void Engine::pushFrame(const Function* function, Value* args, int count, Value me, std::uint32_t popExtra,
                       bool wantResult, Value* outer)
{
    if (frames_.size() >= kMaxFrames)
        throw VbError(OutOfStackSpace);
    if (count != function->paramCount)
        throw VbError(WrongNumberOfArguments);
    // Locals and the deepest operand stack of the function are checked here once, with 16 slots to
    // spare, before the frame exists.
    if (args + function->localCount + function->maxStack + 16 > stackEnd_)
        throw VbError(OutOfStackSpace);
    if (--pollCountdown_ <= 0)
        checkStop();
    // Counted before the loop below turns by-value arguments into copies: the lock behind such an
    // argument still has to be released, though the reference itself is gone.
    std::size_t elementReferences = 0;
    for (int i = 0; i < count; ++i) {
        Value& arg = args[i];
        if (arg.type() == Type::ElementReference)
            ++elementReferences;
        if (!function->byRef[static_cast<std::size_t>(i)] && arg.isReference()) {
            // The copy is made first because assigning to arg overwrites the reference that leads
            // to the value.
            Value copy = arg.deref();
            arg = std::move(copy);
        }
        // A by-value array gets its own storage when anyone else holds it, so the callee's changes
        // stay in the callee. An array held by this slot alone needs no clone.
        if (!function->byRef[static_cast<std::size_t>(i)] && arg.isArray() && arg.asArray()->references() > 1)
            arg = Value::array(arg.asArray()->clone());
    }
    // The lock mark lies below the locks taken for the arguments, which hands them to this frame.
    // With 3 locks held and 2 element references among the arguments the mark is 1, and popFrame
    // releases those two.
    frames_.emplace_back(function, args, outer, std::move(me), popExtra,
                         locks_.size() - std::min(elementReferences, locks_.size()), wantResult);
    sp_ = args + function->localCount;
}

// Everything still needed is moved out of the frame first, as pop_back ends the life of what frame
// refers to. The object in me and the dynamic locals stay alive until the function returns, after
// the stack has been cleared.
void Engine::popFrame()
{
    Frame& frame = frames_.back();
    Value result;
    const bool wantResult = frame.wantResult;
    if (wantResult && frame.function->resultSlot >= 0)
        result = std::move(frame.locals[frame.function->resultSlot]);
    // The cleared range starts below the arguments when popExtra is set, so the object or variable
    // slot of the call goes too and the result takes its place.
    Value* base = frame.locals - frame.popExtra;
    const std::size_t lockMark = frame.lockMark;
    Value me = std::move(frame.me);
    const std::unique_ptr<DynamicLocals> dynamic = std::move(frame.ownDynamic);
    frames_.pop_back();
    clearDown(sp_, base);
    // Locks go after the stack slots, so that no element reference of this frame outlives the lock
    // that protects it.
    while (locks_.size() > lockMark) {
        --locks_.back().asArray()->locks;
        locks_.pop_back();
    }
    if (wantResult)
        *sp_++ = std::move(result);
}

// Frames are dropped without a result, because the statement that was waiting for it is abandoned
// as well.
void Engine::unwindTo(std::size_t depth)
{
    while (frames_.size() > depth) {
        frames_.back().wantResult = false;
        popFrame();
    }
}

// Looks for the innermost frame with resumeNext set, not going below baseDepth, and continues
// there at the next statement. Returns false with all frames still in place if there is none.
bool Engine::handleError(VbError& error, std::size_t baseDepth)
{
    // A line of 0 means the error has no position yet. One that already has a position keeps it.
    if (error.line() == 0 && frames_.size() > baseDepth) {
        const Frame& top = frames_.back();
        // The pc has already moved past the failing instruction, hence the 1 taken off here and in
        // the search for the next statement.
        const SourcePosition position = top.function->positionAt(top.pc - 1);
        error.setPosition(position.line, position.column);
        if (top.function->unit)
            error.setScriptName(top.function->unit->sourceName);
    }
    for (std::size_t i = frames_.size(); i-- > baseDepth;) {
        if (!frames_[i].resumeNext)
            continue;
        unwindTo(i + 1);
        Frame& frame = frames_[i];
        const auto& starts = frame.function->statementStarts;
        // Finds the first statement start after the failing instruction. With starts 0, 4, 9 and a
        // pc of 6, the search is for 5 and execution goes on at 9. After the last statement it
        // goes to the final instruction of the code.
        const auto next = std::upper_bound(starts.begin(), starts.end(), frame.pc - 1);
        frame.pc = next != starts.end() ? *next : static_cast<std::uint32_t>(frame.function->code.size() - 1);
        // Drops the half-finished operands of the failed statement but keeps the locals of the
        // frame.
        clearDown(sp_, frame.locals + frame.function->localCount);
        error_.number = error.number();
        error_.description = error.description();
        error_.source = error.source();
        error_.helpFile = error.helpFile();
        error_.helpContext = error.helpContext();
        // Kept at 1 or more, so the next counted step does the polling: a countdown of 300 becomes
        // 1, and the following call brings it to 0.
        pollCountdown_ = std::max(1, pollCountdown_ - kStepsOfResumedError);
        return true;
    }
    return false;
}

// The countdown is reset before anything can throw, so a full interval follows in either case. The
// hook runs before the flag is read, so a stop it requests takes effect in the same poll.
void Engine::checkStop()
{
    pollCountdown_ = kStepsBetweenPolls;
    if (pollHook_)
        pollHook_();
    if (stopFlag_ && stopFlag_->load(std::memory_order_relaxed))
        throw ScriptStopped(ScriptStopped::Reason::StopRequested);
    // A budget of zero or less means no time limit, and deadline_ is then not looked at.
    if (timeBudget_.count() > 0 && std::chrono::steady_clock::now() > deadline_)
        throw ScriptStopped(ScriptStopped::Reason::TimeBudget);
}

// Plain assignment. Unless raw is set, an object on the right is reduced to its primitive value
// first. The value may be moved out of its stack slot, so the caller must not use it afterwards.
void Engine::storeLet(Value& slot, Value& value, bool raw)
{
    Value v = value.isReference() ? Value(value.deref()) : std::move(value);
    if (!raw && v.isObject())
        v = Primitive(v);
    // Arrays are assigned by value: a shared one is cloned, while a temporary held only by v moves
    // into the variable without copying its elements.
    if (v.isArray() && v.asArray()->references() > 1)
        v = Value::array(v.asArray()->clone());
    Value& target = slot.deref();
    // Recognised by the address of the variable, not by its content: the same object held in an
    // ordinary variable is simply replaced.
    if (!raw && target.isObject() && target.asObject()
        && std::find(namedObjectSlots_.begin(), namedObjectSlots_.end(), &target) != namedObjectSlots_.end()) {
        Value object = target;   // a named object of the host: its default property takes the value
        std::vector<Value> args{std::move(v)};
        object.asObject()->invoke(u"", Invoke::Let, args);
        return;
    }
    // A variable takes the value: the object it held is released, never asked for a default property.
    target = std::move(v);
}

// Unlike storeLet, this passes the value on to whatever object the target holds, not just to a
// named object of the host. An empty object reference has no default property and is overwritten.
void Engine::letDefaultMember(Value& slot, Value& value)
{
    Value& target = slot.deref();
    if (!target.isObject() || !target.asObject()) {
        storeLet(slot, value, false);
        return;
    }
    // A Let on a member or an array element that holds an object goes to the object's default property.
    Value v = value.isReference() ? Value(value.deref()) : std::move(value);
    if (v.isObject())
        v = Primitive(v);
    // A second hold on the object, since the code run by invoke may replace the slot it came from.
    Value object = target;
    std::vector<Value> args{std::move(v)};
    object.asObject()->invoke(u"", Invoke::Let, args);
}

// The check is on the type only, so an empty object reference can be assigned too, which is how a
// variable is made to hold no object.
void Engine::storeSet(Value& slot, Value& value)
{
    Value v = value.isReference() ? Value(value.deref()) : std::move(value);
    if (!v.isObject())
        throw VbError(ObjectRequired);
    slot.deref() = std::move(v);
}

namespace {

// Converts subscripts in place to Long values the array can use.
void PrepareSubscripts(Value* args, int count)
{
    for (int i = 0; i < count; ++i) {
        const Value& v = args[i].deref();
        // Copying the value also replaces a reference in the stack slot, so the array sees plain
        // numbers only.
        if (v.type() == Type::Integer || v.type() == Type::Long)
            args[i] = Value(v);
        else
            args[i] = Value::lng(ToLong(v));
    }
}

} // namespace

// Expects the indexed value on the stack with count subscripts above it, and puts the result in
// place of them all. For a class method or property only a frame is pushed here, and the result
// follows from popFrame.
void Engine::index(int count, bool wantReference)
{
    Value* args = sp_ - count;
    Value& base = args[-1];
    Value& target = base.deref();
    Value result;
    if (target.isArray() && count > 0) {
        ArrayData* array = target.asArray();
        PrepareSubscripts(args, count);
        Value& element = array->items[array->offsetOf(args, static_cast<std::size_t>(count))];
        if (wantReference) {
            // The reference points straight into the element vector, which a ReDim or Erase would
            // move or empty. The lock makes both fail, and the entry in locks_ keeps the array
            // itself alive.
            ++array->locks;
            locks_.push_back(target);
            result = Value::elementReference(&element);
        } else {
            result = element;
        }
    } else if (target.isObject() && count > 0) {
        if (!target.asObject())
            throw VbError(ObjectVariableNotSet);
        Value object = target;
        // The slot now holds the object itself and no longer a reference to a variable that the
        // called code could change.
        base = object;
        if (ClassInstance* instance = object.asObject()->asClassInstance()) {
            if (instance->info().defaultMember < 0)
                throw VbError(ObjectDoesNotSupportMember);
            callClassMember(*instance, instance->info().defaultMember, count, Invoke::Get, 1);
        } else {
            callHost(*object.asObject(), std::u16string(), count, Invoke::Get);
        }
        return;
    } else if (count == 0) {
        // Without subscripts the value is handed through as it is, a whole array included.
        result = target;
    } else {
        throw VbError(TypeMismatch);
    }
    clearDown(sp_, args - 1);
    *sp_++ = std::move(result);
}

// The stack holds the target, count subscripts and the new value on top. For a(1, 2) = 7 the 7 is
// at sp_[-1], the first subscript at sp_[-3] and the array at sp_[-4]. Nothing is left on the
// stack.
void Engine::assignIndexed(int count, bool isSet)
{
    Value* args = sp_ - count - 1;
    Value& base = args[-1];
    Value& target = base.deref();
    if (target.isArray()) {
        ArrayData* array = target.asArray();
        PrepareSubscripts(args, count);
        Value& element = array->items[array->offsetOf(args, static_cast<std::size_t>(count))];
        if (isSet)
            storeSet(element, sp_[-1]);
        else
            letDefaultMember(element, sp_[-1]);
        clearDown(sp_, args - 1);
        return;
    }
    if (!target.isObject())
        throw VbError(TypeMismatch);
    if (!target.asObject())
        throw VbError(ObjectVariableNotSet);
    Value object = target;
    base = object;
    const Invoke kind = isSet ? Invoke::Set : Invoke::Let;
    if (ClassInstance* instance = object.asObject()->asClassInstance()) {
        if (instance->info().defaultMember < 0)
            throw VbError(ObjectDoesNotSupportMember);
        // The new value counts as the last argument, hence count + 1.
        callClassMember(*instance, instance->info().defaultMember, count + 1, kind, 1);
    } else {
        callHost(*object.asObject(), std::u16string(), count + 1, kind);
    }
}

// Resolves name(arguments) in a fixed order: a script function, then, for an undeclared name, a
// member of a host object, and last a variable to be indexed.
void Engine::callGlobal(int slot, int count, std::uint8_t flags)
{
    Global& global = globals_[slot];
    if (global.function) {
        pushFrame(global.function, sp_ - count, count, Value(), 0, true);
        return;
    }
    if (!global.declared) {
        if (Object* holder = globalMemberHolder(global)) {
            Value keep = Value::object(holder);
            Value* args = sp_ - count;
            Value result = invokeHost(*holder, FoldCase(global.display), args, count,
                                      (flags & FlagStatement) ? Invoke::Call : Invoke::Get);
            // There is no object slot below the arguments here, so clearing stops at args, where
            // callHost goes one slot further.
            clearDown(sp_, args);
            if (!(flags & FlagStatement))
                *sp_++ = std::move(result);
            return;
        }
    }
    // An undeclared name that is used like a procedure or array gives a type mismatch; a bare one
    // is an undefined variable, and an error only with FlagExplicit.
    if (!global.declared && ((flags & FlagExplicit) || count > 0 || (flags & FlagStatement)))
        throw VbError(count > 0 || (flags & FlagStatement) ? TypeMismatch : VariableIsUndefined,
                      StandardErrorText(count > 0 || (flags & FlagStatement) ? TypeMismatch : VariableIsUndefined)
                          + u": '" + global.display + u"'");
    // Make room below the arguments for the variable, then index it.
    for (Value* p = sp_; p > sp_ - count; --p)
        *p = std::move(p[-1]);
    // With two arguments a, b the stack is now reference, a, b, the layout index expects.
    sp_[-count] = Value::reference(&global.value);
    ++sp_;
    index(count, (flags & FlagWantReference) != 0);
}

// The object lies below the arguments. name must be an entry of the running function's own names
// table, as its address gives the cache index.
void Engine::callMember(const std::u16string& name, int count, Invoke kind)
{
    Value* args = sp_ - count;
    Value object = args[-1].deref();
    if (!object.isObject())
        throw VbError(ObjectRequired);
    if (!object.asObject())
        throw VbError(ObjectVariableNotSet);
    if (ClassInstance* instance = object.asObject()->asClassInstance()) {
        const ClassInfo& info = instance->info();
        const auto found = info.memberIndex.find(name);
        if (found == info.memberIndex.end())
            throw VbError(ObjectDoesNotSupportMember);
        // Private members are open only to code running on this very instance; another object of
        // the same class does not qualify.
        if (!info.members[found->second].isPublic && frames_.back().me.asObject() != instance)
            throw VbError(ObjectDoesNotSupportMember);
        const Function* caller = frames_.back().function;
        // The position of name in the table picks the cache slot. The entry stores the class with
        // the member index, because one call site can meet objects of different classes.
        const auto nameIndex = static_cast<std::size_t>(&name - caller->names.data());
        if (nameIndex < caller->memberCache.size())
            caller->memberCache[nameIndex] = {&info, found->second};
        args[-1] = object;
        callClassMember(*instance, found->second, count, kind, 1);
        return;
    }
    args[-1] = object;
    callHost(*object.asObject(), name, count, kind);
}

// When assigning, count includes the new value as the last argument. A field is handled at once,
// while methods and property procedures only get their frame pushed.
bool Engine::callClassMember(ClassInstance& instance, int memberIndex, int count, Invoke kind, std::uint32_t popExtra)
{
    if (!isCurrent(*instance.info().unit))
        throw VbError(ObjectDoesNotSupportMember);   // an object from before a reset
    const ClassMember& member = instance.info().members[static_cast<std::size_t>(memberIndex)];
    // Also keeps the instance alive in the field case, where the stack slot that held the object
    // is overwritten by a reference to its field.
    Value me = Value::object(&instance);
    Value* args = sp_ - count;
    const bool assigning = kind == Invoke::Let || kind == Invoke::Set;
    switch (member.kind) {
    case ClassMember::Kind::Field: {
        Value& field = instance.fields()[static_cast<std::size_t>(member.field)];
        // The field reference needs the object's slot below the arguments; without one there is
        // nowhere to put it.
        if (popExtra == 0)
            throw VbError(ObjectDoesNotSupportMember);
        args[-1] = Value::reference(&field);
        if (assigning) {
            // A count of 1 is a plain assignment to the field. With more, as in obj.f(1, 2) = 7
            // where count is 3, the field is indexed with count - 1 subscripts.
            if (count == 1) {
                if (kind == Invoke::Set)
                    storeSet(field, sp_[-1]);
                else
                    letDefaultMember(field, sp_[-1]);
                clearDown(sp_, args - 1);
            } else {
                assignIndexed(count - 1, kind == Invoke::Set);
            }
        } else {
            index(count, false);
        }
        return true;
    }
    case ClassMember::Kind::Method:
        if (assigning)
            throw VbError(ObjectDoesNotSupportMember);
        pushFrame(member.method, args, count, std::move(me), popExtra, true);
        return true;
    case ClassMember::Kind::Property: {
        const Function* function = kind == Invoke::Let ? member.let : kind == Invoke::Set ? member.set : member.get;
        if (!function)
            throw VbError(ObjectDoesNotSupportMember);
        // Let and Set ask for no result, so an assignment leaves the stack as it was below the
        // object.
        pushFrame(function, args, count, std::move(me), popExtra, !assigning);
        return true;
    }
    }
    return false;
}

// Needs the object's slot directly below the arguments and removes it with them. A result is
// pushed for Get and Call only.
void Engine::callHost(Object& object, const std::u16string& name, int count, Invoke kind)
{
    // Holds the object while its stack slot is cleared, which may have been the last reference to
    // it.
    Value keep = Value::object(&object);
    Value* args = sp_ - count;
    Value result = invokeHost(object, name, args, count, kind);
    clearDown(sp_, args - 1);
    if (kind == Invoke::Get || kind == Invoke::Call)
        *sp_++ = std::move(result);
}

Value Engine::invokeHost(Object& object, std::u16string_view name, Value* args, int count, Invoke kind)
{
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(count));
    // The host receives dereferenced values, so putting a new value into the vector does not
    // change the script's variable.
    for (int i = 0; i < count; ++i)
        values.push_back(args[i].deref());
    // The values are copied by now, so the arrays can be unlocked before the host runs.
    releaseArgumentLocks(args, count);
    return object.invoke(name, kind, values);
}

// Releases one lock for each element reference, from the top of locks_, and so relies on the locks
// of these arguments being the latest ones. Each reference becomes a plain value, as its element
// is no longer protected.
void Engine::releaseArgumentLocks(Value* args, int count)
{
    for (int i = 0; i < count; ++i) {
        if (args[i].type() == Type::ElementReference && !locks_.empty()) {
            --locks_.back().asArray()->locks;
            locks_.pop_back();
            args[i] = Value(args[i].deref());
        }
    }
}

// Expects the variable on the stack with count upper bounds above it. Serves Dim and ReDim alike;
// a Dim without bounds makes an array with no elements that can be sized later.
void Engine::dimArray(int count, bool redim, bool preserve)
{
    Value* bounds = sp_ - count;
    Value& target = bounds[-1].deref();
    if (!redim && target.isArray()) {
        // A Dim run again (in a loop, or a later unit's Dim of the same global) keeps the array
        // its variable holds.
        clearDown(sp_, bounds - 1);
        return;
    }
    auto* array = new ArrayData;
    // Owns the new array from here on, so that the errors thrown below do not leak it.
    Value fresh = Value::array(array);
    std::size_t total = count > 0 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t upper = ToLong(bounds[i]);
        // Bounds start at 0, so an upper bound of 5 gives 6 elements and -1 gives none; anything
        // lower counts as none too.
        const std::int32_t size = upper < -1 ? 0 : upper + 1;
        array->bounds.push_back({0, size});
        total *= static_cast<std::size_t>(size);
        // Tested after every dimension, which keeps the running product small enough not to
        // overflow 64 bits.
        if (total > kMaxArrayElements)
            throw VbError(OutOfMemory);
    }
    array->fixedSize = !redim && count > 0;
    if (redim && target.isArray()) {
        ArrayData* old = target.asArray();
        if (old->fixedSize || old->locks > 0)
            throw VbError(ArrayFixedOrLocked);
        if (preserve && !old->bounds.empty()) {
            if (old->bounds.size() != array->bounds.size())
                throw VbError(SubscriptOutOfRange);
            // Items are kept by their flat position, so only the last dimension may change size.
            // Going from (2, 3) to (2, 5) takes 12 items to 18, and the first 12 stay where they
            // are.
            for (std::size_t i = 0; i + 1 < old->bounds.size(); ++i) {
                if (old->bounds[i].count != array->bounds[i].count)
                    throw VbError(SubscriptOutOfRange);
            }
            if (old->references() == 1) {
                // Only the variable holds the array: grow or shrink it in place, so that a
                // loop growing it one element at a time costs amortised constant time.
                // Dropped elements go last, once the array is whole again (Class_Terminate).
                std::vector<Value> dropped;
                if (total < old->items.size()) {
                    dropped.assign(std::make_move_iterator(old->items.begin() + static_cast<std::ptrdiff_t>(total)),
                                   std::make_move_iterator(old->items.end()));
                }
                old->items.resize(total);
                old->bounds = std::move(array->bounds);
                clearDown(sp_, bounds - 1);
                return;
            }
            // Someone else holds the old array too, so its items are copied and that holder goes
            // on seeing the old size.
            array->items = old->items;
        }
    }
    array->items.resize(total);
    target = std::move(fresh);
    clearDown(sp_, bounds - 1);
}

// A fixed-size array keeps its bounds and has its elements emptied; a dynamic one loses bounds and
// elements and needs a new ReDim. A locked array is refused, since a reference points into it.
void Engine::erase()
{
    Value& target = sp_[-1].deref();
    if (!target.isArray())
        throw VbError(TypeMismatch);
    ArrayData* array = target.asArray();
    if (array->locks > 0)
        throw VbError(ArrayFixedOrLocked);
    if (array->fixedSize) {
        for (Value& item : array->items)
            item = Value();
    } else {
        array->bounds.clear();
        // The items are destroyed only at the end of this block, when the array is already
        // consistent, because releasing an object can run Class_Terminate.
        std::vector<Value> items = std::move(array->items);
        array->items.clear();
    }
    clearDown(sp_, sp_ - 1);
}

// Takes the collection off the stack and leaves an Enumeration in state. The enumeration of an
// earlier loop is released first, and state stays empty if an error is thrown.
void Engine::startForEach(Value& state)
{
    state = Value();
    Value collection = sp_[-1].deref();
    clearDown(sp_, sp_ - 1);
    auto* enumeration = new Enumeration;
    Value holder = Value::object(enumeration);
    if (collection.isArray()) {
        // The loop walks a copy of the items, so changing the array inside the loop does not
        // affect it.
        enumeration->items = collection.asArray()->items;
    } else if (collection.isObject() && collection.asObject()) {
        collection.asObject()->enumerate(enumeration->items);
    } else {
        throw VbError(collection.isObject() ? ObjectVariableNotSet : ObjectNotACollection);
    }
    state = std::move(holder);
}

Object* Engine::globalMemberHolder(const Global& global)
{
    // Objects added with their members after the code was compiled: the compiler could
    // not know their members, so an undeclared name is looked up here when it runs.
    if (hostMembers_.empty())
        return nullptr;
    const std::u16string folded = FoldCase(global.display);
    // The first object in the list that has the member wins.
    for (const GlobalMemberObject& host : hostMembers_) {
        if (host.object && host.object->hasMember(folded))
            return const_cast<Object*>(host.object);
    }
    return nullptr;
}

// Returns false when no host object has the name, which leaves the assignment to the caller.
bool Engine::assignGlobalMember(const Global& global, Value& value, Invoke kind)
{
    Object* holder = globalMemberHolder(global);
    if (!holder)
        return false;
    Value keep = Value::object(holder);
    // Let passes the primitive value of an object, while other kinds pass the object itself.
    std::vector<Value> args{kind == Invoke::Let && value.deref().isObject() ? Primitive(value.deref()) : value.deref()};
    holder->invoke(FoldCase(global.display), kind, args);
    return true;
}

// Host members are tried before the undeclared-name error, so they work with FlagExplicit too.
// Without that flag an undeclared variable just yields its current value.
Value Engine::loadGlobal(int slot, std::uint8_t flags)
{
    Global& global = globals_[slot];
    if (!global.declared && !global.function && !global.classInfo) {
        if (Object* holder = globalMemberHolder(global)) {
            Value keep = Value::object(holder);
            std::vector<Value> none;
            return holder->invoke(FoldCase(global.display), Invoke::Get, none);
        }
    }
    if (!global.declared && (flags & FlagExplicit))
        throw VbError(VariableIsUndefined, StandardErrorText(VariableIsUndefined) + u": '" + global.display + u"'");
    if (global.classInfo)
        throw VbError(TypeMismatch, StandardErrorText(TypeMismatch) + u": '" + global.display + u"'");
    return global.value;
}

// Gives the variable to assign to, or throws if the name is a constant, function or class.
Global& Engine::checkedGlobal(int slot, std::uint8_t flags)
{
    Global& global = globals_[slot];
    if (global.hostObject && global.value.isObject() && global.value.asObject())
        return global;   // Let goes to the named object's default property (see storeLet)
    if (!global.declared) {
        if (flags & FlagExplicit)
            throw VbError(VariableIsUndefined, StandardErrorText(VariableIsUndefined) + u": '" + global.display + u"'");
        // The first assignment declares the name, and from then on loadGlobal and callGlobal no
        // longer look for a host member of that name.
        global.declared = true;
    }
    if (global.isConst || global.function || global.classInfo)
        throw VbError(IllegalAssignment, StandardErrorText(IllegalAssignment) + u": '" + global.display + u"'");
    return global;
}

// Finds the last entry at or before pc, so positions must be sorted by pc. With entries at 0, 4
// and 9, a pc of 6 gives the one at 4. A pc before the first entry gets the first.
SourcePosition Function::positionAt(std::uint32_t pc) const
{
    const auto after = std::upper_bound(positions.begin(), positions.end(), pc,
                                        [](std::uint32_t value, const SourcePosition& p) { return value < p.pc; });
    if (after == positions.begin())
        return positions.empty() ? SourcePosition{pc, 0, 0} : positions.front();
    return *(after - 1);
}

} // namespace vb
