/*
 * Runs a named-state machine whose changes are announced as events on the owning object.
 * `enterState` checks a move, stores the new name and raises the events; the `onState...` methods
 * register handlers on the object that filter by state name. `update` announces the initial state
 * unless `enterState` has already run.
 */
#include "engine/core/state.h"

#include "engine/core/game_obj.h"

#include <algorithm>
#include <stdexcept>

namespace mogu {

namespace {
bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The object's current state, read by name: handlers outlive a detached or replaced component.
bool inState(const GameObj& o, const std::string& name) {
    const auto* s = o.getMember<std::string>("state");
    return s && *s == name;
}
} // namespace

StateComp::StateComp(std::string initial, std::optional<std::vector<std::string>> states,
                     std::optional<std::map<std::string, std::vector<std::string>>> transitions)
    : state(std::move(initial)), states_(std::move(states)), transitions_(std::move(transitions)) {
    if (!known(state))
        throw std::runtime_error("Initial state \"" + state + "\" is not in the list of states");
}

void StateComp::declare(MemberDecl& d) {
    d.field("state", state);
    for (const char* op :
         {"enterState", "onStateEnter", "onStateEnd", "onStateUpdate", "onStateDraw"})
        d.op(op);
}

bool StateComp::known(const std::string& name) const {
    return !states_ || contains(*states_, name);
}

// If `enterState` moves from "idle" to "run" before the first update, "idle" gets its "stateEnd"
// but no "stateEnter".
void StateComp::update() {
    if (entered_) return;
    entered_ = true;
    obj->trigger("stateEnter", {state});
}

void StateComp::enterState(const std::string& name, const Args& args) {
    // Both checks come before anything changes, so a refused move leaves the state as it was and
    // raises no event.
    if (!known(name))
        throw std::runtime_error("State \"" + name + "\" is not in the list of states");
    if (transitions_) {
        const auto it = transitions_->find(state);
        // Re-entering the current state is no exception: with a table, it must list itself.
        if (it == transitions_->end() || !contains(it->second, name))
            throw std::runtime_error("Cannot go from state \"" + state + "\" to state \"" + name +
                                     "\"");
    }
    // A handler may detach this component or destroy the object.
    const auto self = shared_from_this();
    GameObj& o = object();
    const GameObjPtr hold = o.weak_from_this().lock();
    entered_ = true;
    const std::string from = state;
    // Stored before the events, so a "stateEnd" handler reading `state` already sees the new name;
    // the old one arrives as its argument.
    state = name;
    o.trigger("stateEnd", {from});
    Args enter;
    enter.reserve(args.size() + 1);
    // The name leads, so that handlers can filter on it. Entering "hurt" with one argument 5 sends
    // ("hurt", 5), and `onStateEnter` strips the name and passes on (5).
    enter.emplace_back(name);
    enter.insert(enter.end(), args.begin(), args.end());
    o.trigger("stateEnter", enter);
}

EventController StateComp::onStateEnter(const std::string& name, ArgsFn fn) {
    return object().on("stateEnter", [name, fn = std::move(fn)](const Args& a) {
        if (arg<std::string>(a, 0) == name) fn(Args(a.begin() + 1, a.end()));
    });
}

EventController StateComp::onStateEnter(const std::string& name, std::function<void()> fn) {
    // Wrapping in `ArgsFn` selects the other overload instead of calling this one again.
    return onStateEnter(name, ArgsFn([fn = std::move(fn)](const Args&) { fn(); }));
}

EventController StateComp::onStateEnd(const std::string& name, std::function<void()> fn) {
    return object().on("stateEnd", [name, fn = std::move(fn)](const Args& a) {
        if (arg<std::string>(a, 0) == name) fn();
    });
}

EventController StateComp::onStateUpdate(const std::string& name, std::function<void()> fn) {
    // The handler captures the object, not `this`, as it may run after this component is gone. The
    // state is compared on each call, so one registration serves every later visit.
    GameObj* o = &object();
    return o->onUpdate([o, name, fn = std::move(fn)] {
        if (inState(*o, name)) fn();
    });
}

EventController StateComp::onStateDraw(const std::string& name, std::function<void()> fn) {
    GameObj* o = &object();
    return o->onDraw([o, name, fn = std::move(fn)] {
        if (inState(*o, name)) fn();
    });
}

std::optional<std::string> StateComp::inspect() const {
    return "\"" + state + "\"";
}

std::shared_ptr<StateComp>
state(std::string initial, std::optional<std::vector<std::string>> states,
      std::optional<std::map<std::string, std::vector<std::string>>> transitions) {
    return std::make_shared<StateComp>(std::move(initial), std::move(states),
                                       std::move(transitions));
}

} // namespace mogu
