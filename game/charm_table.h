#pragma once

#include <string>
#include <vector>

namespace mogu::game {

struct CharmRow {
    std::string name; // also a tag of each charm of the row
    int quantity;
    std::string picture; // sprite id
    std::string effect;  // "healHP", "healMP", or compared with the weakness's name
};

// Made afresh for every battle. The values stand exactly as the game has always had them:
// the heal rows show each other's picture, row 3 is spelled "charM04", and the picture ids
// skip "charm10".
std::vector<CharmRow> charmTable();

// The row the monster is weak to when a battle starts.
constexpr int kFirstWeakness = 5;

} // namespace mogu::game
