#include "engine/app/engine.h"

#include "engine/app/debug_overlay.h"
#include "engine/core/area.h"
#include "engine/core/collision_pass.h"
#include "engine/core/debug/debug_text.h"
#include "engine/media/audio/audio_state.h"
#include "engine/media/error_screen.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/load_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace mogu {

namespace {
void call(const std::function<void()>& fn) {
    if (fn) fn();
}
} // namespace

Engine::Engine(Platform& platform, EngineOptions options)
    : EngineMedia(platform, options.maxFPS), options_(std::move(options)) {
    const bool sized = options_.width && options_.height;
    fixedSize_ = sized && !options_.stretch && !options_.letterbox;

    // The surface's size in logical pixels: fixed by the options, or the window's.
    if (fixedSize_) {
        width_ = *options_.width * options_.scale;
        height_ = *options_.height * options_.scale;
    } else {
        width_ = platform_.logicalWidth();
        height_ = platform_.logicalHeight();
    }
    pixelDensity_ = options_.pixelDensity.value_or(platform_.logicalWidth() > 0
                                                       ? double(platform_.drawableWidth()) /
                                                             double(platform_.logicalWidth())
                                                       : 1.0);
    bufferWidth_ = width_ * pixelDensity_;
    bufferHeight_ = height_ * pixelDensity_;
    // `width()` and `height()`: the options' size when given, else the buffer's.
    if (sized) {
        width_ = *options_.width;
        height_ = *options_.height;
    }

    loop_.setErrorSink([this](const std::string& message) { handleErr(message); });
    input_.setErrorSink([this](const std::string& message) { handleErr(message); });

    // The renderer first: the asset store packs pictures into its textures.
    updateViewport();
    initGfx();
    audio_ = std::make_unique<AudioState>(&platform_);
    debug_.logMax = options_.logMax;
    debug_.logTime = options_.logTime;
    debug_.onPauseChange([this](bool paused) {
        if (paused)
            audio_->suspend();
        else
            audio_->resume();
    });
    initAssets();
    initText(options_.font);
    loop_.setBetweenFrames([this] {
        call(pumpCompletions_);
        audio_->pump();
    });

    initObjects();
    root_->use(timer());
    // Every run differs: seeded with the wall clock in whole milliseconds.
    rng_.seed = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());

    firstFrame_ = true;
    loop_.run([this] { engineFrame(); });

    initEvents();

    if (options_.focus) platform_.focus();
}

Engine::~Engine() {
    // Colliding objects hold each other through their records, and handlers often hold the
    // objects they belong to (a button's hover action keeping the menu of buttons): let go of
    // both so the tree goes with us.
    forgetAllCollisions(*root_);
    const std::vector<GameObjPtr> tree = root_->get({}, true);
    root_->clearEvents();
    for (const GameObjPtr& o : tree)
        o->clearEvents();
    // Atlas sheets go while the graphics context is still there.
    fonts_.reset();
    assets_.reset();
}

void Engine::initGfx() {
    // A platform without a GL context (some unit tests) runs the passes without drawing.
    if (!platform_.glProcAddress("glActiveTexture")) return;
    GfxOptions g;
    g.width = options_.width;
    g.height = options_.height;
    g.scale = options_.scale;
    g.pixelDensity = pixelDensity_;
    g.background = options_.background;
    g.backgroundAlpha = options_.backgroundAlpha;
    g.texFilter = options_.texFilter;
    ownGfx_ = std::make_unique<Gfx>(platform_, g);
    if (options_.postShader) {
        ownGfx_->setPostShader(*options_.postShader);
        ownGfx_->setPostShaderUniform(options_.postShaderUniform);
    }
    ownGfx_->setViewport({viewport_.x, viewport_.y, viewport_.width, viewport_.height});
    // The camera's shake direction comes from the game's own generator.
    ownGfx_->setRandom([this] { return rng_.gen(); });
    setGfx(ownGfx_.get());
}

void Engine::updateViewport() {
    const double w = bufferWidth_ / pixelDensity_;
    const double h = bufferHeight_ / pixelDensity_;
    const bool sized = options_.width && options_.height;
    if (options_.letterbox) {
        if (!sized) throw std::runtime_error("Letterboxing requires width and height defined.");
        const double rc = w / h;
        const double rg = *options_.width / *options_.height;
        if (rc > rg) {
            const double sw = h * rg;
            viewport_ = {(w - sw) / 2, 0, sw, h};
        } else {
            const double sh = w / rg;
            viewport_ = {0, (h - sh) / 2, w, sh};
        }
    } else {
        if (options_.stretch && !sized)
            throw std::runtime_error("Stretching requires width and height defined.");
        viewport_ = {0, 0, w, h};
    }
    input_.setSurfaceMapping(viewport_, width_, height_);
    if (gfx_) gfx_->setViewport({viewport_.x, viewport_.y, viewport_.width, viewport_.height});
}

void Engine::initEvents() {
    input_.onHide([this] {
        if (!options_.backgroundAudio) audio_->suspend();
    });
    input_.onShow([this] {
        if (!options_.backgroundAudio && !debug_.paused) audio_->resume();
    });
    input_.onResize([this] {
        if (fixedSize_) return;
        bufferWidth_ = platform_.logicalWidth() * pixelDensity_;
        bufferHeight_ = platform_.logicalHeight() * pixelDensity_;
        if (!(options_.width && options_.height)) {
            width_ = bufferWidth_ / pixelDensity_;
            height_ = bufferHeight_ / pixelDensity_;
        }
        updateViewport();
    });
    if (options_.debug) debug_.registerKeys(input_);
    if (options_.burp) input_.onKeyPress("b", [this](const std::string&) { audio_->burp(); });
}

void Engine::engineFrame() {
    if (!loaded_ && loadProgress() == 1 && !firstFrame_) {
        loaded_ = true;
        assets_->decodeRestInBackground();
        events_.trigger("load");
    }
    if ((!loaded_ && options_.loadingScreen) || firstFrame_) {
        if (gfx_) gfx_->frameStart();
        drawLoadScreen();
        if (gfx_) gfx_->frameEnd();
    } else {
        if (!debug_.paused) root_->update();
        collisions_.run(*root_, options_.hashGridSize);
        if (gfx_) {
            gfx_->frameStart();
            gfx_->drawFrame(dt(), [this] { root_->draw(); });
            if (options_.debug) drawDebug(*this, *gfx_, *fonts_, isAreaHovered);
            gfx_->frameEnd();
        }
    }
    firstFrame_ = false;
    events_.trigger("frameEnd");
}

void Engine::drawLoadScreen() {
    const double p = loadProgress();
    if (events_.numListeners("loading") > 0) {
        events_.trigger("loading", {p});
        return;
    }
    if (gfx_) mogu::drawLoadScreen(*gfx_, p);
}

void Engine::handleErr(const std::string& message) {
    // The error screen stays with the first error; later ones are only reported.
    platform_.writeStderr("Error: " + message);
    if (errored_) return;
    errored_ = true;
    errorMessage_ = message;
    audio_->suspend();
    // An error screen that cannot be drawn fails the same way every frame: say so once. (The
    // loop runs a copy of its frame function, so the flag lives outside it.)
    loop_.run([this, failed = std::make_shared<bool>(false)] {
        try {
            errorFrame();
        } catch (const std::exception& e) {
            if (!*failed) platform_.writeStderr(std::string("Error: ") + e.what());
            *failed = true;
        } catch (...) {
            if (!*failed) platform_.writeStderr("Error: Unknown error");
            *failed = true;
        }
    });
}

void Engine::errorFrame() {
    if (gfx_) gfx_->frameStart();
    if (gfx_) drawErrorScreen(*gfx_, *fonts_, errorMessage_);
    events_.trigger("error", {errorMessage_});
    if (gfx_) gfx_->frameEnd();
}

void Engine::quit() {
    events_.onOnce("frameEnd", [this](const Args&) {
        loop_.stop();
        input_.detach();
        // Nothing draws from here on, but the context itself stays until the engine goes:
        // atlas sheets and packed pictures still hold textures in it.
        setGfx(nullptr);
        for (const auto& action : cleanups_)
            action();
    });
}

} // namespace mogu
