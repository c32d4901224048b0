/*
 * Keeps a text's layout and measured size in step with its component fields and its object's
 * render properties. `layout()` gathers both into fresh options, compares them with those of the
 * kept layout and calls `formatText` only when something differs. Construction, adding, drawing
 * and the callback of the `text` field all go through it, so it is the one place that updates the
 * kept result.
 */
#include "engine/media/text/text_comp.h"

#include "engine/core/game_obj.h"
#include "engine/media/components/render_props.h"
#include "engine/media/engine_media.h"
#include "engine/media/text/draw_text.h"
#include "engine/media/text/format_text.h"

#include <tuple>

namespace mogu {

namespace {
double orOne(double v) {
    return v == 0 ? 1 : v;
}

// Everything in the options a layout is made from but the font, which counts only through
// its atlas, and the functions.
auto plainInputs(const TextOptions& o) {
    // Ties references, so both option sets must outlive the comparison and have `text` set.
    return std::tie(*o.text, o.size, o.scale, o.width, o.align, o.letterSpacing, o.lineSpacing,
                    o.color, o.opacity, o.pos, o.angle, o.anchor, o.fixed);
}
} // namespace

TextComp::TextComp(Fonts& fonts, std::string content, TextCompOptions opt)
    : text(std::move(content)), textSize(opt.size.value_or(36)), font(std::move(opt.font)),
      width(opt.width.value_or(0)), align(std::move(opt.align)), lineSpacing(opt.lineSpacing),
      letterSpacing(opt.letterSpacing), textTransform(std::move(opt.transform)),
      textStyles(std::move(opt.styles)), fonts_(fonts), wraps_(opt.width.has_value()) {
    layout();
}

void TextComp::declare(MemberDecl& decl) {
    // Only this field is declared with a layout callback; changes to the others show in `width`
    // and `height` after the next `layout()`.
    decl.field("text", text, [this] { layout(); });
    decl.field("textSize", textSize);
    decl.field("font", font);
    decl.field("width", width);
    decl.field("height", height);
    decl.field("align", align);
    decl.field("lineSpacing", lineSpacing);
    decl.field("letterSpacing", letterSpacing);
    decl.field("textTransform", textTransform);
    decl.field("textStyles", textStyles);
    decl.op("renderArea");
}

const FormattedText& TextComp::layout() {
    TextOptions opt;
    opt.text = text;
    opt.size = textSize;
    if (!font.empty()) opt.font = font;
    // Tests the flag, not `width`: an unwrapped text stores its measured width there, and feeding
    // that back would turn wrapping on.
    if (wraps_) opt.width = width;
    opt.align = align;
    opt.letterSpacing = letterSpacing;
    opt.lineSpacing = lineSpacing;
    opt.transform = textTransform;
    opt.styles = textStyles;
    Vec2 scale(1, 1);
    RenderProps rp;
    if (obj) {
        rp = getRenderProps(*obj);
        opt.color = rp.color.value_or(Color());
        opt.opacity = rp.opacity.value_or(1);
        if (rp.anchor) opt.anchor = std::move(*rp.anchor);
        scale = obj->memberOr<Vec2>("scale", scale);
    }
    // The atlas stands for the font's state: a font that finishes loading brings its own.
    const void* atlas = opt.text->empty() ? nullptr : textFontKey(fonts_, opt.font);
    const bool reusable = !opt.transform && opt.styles.empty();
    // The order matters: before the first layout `reusable_` is false, which stops the test before
    // it dereferences the unset text in `laidOut_.opt`. An unusable font keeps a null key, so its
    // empty layout is reused until the key changes.
    if (!(reusable && reusable_ && atlas == laidOutAtlas_ &&
          plainInputs(opt) == plainInputs(laidOut_.opt))) {
        laidOut_ = formatText(fonts_, opt);
        laidOutAtlas_ = atlas;
        reusable_ = reusable;
    }
    // The shader takes no part in the layout: a kept one draws through the current one.
    laidOut_.opt.shader = std::move(rp.shader);
    laidOut_.opt.uniform = std::move(rp.uniform);
    // A zero scale divides as 1, which avoids a division by zero.
    if (!wraps_) width = laidOut_.width / orOne(scale.x);
    height = laidOut_.height / orOne(scale.y);
    return laidOut_;
}

void TextComp::draw() {
    EngineMedia& media = EngineMedia::of(object());
    // Runs even without a `Gfx`, so the size still follows the fields.
    const FormattedText& f = layout();
    if (Gfx* gfx = media.gfx()) drawFormattedText(*gfx, f);
}

std::shared_ptr<TextComp> text(Fonts& fonts, std::string content, TextCompOptions opt) {
    return std::make_shared<TextComp>(fonts, std::move(content), std::move(opt));
}

} // namespace mogu
