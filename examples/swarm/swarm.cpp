// Swarm: two thousand motes drift and bounce, each with an area in the collision grid.
// Hunters eat the motes they touch through one tagged collision handler. C clears every
// mote with destroyAll, space sows a new swarm, F1 shows the areas; a fixed line shows
// the object count and the draw calls of the last frame.
#include "examples/swarm/swarm.h"

#include <cmath>
#include <string>

namespace mogu::examples {

namespace {

constexpr double kW = 600, kH = 600;
const Color kInk(225, 230, 240);

Vec2 randomHeading(Engine& k, double lo, double hi) {
    const double a = k.rand(0, 2 * 3.14159265);
    return Vec2(std::cos(a), std::sin(a)) * k.rand(lo, hi);
}

void sow(Engine& k) {
    for (int i = 0; i < kSwarmMotes; ++i) {
        auto m = k.add({rect(4, 4), pos(k.rand(Vec2(8, 40), Vec2(kW - 8, kH - 8))),
                        anchor("center"), color(k.rand(Color(60, 140, 200), Color(140, 230, 255))),
                        area({.collisionIgnore = {"mote"}}), "mote"});
        m->set("vel", randomHeading(k, 20, 60));
    }
}

// Moves a body by its velocity and turns it back at the walls.
void drift(Engine& k, GameObj& o, double margin) {
    auto* p = o.c<PosComp>("pos");
    Vec2 v = o.memberOr<Vec2>("vel", {});
    p->pos = p->pos + v * k.dt();
    if ((p->pos.x < margin && v.x < 0) || (p->pos.x > kW - margin && v.x > 0)) v.x = -v.x;
    if ((p->pos.y < 32 + margin && v.y < 0) || (p->pos.y > kH - margin && v.y > 0)) v.y = -v.y;
    o.set("vel", v);
}

} // namespace

EngineOptions swarmOptions() {
    EngineOptions o;
    o.width = kW;
    o.height = kH;
    o.background = Color(12, 14, 20);
    // Cells about the hunters' size keep the grid's pair tests few.
    o.hashGridSize = 48;
    return o;
}

void runSwarm(Engine& k) {
    sow(k);
    for (int i = 0; i < 6; ++i) {
        auto h = k.add({rect(34, 34, {.radius = 17}), pos(k.rand(Vec2(60, 90), Vec2(540, 540))),
                        anchor("center"), color(250, 120, 90), outline(3, Color(120, 40, 30)),
                        area(), "hunter", z(1)});
        h->set("vel", randomHeading(k, 120, 180));
        h->set("eaten", 0.0);
    }
    k.onUpdate("mote", [&k](const GameObjPtr& m) { drift(k, *m, 2); });
    k.onUpdate("hunter", [&k](const GameObjPtr& h) { drift(k, *h, 17); });
    k.onCollide("hunter", "mote", [](const GameObjPtr& h, const GameObjPtr& m, const Collision&) {
        m->destroy();
        h->set("eaten", h->memberOr<double>("eaten", 0) + 1);
    });

    k.onKeyPress("c", [&k](const std::string&) { k.destroyAll("mote"); });
    k.onKeyPress("space", [&k](const std::string&) {
        if (k.get("mote").empty()) sow(k);
    });

    // The status line: a bar across the top, fixed, drawn over the swarm.
    k.add({rect(kW, 30), pos(0, 0), color(24, 28, 40), fixed(), z(5)});
    TextCompOptions o;
    o.size = 14;
    auto hud = k.add({k.text("", o), pos(10, 8), color(kInk), fixed(), z(6), "hud"});
    TextCompOptions hint = o;
    hint.size = 12;
    // The keys sit on their own bar at the bottom, clear of the counts.
    k.add({rect(kW, 24), pos(0, kH - 24), color(24, 28, 40), fixed(), z(5)});
    k.add({k.text("C clear   space sow   F1 areas", hint), pos(kW - 10, kH - 18),
           anchor("topright"), color(120, 130, 150), fixed(), z(6)});
    // Set while drawing, after the collision pass, so the count is what the frame shows.
    k.onDraw([&k, hud] {
        hud->set("text", "objects " + std::to_string(k.debug().numObjects()) + "   motes " +
                             std::to_string(k.get("mote").size()) + "   draw calls " +
                             std::to_string(k.debug().drawCalls()) + "   fps " +
                             std::to_string(k.debug().fps()));
    });
}

} // namespace mogu::examples
