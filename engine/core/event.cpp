#include "engine/core/event.h"

#include <algorithm>

namespace mogu {

struct Event::Entry {
    Handler fn;
    const void* owner = nullptr;
    bool paused = false;
    bool dead = false; // cancelled while a walk was running; dropped when the walks end
};

// Handlers keyed by an id that only grows, so the list stays sorted by id, which is
// registration order. While a walk runs, cancelled handlers are only marked, so the walk can
// go by index and every entry it calls stays alive.
struct Event::Table {
    struct Slot {
        uint64_t id;
        std::shared_ptr<Entry> entry;
    };
    std::vector<Slot> handlers;
    uint64_t lastID = 0;
    int walks = 0;
    size_t dead = 0;
    // The walks nested at most `fencedWalks` deep call no handler of an id from `fenceID` on.
    uint64_t fenceID = UINT64_MAX;
    int fencedWalks = 0;

    void erase(uint64_t id) {
        auto it = std::lower_bound(handlers.begin(), handlers.end(), id,
                                   [](const Slot& s, uint64_t v) { return s.id < v; });
        if (it == handlers.end() || it->id != id || it->entry->dead) return;
        Event::noteHandlerChange();
        if (walks == 0) {
            handlers.erase(it);
            return;
        }
        it->entry->dead = true;
        ++dead;
    }
    void clear() {
        Event::noteHandlerChange();
        if (walks == 0) {
            handlers.clear();
            return;
        }
        for (Slot& s : handlers)
            s.entry->dead = true;
        dead = handlers.size();
    }
    void endWalk() {
        // The fenced walks are those that were running at the fence: the outer ones.
        if (--walks < fencedWalks) {
            fencedWalks = walks;
            if (walks == 0) fenceID = UINT64_MAX;
        }
        if (walks > 0 || dead == 0) return;
        Event::noteHandlerChange();
        std::erase_if(handlers, [](const Slot& s) { return s.entry->dead; });
        dead = 0;
    }
};

// A registration's controller. Holds its handler and table weakly: a handler may own its own
// controller (timers do), and a strong link back would keep both alive after the handler is
// gone.
struct Event::Handle : EventController::Target {
    std::weak_ptr<Table> table;
    uint64_t id = 0;
    std::weak_ptr<Entry> entry;
    bool paused() const override {
        auto e = entry.lock();
        return e && e->paused;
    }
    void setPaused(bool v) override {
        if (auto e = entry.lock()) {
            if (e->paused != v) Event::noteHandlerChange();
            e->paused = v;
        }
    }
    void cancel() override {
        if (auto t = table.lock()) t->erase(id);
    }
    // The entry goes with its table, or when a cancel takes it out of the table.
    bool live() const override {
        auto e = entry.lock();
        return e && !e->dead;
    }
};

Event::Event() : table_(std::make_shared<Table>()) {}

EventController Event::store(std::shared_ptr<Entry> e) {
    const uint64_t id = table_->lastID++;
    table_->handlers.push_back({id, e});
    noteHandlerChange();
    auto t = std::make_shared<Handle>();
    t->table = table_;
    t->id = id;
    t->entry = e;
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
    struct Walk {
        Table& t;
        explicit Walk(Table& t) : t(t) { ++t.walks; }
        ~Walk() { t.endWalk(); }
    } walk(*table);
    const int depth = table->walks;
    // By index: handlers added meanwhile are appended and called in this walk.
    for (size_t i = 0; i < table->handlers.size(); ++i) {
        if (table->handlers[i].id >= table->fenceID && depth <= table->fencedWalks) break;
        Entry& entry = *table->handlers[i].entry;
        if (entry.dead || entry.paused) continue;
        if (!entry.owner) ++outsideCallCount_;
        entry.fn(args);
    }
}

size_t Event::numListeners() const {
    return table_->handlers.size() - table_->dead;
}

void Event::clear() {
    table_->clear();
}

void Event::fence() {
    if (table_->walks == 0) return;
    table_->fenceID = table_->lastID;
    table_->fencedWalks = table_->walks;
}

bool Event::onlyHandlerOf(const void* owner) const {
    const auto& h = table_->handlers;
    return table_->dead == 0 && h.size() == 1 && h.front().entry->owner == owner &&
           !h.front().entry->paused;
}

bool Event::hasHandlerOf(const void* owner) const {
    return std::any_of(table_->handlers.begin(), table_->handlers.end(), [owner](const auto& s) {
        return s.entry->owner == owner && !s.entry->dead;
    });
}

int EventHandler::hotIndex(const std::string& name) {
    // Their lengths tell them apart.
    switch (name.size()) {
    case 4:
        return name == "draw" ? 0 : -1;
    case 6:
        return name == "update" ? 1 : -1;
    case 11:
        return name == "drawInspect" ? 2 : -1;
    case 13:
        return name == "collideUpdate" ? 3 : -1;
    default:
        return -1;
    }
}

Event* EventHandler::find(const std::string& name) {
    if (const int k = hotIndex(name); k >= 0) {
        Event& hot = hot_[size_t(k)];
        return hot.table_ ? &hot : nullptr;
    }
    for (auto& [key, ev] : events_)
        if (key == name) return &ev;
    return nullptr;
}

const Event* EventHandler::find(const std::string& name) const {
    return const_cast<EventHandler*>(this)->find(name);
}

Event& EventHandler::named(const std::string& name) {
    if (Event* ev = find(name)) return *ev;
    const Event& made = events_.emplace_back(name, Event()).second;
    if (const int k = hotIndex(name); k >= 0) {
        hot_[size_t(k)] = made;
        return hot_[size_t(k)];
    }
    return events_.back().second;
}

EventController EventHandler::on(const std::string& name, Handler fn, const void* owner) {
    return named(name).add(std::move(fn), owner);
}

EventController EventHandler::onOnce(const std::string& name, Handler fn) {
    return named(name).addOnce(std::move(fn));
}

void EventHandler::trigger(const std::string& name, const Args& args) {
    Event* found = find(name);
    if (!found) return;
    // A copy: handlers may register new names (moving the list) or clear the table.
    Event ev = *found;
    ev.trigger(args);
}

bool EventHandler::onlyHandlerOf(const std::string& name, const void* owner) const {
    const Event* ev = find(name);
    return ev && ev->onlyHandlerOf(owner);
}

bool EventHandler::hasHandlerOf(const std::string& name, const void* owner) const {
    const Event* ev = find(name);
    return ev && ev->hasHandlerOf(owner);
}

void EventHandler::remove(const std::string& name) {
    Event::noteHandlerChange();
    std::erase_if(events_, [&](const auto& entry) { return entry.first == name; });
    if (const int k = hotIndex(name); k >= 0) hot_[size_t(k)] = Event(Event::None{});
}

void EventHandler::clear() {
    Event::noteHandlerChange();
    events_.clear();
    for (Event& ev : hot_)
        ev = Event(Event::None{});
}

void EventHandler::fence(const std::string& name) {
    if (Event* ev = find(name)) ev->fence();
}

size_t EventHandler::numListeners(const std::string& name) const {
    const Event* ev = find(name);
    return ev ? ev->numListeners() : 0;
}

void giveBack(const Args& to, size_t at, Args& from) {
    for (size_t i = 0; i < from.size() && at + i < to.size(); ++i)
        const_cast<std::any&>(to[at + i]) = std::move(from[i]);
}

} // namespace mogu
