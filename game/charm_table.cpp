/*
 * Builds the fixed list of twelve charm rows by value, so each battle holds its own copy; row
 * order matters because pickWeakness and kFirstWeakness address rows by index.
 */
#include "game/charm_table.h"

namespace mogu::game {

std::vector<CharmRow> charmTable() {
    return {
        {"charm02", 4, "charm03", "healHP"},  {"charm03", 4, "charm02", "healMP"},
        {"charm01", 4, "charm01", "charm01"}, {"charM04", 4, "charm04", "charM04"},
        {"charm05", 4, "charm05", "charm05"}, {"charm06", 4, "charm06", "charm06"},
        {"charm07", 4, "charm07", "charm07"}, {"charm08", 4, "charm08", "charm08"},
        {"charm09", 4, "charm09", "charm09"}, {"charm11", 4, "charm11", "charm11"},
        {"charm12", 4, "charm12", "charm12"}, {"charm00", 4, "charm00", "charm00"},
    };
}

} // namespace mogu::game
