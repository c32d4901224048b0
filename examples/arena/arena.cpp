// Arena: a sprite sheet drawn in code with two animations, an attack that goes back to idle
// through its end action, collisions that destroy and react when contact ends, a camera
// that follows and shakes, three scenes and the built-in sound.
#include "examples/arena/arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace mogu::examples {

namespace {

constexpr int kFrame = 48;
constexpr double kWorldW = 1200, kWorldH = 900;
constexpr int kMaxHp = 5;
const Color kInk(235, 238, 245);
const Color kDim(120, 130, 150);
const Color kHero(90, 210, 190);
const Color kFoe(225, 75, 95);

// Blends a colour into a pixel with the given coverage.
void blend(ImageData& img, int x, int y, Color c, double cover) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || cover <= 0) return;
    uint8_t* p = img.data.data() + (size_t(y) * img.width + x) * 4;
    const double a = std::min(cover, 1.0);
    const double rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        p[i] = uint8_t(std::lround(p[i] * (1 - a) + rgb[i] * a));
    p[3] = uint8_t(std::lround(std::min(255.0, p[3] + 255 * a)));
}

// A smooth disc (or ring, with thickness) centred in frame `f` of the sheet.
void disc(ImageData& img, int f, double cx, double cy, double r, Color c, double ring = 0) {
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            if (ring > 0) cover = std::min(cover, std::clamp(d - (r - ring) + 0.5, 0.0, 1.0));
            blend(img, f * kFrame + x, y, c, cover);
        }
}

// Eight frames: four of the hero breathing, four of its slash ring opening and fading.
ImageData heroSheet() {
    ImageData img{kFrame * 8, kFrame, std::vector<uint8_t>(size_t(kFrame) * 8 * kFrame * 4, 0)};
    for (int f = 0; f < 8; ++f) {
        const bool attack = f >= 4;
        const double bob = attack ? 0 : std::sin(f * 3.14159 / 2) * 1.5;
        const double cx = 24, cy = 26 + bob;
        if (attack) {
            const int i = f - 4;
            disc(img, f, cx, cy, 17 + i * 2.0, Color(255, 230, 140), 3 - i * 0.5);
        }
        disc(img, f, cx, cy, 14, Color(30, 70, 70));
        disc(img, f, cx, cy, 12.5, kHero);
        disc(img, f, cx - 4, cy - 5, 4, Color(160, 245, 230));
        for (int side : {-1, 1}) {
            disc(img, f, cx + side * 5, cy - 2, 3, Color(250, 250, 250));
            disc(img, f, cx + side * 5 + (attack ? 0 : 1), cy - 2, 1.5, Color(20, 30, 40));
        }
    }
    return img;
}

GameObjPtr label(Engine& k, const std::string& s, double size, Vec2 at, Color c = kInk) {
    TextCompOptions o;
    o.size = size;
    return k.add({k.text(s, o), pos(at), anchor("center"), color(c), fixed()});
}

void titleScene(Engine& k) {
    label(k, "ARENA", 72, {300, 170});
    label(k, "arrows or WASD move    space slashes", 18, {300, 420}, kDim);
    auto prompt = label(k, "press Enter", 26, {300, 470});
    SpriteCompOpt so;
    so.anim = "idle";
    k.add({sprite("hero", so), pos(300, 300), anchor("center"), scale(2)});
    k.onUpdate([&k, prompt] { prompt->set("opacity", wave(0.35, 1, k.time() * 4)); });
    k.onKeyPress("enter", [&k](const std::string&) { k.go("play"); });
}

// The floor: the world's rectangle with a grid, drawn under everything.
void addFloor(Engine& k) {
    auto floor = k.add({z(-1)});
    floor->onDraw([&k] {
        k.drawRect({.width = kWorldW,
                    .height = kWorldH,
                    .color = Color(26, 30, 40),
                    .outline = Outline{4, Color(70, 80, 105)}});
        for (double x = 60; x < kWorldW; x += 60)
            k.drawLine(
                {.p1 = Vec2(x, 0), .p2 = Vec2(x, kWorldH), .width = 1, .color = Color(38, 44, 58)});
        for (double y = 60; y < kWorldH; y += 60)
            k.drawLine(
                {.p1 = Vec2(0, y), .p2 = Vec2(kWorldW, y), .width = 1, .color = Color(38, 44, 58)});
    });
}

void playScene(Engine& k) {
    struct State {
        int score = 0;
        int hp = kMaxHp;
    };
    auto st = std::make_shared<State>();
    addFloor(k);

    SpriteCompOpt so;
    so.anim = "idle";
    auto hero = k.add({sprite("hero", so), pos(kWorldW / 2, kWorldH / 2), anchor("center"),
                       area({.scale = Vec2(0.6, 0.6)}), "player"});
    GameObj* h = hero.get();
    k.camPos(h->memberOr<Vec2>("pos", {}));

    auto hud = label(k, "", 22, {300, 24});
    auto refreshHud = [st, hud] {
        hud->set("text", "score " + std::to_string(st->score) + "    hp " +
                             std::string(size_t(std::max(st->hp, 0)), '#') +
                             std::string(size_t(kMaxHp - std::max(st->hp, 0)), '.'));
    };
    refreshHud();

    h->onUpdate([&k, h] {
        Vec2 dir;
        if (k.isKeyDown("left") || k.isKeyDown("a")) dir.x -= 1;
        if (k.isKeyDown("right") || k.isKeyDown("d")) dir.x += 1;
        if (k.isKeyDown("up") || k.isKeyDown("w")) dir.y -= 1;
        if (k.isKeyDown("down") || k.isKeyDown("s")) dir.y += 1;
        auto* p = h->c<PosComp>("pos");
        if (dir.len() > 0) p->move(dir.unit() * 220);
        p->pos = Vec2(std::clamp(p->pos.x, 24.0, kWorldW - 24),
                      std::clamp(p->pos.y, 24.0, kWorldH - 24));
        // The camera eases after the hero.
        k.camPos(lerp(k.camPos(), p->pos, std::min(1.0, k.dt() * 6)));
    });

    // Space slashes: the attack animation plays once, then its end action goes back to idle.
    // While it plays, a ring-shaped hitbox around the hero destroys what it touches.
    h->onKeyPress("space", [&k, h](const std::string&) {
        auto* spr = h->c<SpriteComp>("sprite");
        if (spr->curAnim() == "attack") return;
        spr->play("attack", {.onEnd = [spr] { spr->play("idle"); }});
        auto slash = k.add({pos(h->memberOr<Vec2>("pos", {})),
                            area({.shape = Rect(Vec2(-45, -45), 90, 90)}), "slash"});
        k.wait(0.25, [slash] { slash->destroy(); });
    });

    k.onCollide("slash", "enemy",
                [&k, st, refreshHud](const GameObjPtr&, const GameObjPtr& foe, const Collision&) {
                    foe->destroy();
                    ++st->score;
                    refreshHud();
                    k.shake(4);
                    k.burp({.volume = 0.4, .detune = k.rand(-300, 300)});
                });
    // Touching the hero costs a life and the square; the hero shows red until contact ends.
    k.onCollide(
        "enemy", "player",
        [&k, st, refreshHud](const GameObjPtr& foe, const GameObjPtr& player, const Collision&) {
            player->set("color", Color(255, 90, 90));
            foe->destroy();
            --st->hp;
            refreshHud();
            k.shake(14);
            k.burp({.volume = 0.6, .speed = 0.6});
            if (st->hp <= 0) k.go("gameover", {st->score});
        });
    k.onCollideEnd("player", "enemy", [](const GameObjPtr& player, const GameObjPtr&) {
        player->set("color", Color(255, 255, 255));
    });

    // Squares come in from just outside the view and chase the hero, faster as the score grows.
    k.loop(0.9, [&k, h] {
        const Vec2 at = h->memberOr<Vec2>("pos", {});
        const double a = k.rand(0, 360) * 3.14159265 / 180;
        const Vec2 from = at.add(Vec2(std::cos(a), std::sin(a)) * 380);
        k.add({rect(26, 26, {.radius = 6}), pos(from), anchor("center"), color(kFoe),
               outline(2, Color(90, 20, 35)), area(), "enemy"});
    });
    k.onUpdate("enemy", [&k, h, st](const GameObjPtr& foe) {
        auto* p = foe->c<PosComp>("pos");
        const double speed = 90 + std::min(st->score * 4, 120);
        p->moveTo(h->memberOr<Vec2>("pos", {}), speed);
        foe->set("angle", k.time() * 90);
    });
}

void gameOverScene(Engine& k, int score) {
    label(k, "GAME OVER", 60, {300, 220}, kFoe);
    label(k, "score " + std::to_string(score), 30, {300, 300});
    label(k, "press Enter to play again", 20, {300, 380}, kDim);
    k.add({"gameover"});
    k.onKeyPress("enter", [&k](const std::string&) { k.go("play"); });
}

} // namespace

EngineOptions arenaOptions() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color(14, 16, 22);
    return o;
}

void runArena(Engine& k) {
    LoadSpriteOpt sheet;
    sheet.sliceX = 8;
    sheet.anims["idle"] = SpriteAnimRange{.from = 0, .to = 3, .speed = 6, .loop = true};
    sheet.anims["attack"] = SpriteAnimRange{.from = 4, .to = 7, .speed = 16};
    k.loadSprite("hero", heroSheet(), sheet);
    k.scene("title", [&k] { titleScene(k); });
    k.scene("play", [&k] { playScene(k); });
    k.scene("gameover", [&k](const Args& args) {
        gameOverScene(k, args.empty() ? 0 : std::any_cast<int>(args[0]));
    });
    k.go("title");
}

} // namespace mogu::examples
