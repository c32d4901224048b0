/*
 * Binds short ids to asset paths for the whole game, before the first scene is entered. The
 * scenes, the charm table and the text options refer to assets by these strings alone, so an id
 * changed here must change there too.
 */
#include "game/catalogue.h"

#include "engine/api.h"

namespace mogu::game {

void loadCatalogue(Engine& k) {
    // The splash picture is addressed from the root, everything else relative to the page.
    k.loadSprite("ui_tamvelk", "/assets/tamvelk.png");
    k.loadSound("bgm", "./assets/bgm.mp3");
    k.loadSound("moguHit", "./assets/moguHit.mp3");
    k.loadSound("heal", "./assets/heal.mp3");
    k.loadSound("recover", "./assets/recover.mp3");
    k.loadSound("hit", "./assets/hit.mp3");
    k.loadSound("failed", "./assets/failed.mp3");
    k.loadFont("silverFont", "./assets/Silver.ttf");
    // No card takes an id between "charm09" and "charm11".
    const char* charms[][2] = {
        {"charm00", "charmA"}, {"charm01", "charmB"}, {"charm02", "charmC"}, {"charm03", "charmD"},
        {"charm04", "charmE"}, {"charm05", "charmF"}, {"charm06", "charmG"}, {"charm07", "charmH"},
        {"charm08", "charmI"}, {"charm09", "charmJ"}, {"charm11", "charmK"}, {"charm12", "charmL"},
    };
    // The pair "charm11" and "charmK" loads ./assets/charmK.PNG; the charm files take an
    // upper-case extension, unlike the other pictures.
    for (const auto& [id, file] : charms)
        k.loadSprite(id, std::string("./assets/") + file + ".PNG");
    k.loadSprite("ui", "./assets/uimogu.png");
    k.loadSprite("menu", "./assets/menu.png");
    k.loadSprite("logo", "./assets/logo.png");
    k.loadSprite("gameover", "./assets/gameover.png");
    k.loadSprite("win", "./assets/win.png");
    k.loadSprite("shadowUi", "./assets/black.png");
    k.loadSprite("moguBG", "./assets/bg.png");
    k.loadSprite("playerPotrait", "./assets/player.png");
    k.loadSprite("refreshButton", "./assets/button.png");

    // Five columns by three rows give frames 0 to 14, and the ranges must stay within that.
    // battleScene starts act1, checkPhase the other two.
    LoadSpriteOpt sheet;
    sheet.sliceX = 5;
    sheet.sliceY = 3;
    sheet.anims = {
        {"act1", SpriteAnimRange{.from = 0, .to = 1, .speed = 2, .loop = true}},
        {"act2", SpriteAnimRange{.from = 2, .to = 5, .speed = 3.5, .loop = true}},
        {"act3", SpriteAnimRange{.from = 6, .to = 11, .speed = 6, .loop = true}},
    };
    k.loadSprite("mogu", "./assets/moguSpriteSheet.png", sheet);
}

} // namespace mogu::game
