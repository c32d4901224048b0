#include "engine/core/engine.h"

namespace mogu {

// Minimal start-up: the object tree only. The frame loop and the subsystems join here.
Engine::Engine(Platform& platform, EngineOptions options)
    : platform_(platform), options_(std::move(options)) {
    initObjects();
}

Engine::~Engine() = default;

} // namespace mogu
