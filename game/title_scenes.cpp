/*
 * Runs the screens around the battle: the splash leads to the menu by itself, the menu starts the
 * game on Enter or a mouse press, and the win and game-over screens return to the menu the same
 * way. Per-frame handlers move the logo and the menu's prompt. Only the menu uses the Session, to
 * start the music.
 */
#include "game/title_scenes.h"

#include "engine/api.h"
#include "game/session.h"

namespace mogu::game {

namespace {
constexpr double kRockDegrees = 4;

GameObj* addLogo(Engine& k) {
    return k.add({pos(300, 70), sprite("logo"), anchor("center"), rotate(0), "logo"}).get();
}

// The title lettering rocks with the time since start-up, not since the scene began.
void rockLogo(Engine& k, GameObj& logo) {
    logo.set("angle", wave(-kRockDegrees, kRockDegrees, k.time() * 3));
}

void continueToMenu(Engine& k) {
    k.onKeyPress("enter", [&k](const std::string&) { k.go("menu"); });
    k.onMousePress([&k](const std::string&) { k.go("menu"); });
}
} // namespace

void splashScene(Engine& k) {
    auto logo = k.add({sprite("ui_tamvelk"), opacity(0)});
    GameObj* l = logo.get();
    auto setOpacity = [l](const double& v) { l->set("opacity", v); };
    // Tweens and waits are chained so that each step begins when the one before ends: 0.5 s fading
    // in, 1.5 s shown, 0.5 s fading out and 0.2 s blank, 2.7 s in all before the menu.
    k.tween<double>(l->memberOr<double>("opacity", 0), 1, 0.5, setOpacity, easings::linear)
        .then([&k, l, setOpacity] {
            k.wait(1.5, [&k, l, setOpacity] {
                k.tween<double>(l->memberOr<double>("opacity", 1), 0, 0.5, setOpacity,
                                easings::linear)
                    .then([&k] { k.wait(0.2, [&k] { k.go("menu"); }); });
            });
        });
}

void menuScene(Engine& k, Session& session) {
    // One copy of the music for the whole run: entering the menu again must not stack
    // another loop on top of the one already playing.
    if (!session.music) {
        PlayOptions music;
        music.loop = true;
        music.volume = 0.3;
        session.music = k.play("bgm", music);
    }
    k.add({pos(0, 0), sprite("menu")});
    GameObj* logo = addLogo(k);
    TextCompOptions prompt;
    prompt.font = "silverFont";
    prompt.width = 600;
    prompt.size = 35;
    prompt.align = "center";
    GameObj* promptObj = k.add({pos(0, 480), k.text("press \"Enter\" to start", prompt)}).get();
    k.onUpdate([&k, logo, promptObj] {
        rockLogo(k, *logo);
        // Uses the same time * 3 as rockLogo, so the prompt's bob between 480 and 485 keeps in
        // step with the logo.
        promptObj->set("pos", Vec2(0, wave(480, 485, k.time() * 3)));
    });
    k.onKeyPress("enter", [&k](const std::string&) { k.go("game"); });
    k.onMousePress([&k](const std::string&) { k.go("game"); });
}

void winScene(Engine& k) {
    k.add({pos(0, 0), sprite("win")});
    continueToMenu(k);
}

void gameOverScene(Engine& k) {
    k.add({pos(0, 0), sprite("gameover")});
    GameObj* logo = addLogo(k);
    k.onUpdate([&k, logo] { rockLogo(k, *logo); });
    continueToMenu(k);
}

} // namespace mogu::game
