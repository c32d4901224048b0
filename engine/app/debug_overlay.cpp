/*
 * Draws the debugging layer: inspect boxes, pause icon, time-scale badge and log, each switched on
 * by the state of the engine's Debug object. Text blocks are formatted first, because the measured
 * size decides both the box and the text position, and the box is drawn before the text so that it
 * lies underneath. Positions are worked out in the view's own coordinates, inside drawUnscaled.
 * Drawing the log also changes state, since it drops expired entries.
 */
#include "engine/app/debug_overlay.h"

#include "engine/app/engine.h"
#include "engine/core/debug/debug_text.h"
#include "engine/core/format.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/draw_text.h"
#include "engine/media/text/format_text.h"

namespace mogu {

namespace {

const Color kBlack{0, 0, 0};
const Color kWhite{255, 255, 255};
constexpr double kBoxOpacity = 0.8;
constexpr double kTextSize = 16;
constexpr double kPad = 8;

TextOptions monoText(std::string text) {
    TextOptions o;
    o.text = std::move(text);
    o.font = std::string("monospace");
    o.size = kTextSize;
    o.color = kWhite;
    o.fixed = true;
    return o;
}

void drawBox(Gfx& gfx, Vec2 pos, double w, double h) {
    drawRect(gfx, {.width = w,
                   .height = h,
                   .pos = pos,
                   .color = kBlack,
                   .opacity = kBoxOpacity,
                   .radius = 4,
                   .fixed = true});
}

void drawPauseIcon(Gfx& gfx) {
    constexpr double size = 32;
    const Vec2 topRight{gfx.width() - kPad, kPad};
    drawBox(gfx, {topRight.x - size, topRight.y}, size, size);
    // The bars are centred at one and two thirds of the box, about 10.7 and 21.3 pixels in from
    // its right edge.
    for (double k : {1.0, 2.0}) {
        drawRect(gfx, {.width = 4,
                       .height = size * 0.6,
                       .pos = Vec2{topRight.x - k * size / 3, topRight.y + size / 2},
                       .anchor = Anchor(std::string("center")),
                       .color = kWhite,
                       .radius = 2,
                       .fixed = true});
    }
}

void drawTimeScaleBadge(Gfx& gfx, Fonts& fonts, double timeScale) {
    const Vec2 corner{gfx.width() - kPad, gfx.height() - kPad};
    FormattedText text = formatText(fonts, monoText(toFixed(timeScale, 1)));
    const double w = text.width, h = text.height;
    // The height adds 8 pixels of padding above and below the text; the width also makes room for
    // the two triangles on its left.
    drawBox(gfx, {corner.x - w - 48, corner.y - h - 16}, w + 48, h + 16);
    // Triangles pointing left when slowed, right when sped up; x measured from the corner.
    const bool slowed = timeScale < 1;
    // For text 24 wide, the box starts at -72 and the text at -32, with x0 = -40 and x1 = -52.
    // Sped up, the triangles cover -52 to -40 and -60 to -48; slowed, the shift moves them to -56
    // to -44 and -64 to -52.
    const double x0 = -w - 16, x1 = -w - 28;
    const double upright = slowed ? x0 : x1, tip = slowed ? x1 : x0;
    const double shift = slowed ? -4 : 0;
    for (double dx : {0.0, -8.0}) {
        const double o = corner.x + shift + dx;
        drawTriangle(gfx, {.p1 = Vec2{o + upright, corner.y - 8},
                           .p2 = Vec2{o + upright, corner.y - 8 - h},
                           .p3 = Vec2{o + tip, corner.y - 8 - h / 2},
                           .color = kWhite,
                           .fixed = true});
    }
    text.opt.pos = {corner.x - kPad - w, corner.y - kPad - h};
    drawFormattedText(gfx, text);
}

CharTransformFn styleColor(Color c) {
    // The colour is captured by value because the returned function outlives this call. Index and
    // character are ignored, so a whole styled stretch gets one colour.
    return [c](int, const std::string&) {
        CharTransform t;
        t.color = c;
        return t;
    };
}

void drawLogBox(Gfx& gfx, Fonts& fonts, Debug& debug) {
    std::string lines;
    for (const LogEntry& e : debug.logEntries())
        lines += (lines.empty() ? "" : "\n") + logLine(e);
    // Dropped only now, so an entry is drawn in the frame in which it expires.
    debug.expireLog();

    const Vec2 corner{kPad, gfx.height() - kPad};
    TextOptions o = monoText(lines);
    o.width = gfx.width() * 0.6;
    o.lineSpacing = 4;
    o.styles = {{"time", styleColor(Color(127, 127, 127))},
                {"info", styleColor(kWhite)},
                {"error", styleColor(Color(255, 0, 127))}};
    FormattedText text = formatText(fonts, o);
    // The box grows upwards from the bottom left corner. In a view 600 high, text 40 high gives a
    // box from 536 to 592 and text from 544 to 584.
    drawBox(gfx, {corner.x, corner.y - text.height - 16}, text.width + 16, text.height + 16);
    text.opt.pos = {corner.x + kPad, corner.y - kPad - text.height};
    drawFormattedText(gfx, text);
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

} // namespace

void drawInspectText(Gfx& gfx, Fonts& fonts, Vec2 pos, const std::string& text) {
    gfx.drawUnscaled([&] {
        FormattedText f = formatText(fonts, monoText(text));
        const double w = f.width + 2 * kPad, h = f.height + 2 * kPad;
        // A box that would reach the right or bottom edge flips to the other side of the point: at
        // x = 550 in a view 600 wide, a box 100 wide starts at 450. Only the local copy of pos
        // changes.
        if (pos.x + w >= gfx.width()) pos.x -= w;
        if (pos.y + h >= gfx.height()) pos.y -= h;
        drawBox(gfx, pos, w, h);
        f.opt.pos = pos.add({kPad, kPad});
        drawFormattedText(gfx, f);
    });
}

void drawDebug(Engine& engine, Gfx& gfx, Fonts& fonts, const HoverTest& isHovering) {
    Debug& debug = engine.debug();
    if (debug.inspect) {
        const GameObjPtr hovered = findHovered(engine.root(), isHovering);
        engine.root().drawInspect();
        if (hovered) {
            // The mouse position is in content coordinates, while the box is placed in view
            // coordinates.
            drawInspectText(gfx, fonts, gfx.contentToView(engine.mousePos()),
                            joinLines(inspectLines(*hovered)));
        }
        drawInspectText(gfx, fonts, {8, 8}, "FPS: " + fmtNum(debug.fps()));
    }
    if (debug.paused) gfx.drawUnscaled([&] { drawPauseIcon(gfx); });
    // The comparison is exact, so a scale of 1.04 still shows the badge, though it reads "1.0".
    if (debug.timeScale != 1)
        gfx.drawUnscaled([&] { drawTimeScaleBadge(gfx, fonts, debug.timeScale); });
    // Without the emptiness test, an empty log would still draw its padded box.
    if (debug.showLog && !debug.logEntries().empty())
        gfx.drawUnscaled([&] { drawLogBox(gfx, fonts, debug); });
}

} // namespace mogu
