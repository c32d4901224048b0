#pragma once

#include "engine/core/event_controller.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mogu {

// The arguments of a raised event. Typed registration helpers unpack them.
using Args = std::vector<std::any>;
using Handler = std::function<void(const Args&)>;

template <class T> const T& arg(const Args& a, size_t i) {
    return std::any_cast<const T&>(a.at(i));
}

// One named event's handlers, called in registration order. The walk is live: handlers
// added while it runs are called in it, cancelled ones that have not run yet are not.
class Event {
  public:
    Event();
    EventController add(Handler fn);
    // The handler cancels its own registration before running: it runs at most once.
    EventController addOnce(Handler fn);
    void trigger(const Args& args = {});
    size_t numListeners() const;
    void clear();

  private:
    struct Entry;
    struct Table;
    EventController store(std::shared_ptr<Entry> e);
    std::shared_ptr<Table> table_;
};

// A table of named events, filled on first registration under a name.
class EventHandler {
  public:
    EventController on(const std::string& name, Handler fn);
    EventController onOnce(const std::string& name, Handler fn);
    void trigger(const std::string& name, const Args& args = {});
    void remove(const std::string& name);
    // Events being raised at this moment finish their walk; later registrations land in
    // new events.
    void clear();
    size_t numListeners(const std::string& name) const;

  private:
    std::unordered_map<std::string, std::shared_ptr<Event>> events_;
};

} // namespace mogu
