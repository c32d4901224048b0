#pragma once

#include "engine/core/comp.h"
#include "engine/core/event.h"
#include "engine/core/mat4.h"
#include "engine/core/member_table.h"
#include "engine/core/vec2.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace mogu {

class GameObj;
using GameObjPtr = std::shared_ptr<GameObj>;

// What `is`, `get` and the tagged registrations match: "*", one id, or a list of ids (all).
struct TagQuery {
    std::vector<std::string> ids; // empty list: matches everything
    bool any = false;             // "*"
    TagQuery() : any(true) {}
    TagQuery(const char* id) : TagQuery(std::string(id)) {}
    TagQuery(std::string id) {
        if (id == "*")
            any = true;
        else
            ids.push_back(std::move(id));
    }
    TagQuery(std::vector<std::string> list) : ids(std::move(list)) {}
    TagQuery(std::initializer_list<std::string> list) : ids(list) {}
};

// A node of the object tree: an open bag of components, members, children and handlers.
class GameObj : public std::enable_shared_from_this<GameObj> {
  public:
    GameObj(EngineCore* engine, int id);
    ~GameObj();

    EngineCore& engine() const { return *engine_; }

    // Built-in members.
    const int id;
    bool hidden = false;
    bool paused() const { return paused_; }
    // Also writes the paused flag of this object's own input-handler controllers.
    void setPaused(bool p);
    const std::vector<GameObjPtr>& children() const { return children_; }
    GameObj* parent() const { return parent_; }

    // Tree operations.
    GameObjPtr add(const CompList& comps = {});
    // A template so that `add({})` means the empty component list.
    template <class T>
    requires std::is_same_v<T, GameObj> GameObjPtr add(std::shared_ptr<T> child) {
        return addChild(std::move(child));
    }
    GameObjPtr readd(GameObjPtr child);
    void remove(const GameObjPtr& child);
    void removeAll();
    void removeAll(const std::string& tag);
    std::vector<GameObjPtr> get(const TagQuery& q = {}, bool recursive = false) const;
    bool isAncestorOf(const GameObj& other) const;
    bool exists() const;
    void destroy();

    // Components.
    void use(const CompArg& comp);
    void unuse(const std::string& id);
    Comp* c(const std::string& id) const;
    template <class T> T* c(const std::string& id) const { return dynamic_cast<T*>(c(id)); }
    // A number no other object or moment shares, taken anew whenever a component with an id
    // comes or goes: while it is the same, `c` answers as it did.
    uint64_t componentsStamp() const { return compsStamp_; }
    bool is(const TagQuery& q) const;
    // The render area of the first attached component that has one.
    std::optional<Shape> renderArea() const;
    // Component id -> inspect text (nothing where the component gives none), in attach order.
    std::vector<std::pair<std::string, std::optional<std::string>>> inspect() const;

    // Members by name: a component's field or a value assigned by code. Readers never care
    // which (the game tints objects with no color component by assigning `color`). Numbers
    // are doubles everywhere: any arithmetic value is stored as double, a C string as
    // std::string. A pointer from `getMember` stays good while the member is there with that
    // type, whatever else comes and goes.
    bool has(std::string_view name) const;
    template <class T> const T* getMember(std::string_view name) const;
    template <class T> T* getMember(std::string_view name);
    template <class T> T memberOr(std::string_view name, T fallback) const {
        const T* v = getMember<T>(name);
        return v ? *v : fallback;
    }
    // Writes through to the component field (running its write hook) or stores an assigned
    // member. A field takes a value of its own type or one its type is made from (an anchor
    // from a name, a scale from a number); anything else throws.
    template <class T> void set(std::string_view name, T value) {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
            setValue(name, std::string(value));
        else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
            setValue(name, static_cast<double>(value));
        else
            setValue(name, std::move(value));
    }
    // Drops an assigned member (component members go only with their component).
    void unset(std::string_view name);

    // Events. An object keeps its handlers out of the scene too, since it may be added back:
    // a handler holding the object's own shared pointer keeps it alive for good once it is
    // destroyed or its scene ends. Handlers capture `GameObj*` or a weak pointer instead.
    EventController on(const std::string& event, Handler fn, const void* owner = nullptr);
    void trigger(const std::string& event, const Args& args = {});
    // True if raising `event` would call only the bookkeeping handler of `owner`.
    bool onlyHandlerOf(const std::string& event, const void* owner) const;
    // True if this object still has a handler of `event` registered with this owner.
    bool hasHandlerOf(const std::string& event, const void* owner) const;
    EventController onAdd(std::function<void()> fn);
    EventController onUpdate(std::function<void()> fn);
    EventController onDraw(std::function<void()> fn);
    EventController onDestroy(std::function<void()> fn);
    void clearEvents();
    // Keeps an input-handler controller: its paused follows this object's, and it is
    // cancelled when the object is destroyed.
    EventController keepInputController(EventController c);
    // Cancels the registration when this object is destroyed.
    EventController cancelOnDestroy(EventController c);

    // Input handlers, registered as the engine's global ones and kept by this object
    // (game_obj_input.cpp).
    using NameFn = std::function<void(const std::string&)>;
    EventController onKeyPress(NameFn fn);
    EventController onKeyPress(const std::string& key, NameFn fn);
    EventController onKeyPressRepeat(NameFn fn);
    EventController onKeyPressRepeat(const std::string& key, NameFn fn);
    EventController onKeyDown(NameFn fn);
    EventController onKeyDown(const std::string& key, NameFn fn);
    EventController onKeyRelease(NameFn fn);
    EventController onKeyRelease(const std::string& key, NameFn fn);
    EventController onMousePress(NameFn fn);
    EventController onMousePress(const std::string& button, NameFn fn);
    EventController onMouseDown(NameFn fn);
    EventController onMouseDown(const std::string& button, NameFn fn);
    EventController onMouseRelease(NameFn fn);
    EventController onMouseRelease(const std::string& button, NameFn fn);
    EventController onMouseMove(std::function<void(Vec2 pos, Vec2 delta)> fn);
    EventController onCharInput(NameFn fn);
    EventController onScroll(std::function<void(Vec2 delta)> fn);

    // Passes over the subtree.
    void update();
    // While this object's own "update" handlers are being walked, a number naming that walk
    // (each walk its own); 0 between walks.
    uint64_t updateWalk() const { return updateWalk_; }
    void draw();
    void drawInspect();

  private:
    struct MemberSlot {
        Comp* owner = nullptr;   // null for an assigned member
        MemberDecl::Member decl; // an assigned member's has only its name
        // Apart from the slot, which moves as members come and go: callers keep pointers to
        // assigned values.
        std::unique_ptr<std::any> assigned;
        const std::string& name() const { return decl.name; }
        // A component's field, for the member table's cache; null for an assigned member.
        const void* field() const { return owner ? decl.field : nullptr; }
        std::type_index fieldType() const { return decl.type; }
    };
    // What detaching a component undoes, in order: a registration to cancel, or an action.
    // A registration is kept as it is: a closure around it would be a block of its own.
    struct Undo {
        Undo(EventController c) : handler(std::move(c)) {}
        template <class F>
        requires std::is_invocable_v<F&> Undo(F f) : action(std::move(f)) {}
        void operator()() const {
            if (action)
                action();
            else
                handler.cancel();
        }
        EventController handler;
        std::function<void()> action;
    };
    using Cleanup = std::vector<Undo>;
    struct CompEntry {
        std::string id;
        CompPtr comp;
        Cleanup cleanup;
    };
    using CompEntryPtr = std::shared_ptr<CompEntry>;

    GameObjPtr addChild(GameObjPtr child);
    // "add" on this object, then on the engine event hub, as the add walk of that number.
    void raiseAdd(uint64_t walk);
    template <class T> void setValue(std::string_view name, T value);
    // `trigger` for callers that hold the object for the length of the call (the passes).
    void raise(const std::string& event, const Args& args = {});
    void sortChildren();
    void runRequireCheck(const Comp& comp) const;
    void runAddHook(const CompEntryPtr& entry);
    void attachMembers(const CompEntryPtr& entry);
    void raiseDestroy();
    // The components' leftTree, for this object alone or its whole subtree, with no events.
    void leaveComps();
    void leaveTree();
    // The components' enteredTree over the whole subtree, with no events.
    void enterTree();
    MemberSlot* findSlot(std::string_view name);
    const MemberSlot* findSlot(std::string_view name) const;

    // What the update, collision and draw passes read of every object comes first, close
    // together: in a crowded scene each line of an object that a pass reads is a miss.
    // The update and draw walks read the first two lines (tree, walk marks, the events they
    // raise), the collision pass the components and members after them.
    bool paused_ = false;
    EngineCore* engine_;
    GameObj* parent_ = nullptr; // cleared by the parent's destructor
    std::vector<GameObjPtr> children_;
    uint64_t updateWalk_ = 0;
    uint64_t updateWalks_ = 0;
    // How many times this object has left the tree: a pass over its children stops when it
    // changes, so a removed subtree's objects run no handlers after their "destroy".
    uint64_t removals_ = 0;
    // While its removal is being raised (its "destroy" and its descendants'): destroying it
    // again then only detaches it, and adding it back links it at once and raises its "add"
    // when the removal is over.
    bool destroying_ = false;
    bool addDeferred_ = false;
    // While its "add" is being raised: taking it out then detaches it at once and raises its
    // "destroy" when the add is over.
    bool adding_ = false;
    bool destroyDeferred_ = false;
    EventHandler events_;
    // Each of `comps_`'s ids as a number, and its component, in step with it: `c` runs for
    // every object in every pass, and the entries lie elsewhere in memory.
    struct CompKey {
        uint64_t key;
        Comp* comp;
    };
    std::vector<CompKey> compKeys_;
    uint64_t compsStamp_;
    static uint64_t compKey(std::string_view id);
    static uint64_t newStamp();
    MemberTable<MemberSlot> members_;
    std::vector<CompEntryPtr> comps_;          // attach order
    std::vector<CompEntryPtr> anonymousComps_; // components without an id, kept for life
    std::vector<EventController> inputControllers_;
    std::vector<EventController> destroyCancels_;
    EventController destroyCancel_;                // the "destroy" handler that cancels them
    std::vector<EventController> comebackCancels_; // given after a removal's handler put it back
    Cleanup* cleanupCollector_ = nullptr;
    // While this object's "add" is being raised by `add`, or waits for its removal to end, a
    // number naming that raise; 0 between them. An add hook called directly meanwhile is not
    // called again by it.
    uint64_t addWalk_ = 0;
    uint64_t addWalks_ = 0;

    friend void calcTransform(GameObj& obj);

  public:
    // The world transform, written by every collision pass (declared here, after the fields
    // the passes read on every object).
    Mat4 transform;
};

// The world transform from the parent's: translate by `pos`, scale by `scale`, rotate by
// `angle` (when not 0), each only where the object has that member.
void calcTransform(GameObj& obj);

template <class T> const T* GameObj::getMember(std::string_view name) const {
    const MemberSlot* s;
    if (const auto* hot = members_.findHot(name)) {
        if (const void* field = hot->field())
            return hot->type == typeid(T) ? static_cast<const T*>(field) : nullptr;
        s = hot->slot();
    } else {
        s = findSlot(name);
    }
    if (!s) return nullptr;
    if (s->owner) return s->decl.type == typeid(T) ? static_cast<const T*>(s->decl.field) : nullptr;
    return std::any_cast<T>(s->assigned.get());
}

template <class T> T* GameObj::getMember(std::string_view name) {
    return const_cast<T*>(std::as_const(*this).getMember<T>(name));
}

template <class T> void GameObj::setValue(std::string_view name, T value) {
    if (MemberSlot* s = findSlot(name)) {
        if (s->owner) {
            std::any v(std::move(value));
            if (!s->decl.assign || !s->decl.assign(s->decl.field, v))
                throw std::runtime_error("Cannot write member \"" + std::string(name) +
                                         "\" with a value of another type");
            // A copy: the hook may add or drop members, and the slot moves with them.
            if (s->decl.onWrite) std::function<void()>(s->decl.onWrite)();
        } else {
            // In place where the type allows: a game may hold a pointer to the value (a
            // point is not stored inline).
            if constexpr (std::is_move_assignable_v<T>) {
                if (T* held = std::any_cast<T>(s->assigned.get())) {
                    *held = std::move(value);
                    return;
                }
            }
            *s->assigned = std::move(value);
        }
        return;
    }
    MemberSlot slot;
    slot.decl.name = std::string(name);
    slot.assigned = std::make_unique<std::any>(std::move(value));
    members_.add(std::move(slot));
}

} // namespace mogu
