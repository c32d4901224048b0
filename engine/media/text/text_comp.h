#pragma once

#include "engine/core/comp.h"
#include "engine/core/shapes.h"
#include "engine/media/text/fonts.h"
#include "engine/media/text/formatted_text.h"
#include "engine/media/text/text_options.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mogu {

struct TextCompOptions {
    std::optional<double> size;
    std::string font; // empty: the default font
    std::optional<double> width;
    std::string align = "left";
    double lineSpacing = 0;
    double letterSpacing = 0;
    CharTransformFn transform;
    std::map<std::string, CharTransformFn> styles;
};

// The "text" component: a text laid out in its object's colour, opacity and anchor. The
// last layout is kept while everything it was made from stays the same; a text with a
// transform or styles is laid out again at every use, as those functions may answer
// differently each time. `width` and `height` follow the layout.
class TextComp : public Comp {
  public:
    TextComp(Fonts& fonts, std::string content, TextCompOptions opt = {});

    std::string id() const override { return "text"; }
    unsigned hooks() const override { return HookAdd | HookDraw; }
    void declare(MemberDecl& decl) override;
    void add() override { layout(); }
    void draw() override;

    // Lays the text out with the object's render properties and updates `width` (unless
    // wrapping at a set width) and `height`. The result lives until the next call.
    const FormattedText& layout();
    std::optional<Shape> renderArea() const override { return Rect({0, 0}, width, height); }

    std::string text;
    double textSize = 36;
    std::string font;
    double width = 0;
    double height = 0;
    std::string align;
    double lineSpacing = 0;
    double letterSpacing = 0;
    CharTransformFn textTransform;
    std::map<std::string, CharTransformFn> textStyles;

  private:
    Fonts& fonts_;
    bool wraps_ = false;
    FormattedText laidOut_;
    const void* laidOutAtlas_ = nullptr; // the atlas or bitmap font it was made with
    bool reusable_ = false;              // `laidOut_` has no transform or styles in it
};

std::shared_ptr<TextComp> text(Fonts& fonts, std::string content, TextCompOptions opt = {});

} // namespace mogu
