#pragma once

#include "engine/core/game_obj.h"
#include "game/charm_table.h"

#include <memory>
#include <string>
#include <vector>

namespace mogu {
class Engine;
}

namespace mogu::game {

// Everything one battle knows, made afresh each time the battle scene is entered. The
// object pointers are owned by the tree; they live exactly as long as the scene, which is
// also as long as every handler that reads them.
struct Battle {
    explicit Battle(Engine& k) : k(k) {}

    Engine& k;
    std::vector<CharmRow> table = charmTable();

    double playerHealth = 100;
    double playerMana = 100;
    double monsterHealth = 100;
    std::string message = "> ...";
    int currentWeakness = kFirstWeakness;
    bool isDead = false;
    bool isWon = false;
    bool phaseTwoShown = false;
    bool phaseThreeShown = false;

    GameObj* spawnArea = nullptr;
    GameObj* arena = nullptr;
    GameObj* weaknessDisplay = nullptr;
    GameObj* portrait = nullptr;
    GameObj* monster = nullptr;
    GameObj* monsterHpBar = nullptr;
    GameObj* playerHpBar = nullptr;
    GameObj* playerMpBar = nullptr;
    GameObj* messageText = nullptr;

    // The held charm, kept alive even when a respawn destroys it under the mouse: the next
    // release still applies the drop rules to it.
    GameObjPtr draggedCharm;
    Vec2 pickPos{0, 0};
    double pickAngle = 0;
};

// The battle scene: layout, HUD, charms and rules.
void battleScene(Engine& k);

// Rules.
void activateEffect(Battle& b, const std::string& effect);
void checkPhase(Battle& b);
void pickWeakness(Battle& b);
void monsterAttack(Battle& b);
void startAttackCycle(const std::shared_ptr<Battle>& b);
bool checkWin(Battle& b);
bool checkLoss(Battle& b);

// Charms.
void spawnCharms(const std::shared_ptr<Battle>& b);
void clearCharms(Battle& b);
void respawnCharms(const std::shared_ptr<Battle>& b);
void registerDragHandlers(const std::shared_ptr<Battle>& b);

} // namespace mogu::game
