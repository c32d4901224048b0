#pragma once

#include "engine/core/collision.h"
#include "engine/core/comp.h"
#include "engine/core/event_controller.h"
#include "engine/core/id_index.h"
#include "engine/core/shapes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mogu {

class GameObj;

// Braced defaults let a caller name only the fields it sets: area({.cursor = "pointer"}).
struct AreaOpt {
    std::optional<Shape> shape{};
    std::optional<Vec2> scale{};
    std::optional<Vec2> offset{};
    std::optional<std::string> cursor{};
    std::vector<std::string> collisionIgnore{};
};

// The public `area` member of an object with the area component.
struct AreaData {
    std::optional<Shape> shape; // none: the object's render area
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    std::optional<std::string> cursor;
};

// Gives an object a shape in world space, for hover, clicks and collisions.
class AreaComp : public Comp {
  public:
    explicit AreaComp(AreaOpt opt = {});

    std::string id() const override { return "area"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookAdd | HookUpdate | HookDestroy | HookDrawInspect; }
    void add() override;
    void update() override;
    void destroy() override;
    void leftTree() override;
    void enteredTree() override;
    void drawInspect() override;

    Shape localArea() const;
    Polygon worldArea() const;
    // The world area's points into `out`, which keeps its memory for the next call.
    void worldPoints(std::vector<Vec2>& out) const;
    Polygon screenArea() const;
    bool hasPoint(Vec2 p) const;
    bool isHovering() const;
    bool isClicked() const;

    EventController onClick(std::function<void()> fn);
    EventController onHover(std::function<void()> fn);
    EventController onHoverUpdate(std::function<void()> fn);
    EventController onHoverEnd(std::function<void()> fn);

    // A handler may mark its report resolved (`preventResolution`): the record and the
    // other object's report then carry it.
    using CollideFn = std::function<void(const std::shared_ptr<GameObj>&, Collision&)>;
    using CollideEndFn = std::function<void(const std::shared_ptr<GameObj>&)>;
    EventController onCollide(CollideFn fn);
    EventController onCollide(const std::string& tag, CollideFn fn);
    EventController onCollideUpdate(CollideFn fn);
    EventController onCollideUpdate(const std::string& tag, CollideFn fn);
    EventController onCollideEnd(CollideEndFn fn);
    EventController onCollideEnd(const std::string& tag, CollideEndFn fn);

    std::optional<Collision> checkCollision(const GameObj& other) const;
    std::vector<Collision> getCollisions() const;
    bool isColliding(const GameObj& other) const;
    bool isOverlapping(const GameObj& other) const;
    void resolveCollision(const GameObj& other);

    // The bookkeeping of one "collideUpdate" report: "collide" if the pair is new, then the
    // record. The collision pass calls it directly when it is the report's only handler.
    // "collide" handlers get the report itself.
    void noteCollision(const std::shared_ptr<GameObj>& other, Collision& col);
    // The same for the pass's report that `self`, this area's object, overlaps `other`, whose
    // id the pass passes along (it has it at hand, the object's memory may not be). A record
    // that already names the pair takes the measures alone, and no Collision is made: copying
    // one counts references on both objects, hundreds of times a frame.
    // Gives the report's resolved flag as the handlers left it.
    bool noteCollision(const std::shared_ptr<GameObj>& self, const std::shared_ptr<GameObj>& other,
                       int otherId, Vec2 displacement, bool resolved);
    // True if the record holds a report from the running pass about the object of that id,
    // resolved by a handler.
    bool resolvedThisPass(int otherId) const;
    // Marks the record's report about the object of that id resolved, if it holds one.
    void markResolved(int otherId);
    // Empties the record without events. Objects that collide hold each other through their
    // records while they are in the tree; the engine drops them all when it goes.
    void forgetCollisions() {
        record_.clear();
        pairs_.clear();
        recordAt_.clear();
        seenCount_ = 0;
    }

  private:
    // Latest report per other object, in the order the pairs first collided; a record seen
    // at `seenGen_` was reported since the last update, which starts a new generation
    // instead of visiting every record. A record holds the objects it names (its `Pair`), so
    // "collideEnd" can name an object destroyed and dropped by everyone else; the entry, and
    // with it the object, goes right after. Out of the tree this object is never updated:
    // its pair then keeps its objects only weakly, as two removed objects would otherwise
    // hold each other for ever.
    // A record is half a cache line and holds all that a report about a recorded pair reads
    // and writes; the objects sit in `pairs_`, in step with it.
    struct alignas(32) Record {
        int id;
        uint32_t seenAt; // never 0 for a seen record
        Vec2 displacement;
        bool resolved;
        // The pair holds this area's object and the object of `id`, as the pass's reports
        // name them, so such a report only takes the measures.
        bool named;
    };
    struct Pair {
        std::shared_ptr<GameObj> source, target;       // in the tree
        std::weak_ptr<GameObj> leftSource, leftTarget; // out of it
    };
    // What the collision pass and every update read sits first, beside the component's own
    // fields: in a crowded scene each line of a component read is a miss.
    std::vector<Record> record_;
    uint32_t seenGen_ = 1;
    bool outside_ = true;  // the object is out of the tree (not added, or removed)
    size_t seenCount_ = 0; // records seen at `seenGen_`
    // Where the next report is looked for first: reports come in the same order pass after
    // pass, as do the records (in the order their pairs first came), so it is most often the
    // record after the last one reported, and the index, which a crowded heap's areas spread
    // over megabytes, is left alone.
    uint32_t next_ = 0;

  public:
    std::vector<std::string> collisionIgnore;
    AreaData area;

  private:
    // Each record's index by its id, kept in step with `record_` once it holds more than
    // `kListed` (and empty up to then): a dense heap reports hundreds of pairs per area, and
    // a search of the list for each made the pass cubic. A few are found faster by looking.
    static constexpr size_t kListed = 8;
    IdIndex recordAt_;
    void indexRecords() {
        recordAt_.rebuild(record_, [](const Record& r) { return r.id; });
    }
    std::vector<Pair> pairs_;
    mutable std::vector<Vec2> hoverPts_; // hover tests run every frame; no allocation
    bool seen(const Record& r) const { return r.seenAt == seenGen_; }
    void markSeen(Record& r);
    Record* findRecord(int id);
    const Record* findRecord(int id) const;
    Record* reportedRecord(int id);
    Record& addRecord(int id);
    void eraseRecord(const Record& r);
    void endCollisions();
    void take(Record& r, const Collision& col);
    void letGo(Record& r);
    Collision collisionOf(const Record& r) const;
    Pair& pairOf(const Record& r) { return pairs_[size_t(&r - record_.data())]; }
    const Pair& pairOf(const Record& r) const { return pairs_[size_t(&r - record_.data())]; }
};

std::shared_ptr<AreaComp> area(AreaOpt opt = {});

// `forgetCollisions` of every area in the subtree.
void forgetAllCollisions(GameObj& root);

// True if the object or an ancestor has a true `fixed` member.
bool isFixed(const GameObj& obj);

} // namespace mogu
