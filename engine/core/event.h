#pragma once

#include "engine/core/event_controller.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mogu {

// The arguments of a raised event. Typed registration helpers unpack them.
using Args = std::vector<std::any>;
using Handler = std::function<void(const Args&)>;

template <class T> const T& arg(const Args& a, size_t i) {
    return std::any_cast<const T&>(a.at(i));
}
// An argument a handler may change in place for its caller and the handlers after it, as a
// collide handler marks its report resolved. The values of a list are never const objects,
// though the list is passed as one.
template <class T> T& argRef(const Args& a, size_t i) {
    return std::any_cast<T&>(const_cast<std::any&>(a.at(i)));
}
// Hands arguments that handlers were given in a list of their own back to the list they were
// copied from, where they start at `at`, so that what the handlers changed in place shows.
void giveBack(const Args& to, size_t at, Args& from);

// One named event's handlers, called in registration order. The walk is live: handlers
// added while it runs are called in it, cancelled ones that have not run yet are not.
class Event {
  public:
    Event();
    // An `owner` marks the engine's own bookkeeping handlers: they touch nothing but their
    // owner's records, so callers may run that bookkeeping directly when it is all there
    // is (see `onlyHandlerOf`), and they do not count as outside code.
    EventController add(Handler fn, const void* owner = nullptr);
    // The handler cancels its own registration before running: it runs at most once.
    EventController addOnce(Handler fn);
    void trigger(const Args& args = {});
    size_t numListeners() const;
    void clear();
    // The walks running now call no handler registered from now on; later walks call all.
    void fence();
    // True if the only handler is an unpaused one registered with this owner.
    bool onlyHandlerOf(const void* owner) const;
    // True if a handler registered with this owner is still there.
    bool hasHandlerOf(const void* owner) const;

    // Counts calls of handlers without an owner on this thread. While it stays the same,
    // no outside code has run, so state derived from objects is still good.
    static uint64_t outsideCalls() { return outsideCallCount_; }
    // Counts changes to any table of handlers on this thread: a handler added, cancelled,
    // paused or resumed, a table cleared or dropped. While it stays the same, every answer of
    // `onlyHandlerOf` stays the same.
    static uint64_t handlerChanges() { return handlerChangeCount_; }
    static void noteHandlerChange() { ++handlerChangeCount_; }

  private:
    friend class EventHandler;
    struct Table;
    // No table: an event table's free slot.
    struct None {};
    explicit Event(None) {}
    static inline thread_local uint64_t outsideCallCount_ = 0;
    static inline thread_local uint64_t handlerChangeCount_ = 0;
    struct Entry;
    struct Handle;
    EventController store(std::shared_ptr<Entry> e);
    std::shared_ptr<Table> table_;
};

// A table of named events, filled on first registration under a name.
class EventHandler {
  public:
    EventHandler() = default;
    ~EventHandler() { Event::noteHandlerChange(); }
    // A copy would trade handlers without the change being counted.
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    EventController on(const std::string& name, Handler fn, const void* owner = nullptr);
    EventController onOnce(const std::string& name, Handler fn);
    void trigger(const std::string& name, const Args& args = {});
    bool onlyHandlerOf(const std::string& name, const void* owner) const;
    bool hasHandlerOf(const std::string& name, const void* owner) const;
    void remove(const std::string& name);
    // Events being raised at this moment finish their walk; later registrations land in
    // new events.
    void clear();
    // `fence` of the event of that name, if there is one.
    void fence(const std::string& name);
    size_t numListeners(const std::string& name) const;

  private:
    // Few names per table: a linear walk beats hashing the name on every raise.
    Event* find(const std::string& name);
    const Event* find(const std::string& name) const;
    Event& named(const std::string& name); // made on first use
    // The events the passes raise on every object each frame, found without a walk over the
    // names, which lie elsewhere in memory; copies of `events_`'s events (an event is a
    // handle on its table of handlers), in step with it. First: objects read them every pass.
    static int hotIndex(const std::string& name);
    std::array<Event, 4> hot_{Event(Event::None{}), Event(Event::None{}), Event(Event::None{}),
                              Event(Event::None{})};
    std::vector<std::pair<std::string, Event>> events_;
};

} // namespace mogu
