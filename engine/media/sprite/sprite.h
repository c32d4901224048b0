#pragma once

#include "engine/core/comp.h"
#include "engine/core/event.h"
#include "engine/core/quad.h"
#include "engine/core/shapes.h"
#include "engine/media/assets/asset_store.h"
#include "engine/media/draw/draw_opts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mogu {

class Gfx;

struct SpriteCompOpt {
    double frame = 0;
    // A sub-rectangle of each frame, in the frame's own 0..1 units.
    std::optional<Quad> quad{};
    double animSpeed = 1;
    bool flipX = false, flipY = false;
    // One of them alone keeps the picture's aspect ratio.
    std::optional<double> width{}, height{};
    // Started as soon as the picture is available.
    std::optional<std::string> anim{};
};

// Each overrides the animation's own definition.
struct SpritePlayOpt {
    std::optional<bool> loop{}, pingpong{};
    std::optional<double> speed{};
    std::function<void()> onEnd{};
};

// Shows one frame of a loaded picture on its object and plays the picture's animations.
class SpriteComp : public Comp {
  public:
    SpriteComp(SpriteSource src, SpriteCompOpt opt);

    std::string id() const override { return "sprite"; }
    void declare(MemberDecl& d) override;
    unsigned hooks() const override { return HookAdd | HookUpdate | HookDraw | HookInspect; }

    void add() override;
    void update() override;
    void draw() override;
    std::optional<std::string> inspect() const override;
    std::optional<Shape> renderArea() const override { return Rect({0, 0}, width, height); }

    // Waits for the picture when it is not there yet.
    void play(const std::string& name, SpritePlayOpt opt = {});
    void stop();
    int numFrames() const { return data_ ? static_cast<int>(data_->frames.size()) : 0; }
    std::optional<std::string> curAnim() const;
    EventController onAnimStart(std::function<void(const std::string&)> action);
    EventController onAnimEnd(std::function<void(const std::string&)> action);

    const std::optional<SpriteData>& data() const { return data_; }

    // Fields, exposed on the object.
    double width = 0, height = 0;
    double frame = 0;
    Quad quad;
    double animSpeed = 1;
    bool flipX = false, flipY = false;

  private:
    struct AnimState {
        std::string name;
        // Tells this state apart from a later one of the same animation.
        uint64_t serial = 0;
        double timer = 0;
        bool loop = false;
        bool pingpong = false;
        double speed = 0;
        std::function<void()> onEnd;
    };

    void setData(const SpriteData& d);
    // Clears the playing animation and raises its "animEnd" on `o`.
    void endAnim(GameObj& o);

    SpriteSource src_;
    SpriteCompOpt opt_;
    std::optional<SpriteData> data_;
    std::optional<AnimState> anim_;
    int animDir_ = 0; // +1, -1, or 0 for a one-frame animation
    uint64_t animSerial_ = 0;
    Event spriteReady_;
    // Handlers left on assets and the engine check it, so a gone sprite is never touched.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Throws "Please pass the resource name or data to sprite()" for an empty source.
std::shared_ptr<SpriteComp> sprite(SpriteSource src, SpriteCompOpt opt = {});

// Draws a sprite's frame through drawTexture; nothing while the sprite is not available.
struct DrawSpriteOpts {
    std::optional<SpriteSource> sprite{};
    double frame = 0;
    // Narrows the frame, in its own 0..1 units.
    std::optional<Quad> quad{};
    TextureOpts tex{};
};
void drawSprite(Gfx& gfx, AssetStore& store, const DrawSpriteOpts& opt);

} // namespace mogu
