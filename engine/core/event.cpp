#include "engine/core/event.h"

#include <algorithm>

namespace mogu {

struct Event::Entry {
    Handler fn;
    const void* owner = nullptr;
    bool paused = false;
};

// Handlers keyed by an id that only grows, so the list stays sorted by id, which is
// registration order.
struct Event::Table {
    struct Slot {
        uint64_t id;
        std::shared_ptr<Entry> entry;
    };
    std::vector<Slot> handlers;
    uint64_t lastID = 0;

    std::vector<Slot>::iterator from(uint64_t id) {
        return std::lower_bound(handlers.begin(), handlers.end(), id,
                                [](const Slot& s, uint64_t v) { return s.id < v; });
    }
    void erase(uint64_t id) {
        auto it = from(id);
        if (it != handlers.end() && it->id == id) handlers.erase(it);
    }
};

namespace {
thread_local uint64_t outsideCallCount = 0;

// Holds its handler weakly: a handler may own its own controller (timers do), and a strong
// link back would keep both alive after the handler is gone.
struct HandlerTarget : EventController::Target {
    std::function<void()> erase;
    std::weak_ptr<bool> pausedFlag;
    bool paused() const override {
        auto p = pausedFlag.lock();
        return p && *p;
    }
    void setPaused(bool v) override {
        if (auto p = pausedFlag.lock()) *p = v;
    }
    void cancel() override { erase(); }
};
} // namespace

Event::Event() : table_(std::make_shared<Table>()) {}

EventController Event::store(std::shared_ptr<Entry> e) {
    const uint64_t id = table_->lastID++;
    table_->handlers.push_back({id, e});
    auto t = std::make_shared<HandlerTarget>();
    std::weak_ptr<Table> weak = table_;
    t->erase = [weak, id] {
        if (auto tb = weak.lock()) tb->erase(id);
    };
    t->pausedFlag = std::shared_ptr<bool>(e, &e->paused);
    return EventController(t);
}

EventController Event::add(Handler fn, const void* owner) {
    auto e = std::make_shared<Entry>();
    e->fn = std::move(fn);
    e->owner = owner;
    return store(e);
}

EventController Event::addOnce(Handler fn) {
    auto e = std::make_shared<Entry>();
    auto ctrl = std::make_shared<EventController>();
    e->fn = [ctrl, fn = std::move(fn)](const Args& a) {
        ctrl->cancel();
        fn(a);
    };
    *ctrl = store(e);
    return *ctrl;
}

void Event::trigger(const Args& args) {
    // Keep the table alive even if a handler clears or drops this event.
    const std::shared_ptr<Table> table = table_;
    uint64_t next = 0;
    for (;;) {
        auto it = table->from(next);
        if (it == table->handlers.end()) break;
        next = it->id + 1;
        const std::shared_ptr<Entry> entry = it->entry;
        if (entry->paused) continue;
        if (!entry->owner) ++outsideCallCount;
        entry->fn(args);
    }
}

size_t Event::numListeners() const {
    return table_->handlers.size();
}

void Event::clear() {
    table_->handlers.clear();
}

bool Event::onlyHandlerOf(const void* owner) const {
    const auto& h = table_->handlers;
    return h.size() == 1 && h.front().entry->owner == owner && !h.front().entry->paused;
}

uint64_t Event::outsideCalls() {
    return outsideCallCount;
}

std::shared_ptr<Event>* EventHandler::find(const std::string& name) {
    for (auto& [key, ev] : events_)
        if (key == name) return &ev;
    return nullptr;
}

const std::shared_ptr<Event>* EventHandler::find(const std::string& name) const {
    return const_cast<EventHandler*>(this)->find(name);
}

Event& EventHandler::named(const std::string& name) {
    if (std::shared_ptr<Event>* ev = find(name)) return **ev;
    return *events_.emplace_back(name, std::make_shared<Event>()).second;
}

EventController EventHandler::on(const std::string& name, Handler fn, const void* owner) {
    return named(name).add(std::move(fn), owner);
}

EventController EventHandler::onOnce(const std::string& name, Handler fn) {
    return named(name).addOnce(std::move(fn));
}

void EventHandler::trigger(const std::string& name, const Args& args) {
    const std::shared_ptr<Event>* found = find(name);
    if (!found) return;
    // A copy: handlers may register new names (moving the list) or clear the table.
    const std::shared_ptr<Event> ev = *found;
    ev->trigger(args);
}

bool EventHandler::onlyHandlerOf(const std::string& name, const void* owner) const {
    const std::shared_ptr<Event>* ev = find(name);
    return ev && (*ev)->onlyHandlerOf(owner);
}

void EventHandler::remove(const std::string& name) {
    std::erase_if(events_, [&](const auto& entry) { return entry.first == name; });
}

void EventHandler::clear() {
    events_.clear();
}

size_t EventHandler::numListeners(const std::string& name) const {
    const std::shared_ptr<Event>* ev = find(name);
    return ev ? (*ev)->numListeners() : 0;
}

} // namespace mogu
