/*
 * Paints the bar back to front inside one unscaled draw: backdrop, frame, then the fill, which
 * starts at the frame's own corner.
 */
#include "engine/media/load_screen.h"

#include "engine/media/draw/draw.h"

namespace mogu {

void drawLoadScreen(Gfx& gfx, double progress) {
    gfx.drawUnscaled([&] {
        const double w = gfx.width(), h = gfx.height();
        drawRect(gfx, {.width = w, .height = h, .color = Color{0, 0, 0}, .fixed = true});
        // Half the bar's size back from the centre: an 800 x 600 surface gives (200, 288).
        const Vec2 corner{w / 2 - w / 4, h / 2 - 12};
        drawRect(gfx, {.width = w / 2,
                       .height = 24,
                       .pos = corner,
                       .outline = Outline{.width = 4},
                       .fill = false,
                       .fixed = true});
        // drawRect skips a zero width, so an empty bar draws nothing.
        drawRect(gfx, {.width = w / 2 * progress, .height = 24, .pos = corner, .fixed = true});
    });
}

} // namespace mogu
