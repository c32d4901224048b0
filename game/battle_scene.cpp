/*
 * Lays out the battle screen and wires it to the rules. battleScene makes the shared Battle, adds
 * the objects and stores pointers to those used later, then starts the attack timer and the input
 * handlers. On each update the scene checks for a win, then refreshHud checks for a loss and
 * copies the battle's numbers and message to the bars and the text.
 */
#include "engine/api.h"
#include "game/battle.h"

namespace mogu::game {

namespace {
// Full-bar sizes, equal to the rects made in battleScene: 75 monster health gives 75 / 100 * 320 =
// 240 wide.
constexpr double kMonsterBarWidth = 320;
constexpr double kPlayerBarHeight = 70;

TextCompOptions silverText(double size, double width, const char* align = nullptr) {
    TextCompOptions t;
    t.font = "silverFont";
    t.size = size;
    t.width = width;
    if (align) t.align = align;
    return t;
}

void refreshHud(Battle& b) {
    checkLoss(b);
    // Setting the text lays the line out again: only when the message changed.
    if (const auto* shown = b.messageText->getMember<std::string>("text");
        !shown || *shown != b.message)
        b.messageText->set("text", b.message);
    b.monsterHpBar->set("width", b.monsterHealth / 100 * kMonsterBarWidth);
    b.playerHpBar->set("height", b.playerHealth / 100 * kPlayerBarHeight);
    b.playerMpBar->set("height", b.playerMana / 100 * kPlayerBarHeight);
}

GameObj* addButton(Engine& k, Vec2 at, std::function<void()> action) {
    GameObjPtr button =
        k.add({sprite("refreshButton"), pos(at), area(), anchor("center"), scale(0.8)});
    GameObj* btn = button.get();
    auto* btnArea = btn->c<AreaComp>("area");
    btnArea->onHoverUpdate([&k, btn] {
        btn->set("scale", Vec2(0.9, 0.9));
        k.setCursor("pointer");
    });
    btnArea->onHoverEnd([btn] { btn->set("scale", Vec2(0.8, 0.8)); });
    btnArea->onClick(std::move(action));
    return btn;
}
} // namespace

void battleScene(Engine& k) {
    // The attack timer, the refresh button and the space key hold shared copies of the battle;
    // handlers given the raw pointer rely on those to keep it alive.
    auto b = std::make_shared<Battle>(k);
    Battle* battle = b.get();

    k.add({pos(0, 0), sprite("ui"), area()});
    k.add({pos(389, 140), k.text("Mogu Weakness: ", silverText(30, 186, "center"))});
    // The hint's trailing space is part of the line.
    k.add({pos(10, 580),
           k.text("Press \"Space\" to spawn new spell list ", silverText(20, 600, "center"))});
    GameObjPtr tray = k.add({pos(11, 374), rect(577, 215), area(), "spawnArea"});
    tray->hidden = true;
    b->spawnArea = tray.get();
    b->arena = k.add({pos(11, 10), sprite("moguBG"), area(), "monsterArea"}).get();
    b->weaknessDisplay =
        k.add({pos(478, 200), sprite(b->table[kFirstWeakness].picture), area(), anchor("center")})
            .get();
    b->portrait = k.add({pos(400, 37), sprite("playerPotrait")}).get();
    b->monster = k.add({pos(11, 8), sprite("mogu"), "monsterArea"}).get();
    GameObj* monster = b->monster;
    k.onLoad([monster] { monster->c<SpriteComp>("sprite")->play("act1"); });
    k.add({pos(0, 0), sprite("shadowUi")});
    b->monsterHpBar = k.add({pos(35, 24), rect(320, 4), color(255, 0, 0), area()}).get();
    // Anchored at the bottom, so the bar drains from the top down as refreshHud lowers its height.
    b->playerHpBar =
        k.add({pos(515, 105), rect(4, 70), color(255, 0, 0), area(), anchor("bot")}).get();
    b->playerMpBar =
        k.add({pos(550, 105), rect(4, 70), color(0, 0, 255), area(), anchor("bot")}).get();
    b->messageText = k.add({pos(20, 320), k.text("... ", silverText(30, 354))}).get();

    startAttackCycle(b);
    k.onUpdate([&k, battle] {
        checkWin(*battle);
        refreshHud(*battle);
        // The cursor is reset on every update, so hover and drag handlers set theirs again each
        // time instead of once.
        k.setCursor("default");
    });
    registerDragHandlers(b);
    addButton(k, {481, 335}, [b] { respawnCharms(b); });
    // The tray must exist by now: spawnCharms reads its position through spawnArea.
    spawnCharms(b);
}

} // namespace mogu::game
