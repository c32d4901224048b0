#pragma once

// The API record: the one object the engine's start-up returns. The game reaches the engine
// only through it. Each subsystem implements its section in its own source file.

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/game_obj.h"
#include "engine/core/platform.h"
#include "engine/core/vec2.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

class Gfx;

struct EngineOptions {
    std::optional<double> width, height;
    double scale = 1;
    std::optional<double> pixelDensity;
    // [r, g, b] 0..255 and alpha 0..1; none draws the checkerboard.
    std::optional<Color> background;
    double backgroundAlpha = 1;
    std::optional<double> maxFPS;
    bool loadingScreen = true;
    bool debug = true;
    bool backgroundAudio = false;
    bool burp = false;
    std::string font = "monospace";
    double hashGridSize = 64;
    int logMax = 8;
    double logTime = 4;
    bool focus = true;
};

class Engine {
  public:
    static constexpr const char* VERSION = "3000.1.17";

    Engine(Platform& platform, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }
    const EngineOptions& options() const { return options_; }

    // Hubs.
    EventHandler& events() { return events_; }       // engine event hub
    EventHandler& objEvents() { return objEvents_; } // object event hub
    EventHandler& appEvents() { return appEvents_; } // app event hub

    // Objects.
    GameObj& root() { return *root_; }
    int nextObjectId() { return objectIdCounter_++; }

  private:
    Platform& platform_;
    EngineOptions options_;
    EventHandler events_, objEvents_, appEvents_;
    int objectIdCounter_ = 0;
    GameObjPtr root_;
};

} // namespace mogu
