#pragma once

namespace mogu {
class Engine;
}

namespace mogu::game {

// Registers every picture, sound and the font under the ids the scenes use.
void loadCatalogue(Engine& k);

} // namespace mogu::game
