// Platformer: a player body under gravity walks (arrows or A/D) and jumps (space, up or W)
// over solid ground with a pit in it, onto a ledge it can jump up through from below, and
// onto a lift that carries it. Coins are circles collected on touch; falling into the pit
// puts the player back at the start. The status line counts coins and falls.
#include "examples/platformer/platformer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mogu::examples {

namespace {

constexpr double kW = 600, kH = 600;
constexpr double kRun = 220; // pixels a second
const Color kInk(225, 230, 240);
const Color kStone(70, 78, 100);

GameObjPtr solid(Engine& k, Vec2 at, double w, double h, Color c, CompList extra = {}) {
    extra.insert(extra.end(),
                 {rect(w, h), pos(at), color(c), area(), body({.isStatic = true}), "solid"});
    return k.add(extra);
}

void coin(Engine& k, Vec2 at) {
    k.add({circle(9), pos(at), anchor("center"), color(250, 205, 70),
           outline(2, Color(150, 100, 20)), area(), "coin"});
}

} // namespace

EngineOptions platformerOptions() {
    EngineOptions o;
    o.width = kW;
    o.height = kH;
    o.background = Color(24, 30, 46);
    return o;
}

void runPlatformer(Engine& k) {
    k.setGravity(1800);
    // Ground in two pieces with a pit between them.
    solid(k, {0, 520}, 260, 80, kStone);
    solid(k, {360, 520}, 240, 80, kStone);
    // A ledge that lets the player jump up through it and then stands it.
    solid(k, {60, 390}, 160, 12, Color(120, 150, 110), {"oneway"});
    // A lift going up and down over the pit's right side.
    auto lift = solid(k, {400, 440}, 90, 14, Color(150, 120, 200), {"lift"});
    k.onUpdate([&k, lift = lift.get()] {
        lift->set("pos", Vec2(400, 380 + 60 * std::sin(k.time() * 1.5)));
    });
    solid(k, {480, 250}, 120, 14, kStone);

    coin(k, {140, 360});
    coin(k, {200, 360});
    coin(k, {445, 300});
    coin(k, {540, 220});
    coin(k, {310, 470});

    auto player =
        k.add({rect(24, 32, {.radius = 4}), pos(kPlatformerStart), color(90, 210, 190),
               outline(2, Color(30, 70, 70)), area(), body({.jumpForce = 720}), "player"});
    player->set("coins", 0.0);
    player->set("falls", 0.0);
    auto* pbody = player->c<BodyComp>("body");
    GameObj* p = player.get();
    // Up through the ledge, never down through it.
    pbody->onBeforePhysicsResolve([pbody](Collision& c) {
        if (c.target()->is("oneway") && (pbody->vel.y < 0 || c.displacement.y >= 0))
            c.preventResolution();
    });
    player->onUpdate([&k, p, pbody] {
        double dir = 0;
        if (k.isKeyDown("left") || k.isKeyDown("a")) dir -= 1;
        if (k.isKeyDown("right") || k.isKeyDown("d")) dir += 1;
        auto* at = p->getMember<Vec2>("pos");
        at->x = std::clamp(at->x + dir * kRun * k.dt(), 0.0, kW - 24);
        if (at->y > kH + 40) {
            *at = kPlatformerStart;
            pbody->vel = {};
            p->set("falls", p->memberOr<double>("falls", 0) + 1);
        }
    });
    for (const char* key : {"space", "up", "w"})
        player->onKeyPress(key, [pbody](const std::string&) {
            if (pbody->isGrounded()) pbody->jump();
        });
    player->c<AreaComp>("area")->onCollide("coin", [p](const GameObjPtr& c, Collision&) {
        c->destroy();
        p->set("coins", p->memberOr<double>("coins", 0) + 1);
    });

    k.add({rect(kW, 30), pos(0, 0), color(16, 20, 32), fixed(), z(5)});
    TextCompOptions o;
    o.size = 14;
    auto hud = k.add({k.text("", o), pos(10, 8), color(kInk), fixed(), z(6), "hud"});
    k.onDraw([hud, p] {
        hud->set("text", "coins " + std::to_string(int(p->memberOr<double>("coins", 0))) + " / " +
                             std::to_string(kPlatformerCoins) + "   falls " +
                             std::to_string(int(p->memberOr<double>("falls", 0))) +
                             "   arrows walk, space jumps");
    });
}

} // namespace mogu::examples
