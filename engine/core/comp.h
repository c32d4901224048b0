#pragma once

#include "engine/core/shapes.h"
#include "engine/core/vec2.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace mogu {

class GameObj;
class EngineCore;

// Declares a component's members to the object it is attached to. Each member reads and
// writes through to the component's own field; a member may run code when written.
class MemberDecl {
  public:
    struct Member {
        std::string name;
        void* field = nullptr;
        std::type_index type = typeid(void);
        std::function<void()> onWrite; // runs after a write through the object
        // Stores a written value into `field`: one of the field's type, or a text, point or
        // number the field's type is made from (an anchor from "center"). False if neither.
        // A plain function of the field, so that a member holds no closure of its own.
        bool (*assign)(void* field, std::any& value) = nullptr;
    };

    template <class T> void field(std::string name, T& ref, std::function<void()> onWrite = {}) {
        members.push_back({std::move(name), &ref, typeid(T), std::move(onWrite),
                           [](void* f, std::any& v) { return assignTo(*static_cast<T*>(f), v); }});
    }
    // An operation reached through the component's C++ type; declared so that its name
    // takes part in the member-clash rule and `has`.
    void op(std::string name) {
        members.push_back({std::move(name), nullptr, typeid(void), {}, {}});
    }
    std::vector<Member> members;

  private:
    template <class T, class From> static bool assignFrom(T& ref, std::any& v) {
        if constexpr (std::is_constructible_v<T, From>) {
            if (auto* p = std::any_cast<From>(&v)) {
                ref = T(*p);
                return true;
            }
        }
        return false;
    }
    template <class T> static bool assignTo(T& ref, std::any& v) {
        if (auto* p = std::any_cast<T>(&v)) {
            ref = std::move(*p);
            return true;
        }
        return assignFrom<T, std::string>(ref, v) || assignFrom<T, Vec2>(ref, v) ||
               assignFrom<T, double>(ref, v);
    }
};

// A named bundle of fields, operations and lifecycle hooks attached to a game object.
// Engine components derive from this; a tag is a component with only an id.
class Comp : public std::enable_shared_from_this<Comp> {
  public:
    enum Hook : unsigned {
        HookAdd = 1,
        HookUpdate = 2,
        HookDraw = 4,
        HookDestroy = 8,
        HookInspect = 16,
        HookDrawInspect = 32,
    };

    virtual ~Comp() = default;

    // Empty: the component has no id (not recorded in the table, never detached).
    virtual std::string id() const { return {}; }
    virtual std::vector<std::string> require() const { return {}; }
    virtual void declare(MemberDecl&) {}
    // Which of the lifecycle hooks below the component has; they are registered in the
    // order add, update, draw, destroy, inspect, drawInspect.
    virtual unsigned hooks() const { return 0; }

    virtual void add() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void destroy() {}
    // Called whenever the object leaves the tree, after its "destroy" event, whatever handlers
    // it has left: for letting go of what the component holds. Not a hook, so clearing the
    // object's events does not drop it.
    virtual void leftTree() {}
    // Called whenever the object comes into the tree, alone or with an ancestor, before any
    // "add": for taking back what leftTree let go.
    virtual void enteredTree() {}
    virtual std::optional<std::string> inspect() const { return std::nullopt; }
    virtual void drawInspect() {}
    // The local shape an area takes by default (what the component draws), if any.
    virtual std::optional<Shape> renderArea() const { return std::nullopt; }

    // The object this instance is attached to: set when attached, cleared when it is
    // detached or its object goes, while a game may still hold it.
    GameObj* obj = nullptr;
    // That object, for operations that act on it; fails with `Component "<id>" is not
    // attached to an object` while there is none.
    GameObj& object() const {
        if (!obj) [[unlikely]]
            notAttached();
        return *obj;
    }

  private:
    [[noreturn]] void notAttached() const;
};

using CompPtr = std::shared_ptr<Comp>;

// A component with nothing but an id.
class Tag : public Comp {
  public:
    explicit Tag(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }

  private:
    std::string id_;
};

// What a component list accepts: a component, or a text standing for the tag of that id.
struct CompArg {
    CompPtr comp;
    CompArg(CompPtr c) : comp(std::move(c)) {}
    template <class T>
    requires std::is_base_of_v<Comp, T> CompArg(std::shared_ptr<T> c) : comp(std::move(c)) {}
    CompArg(const char* tag) : comp(std::make_shared<Tag>(tag)) {}
    CompArg(std::string tag) : comp(std::make_shared<Tag>(std::move(tag))) {}
};

using CompList = std::vector<CompArg>;

} // namespace mogu
