#!/usr/bin/python3
"""Writes the game's pictures, sounds and font under <root>/assets and the
program icons under <root>/shell/icons. Deterministic: the same inputs give
the same bytes, so the committed files can be checked by regenerating.

Usage: generate.py [root]   (root defaults to the repository root)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art  # noqa: E402
import battle_ui  # noqa: E402
import charms  # noqa: E402
import font_ttf  # noqa: E402
import icons  # noqa: E402
import monster  # noqa: E402
import screens  # noqa: E402
import sounds  # noqa: E402


def pictures():
    out = {}
    cards = charms.all_cards()
    for letter in charms.LETTERS:
        out["assets/charm%s.PNG" % letter] = cards[letter]
    out["assets/charmSheet.png"] = charms.sheet(cards)
    out["assets/moguSpriteSheet.png"] = monster.sheet()
    out["assets/bg.png"] = battle_ui.arena_picture()
    out["assets/uimogu.png"] = battle_ui.frame_picture()
    out["assets/black.png"] = battle_ui.shadow_picture()
    out["assets/player.png"] = battle_ui.player_picture()
    out["assets/button.png"] = battle_ui.button_picture()
    out["assets/textBox.png"] = battle_ui.text_box_picture()
    out["assets/baseBG.png"] = screens.checkerboard()
    out["assets/menu.png"] = screens.menu_picture()
    out["assets/win.png"] = screens.win_picture()
    out["assets/gameover.png"] = screens.gameover_picture()
    out["assets/tamvelk.png"] = screens.maker_logo()
    out["assets/logo.png"] = screens.title_lettering()
    return {path: art.png_bytes(img) for path, img in out.items()}


def everything():
    files = pictures()
    files.update(icons.files())
    files["assets/Silver.ttf"] = font_ttf.build_font()
    files.update(sounds.files())
    return files


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(HERE))
    for path, data in sorted(everything().items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
