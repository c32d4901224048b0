// A frame's draw calls on the frame buffer are recorded and held back until the frame ends.
// The frame buffer keeps the last frame's pixels, so only the boxes where this frame's draw
// calls differ from the last one's are cleared and drawn again (every draw call, clipped to
// each box): the same pixels as a full redraw, for a fraction of the fill.
#include "engine/media/gfx/frame_damage.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/gfx/size_guard.h"

#include <cmath>

namespace mogu {

void Gfx::frameStart() {
    if (inFrame_) {
        // The last frame was cut short by an error: drop its half-built batch target.
        frameBuffer_->unbind();
        renderer_->abandonFrame();
        wholeNext_ = true;
    }
    inFrame_ = true;
    drewWhole_ = false;
    drewBoxes_.clear();
    // A window that still shows the last frame is drawn over only where this one differs.
    windowKept_ = platform_.windowKeepsFrame();
    const auto& gl = ctx_->gl();
    if (!windowKept_) gl.Clear(GL_COLOR_BUFFER_BIT);
    frameBuffer_->bind();
    renderer_->beginFrame(frameBuffer_->glFramebuffer());
    fixed_ = false;
    transformStack_.clear();
    transform_ = Mat4{};
    if (!bgColor_) {
        // Each 2x2 repeat of the checkerboard covers 64 pixels.
        drawUnscaled([this] {
            drawFullQuad(*bgTex_, {0, 0}, {width() / 64, height() / 64}, width(), height(), {});
        });
    }
    renderer_->numDraws = 0;
}

void Gfx::drawRecordedFrame(const std::vector<PixelBox>* boxes) {
    const auto& gl = ctx_->gl();
    ctx_->pushFramebuffer(frameBuffer_->glFramebuffer());
    ctx_->pushViewport({0, 0, frameBuffer_->width(), frameBuffer_->height()});
    if (!boxes) {
        lastRedrawn_ = 1LL * frameBuffer_->width() * frameBuffer_->height();
        drewWhole_ = true;
        wholeNext_ = false;
        gl.Clear(GL_COLOR_BUFFER_BIT);
        for (const Batch& b : renderer_->frame())
            renderer_->draw(b);
    } else {
        lastRedrawn_ = 0;
        for (const PixelBox& box : *boxes) {
            lastRedrawn_ += box.area();
            drewBoxes_.push_back(box);
            clearBox(box);
            for (const Batch& b : renderer_->frame())
                if (!intersect(b.box, box).empty()) renderer_->draw(b, box);
        }
    }
    ctx_->popViewport();
    ctx_->popFramebuffer();
}

void Gfx::clearBox(const PixelBox& box) {
    const Color c = bgColor_.value_or(Color{0, 0, 0});
    const double a = bgColor_ ? bgAlpha_ : 0;
    auto whole = [](double v) { return v == std::floor(v); };
    if (!whole(c.r) || !whole(c.g) || !whole(c.b) || (a != 0 && a != 1)) {
        const auto& gl = ctx_->gl();
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    // The GL clears part of a target by drawing through shaders of its own, which stay
    // compiled and resident. A quad of the clear colour, unblended through the opaque
    // shader, writes the same bytes: the colour's channels are whole steps of 1/255.
    Batch& q = clearQuad_;
    const float r = static_cast<float>(c.r / 255), g = static_cast<float>(c.g / 255),
                b = static_cast<float>(c.b / 255), al = static_cast<float>(a);
    q.verts = {-1, -1, 0, 0, r, g, b, al, 1,  -1, 0, 0, r, g, b, al,
               1,  1,  0, 0, r, g, b, al, -1, 1,  0, 0, r, g, b, al};
    q.indices = {0, 1, 2, 0, 2, 3};
    q.shader = opaqueShader_.get();
    q.tex = defTex_.get();
    q.blend = false;
    renderer_->draw(q, box);
}

void Gfx::sendDeferredFrame() {
    renderer_->stopDeferring();
    drawRecordedFrame(nullptr);
}

void Gfx::frameEnd() {
    renderer_->flush();
    lastDrawCalls_ = renderer_->numDraws;
    if (renderer_->deferring()) {
        lastRedrawn_ = 0;
        renderer_->stopDeferring();
        if (wholeNext_ || redrawWhole_) {
            drawRecordedFrame(nullptr);
        } else {
            const auto boxes =
                frameDamage(renderer_->lastFrame(), renderer_->frame(),
                            PixelBox{0, 0, frameBuffer_->width(), frameBuffer_->height()});
            if (!boxes.empty()) drawRecordedFrame(&boxes);
        }
    }
    // Draw calls on other targets in between leave the record short of what was drawn. A
    // request made after this frame was drawn in full (a background changed by a draw that
    // came after a texture upload) still holds for the next one.
    if (renderer_->strayed()) wholeNext_ = true;
    renderer_->endFrame();
    frameBuffer_->unbind();
    inFrame_ = false;
    copyToWindow();
}

void Gfx::copyToWindow() {
    const auto [shader, uniform] = postCopyShader();
    SizeGuard guard(width_, height_);
    width_ = windowWidth();
    height_ = windowHeight();
    // The frame buffer's rows run bottom-up, so its top is at v = 1. While a post shader
    // that is not there yet is asked for, the copy is plain: the window never goes blank.
    // A frame buffer cleared opaque stays opaque under this blending, so blending its copy
    // over the window's clear colour would give back the copy's own pixels: it is copied
    // as it is, which the driver does far more cheaply.
    const bool opaque = postShader_.empty() && (!bgColor_ || bgAlpha_ >= 1);
    // Only then is a pixel of the window the frame buffer's pixel at the same place.
    const bool plain = opaque && frameBuffer_->width() == bufferWidth_ &&
                       frameBuffer_->height() == bufferHeight_ &&
                       viewport_ == ViewRect{0, 0, width_, height_} &&
                       ctx_->viewport() == Viewport{0, 0, bufferWidth_, bufferHeight_};
    const bool partly = windowKept_ && plain && lastCopyPlain_ && !drewWhole_;
    lastCopyPlain_ = plain;
    if (!partly) {
        if (windowKept_) ctx_->gl().Clear(GL_COLOR_BUFFER_BIT);
        drawFullQuad(frameBuffer_->tex(), {0, 1}, {1, 0}, viewport_.width, viewport_.height,
                     {viewport_.x, viewport_.y}, opaque ? copyShader_.get() : shader, uniform,
                     !opaque);
        renderer_->flush();
        return;
    }
    // The window holds the last frame, the frame buffer this one: they differ only in the
    // boxes drawn again, and only those are copied and presented.
    presentRects_.clear();
    // Window pixels per logical pixel.
    const double sx = bufferWidth_ / width_, sy = bufferHeight_ / height_;
    for (const PixelBox& box : drewBoxes_) {
        const ViewRect shown{box.x0 / sx, (bufferHeight_ - box.y1) / sy, (box.x1 - box.x0) / sx,
                             (box.y1 - box.y0) / sy};
        drawFullQuad(frameBuffer_->tex(), {0, 1}, {1, 0}, viewport_.width, viewport_.height,
                     {viewport_.x, viewport_.y}, copyShader_.get(), {}, false, shown);
        presentRects_.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    }
    renderer_->flush();
    platform_.presentRects(presentRects_);
}

} // namespace mogu
