// Menu: a panel of buttons on a fixed layer while the camera drifts over a star field.
// Buttons answer the mouse (hover, click, the pointer cursor) and the keyboard (up, down,
// enter) through one shared focus, and report what was chosen.
#include "examples/menu/menu.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mogu::examples {

namespace {

const Color kInk(232, 236, 244);
const Color kDim(120, 130, 152);
const Color kPanel(26, 30, 42);
const Color kButton(44, 52, 72);
const Color kFocus(250, 190, 80);
const std::vector<std::string> kItems = {"Start", "Options", "Credits", "Quit"};

GameObjPtr addText(Engine& k, GameObj& parent, const std::string& s, double size, Vec2 at,
                   Color c) {
    TextCompOptions o;
    o.size = size;
    return parent.add({k.text(s, o), pos(at), anchor("center"), color(c)});
}

// The world under the menu: stars scattered over a large field, drawn through the camera.
void addStarField(Engine& k) {
    for (int i = 0; i < 400; ++i) {
        const double s = k.rand(1.5, 4);
        k.add({rect(s, s, {.radius = s / 2}), pos(k.rand(Vec2(-1500, -1500), Vec2(1500, 1500))),
               anchor("center"), color(k.rand(Color(90, 100, 140), Color(200, 210, 255))),
               opacity(k.rand(0.3, 1)), "star"});
    }
    k.onUpdate([&k] {
        const double t = k.time();
        k.camPos(Vec2(300 + t * 40, 300 + std::sin(t * 0.5) * 120));
        k.camRot(std::sin(t * 0.2) * 6);
    });
}

} // namespace

EngineOptions menuOptions() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color(10, 12, 20);
    return o;
}

void runMenu(Engine& k) {
    addStarField(k);

    // Everything below is fixed: the panel's children inherit it from the panel.
    auto panel = k.add({rect(300, 340, {.radius = 14}), pos(300, 300), anchor("center"),
                        color(kPanel), outline(2, Color(70, 82, 112)), fixed(), z(10)});
    addText(k, *panel, "MAIN MENU", 28, {0, -130}, kInk);
    auto status = addText(k, *panel, "choose with the mouse or the arrow keys", 12, {0, 152}, kDim);

    struct Menu {
        std::vector<GameObjPtr> buttons;
        int focus = 0;
    };
    auto menu = std::make_shared<Menu>();
    for (size_t i = 0; i < kItems.size(); ++i) {
        auto b =
            panel->add({rect(220, 46, {.radius = 10}), pos(0, -62 + double(i) * 58),
                        anchor("center"), color(kButton), area({.cursor = "pointer"}), "button"});
        b->set("index", double(i));
        addText(k, *b, kItems[i], 20, {0, 0}, kInk);
        menu->buttons.push_back(b);
    }

    auto activate = [&k, menu, status](int i) {
        GameObj* b = menu->buttons[size_t(i)].get();
        status->set("text", "selected: " + kItems[size_t(i)]);
        // A quick press: the button shrinks and springs back.
        k.tween<double>(
            0.9, 1, 0.25, [b](const double& s) { b->set("scale", Vec2(s, s)); },
            easings::easeOutBack);
        if (kItems[size_t(i)] == "Quit") k.wait(0.3, [&k] { k.quit(); });
    };
    auto indexOf = [](const GameObjPtr& b) { return int(b->memberOr<double>("index", 0)); };

    k.onHover("button", [menu, indexOf](const GameObjPtr& b) { menu->focus = indexOf(b); });
    // A quick move may leave one button for another within a frame, and an upper button's
    // hover comes first: the arrow comes back only when no button is under the mouse.
    k.onHoverEnd("button", [&k, menu](const GameObjPtr&) {
        for (const GameObjPtr& b : menu->buttons)
            if (b->c<AreaComp>("area")->isHovering()) return;
        k.setCursor("default");
    });
    k.onClick("button", [activate, indexOf](const GameObjPtr& b) { activate(indexOf(b)); });
    const int n = int(kItems.size());
    k.onKeyPressRepeat("down",
                       [menu, n](const std::string&) { menu->focus = (menu->focus + 1) % n; });
    k.onKeyPressRepeat("up",
                       [menu, n](const std::string&) { menu->focus = (menu->focus + n - 1) % n; });
    k.onKeyPress("enter", [menu, activate](const std::string&) { activate(menu->focus); });

    // The focused button glows and carries a marker; the others rest.
    k.onUpdate([&k, menu] {
        for (size_t i = 0; i < menu->buttons.size(); ++i) {
            const bool on = int(i) == menu->focus;
            GameObj& b = *menu->buttons[i];
            b.set("color", on ? lerp(kButton, kFocus, wave(0.55, 0.8, k.time() * 5)) : kButton);
            // An unfocused outline in the button's own colour reads as none.
            b.set("outline", Outline{2, on ? kFocus : kButton});
        }
    });
}

} // namespace mogu::examples
