#include "engine/media/error_screen.h"

#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"

namespace mogu {

void drawErrorScreen(Gfx& gfx, const std::string& message) {
    (void)message;
    gfx.drawUnscaled([&] {
        RectOpts bg;
        bg.pos = Vec2(0, 0);
        bg.width = gfx.viewport().width;
        bg.height = gfx.viewport().height;
        bg.color = Color(0, 0, 255);
        bg.fixed = true;
        drawRect(gfx, bg);
    });
}

} // namespace mogu
