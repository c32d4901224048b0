#include "engine/core/game_obj.h"

#include "engine/core/engine_core.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace mogu {

namespace {
// Names an object holds from birth; a component member may not take them.
constexpr std::string_view kBuiltinNames[] = {
    "id",
    "hidden",
    "paused",
    "transform",
    "children",
    "parent",
    "add",
    "readd",
    "remove",
    "removeAll",
    "update",
    "draw",
    "drawInspect",
    "use",
    "unuse",
    "c",
    "get",
    "isAncestorOf",
    "exists",
    "is",
    "on",
    "trigger",
    "destroy",
    "inspect",
    "onAdd",
    "onUpdate",
    "onDraw",
    "onDestroy",
    "clearEvents",
    "onKeyPress",
    "onKeyDown",
    "onKeyRelease",
    "onMousePress",
    "onMouseRelease",
    "onMouseDown",
    "onMouseMove",
    "onKeyPressRepeat",
    "onCharInput",
    "onScroll",
};

bool isBuiltin(std::string_view name) {
    return std::find(std::begin(kBuiltinNames), std::end(kBuiltinNames), name) !=
           std::end(kBuiltinNames);
}

// Puts a walk's number back when its raise ends, an exception included.
struct WalkMark {
    uint64_t& current;
    uint64_t saved;
    ~WalkMark() { current = saved; }
};

// Marks a walk as running, with nothing deferred to its end yet; puts both back when the walk
// ends, an exception included.
struct FlagWalk {
    bool& running;
    bool& deferred;
    bool savedRunning = running;
    bool savedDeferred = deferred;
    FlagWalk(bool& r, bool& d) : running(r), deferred(d) {
        running = true;
        deferred = false;
    }
    ~FlagWalk() {
        running = savedRunning;
        deferred = savedDeferred;
    }
};

} // namespace

GameObj::GameObj(EngineCore* engine, int id) : id(id), engine_(engine), compsStamp_(newStamp()) {}

uint64_t GameObj::newStamp() {
    // Shared by every engine on every thread, so that no two objects ever hold the same one.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Children that outlive this object (held elsewhere) are no longer in any tree.
GameObj::~GameObj() {
    for (auto& k : children_)
        if (k->parent_ == this) k->parent_ = nullptr;
    // As are components that outlive it: they have no object from here on.
    for (const auto* list : {&comps_, &anonymousComps_})
        for (const CompEntryPtr& entry : *list)
            if (entry->comp->obj == this) entry->comp->obj = nullptr;
}

void GameObj::setPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    for (auto& c : inputControllers_)
        c.setPaused(p);
}

// Tree.

GameObjPtr GameObj::add(const CompList& comps) {
    return add(engine_->make(comps));
}

GameObjPtr GameObj::addChild(GameObjPtr child) {
    if (child->parent_)
        throw std::runtime_error("Cannot add a game obj that already has a parent.");
    // A loop in the tree would have every walk up or down it run for ever.
    if (child.get() == this || child->isAncestorOf(*this))
        throw std::runtime_error("Cannot add a game obj under itself.");
    child->parent_ = this;
    calcTransform(*child);
    children_.push_back(child);
    // Put back by a handler of its own removal (a respawn, a pool), it is as one added once
    // the removal is over: what the removal undoes is not what this add does. Taken out and
    // put back by its own "add" handlers, it has simply stayed.
    if (child->destroying_) {
        child->addDeferred_ = true;
        // The add is under way: a component attached meanwhile has its add hook called at
        // once, and not again by this add's walk, which goes by this number.
        child->addWalk_ = ++child->addWalks_;
        // What it is given from now on is for its next stay, which the removal does not end.
        child->events_.fence("destroy");
    } else if (child->adding_)
        child->destroyDeferred_ = false;
    else
        child->raiseAdd(++child->addWalks_);
    return child;
}

// An object taken out of the tree by a handler of its "add" is as one removed once that is
// over: the add hooks still to run must not give a removed object handlers that outlive it.
void GameObj::raiseAdd(uint64_t walk) {
    const GameObjPtr self = shared_from_this();
    bool destroyAfter = false;
    {
        const FlagWalk running{adding_, destroyDeferred_};
        if (exists()) enterTree();
        {
            const WalkMark mark{addWalk_, 0};
            addWalk_ = walk;
            trigger("add", {self});
        }
        engine_->events().trigger("add", {self});
        destroyAfter = destroyDeferred_;
    }
    if (destroyAfter) raiseDestroy();
}

GameObjPtr GameObj::readd(GameObjPtr child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        children_.push_back(child);
    }
    return child;
}

void GameObj::remove(const GameObjPtr& childRef) {
    const GameObjPtr child = childRef; // the reference may point into children_
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    child->parent_ = nullptr;
    children_.erase(it);
    // A destroy handler taking its own object out of its removed parent: one "destroy" only.
    if (!child->destroying_) child->raiseDestroy();
}

// Depth-first pre-order over the removed subtree. A throwing handler stops the events, but
// every object of the subtree has left the tree all the same, and its components let go of
// what they hold: colliding objects' records would otherwise keep each other alive for ever.
// Taken out by a handler of its own "add", the object hears of it when that is over.
void GameObj::raiseDestroy() {
    if (adding_) {
        destroyDeferred_ = true;
        return;
    }
    const GameObjPtr self = shared_from_this();
    ++removals_;
    bool addAfter = false, addGiven = false;
    {
        const FlagWalk running{destroying_, addDeferred_};
        try {
            trigger("destroy");
            engine_->events().trigger("destroy", {self});
        } catch (...) {
            leaveTree();
            throw;
        }
        leaveComps();
        const auto kids = children_;
        for (size_t i = 0; i < kids.size(); ++i) {
            // One that a handler took out meanwhile has had its own "destroy".
            if (kids[i]->parent_ != this) continue;
            try {
                kids[i]->raiseDestroy();
            } catch (...) {
                for (size_t j = i + 1; j < kids.size(); ++j)
                    kids[j]->leaveTree();
                throw;
            }
        }
        addGiven = addDeferred_;
        addAfter = addGiven && parent_;
    }
    for (const EventController& c : std::exchange(comebackCancels_, {}))
        if (addAfter)
            cancelOnDestroy(c);
        else
            c.cancel(); // taken out again meanwhile
    if (addAfter)
        raiseAdd(addWalk_);
    else if (addGiven)
        addWalk_ = 0; // taken out again: no add to come
}

void GameObj::leaveComps() {
    for (const auto* list : {&comps_, &anonymousComps_})
        for (const CompEntryPtr& entry : *list)
            entry->comp->leftTree();
}

void GameObj::leaveTree() {
    ++removals_;
    leaveComps();
    for (const GameObjPtr& k : std::vector<GameObjPtr>(children_))
        k->leaveTree();
}

void GameObj::enterTree() {
    for (const auto* list : {&comps_, &anonymousComps_})
        for (const CompEntryPtr& entry : *list)
            entry->comp->enteredTree();
    // By index, without a copy: every group added would pay for one.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->enterTree();
}

void GameObj::removeAll() {
    const auto kids = children_;
    for (auto& k : kids)
        remove(k);
}

void GameObj::removeAll(const std::string& tag) {
    for (auto& k : get(TagQuery(tag)))
        remove(k);
}

std::vector<GameObjPtr> GameObj::get(const TagQuery& q, bool recursive) const {
    std::vector<GameObjPtr> out;
    for (auto& k : children_) {
        if (k->is(q)) out.push_back(k);
        if (recursive) {
            auto sub = k->get(q, true);
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

bool GameObj::isAncestorOf(const GameObj& other) const {
    for (const GameObj* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool GameObj::exists() const {
    return engine_->root().isAncestorOf(*this);
}

void GameObj::destroy() {
    if (parent_) parent_->remove(shared_from_this());
}

// Components.

void GameObj::use(const CompArg& arg) {
    const CompPtr comp = arg.comp;
    if (!comp) return;
    // The add hook may take an object that only the tree holds out of it.
    const GameObjPtr hold = weak_from_this().lock();
    auto entry = std::make_shared<CompEntry>();
    entry->id = comp->id();
    entry->comp = comp;
    if (!entry->id.empty()) {
        unuse(entry->id);
        comps_.push_back(entry);
        compKeys_.push_back({compKey(entry->id), comp.get()});
        compsStamp_ = newStamp();
    } else {
        anonymousComps_.push_back(entry);
    }
    comp->obj = this;
    Cleanup& cleanup = entry->cleanup;
    const unsigned hooks = comp->hooks();
    const bool inTree = exists();

    // Hooks become handlers of the object's own events, in a fixed order.
    if (hooks & Comp::HookAdd) {
        std::weak_ptr<CompEntry> weak = entry;
        // In the tree the hook is called below; an "add" being raised now must not call it
        // again when its walk reaches this new handler.
        const uint64_t calledIn = inTree ? addWalk_ : 0;
        cleanup.push_back(events_.on("add", [this, weak, calledIn](const Args&) {
            if (calledIn != 0 && addWalk_ == calledIn) return;
            if (auto e = weak.lock()) runAddHook(e);
        }));
    }
    if (hooks & Comp::HookUpdate)
        cleanup.push_back(events_.on("update", [comp](const Args&) { comp->update(); }));
    if (hooks & Comp::HookDraw)
        cleanup.push_back(events_.on("draw", [comp](const Args&) { comp->draw(); }));
    if (hooks & Comp::HookDestroy)
        cleanup.push_back(events_.on("destroy", [comp](const Args&) { comp->destroy(); }));
    if (hooks & Comp::HookDrawInspect)
        cleanup.push_back(events_.on("drawInspect", [comp](const Args&) { comp->drawInspect(); }));

    attachMembers(entry);

    if (hooks & Comp::HookDestroy) cleanup.push_back([comp] { comp->destroy(); });

    if (inTree) {
        runRequireCheck(*comp);
        if (hooks & Comp::HookAdd) runAddHook(entry);
    } else if (!comp->require().empty()) {
        cleanup.push_back(events_.on("add", [this, comp](const Args&) { runRequireCheck(*comp); }));
    }
}

void GameObj::attachMembers(const CompEntryPtr& entry) {
    MemberDecl decl;
    entry->comp->declare(decl);
    if (decl.members.empty()) return;
    Comp* owner = entry->comp.get();
    members_.reserve(decl.members.size());
    // The members declared before a clash stay, as the component's until it goes.
    entry->cleanup.push_back([this, owner] {
        members_.eraseIf([owner](const MemberSlot& s) { return s.owner == owner; });
    });
    for (auto& m : decl.members) {
        if (isBuiltin(m.name) || findSlot(m.name))
            throw std::runtime_error("Duplicate component property: \"" + m.name + "\"");
        MemberSlot slot;
        slot.owner = owner;
        slot.decl = std::move(m);
        members_.add(std::move(slot));
    }
}

// Handlers the hook registers on this object are recorded in the component's cleanup list.
void GameObj::runAddHook(const CompEntryPtr& entry) {
    Cleanup* saved = cleanupCollector_;
    cleanupCollector_ = &entry->cleanup;
    try {
        entry->comp->add();
    } catch (...) {
        cleanupCollector_ = saved;
        throw;
    }
    cleanupCollector_ = saved;
}

void GameObj::runRequireCheck(const Comp& comp) const {
    for (const auto& r : comp.require())
        if (!c(r))
            throw std::runtime_error("Component \"" + comp.id() + "\" requires component \"" + r +
                                     "\"");
}

void GameObj::unuse(const std::string& cid) {
    auto it = std::find_if(comps_.begin(), comps_.end(),
                           [&](const CompEntryPtr& e) { return e->id == cid; });
    if (it == comps_.end()) return;
    const CompEntryPtr entry = *it;
    // The destroy hook may take an object that only the tree holds out of it.
    const GameObjPtr hold = weak_from_this().lock();
    // The destroy hook among the actions may still look its component up.
    Cleanup actions = std::move(entry->cleanup);
    entry->cleanup.clear();
    for (auto& a : actions)
        a();
    // The actions may have changed the table (a hook detaching its own component).
    auto at = std::find(comps_.begin(), comps_.end(), entry);
    if (at != comps_.end()) {
        compKeys_.erase(compKeys_.begin() + (at - comps_.begin()));
        comps_.erase(at);
        compsStamp_ = newStamp();
    }
    // Once its destroy hook is done the component has no object, unless an action attached
    // it here again.
    const CompPtr& comp = entry->comp;
    if (comp->obj == this && std::none_of(comps_.begin(), comps_.end(),
                                          [&](const CompEntryPtr& e) { return e->comp == comp; }))
        comp->obj = nullptr;
}

// Ids of up to 7 bytes are their bytes and length, so equal keys mean equal ids; a longer id
// has its hash with the top bit set, and a key that matches it is checked against the id.
uint64_t GameObj::compKey(std::string_view id) {
    if (id.size() > 7) return std::hash<std::string_view>{}(id) | (uint64_t(1) << 63);
    uint64_t v = uint64_t(id.size()) << 56;
    for (size_t i = 0; i < id.size(); ++i)
        v |= uint64_t(uint8_t(id[i])) << (8 * i);
    return v;
}

Comp* GameObj::c(const std::string& cid) const {
    const uint64_t key = compKey(cid);
    for (size_t i = 0; i < compKeys_.size(); ++i)
        if (compKeys_[i].key == key && (cid.size() <= 7 || comps_[i]->id == cid))
            return compKeys_[i].comp;
    return nullptr;
}

std::optional<Shape> GameObj::renderArea() const {
    for (const auto& entry : comps_)
        if (auto r = entry->comp->renderArea()) return r;
    return std::nullopt;
}

bool GameObj::is(const TagQuery& q) const {
    if (q.any) return true;
    return std::all_of(q.ids.begin(), q.ids.end(), [&](const std::string& t) { return c(t); });
}

std::vector<std::pair<std::string, std::optional<std::string>>> GameObj::inspect() const {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    for (auto& e : comps_)
        out.emplace_back(e->id, e->comp->inspect());
    return out;
}

// Members.

GameObj::MemberSlot* GameObj::findSlot(std::string_view name) {
    return members_.find(name);
}

const GameObj::MemberSlot* GameObj::findSlot(std::string_view name) const {
    return members_.find(name);
}

bool GameObj::has(std::string_view name) const {
    return findSlot(name) != nullptr;
}

void GameObj::unset(std::string_view name) {
    members_.eraseUnless(name, [](const MemberSlot& s) { return s.owner != nullptr; });
}

// Events.

EventController GameObj::on(const std::string& event, Handler fn, const void* owner) {
    EventController ctrl = events_.on(event, std::move(fn), owner);
    if (cleanupCollector_) cleanupCollector_->push_back(ctrl);
    return ctrl;
}

void GameObj::trigger(const std::string& event, const Args& args) {
    // Code may raise an event on an object that only the tree holds, and a handler may take
    // it out: it stays until the object event hub has heard the event too.
    const GameObjPtr hold = weak_from_this().lock();
    raise(event, args);
}

void GameObj::raise(const std::string& event, const Args& args) {
    events_.trigger(event, args);
    // Most events (update, draw) have no object-hub handler: skip building their arguments.
    if (engine_->objEvents().numListeners(event) == 0) return;
    Args withObj;
    withObj.reserve(args.size() + 1);
    withObj.emplace_back(shared_from_this());
    withObj.insert(withObj.end(), args.begin(), args.end());
    engine_->objEvents().trigger(event, withObj);
    withObj.erase(withObj.begin());
    giveBack(args, 0, withObj);
}

bool GameObj::onlyHandlerOf(const std::string& event, const void* owner) const {
    return events_.onlyHandlerOf(event, owner) && engine_->objEvents().numListeners(event) == 0;
}

bool GameObj::hasHandlerOf(const std::string& event, const void* owner) const {
    return events_.hasHandlerOf(event, owner);
}

EventController GameObj::onAdd(std::function<void()> fn) {
    return on("add", [fn = std::move(fn)](const Args&) { fn(); });
}

EventController GameObj::onUpdate(std::function<void()> fn) {
    return on("update", [fn = std::move(fn)](const Args&) { fn(); });
}

EventController GameObj::onDraw(std::function<void()> fn) {
    return on("draw", [fn = std::move(fn)](const Args&) { fn(); });
}

EventController GameObj::onDestroy(std::function<void()> fn) {
    return on("destroy", [fn = std::move(fn)](const Args&) { fn(); });
}

void GameObj::clearEvents() {
    events_.clear();
}

namespace {
// An object that stays through scenes registers its input handlers anew in each, as a switch
// clears the hubs: what was cancelled or cleared goes, or the lists grow with every visit.
void keepLive(std::vector<EventController>& list, EventController c) {
    std::erase_if(list, [](const EventController& k) { return !k.live(); });
    list.push_back(std::move(c));
}
} // namespace

EventController GameObj::keepInputController(EventController c) {
    if (paused_) c.setPaused(true);
    keepLive(inputControllers_, c);
    // Registered by a component's add hook, the handler goes when the component does.
    if (cleanupCollector_) cleanupCollector_->push_back(c);
    return cancelOnDestroy(c);
}

EventController GameObj::cancelOnDestroy(EventController c) {
    // Given once a handler of its removal has put it back: it is for the object's next stay,
    // which that removal does not end.
    if (destroying_ && addDeferred_ && parent_) {
        keepLive(comebackCancels_, c);
        return c;
    }
    keepLive(destroyCancels_, c);
    // One handler for them all, outside any component's cleanup: detaching the component
    // whose add hook registered first must not spare the others. It goes once it has run, so
    // that one registered by a later handler of the same "destroy" gets a handler of its own,
    // which that walk still reaches.
    if (!events_.hasHandlerOf("destroy", &destroyCancels_))
        destroyCancel_ = events_.on(
            "destroy",
            [this](const Args&) {
                destroyCancel_.cancel();
                for (const EventController& k : std::exchange(destroyCancels_, {}))
                    k.cancel();
            },
            &destroyCancels_);
    return c;
}

// Update pass.

void GameObj::sortChildren() {
    const auto byZ = [](const GameObjPtr& a, const GameObjPtr& b) {
        return a->memberOr<double>("z", 0) < b->memberOr<double>("z", 0);
    };
    // Most passes find the order unchanged; a stable sort of a sorted list changes nothing.
    if (!std::is_sorted(children_.begin(), children_.end(), byZ))
        std::stable_sort(children_.begin(), children_.end(), byZ);
}

void GameObj::update() {
    if (paused_) return;
    sortChildren();
    // Children added during the pass wait for the next frame; removed ones are skipped.
    const auto kids = children_;
    const uint64_t removals = removals_;
    for (auto& k : kids) {
        if (k->parent_ == this) k->update();
        // A child took this object out of the tree: the rest of it is gone with it.
        if (removals_ != removals) return;
    }
    const WalkMark mark{updateWalk_, updateWalk_};
    updateWalk_ = ++updateWalks_;
    raise("update");
}

} // namespace mogu
