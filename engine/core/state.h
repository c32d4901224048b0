#pragma once

#include "engine/core/comp.h"
#include "engine/core/event.h"
#include "engine/core/event_controller.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

// A finite-state machine on the object. The current state is the member `state`. Entering a
// state raises "stateEnd" (the state left) and then "stateEnter" (the state entered, then the
// arguments given) on the object. The initial state is entered, with no arguments, in the
// object's first update unless a state was entered before.
class StateComp : public Comp {
  public:
    // `states`: the only states there are (none: any). `transitions`: from a state to the
    // states it may go to; with a table, a state it does not list can go nowhere.
    StateComp(std::string initial, std::optional<std::vector<std::string>> states,
              std::optional<std::map<std::string, std::vector<std::string>>> transitions);
    std::string id() const override { return "state"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookUpdate | HookInspect; }
    void update() override;
    std::optional<std::string> inspect() const override;

    // Throws when the state is not one of `states` or the table forbids the move.
    void enterState(const std::string& name, const Args& args = {});

    using ArgsFn = std::function<void(const Args&)>;
    EventController onStateEnter(const std::string& name, ArgsFn fn);
    EventController onStateEnter(const std::string& name, std::function<void()> fn);
    EventController onStateEnd(const std::string& name, std::function<void()> fn);
    // Every update (draw) of the object while it is in that state.
    EventController onStateUpdate(const std::string& name, std::function<void()> fn);
    EventController onStateDraw(const std::string& name, std::function<void()> fn);

    std::string state;

  private:
    bool known(const std::string& name) const;
    std::optional<std::vector<std::string>> states_;
    std::optional<std::map<std::string, std::vector<std::string>>> transitions_;
    bool entered_ = false;
};

std::shared_ptr<StateComp>
state(std::string initial, std::optional<std::vector<std::string>> states = std::nullopt,
      std::optional<std::map<std::string, std::vector<std::string>>> transitions = std::nullopt);

} // namespace mogu
