#pragma once

// The API record: the one object the engine's start-up returns. The game reaches the engine
// only through it. It is the media layer's record, which is the core's, with what ties the
// subsystems together: start-up, the frame (its draw pass and the debug overlay) and the
// error screen.

#include "engine/core/color.h"
#include "engine/media/engine_media.h"
#include "engine/media/gfx/shader.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace mogu {

struct EngineOptions {
    std::optional<double> width, height;
    double scale = 1;
    // Fill the window, stretched or with bars; both need width and height.
    bool stretch = false;
    bool letterbox = false;
    std::optional<double> pixelDensity;
    // [r, g, b] 0..255 and alpha 0..1; none draws the checkerboard.
    std::optional<Color> background;
    double backgroundAlpha = 1;
    // Filter of textures made without one: "linear" or "nearest" (also when absent).
    std::optional<std::string> texFilter;
    // A registered shader the frame goes through on its way to the window, and its uniforms
    // or an action giving them each frame.
    std::optional<std::string> postShader;
    std::variant<Uniform, std::function<Uniform()>> postShaderUniform;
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

class Engine final : public EngineMedia {
  public:
    static constexpr const char* VERSION = "3000.1.17";

    // Start-up: the app layer, subsystems and root object; starts the frame loop (no frame
    // runs before this returns).
    Engine(Platform& platform, EngineOptions options);
    ~Engine() override;

    const EngineOptions& options() const { return options_; }
    // Stops the engine at the end of this frame.
    void quit();
    // The engine's own wiring of the app event hub; again after every scene switch.
    void initEvents() override;

  private:
    void initGfx();
    void updateViewport();
    void engineFrame();
    void drawLoadScreen();
    void errorFrame();
    void handleErr(const std::string& message);

    EngineOptions options_;
};

} // namespace mogu
