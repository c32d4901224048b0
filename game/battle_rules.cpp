/*
 * Changes the battle's health, mana and message in answer to cast charms and a repeating timer,
 * and decides when the fight is over. A cast charm ends in activateEffect, which on a hit lets
 * checkPhase move the monster's phase on and then draws a new weakness. The functions share one
 * Battle; the scene's update handler shows its numbers and polls for a win or a loss.
 */
#include "engine/api.h"
#include "game/battle.h"

#include <algorithm>
#include <string>

namespace mogu::game {

namespace {
constexpr double kHeal = 20;
constexpr double kSpellCost = 10;
constexpr double kSpellDamage = 5;
constexpr double kAttackDamage = 5;
constexpr double kMax = 100;

void tintRed(Battle& b, GameObj* obj, double seconds) {
    obj->set("color", Color(255, 0, 0));
    b.k.wait(seconds, [obj] { obj->set("color", Color(255, 255, 255)); });
}

void playOnce(Battle& b, const char* sound, double volume) {
    PlayOptions o;
    o.volume = volume;
    b.k.play(sound, o);
}
} // namespace

// The heal effects are tested first; any other effect must equal the name in the current weakness
// row. At the start that is row 5, "charm06", and a spell that does not match still costs 10 mana.
void activateEffect(Battle& b, const std::string& effect) {
    if (effect == "healMP") {
        playOnce(b, "recover", 0.7);
        b.message = "> Recover Mana ! (+20 MP)";
        b.playerMana = std::min(b.playerMana + kHeal, kMax);
    } else if (effect == "healHP") {
        playOnce(b, "heal", 0.7);
        b.message = "> Recover Health ! (+20 HP)";
        // At 80 health the sum is exactly 100, so the else branch adds 20 and takes 10 mana; at 85
        // health is capped and mana stays as it was.
        if (b.playerHealth + kHeal > kMax) {
            b.playerHealth = kMax;
        } else {
            b.playerHealth += kHeal;
            b.playerMana -= kSpellCost;
        }
    } else if (effect == b.table[size_t(b.currentWeakness)].name) {
        playOnce(b, "moguHit", 1);
        b.message = "> Your Spell Worked ! (5 DMG)";
        b.monsterHealth -= kSpellDamage;
        b.playerMana -= kSpellCost;
        tintRed(b, b.monster, 0.3);
        // Comes after the damage and the message, since it reads the new health and may replace
        // that message.
        checkPhase(b);
        pickWeakness(b);
    } else {
        b.message = "> Your Spell Failed...";
        b.playerMana -= kSpellCost;
        playOnce(b, "failed", 0.7);
    }
}

void checkPhase(Battle& b) {
    auto enterPhase = [&b](bool& shown, const char* anim) {
        if (shown) return;
        b.monster->c<SpriteComp>("sprite")->play(anim);
        b.message = "> Mogu Use Vorlith !";
        shown = true;
    };
    // The lower threshold goes first because 40 or less also passes the second test. From 100 at 5
    // a hit, act2 starts on the fifth hit and act3 on the twelfth.
    if (b.monsterHealth <= 40)
        enterPhase(b.phaseThreeShown, "act3");
    else if (b.monsterHealth <= 75)
        enterPhase(b.phaseTwoShown, "act2");
}

void pickWeakness(Battle& b) {
    // Rows 0 and 1 heal and the last row always fails: draw among rows 2 .. size - 2.
    const int row = int(b.k.randi(2, int(b.table.size()) - 1));
    b.currentWeakness = row;
    b.weaknessDisplay->use(sprite(b.table[size_t(row)].picture));
    b.k.platform().writeStderr(std::to_string(row));
}

void monsterAttack(Battle& b) {
    // An attack is queued five seconds ahead, so it can come due after the player's health has run
    // out.
    if (b.playerHealth <= 0) return;
    playOnce(b, "hit", 0.7);
    b.message = "> Mogu Attack You (-5 HP)";
    b.playerHealth -= kAttackDamage;
    tintRed(b, b.portrait, 0.5);
    b.k.shake();
}

void startAttackCycle(const std::shared_ptr<Battle>& b) {
    Battle* battle = b.get();
    b->k.loop(5, [b, battle] {
        if (battle->isDead || battle->isWon) return;
        battle->k.wait(2, [battle] { battle->message = "> ..."; });
        battle->k.wait(5, [battle] { monsterAttack(*battle); });
    });
}

bool checkWin(Battle& b) {
    if (b.monsterHealth > 0) return false;
    b.isWon = true;
    b.message = "> You Win !!";
    b.k.go("wingame");
    return true;
}

bool checkLoss(Battle& b) {
    if (b.playerHealth > 0) return false;
    b.isDead = true;
    b.message = "> You Died.....";
    b.k.go("gameover");
    return true;
}

} // namespace mogu::game
