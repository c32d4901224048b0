#include "engine/core/event.h"

namespace mogu {

struct Event::Entry {
    Handler fn;
    bool paused = false;
};

// Handlers keyed by an id that only grows, so ascending ids are registration order.
struct Event::Table {
    std::map<uint64_t, std::shared_ptr<Entry>> handlers;
    uint64_t lastID = 0;
};

namespace {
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
    table_->handlers.emplace(id, e);
    auto t = std::make_shared<HandlerTarget>();
    std::weak_ptr<Table> weak = table_;
    t->erase = [weak, id] {
        if (auto tb = weak.lock()) tb->handlers.erase(id);
    };
    t->pausedFlag = std::shared_ptr<bool>(e, &e->paused);
    return EventController(t);
}

EventController Event::add(Handler fn) {
    auto e = std::make_shared<Entry>();
    e->fn = std::move(fn);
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
        auto it = table->handlers.lower_bound(next);
        if (it == table->handlers.end()) break;
        next = it->first + 1;
        const std::shared_ptr<Entry> entry = it->second;
        if (!entry->paused) entry->fn(args);
    }
}

size_t Event::numListeners() const {
    return table_->handlers.size();
}

void Event::clear() {
    table_->handlers.clear();
}

EventController EventHandler::on(const std::string& name, Handler fn) {
    auto& ev = events_[name];
    if (!ev) ev = std::make_shared<Event>();
    return ev->add(std::move(fn));
}

EventController EventHandler::onOnce(const std::string& name, Handler fn) {
    auto& ev = events_[name];
    if (!ev) ev = std::make_shared<Event>();
    return ev->addOnce(std::move(fn));
}

void EventHandler::trigger(const std::string& name, const Args& args) {
    auto it = events_.find(name);
    if (it == events_.end()) return;
    const std::shared_ptr<Event> ev = it->second;
    ev->trigger(args);
}

void EventHandler::remove(const std::string& name) {
    events_.erase(name);
}

void EventHandler::clear() {
    events_.clear();
}

size_t EventHandler::numListeners(const std::string& name) const {
    auto it = events_.find(name);
    return it == events_.end() ? 0 : it->second->numListeners();
}

} // namespace mogu
