#include "engine/media/sprite/sprite.h"

#include "engine/core/format.h"
#include "engine/core/game_obj.h"
#include "engine/media/components/render_props.h"
#include "engine/media/draw/draw.h"
#include "engine/media/engine_media.h"
#include "engine/media/sprite/slice9.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mogu {

namespace {
// The sheet's frame of that number. Checked before the cast: a NaN, negative, huge or
// fractional frame names none.
std::size_t frameIndex(const SpriteData& d, double frame) {
    if (!(frame >= 0 && frame < static_cast<double>(d.frames.size()) && frame == std::floor(frame)))
        throw std::runtime_error("Frame not found: " + fmtNum(frame));
    return static_cast<std::size_t>(frame);
}
} // namespace

SpriteComp::SpriteComp(SpriteSource src, SpriteCompOpt opt)
    : frame(opt.frame), quad(opt.quad.value_or(Quad{})), animSpeed(opt.animSpeed), flipX(opt.flipX),
      flipY(opt.flipY), src_(std::move(src)), opt_(std::move(opt)) {}

void SpriteComp::declare(MemberDecl& d) {
    d.field("width", width);
    d.field("height", height);
    d.field("frame", frame);
    d.field("quad", quad);
    d.field("animSpeed", animSpeed);
    d.field("flipX", flipX);
    d.field("flipY", flipY);
    for (const char* op :
         {"play", "stop", "numFrames", "curAnim", "onAnimStart", "onAnimEnd", "renderArea"})
        d.op(op);
}

void SpriteComp::add() {
    EngineMedia& engine = EngineMedia::of(object());
    std::weak_ptr<bool> alive = alive_;
    auto set = [this, alive](const SpriteData& d) {
        if (!alive.expired()) setData(d);
    };
    if (auto asset = engine.assets().resolveSprite(src_)) {
        asset->onLoad(set);
        return;
    }
    // Not registered yet: look again once everything has loaded.
    engine.onLoad([this, alive, set, &engine] {
        if (alive.expired()) return;
        auto asset = engine.assets().resolveSprite(src_);
        if (asset && asset->data()) set(*asset->data());
    });
}

void SpriteComp::setData(const SpriteData& d) {
    // Taken off its object while the picture was on its way: it gets the picture, and its
    // waiting plays run, when it is next put on one.
    if (!obj) return;
    // The handlers of the plays below may destroy the object, or detach this component,
    // while later plays still wait to run on it.
    const GameObjPtr keep = obj->weak_from_this().lock();
    const CompPtr self = weak_from_this().lock();
    Quad m = d.frames.at(0);
    if (opt_.quad) m = m.scale(*opt_.quad);
    const double nw = d.tex->width() * m.w;
    const double nh = d.tex->height() * m.h;
    double fx = 1, fy = 1;
    if (opt_.width && opt_.height) {
        fx = *opt_.width / nw;
        fy = *opt_.height / nh;
    } else if (opt_.width) {
        fx = fy = *opt_.width / nw;
    } else if (opt_.height) {
        fx = fy = *opt_.height / nh;
    }
    width = nw * fx;
    height = nh * fy;
    // Queued on the ready event behind any earlier play; at once when an earlier add set the
    // data.
    if (opt_.anim) play(*opt_.anim);
    data_ = d;
    spriteReady_.trigger({});
}

void SpriteComp::play(const std::string& nameArg, SpritePlayOpt opt) {
    // A copy: stopping the current animation may free what the reference points into (an
    // end action's capture, say).
    const std::string name = nameArg;
    if (!data_) {
        // Once: a later setting of the data (the object added again) must not replay it.
        // One whose sprite an earlier one's handler took off its object plays no more.
        spriteReady_.addOnce([this, name, opt](const Args&) {
            if (obj) play(name, opt);
        });
        return;
    }
    auto it = data_->anims.find(name);
    if (it == data_->anims.end()) throw std::runtime_error("Anim not found: " + name);
    // A copy: the "animEnd" of the stop below may add the object again, which sets the
    // sprite data anew and reuses the nodes `it` points into.
    const SpriteAnim def = it->second;
    // The object's handlers may destroy it, or detach this component, while the caller
    // holds neither (a plain pointer, as handlers capture). Detached by a handler of the
    // previous animation's end, it still starts the new one on the object.
    const GameObjPtr keep = object().shared_from_this();
    const CompPtr self = weak_from_this().lock();
    if (anim_) endAnim(*keep);
    AnimState st;
    st.name = name;
    st.serial = ++animSerial_;
    if (const int* one = std::get_if<int>(&def)) {
        animDir_ = 0;
        frame = *one;
    } else {
        const auto& r = std::get<SpriteAnimRange>(def);
        st.loop = opt.loop.value_or(r.loop.value_or(false));
        st.pingpong = opt.pingpong.value_or(r.pingpong.value_or(false));
        st.speed = opt.speed.value_or(r.speed.value_or(10));
        st.onEnd = opt.onEnd;
        animDir_ = r.from < r.to ? 1 : -1;
        frame = r.from;
    }
    anim_ = std::move(st);
    keep->trigger("animStart", {name});
}

void SpriteComp::stop() {
    if (anim_) endAnim(object());
}

void SpriteComp::endAnim(GameObj& o) {
    const std::string name = anim_->name;
    anim_.reset();
    o.trigger("animEnd", {name});
}

std::optional<std::string> SpriteComp::curAnim() const {
    if (!anim_) return std::nullopt;
    return anim_->name;
}

void SpriteComp::update() {
    if (!anim_ || !data_) return;
    const SpriteAnim& def = data_->anims.at(anim_->name);
    if (const int* one = std::get_if<int>(&def)) {
        frame = *one;
        return;
    }
    const auto& r = std::get<SpriteAnimRange>(def);
    if (r.speed && *r.speed == 0) throw std::runtime_error("Sprite anim speed cannot be 0");
    GameObj& o = object();
    anim_->timer += o.engine().dt() * animSpeed;
    if (anim_->timer < 1 / anim_->speed) return;
    // One step at most; the excess time is dropped.
    anim_->timer = 0;
    frame += animDir_;
    if (frame >= std::min(r.from, r.to) && frame <= std::max(r.from, r.to)) return;
    if (anim_->loop && anim_->pingpong) {
        frame -= animDir_;
        animDir_ = -animDir_;
        // A range of one frame has nowhere to turn back to.
        if (r.from != r.to) frame += animDir_;
    } else if (anim_->loop) {
        frame = r.from;
    } else {
        frame = r.to;
        // The action may replace or stop this animation, which would destroy it mid-call:
        // it runs from here. Then only the animation that ended is stopped; one the action
        // started plays on. One that took the sprite off, or destroyed its object, still ends
        // on that object.
        const GameObjPtr keep = o.shared_from_this();
        const auto onEnd = std::move(anim_->onEnd);
        const uint64_t ended = anim_->serial;
        if (onEnd) onEnd();
        if (anim_ && anim_->serial == ended) endAnim(o);
    }
}

void SpriteComp::draw() {
    if (!data_) return;
    Gfx* gfx = EngineMedia::of(object()).gfx();
    if (!gfx) return;
    const std::size_t f = frameIndex(*data_, frame);
    const RenderProps rp = getRenderProps(object());
    TextureOpts o;
    o.tex = data_->tex;
    o.quad = data_->frames[f].scale(quad);
    o.flipX = flipX;
    o.flipY = flipY;
    o.width = width;
    o.height = height;
    applyRenderProps(o, rp);
    o.anchor = rp.anchor;
    // No outline: textures never draw one.
    if (data_->slice9)
        drawSlice9(*gfx, o, *data_->slice9);
    else
        drawTexture(*gfx, o);
}

std::optional<std::string> SpriteComp::inspect() const {
    if (const auto* id = std::get_if<std::string>(&src_)) return "\"" + *id + "\"";
    return std::nullopt;
}

EventController SpriteComp::onAnimStart(std::function<void(const std::string&)> action) {
    return object().on("animStart", [action = std::move(action)](const Args& a) {
        action(arg<std::string>(a, 0));
    });
}

EventController SpriteComp::onAnimEnd(std::function<void(const std::string&)> action) {
    return object().on(
        "animEnd", [action = std::move(action)](const Args& a) { action(arg<std::string>(a, 0)); });
}

std::shared_ptr<SpriteComp> sprite(SpriteSource src, SpriteCompOpt opt) {
    const bool missing = std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::string>)
                return s.empty();
            else if constexpr (std::is_same_v<S, SpriteData>)
                return false;
            else
                return !s;
        },
        src);
    if (missing) throw std::runtime_error("Please pass the resource name or data to sprite()");
    return std::make_shared<SpriteComp>(std::move(src), std::move(opt));
}

void drawSprite(Gfx& gfx, AssetStore& store, const DrawSpriteOpts& opt) {
    if (!opt.sprite) throw std::runtime_error("drawSprite() requires property \"sprite\"");
    auto asset = store.resolveSprite(*opt.sprite);
    if (!asset || !asset->data()) return;
    const SpriteData& d = *asset->data();
    const std::size_t f = frameIndex(d, opt.frame);
    TextureOpts o = opt.tex;
    o.tex = d.tex;
    o.quad = opt.quad ? d.frames[f].scale(*opt.quad) : d.frames[f];
    if (d.slice9)
        drawSlice9(gfx, o, *d.slice9);
    else
        drawTexture(gfx, o);
}

} // namespace mogu
