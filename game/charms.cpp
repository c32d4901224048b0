/*
 * Spawns the battle's charms and turns mouse input into drags and casts. A press picks the hovered
 * charm through DragComp, which records it in the battle's draggedCharm; while held it follows the
 * mouse, and a release hands it to drop, which casts it, leaves it or puts it back. Casting goes
 * through EffectComp to the battle rules. A set draggedCharm is what marks a drag in progress, so
 * it must be cleared when the drag ends.
 */
#include "engine/api.h"
#include "game/battle.h"

namespace mogu::game {

namespace {

// The tray's inner margin: charms never lie closer than this to its edges.
constexpr double kTrayMargin = 50;

// Lets the player pick a charm up and drag it; at most one charm is held per battle.
// The charm components reach the battle weakly: the battle holds the held charm, and a
// strong link back would keep both alive for ever when the engine goes mid-drag.
class DragComp : public Comp {
  public:
    explicit DragComp(std::weak_ptr<Battle> battle) : battle_(std::move(battle)) {}

    std::string id() const override { return "drag"; }
    std::vector<std::string> require() const override { return {"pos", "area"}; }
    unsigned hooks() const override { return HookUpdate; }

    void pick() {
        const auto battle = battle_.lock();
        if (!battle) return;
        Battle& b = *battle;
        GameObj& o = object();
        const Vec2 p = o.memberOr<Vec2>("pos", {});
        b.draggedCharm = o.shared_from_this();
        // Keeps the grab point: a charm at (100, 450) taken at (110, 455) has offset (10, 5), so
        // with the mouse at (200, 300) it moves to (190, 295).
        dragOffset_ = b.k.mousePos() - p;
        b.pickPos = p;
        b.pickAngle = o.memberOr<double>("angle", 0);
        o.set("angle", 0.0);
        o.trigger("drag");
    }

    void update() override {
        const auto battle = battle_.lock();
        if (!battle) return;
        Battle& b = *battle;
        // Each spawned charm has this component, but only the held one may follow the mouse.
        if (b.draggedCharm.get() != obj) return;
        GameObj& o = object();
        o.set("pos", b.k.mousePos() - dragOffset_);
        o.trigger("dragUpdate");
    }

  private:
    std::weak_ptr<Battle> battle_;
    Vec2 dragOffset_{0, 0};
};

// Applies the row's effect when the charm is cast.
class EffectComp : public Comp {
  public:
    EffectComp(std::weak_ptr<Battle> battle, std::string effect)
        : battle_(std::move(battle)), effect_(std::move(effect)) {}

    std::string id() const override { return "initEffect"; }
    std::vector<std::string> require() const override { return {"pos", "area"}; }

    void activateEffect() {
        // The game:: prefix is needed because this method's own name hides the free function.
        if (const auto battle = battle_.lock()) game::activateEffect(*battle, effect_);
    }

  private:
    std::weak_ptr<Battle> battle_;
    std::string effect_;
};

GameObj* topHoveredCharm(Engine& k) {
    auto charms = k.get("drag");
    // Walking from the end prefers the later of two overlapping charms.
    for (auto it = charms.rbegin(); it != charms.rend(); ++it)
        if ((*it)->c<AreaComp>("area")->isHovering()) return it->get();
    return nullptr;
}

void drop(Battle& b) {
    // This local owner keeps the charm valid for the calls below, even after destroy() and the
    // reset of draggedCharm.
    GameObjPtr charm = b.draggedCharm;
    auto* charmArea = charm->c<AreaComp>("area");
    const bool overTray = charmArea->isColliding(*b.spawnArea);
    const bool overArena = charmArea->isColliding(*b.arena);
    // The arena is tested first, so a charm touching both arena and tray is cast. The row named
    // "charm03" carries healMP and may be cast at zero mana, since no other effect restores mana;
    // with 10 left, one last spell can still be paid for.
    if (overArena) {
        if (b.isDead) {
            charm->set("pos", b.pickPos);
        } else if (b.playerMana > 0 || charm->is("charm03")) {
            charm->c<EffectComp>("initEffect")->activateEffect();
            b.k.shake();
            charm->destroy();
        } else {
            b.message = "> Not enough mana..";
            charm->set("pos", b.pickPos);
        }
    } else if (!overTray) {
        charm->set("pos", b.pickPos);
    }
    charm->trigger("dragEnd");
    charm->set("angle", b.pickAngle);
    b.draggedCharm.reset();
}

} // namespace

void spawnCharms(const std::shared_ptr<Battle>& b) {
    Engine& k = b->k;
    // The size repeats the tray rect of battleScene. With the tray at (11, 374) the margins leave
    // x from 61 to 538 and y from 424 to 539.
    const Rect tray(b->spawnArea->memberOr<Vec2>("pos", {}), 577, 215);
    for (const CharmRow& row : b->table) {
        for (int i = 0; i < row.quantity; ++i) {
            // Drawn in this order: x, y, angle.
            const double x =
                k.rand(tray.pos.x + kTrayMargin, tray.pos.x + tray.width - kTrayMargin);
            const double y =
                k.rand(tray.pos.y + kTrayMargin, tray.pos.y + tray.height - kTrayMargin);
            const double angle = k.rand(0, 360);
            AreaOpt hand;
            hand.cursor = "pointer";
            GameObjPtr charm = k.add({
                sprite(row.picture),
                pos(x, y),
                area(hand),
                scale(1),
                rotate(angle),
                anchor("center"),
                outline(10),
                std::make_shared<DragComp>(b),
                std::make_shared<EffectComp>(b, row.effect),
                "charm",
                row.name,
            });
            // The handler stored on the charm captures this raw pointer, since a captured
            // GameObjPtr would make the charm own itself and never be freed.
            GameObj* c = charm.get();
            charm->on("drag", [&k, c](const Args&) { k.readd(c->shared_from_this()); });
            charm->on("dragUpdate", [&k](const Args&) { k.setCursor("move"); });
        }
    }
}

void clearCharms(Battle& b) {
    b.k.destroyAll("charm");
}

void respawnCharms(const std::shared_ptr<Battle>& b) {
    clearCharms(*b);
    spawnCharms(b);
}

void registerDragHandlers(const std::shared_ptr<Battle>& b) {
    Engine& k = b->k;
    Battle* battle = b.get();
    k.onMousePress([&k, battle](const std::string&) {
        // A second button pressed mid-drag must not replace the held charm, whose pick position
        // and angle drop still needs.
        if (battle->draggedCharm) return;
        if (GameObj* charm = topHoveredCharm(k)) charm->c<DragComp>("drag")->pick();
    });
    k.onMouseRelease([battle](const std::string&) {
        if (battle->draggedCharm) drop(*battle);
    });
    k.onKeyPress("space", [b](const std::string&) { respawnCharms(b); });
    // The held charm would otherwise keep this battle alive after the scene is gone.
    k.onSceneLeave([battle](const std::string&) { battle->draggedCharm.reset(); });
}

} // namespace mogu::game
