// The circle, polygon and uvquad components as a game uses them: drawn by the real frame,
// hovered and collided with by the shape of their render area.
#include "engine/api.h"
#include "engine/media/gfx_fixture.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace mogu::test {
namespace {

// Checks that what the circle, polygon and uvquad components paint agrees with what their area
// reports. Objects are placed, a frame is run, and the window is read back into the fixture's
// pixel buffer, which the colour checks then index. The same objects are asked about points, about
// collisions with tiny probe boxes and about the mouse. Further tests rewrite the shape members
// before drawing, and ask for the area of a polygon with too few points.
constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

class ShapeComps : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }
    // Reads the stored picture, not the live window: `window` must be filled by readPixels after
    // the frame of interest, or the answer is stale.
    Rgba px(int x, int y) { return pixelAt(window, platform.drawableWidth(), x, y); }
    // A 1 x 1 box at p that records what it touches.
    GameObjPtr probe(Vec2 p) {
        // The probe has no component that draws, so its area needs a shape of its own.
        AreaOpt opt;
        opt.shape = Rect({0, 0}, 1, 1);
        return k().add({pos(p), area(opt)});
    }
    // Dereferences without a check, so the object must have been added with an area component.
    static AreaComp& areaOf(const GameObjPtr& o) { return *o->c<AreaComp>("area"); }
    std::vector<uint8_t> window;
};

TEST_F(ShapeComps, DrawnAndHitByTheirShapes) {
    const Color red(255, 0, 0);
    const std::vector<Vec2> tri{{0, 0}, {60, 0}, {0, 60}};
    struct Case {
        std::string name;
        CompList comps;
        Rgba ink;
        std::vector<Vec2> drawn, bare; // pixels painted, pixels left black
        std::vector<Vec2> in, out;     // points of the area, points off it
    };
    // A circle's area is its square: the corners beyond the rim count.
    const std::vector<Case> cases = {
        {"circle centred without an anchor",
         {pos(100, 100), circle(20), color(red)},
         kRed,
         {{100, 100}, {100, 82}, {82, 100}, {117, 100}},
         {{116, 116}, {100, 122}, {78, 100}},
         {{100, 100}, {117, 117}, {81, 81}},
         {{124, 100}, {100, 76}, {100, 124}}},
        {"circle anchored topleft",
         {pos(300, 100), circle(20), anchor("topleft"), color(red)},
         kRed,
         {{320, 120}, {302, 120}, {320, 138}},
         {{300, 100}, {318, 97}, {343, 120}},
         {{301, 101}, {338, 138}},
         {{296, 120}, {320, 144}}},
        {"circle anchored center",
         {pos(100, 300), circle(20), anchor("center"), color(red)},
         kRed,
         {{100, 300}, {100, 282}, {117, 300}},
         {{116, 316}, {78, 300}, {70, 270}},
         {{100, 300}, {117, 317}, {81, 281}},
         {{124, 300}, {76, 300}, {70, 270}}},
        {"circle anchored botright",
         {pos(500, 100), circle(20), anchor("botright"), color(red)},
         kRed,
         {{480, 80}, {497, 80}, {480, 97}},
         {{498, 98}, {500, 80}, {480, 102}},
         {{480, 80}, {461, 61}, {498, 98}},
         {{503, 80}, {480, 103}}},
        {"polygon",
         {pos(100, 450), polygon(tri), color(red)},
         kRed,
         {{105, 455}, {150, 452}, {103, 505}},
         {{140, 490}, {97, 455}},
         {{105, 455}, {150, 452}},
         {{140, 490}, {96, 455}, {105, 446}}},
        {"polygon not moved by its anchor",
         {pos(300, 450), polygon(tri), anchor("center"), color(red)},
         kRed,
         {{305, 455}, {350, 452}},
         {{275, 425}, {340, 490}},
         {{305, 455}},
         {{275, 425}, {340, 490}}},
        {"polygon with colours per point",
         {pos(200, 200), polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}},
                                 {.colors = std::vector<Color>(4, Color(0, 255, 0))})},
         kGreen,
         {{202, 202}, {238, 238}},
         {{243, 220}, {220, 197}},
         {{201, 201}, {239, 239}},
         {{244, 220}, {220, 196}}},
        {"uvquad",
         {pos(450, 300), uvquad(40, 20), color(red)},
         kRed,
         {{452, 302}, {488, 318}},
         {{492, 310}, {470, 322}},
         {{451, 301}, {489, 319}},
         {{447, 310}, {470, 324}}},
        {"uvquad anchored center",
         {pos(450, 450), uvquad(40, 20), anchor("center"), color(red)},
         kRed,
         {{432, 442}, {468, 458}},
         {{428, 450}, {450, 437}},
         {{431, 441}, {469, 459}},
         {{426, 450}, {450, 436}}},
    };
    struct Placed {
        GameObjPtr obj;
        std::vector<GameObjPtr> hits, misses;
    };
    // The rows share one scene and one picture, so their shapes must not overlap. Probes paint
    // nothing, which lets a point such as (70, 270) serve as both a bare pixel and a probe
    // position.
    std::vector<Placed> placed;
    for (const Case& c : cases) {
        // The cases are const, so the list is copied before the area is appended.
        CompList comps = c.comps;
        comps.push_back(area());
        Placed p{k().add(comps), {}, {}};
        for (Vec2 at : c.in)
            p.hits.push_back(probe(at));
        for (Vec2 at : c.out)
            p.misses.push_back(probe(at));
        placed.push_back(std::move(p));
    }
    frame();
    window = platform.readPixels();
    // The directory macro must be a string literal, since it is joined to the file name by the
    // compiler.
    ASSERT_TRUE(platform.savePng(MOGU_BINARY_DIR "/shape_components.png"));

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const AreaComp& a = areaOf(placed[i].obj);
        for (Vec2 at : c.drawn)
            EXPECT_EQ(px(int(at.x), int(at.y)), c.ink) << c.name << " drawn " << at.toString();
        for (Vec2 at : c.bare)
            EXPECT_EQ(px(int(at.x), int(at.y)), kBlack) << c.name << " bare " << at.toString();
        for (Vec2 at : c.in)
            EXPECT_TRUE(a.hasPoint(at)) << c.name << " in " << at.toString();
        for (Vec2 at : c.out)
            EXPECT_FALSE(a.hasPoint(at)) << c.name << " out " << at.toString();
        for (const auto& hit : placed[i].hits)
            EXPECT_TRUE(a.isColliding(*hit))
                << c.name << " probe at " << hit->memberOr<Vec2>("pos", {}).toString();
        for (const auto& miss : placed[i].misses)
            EXPECT_FALSE(a.isColliding(*miss))
                << c.name << " probe at " << miss->memberOr<Vec2>("pos", {}).toString();
    }

    // The mouse hovers by the same shapes.
    for (size_t i = 0; i < cases.size(); ++i) {
        const AreaComp& a = areaOf(placed[i].obj);
        // Takes the last inside point and the first outside one, so neither list may be empty. For
        // the first circle that is (81, 81), a corner of the square that the disc does not reach.
        // A frame must follow the move before hovering is read.
        platform.mouseMove(cases[i].in.back());
        frame();
        EXPECT_TRUE(a.isHovering()) << cases[i].name;
        platform.mouseMove(cases[i].out.front());
        frame();
        EXPECT_FALSE(a.isHovering()) << cases[i].name;
    }
}

// Members written by the game change what is drawn and what is hit.
TEST_F(ShapeComps, MembersReshapeDrawingAndArea) {
    auto ball = k().add({pos(100, 100), circle(10), area()});
    auto shard = k().add({pos(300, 300), polygon({{0, 0}, {20, 0}, {0, 20}}), area()});
    auto tile = k().add({pos(400, 100), uvquad(10, 10), area()});
    // The points below tell old shapes from new. (127, 100) is 27 from the ball's centre, outside
    // radius 10 but inside 30. (305, 305) was in the shard before its points were mirrored. (445,
    // 105) is reached by a tile 50 wide, not by one 10 wide.
    ball->set("radius", 30);
    shard->set("pts", std::vector<Vec2>{{0, 0}, {-20, 0}, {0, -20}});
    tile->set("width", 50);
    frame();
    window = platform.readPixels();
    const Rgba white{255, 255, 255, 255};
    EXPECT_EQ(px(127, 100), white);
    EXPECT_EQ(px(285, 295), white);
    EXPECT_EQ(px(305, 305), kBlack);
    EXPECT_EQ(px(445, 105), white);
    EXPECT_TRUE(areaOf(ball).hasPoint({128, 128}));
    // 285 + 295 = 580 puts this point exactly on the shard's long edge, from (280, 300) to (300,
    // 280), so the edge has to count as inside.
    EXPECT_TRUE(areaOf(shard).hasPoint({285, 295}));
    EXPECT_FALSE(areaOf(shard).hasPoint({305, 305}));
    EXPECT_TRUE(areaOf(tile).hasPoint({445, 105}));
    EXPECT_EQ(ball->inspect()[1].second, "30");
    EXPECT_EQ(tile->inspect()[1].second, "50, 10");
}

TEST_F(ShapeComps, APolygonAreaNeedsThreePoints) {
    auto line = k().add({polygon({{0, 0}, {10, 10}}), area()});
    // Adding the object succeeds; the error comes when the area is asked for. The try block is
    // there to compare the message as well as the throw.
    try {
        (void)areaOf(line).worldArea();
        // FAIL records the failure and returns from the test, so the catch below does not mistake
        // it for the expected error.
        FAIL() << "a two-point polygon has no area";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Polygons should have at least 3 vertices");
    }
}

} // namespace
} // namespace mogu::test
