#include "engine/api.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/sprite/sprite.h"
#include "support/engine_fixture.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

ImageData solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    ImageData img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.data.insert(img.data.end(), {r, g, b, 255});
    return img;
}

// The engine on the offscreen context; frames of 125 ms, a time every
// animation speed below divides without rounding.
class SpriteTest : public EngineFixture {
  protected:
    SpriteTest() : EngineFixture() {}

    // Runs the two frames after which "load" has been raised.
    bool finishLoading() {
        frames(2, 125);
        return k().isLoaded();
    }

    std::vector<int> stepFrames(SpriteComp& s, int n, double ms = 125) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            frame(ms);
            seen.push_back(static_cast<int>(s.frame));
        }
        return seen;
    }

    // A 4-cell strip with the test animations.
    void loadStrip() {
        LoadSpriteOpt opt{.sliceX = 4};
        const double kStep = 8; // one frame per 125 ms update
        opt.anims = {
            {"pp", SpriteAnimRange{0, 3, kStep, true, true}},
            {"back", SpriteAnimRange{3, 0, kStep, true, {}}},
            {"once", SpriteAnimRange{0, 3, kStep, {}, {}}},
            {"still", 2},
            {"zero", SpriteAnimRange{0, 1, 0, true, {}}},
        };
        k().loadSprite("strip", solid(40, 10, 255, 255, 255), opt);
    }

    std::pair<GameObjPtr, SpriteComp*> addSprite(SpriteSource src, SpriteCompOpt opt = {}) {
        auto obj = k().add({sprite(std::move(src), std::move(opt))});
        return {obj, obj->c<SpriteComp>("sprite")};
    }
};

TEST_F(SpriteTest, MonsterAnimationsStepAtTheirSpeedsAndLoop) {
    LoadSpriteOpt opt{.sliceX = 5, .sliceY = 3};
    opt.anims = {{"act1", SpriteAnimRange{0, 1, 2, true, {}}},
                 {"act2", SpriteAnimRange{2, 5, 3.5, true, {}}},
                 {"act3", SpriteAnimRange{6, 11, 6, true, {}}}};
    k().loadSprite("mogu", "./assets/moguSpriteSheet.png", opt);
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("mogu"));
    EXPECT_EQ(s->numFrames(), 15);
    EXPECT_EQ(s->width, 354);
    EXPECT_EQ(s->height, 296);

    s->play("act1");
    EXPECT_EQ(stepFrames(*s, 12), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1}));
    // 1 / 3.5 s lies between the second and third update: the excess is dropped.
    s->play("act2");
    EXPECT_EQ(stepFrames(*s, 12), (std::vector<int>{2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 2}));
    s->play("act3");
    EXPECT_EQ(stepFrames(*s, 12), (std::vector<int>{6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 6}));
    // A whole second still advances one frame.
    s->play("act1");
    EXPECT_EQ(stepFrames(*s, 2, 1000), (std::vector<int>{1, 0}));
    EXPECT_EQ(s->curAnim(), "act1");
}

TEST_F(SpriteTest, PingPongBackwardsOnceAndOneFrame) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("strip"));
    std::vector<std::string> events;
    s->onAnimStart([&](const std::string& n) { events.push_back("start " + n); });
    s->onAnimEnd([&](const std::string& n) { events.push_back("end " + n); });

    s->play("pp");
    EXPECT_EQ(stepFrames(*s, 8), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    s->play("back");
    EXPECT_EQ(s->frame, 3);
    EXPECT_EQ(stepFrames(*s, 5), (std::vector<int>{2, 1, 0, 3, 2}));
    int ended = 0;
    s->play("once", {.onEnd = [&] { ++ended; }});
    EXPECT_EQ(stepFrames(*s, 4), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s->curAnim());
    s->play("still");
    EXPECT_EQ(stepFrames(*s, 2), (std::vector<int>{2, 2}));
    EXPECT_EQ(s->curAnim(), "still");
    EXPECT_EQ(events, (std::vector<std::string>{"start pp", "end pp", "start back", "end back",
                                                "start once", "end once", "start still"}));
    EXPECT_THROW(s->play("missing"), std::runtime_error);
}

TEST_F(SpriteTest, AnimSpeedZeroFreezesWithoutStopping) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("strip"), {.animSpeed = 0});
    s->play("pp");
    EXPECT_EQ(stepFrames(*s, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(s->curAnim(), "pp");
}

// The usual chain: an attack that hands over to an idle animation when it ends. The end
// action's captured name is the one `play` reads, so it must outlive the attack's state.
TEST_F(SpriteTest, EndActionCanChainTheNextAnimation) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    struct Case {
        std::string idle;
        std::vector<int> frames; // after the attack's last frame
        std::optional<std::string> playing;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"pp", {1, 2, 3, 2}, "pp", {"start once", "end once", "start pp"}},
        {"once", {1, 2, 3, 3}, std::nullopt, {"start once", "end once", "start once", "end once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle);
        auto [obj, s] = addSprite(std::string("strip"));
        std::vector<std::string> events;
        s->onAnimStart([&](const std::string& n) { events.push_back("start " + n); });
        s->onAnimEnd([&](const std::string& n) { events.push_back("end " + n); });
        s->play("once", {.onEnd = [s, next = c.idle] { s->play(next); }});
        EXPECT_EQ(stepFrames(*s, 3), (std::vector<int>{1, 2, 3}));
        // The attack ends here: the idle animation starts at its first frame.
        EXPECT_EQ(stepFrames(*s, 1), (std::vector<int>{0}));
        EXPECT_EQ(s->curAnim(), c.idle);
        EXPECT_EQ(stepFrames(*s, 4), c.frames);
        EXPECT_EQ(s->curAnim(), c.playing);
        EXPECT_EQ(events, c.events);
        obj->destroy();
    }
}

// An end action that stops the animation, or destroys its object, leaves nothing to stop.
TEST_F(SpriteTest, EndActionMayStopOrDestroy) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "stop");
        auto [obj, s] = addSprite(std::string("strip"));
        std::vector<std::string> events;
        s->onAnimEnd([&](const std::string& n) { events.push_back("end " + n); });
        int ended = 0;
        GameObj* self = obj.get();
        s->play("once", {.onEnd = [s, self, destroy, &ended, tag = std::string("x")] {
                    ++ended;
                    if (destroy)
                        self->destroy();
                    else
                        s->stop();
                    EXPECT_EQ(tag, "x");
                }});
        stepFrames(*s, 4);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(s->curAnim());
        EXPECT_EQ(s->frame, 3);
        EXPECT_EQ(obj->exists(), !destroy);
        EXPECT_EQ(events, (std::vector<std::string>{"end once"}));
        obj->destroy();
    }
}

// A sprite played from outside its object (a timer or another object's handler holding a
// plain pointer) whose end handler destroys that object: nothing is left to touch it.
TEST_F(SpriteTest, AnimEndHandlerMayDestroyTheObjectDuringPlay) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    for (const bool onStart : {false, true}) {
        SCOPED_TRACE(onStart ? "start" : "end");
        SpriteComp* s = addSprite(std::string("strip")).second;
        GameObj* self = s->obj;
        std::vector<std::string> events;
        s->play("pp");
        auto destroy = [&events, self](const std::string& n) {
            events.push_back(n);
            self->destroy();
        };
        if (onStart)
            s->onAnimStart(destroy);
        else
            s->onAnimEnd(destroy);
        s->play("back");
        EXPECT_EQ(events, (std::vector<std::string>{onStart ? "back" : "pp"}));
        frame(125);
        EXPECT_FALSE(k().hasError());
    }
}

// An end handler that moves the object to another parent while `play` stops the previous
// animation: the object's sprite is set up again, and the new animation still starts where
// its own definition says.
TEST_F(SpriteTest, AnimEndHandlerMayMoveTheObjectDuringPlay) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    struct Case {
        std::string next;
        std::vector<int> frames; // the first frame, then two updates
    };
    const std::vector<Case> cases = {
        {"back", {3, 2, 1}}, {"once", {0, 1, 2}}, {"pp", {0, 1, 2}}, {"still", {2, 2, 2}}};
    GameObjPtr layer = k().add();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        auto [obj, s] = addSprite(std::string("strip"));
        s->play("still");
        GameObj* self = obj.get();
        GameObj* to = layer.get();
        s->onAnimEnd([self, to](const std::string&) {
            const GameObjPtr moved = self->shared_from_this();
            self->destroy();
            to->add(moved);
        });
        s->play(c.next);
        EXPECT_EQ(s->curAnim(), c.next);
        std::vector<int> seen{static_cast<int>(s->frame)};
        for (int f : stepFrames(*s, 2))
            seen.push_back(f);
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(obj->parent(), layer.get());
        obj->destroy();
    }
}

// Plays made while the picture was on its way still run when an earlier one's end handler
// destroys the object that nothing else holds.
TEST_F(SpriteTest, WaitingPlaysRunWhenOneDestroysTheObject) {
    k().loadSprite("pending", "./assets/player.png", {.sliceX = 4, .anims = {{"a", 0}, {"b", 1}}});
    SpriteComp* s = addSprite(std::string("pending")).second;
    GameObj* self = s->obj;
    std::vector<std::string> events;
    s->onAnimStart([&](const std::string& n) { events.push_back("start " + n); });
    s->onAnimEnd([&events, self](const std::string& n) {
        events.push_back("end " + n);
        self->destroy();
    });
    for (const char* name : {"a", "b", "a"})
        s->play(name);
    frame(125);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start a", "end a", "start b", "end b", "start a"}));
    EXPECT_FALSE(k().hasError());
}

// A handler of the sprite's own events that takes the sprite off (the hero swaps its picture
// for a plain shape when an animation ends or starts): the play under way lets go of it cleanly.
TEST_F(SpriteTest, AnimHandlersMayDetachTheSpriteDuringPlay) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    for (const char* event : {"animEnd", "animStart"}) {
        SCOPED_TRACE(event);
        auto [obj, s] = addSprite(std::string("strip"));
        s->play("pp");
        std::vector<std::string> seen;
        GameObj* self = obj.get();
        obj->on(event, [&seen, self](const Args& a) {
            seen.push_back(arg<std::string>(a, 0));
            self->unuse("sprite");
        });
        s->play("back");
        EXPECT_EQ(seen,
                  (std::vector<std::string>{event == std::string("animEnd") ? "pp" : "back"}));
        EXPECT_EQ(obj->c("sprite"), nullptr);
        frame(125);
        EXPECT_FALSE(k().hasError());
        obj->destroy();
    }
}

// The same while plays made before the picture arrived run: the first one's start handler
// takes the sprite off, and the object holds it no more. A sprite waiting for the same
// picture still gets it.
TEST_F(SpriteTest, WaitingPlaysLetGoOfASpriteTheirHandlerDetaches) {
    k().loadSprite("pending", "./assets/player.png", {.sliceX = 4, .anims = {{"a", 0}, {"b", 1}}});
    auto [obj, s] = addSprite(std::string("pending"));
    SpriteComp* later = addSprite(std::string("pending")).second;
    GameObj* self = obj.get();
    int starts = 0;
    s->onAnimStart([&starts, self](const std::string&) {
        ++starts;
        self->unuse("sprite");
    });
    for (const char* name : {"a", "b"})
        s->play(name);
    frame(125);
    EXPECT_GE(starts, 1);
    EXPECT_EQ(obj->c("sprite"), nullptr);
    EXPECT_FALSE(k().hasError());
    EXPECT_EQ(later->numFrames(), 4);
}

// An end action that takes the sprite off its object (the hero drops its picture when the
// attack ends): the animation still ends on the object it played on.
TEST_F(SpriteTest, EndActionMayDetachTheSprite) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("strip"));
    std::vector<std::string> ends;
    obj->on("animEnd", [&ends](const Args& a) { ends.push_back(arg<std::string>(a, 0)); });
    GameObj* self = obj.get();
    s->play("once", {.onEnd = [self] { self->unuse("sprite"); }});
    frames(4, 125);
    EXPECT_FALSE(k().hasError());
    EXPECT_EQ(obj->c("sprite"), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"once"}));
}

// A sprite the game keeps and takes off its object while its picture is on the way: the
// picture, and the plays made before, reach it on the next object it is put on. Sprites
// waiting for the same picture get it as ever.
TEST_F(SpriteTest, ASpriteTakenOffBeforeItsPictureArrivesGetsItOnItsNextObject) {
    for (const bool dropObject : {false, true}) {
        SCOPED_TRACE(dropObject ? "object dropped" : "unused");
        const std::string id = dropObject ? "pendingB" : "pendingA";
        k().loadSprite(id, "./assets/player.png", {.sliceX = 4, .anims = {{"a", 0}}});
        auto [obj, raw] = addSprite(id);
        const auto s = std::static_pointer_cast<SpriteComp>(raw->shared_from_this());
        SpriteComp* later = addSprite(id).second;
        std::vector<std::string> heard; // by the first object
        obj->on("animStart", [&heard](const Args& a) { heard.push_back(arg<std::string>(a, 0)); });
        s->play("a");
        if (dropObject) {
            obj->destroy();
            obj.reset();
        } else {
            obj->unuse("sprite");
        }
        frame(125); // the picture arrives
        ASSERT_TRUE(k().assets().resolveSprite(id)->data());
        EXPECT_FALSE(k().hasError());
        EXPECT_EQ(later->numFrames(), 4);
        EXPECT_TRUE(heard.empty());
        const GameObjPtr next = k().add({s});
        EXPECT_EQ(s->numFrames(), 4);
        EXPECT_GT(s->width, 0);
        EXPECT_EQ(s->curAnim(), "a");
        next->destroy();
    }
}

// Ping-pong over a single frame has no frame to turn back to: it stays on that one.
TEST_F(SpriteTest, OneFramePingPongStaysOnItsFrame) {
    LoadSpriteOpt opt{.sliceX = 2};
    opt.anims = {{"bounce", SpriteAnimRange{1, 1, 8, true, true}}};
    k().loadSprite("pair", solid(20, 10, 255, 255, 255), opt);
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("pair"));
    s->play("bounce");
    EXPECT_EQ(stepFrames(*s, 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(s->curAnim(), "bounce");
    EXPECT_FALSE(k().hasError());
}

// A frame with no index in the sheet, out of range or between two frames, fails with its
// message.
TEST_F(SpriteTest, FrameOutsideTheSheetEndsOnTheErrorScreen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, std::string> table[] = {{4, "4"},     {-5, "-5"},   {1e30, "1e+30"},
                                                    {nan, "NaN"}, {1.5, "1.5"}, {-0.5, "-0.5"}};
    for (const auto& [f, text] : table) {
        SCOPED_TRACE(text);
        start();
        loadStrip();
        ASSERT_TRUE(finishLoading());
        EXPECT_THROW(drawSprite(*k().gfx(), k().assets(),
                                {.sprite = SpriteSource(std::string("strip")), .frame = f}),
                     std::runtime_error);
        addSprite(std::string("strip")).first->set("frame", f);
        frame(125);
        EXPECT_TRUE(k().hasError());
        EXPECT_EQ(platform.stderrLines().back(), "Error: Frame not found: " + text);
    }
}

TEST_F(SpriteTest, ZeroSpeedDefinitionEndsOnTheErrorScreen) {
    loadStrip();
    ASSERT_TRUE(finishLoading());
    auto [obj, s] = addSprite(std::string("strip"));
    s->play("zero");
    frame(125);
    EXPECT_TRUE(k().hasError());
    EXPECT_EQ(platform.stderrLines().back(), "Error: Sprite anim speed cannot be 0");
}

TEST_F(SpriteTest, PlaysWaitForThePictureAndRunInOrder) {
    LoadSpriteOpt opt;
    opt.anims = {{"a", 0}, {"b", SpriteAnimRange{0, 0, 1, {}, {}}}};
    // Registered but still decoding when the sprite is added.
    k().assets().loadSprite("late", solid(32, 64, 1, 2, 3), opt);
    auto pending = k().assets().loadSprite("pending", "./assets/player.png", opt);
    auto [obj, s] = addSprite(std::string("pending"));
    std::vector<std::string> events;
    s->onAnimStart([&](const std::string& n) { events.push_back("start " + n); });
    s->onAnimEnd([&](const std::string& n) { events.push_back("end " + n); });
    s->play("a");
    s->play("b");
    EXPECT_EQ(s->numFrames(), 0);
    EXPECT_TRUE(events.empty());
    frame(125);
    ASSERT_TRUE(pending->data());
    EXPECT_EQ(events, (std::vector<std::string>{"start a", "end a", "start b"}));
    EXPECT_EQ(s->curAnim(), "b");
}

// Plays made while the picture was on its way run once: adding the object again, before or
// after the picture arrives, replays none of them.
TEST_F(SpriteTest, WaitingPlaysRunOnceWhenTheObjectIsAddedAgain) {
    LoadSpriteOpt opt{.sliceX = 4};
    opt.anims = {{"intro", SpriteAnimRange{0, 3, 8, true, {}}},
                 {"idle", SpriteAnimRange{3, 0, 8, true, {}}}};
    k().loadSprite("pending", "./assets/player.png", opt);
    auto [obj, s] = addSprite(std::string("pending"));
    std::vector<std::string> events;
    s->onAnimStart([&](const std::string& n) { events.push_back("start " + n); });
    s->onAnimEnd([&](const std::string& n) { events.push_back("end " + n); });
    s->play("intro");
    obj->destroy();
    k().add(obj);
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(events, (std::vector<std::string>{"start intro"}));
    s->play("idle");
    obj->destroy();
    k().add(obj);
    EXPECT_EQ(s->curAnim(), "idle");
    EXPECT_EQ(events, (std::vector<std::string>{"start intro", "end intro", "start idle"}));
}

TEST_F(SpriteTest, SizeComesFromFrameZeroAndTheOptions) {
    k().loadSprite("tall", solid(32, 64, 1, 2, 3));
    auto [a, plain] = addSprite(std::string("tall"));
    auto [b, narrow] = addSprite(std::string("tall"), {.width = 16});
    auto [c, both] = addSprite(std::string("tall"), {.width = 10, .height = 10});
    // The top-left quarter of the picture, at its own pixel size.
    auto [d, part] = addSprite(std::string("tall"), {.quad = quad(0, 0, 0.5, 0.5)});
    EXPECT_EQ(std::pair(plain->width, plain->height), std::pair(32.0, 64.0));
    EXPECT_EQ(std::pair(narrow->width, narrow->height), std::pair(16.0, 32.0));
    EXPECT_EQ(std::pair(both->width, both->height), std::pair(10.0, 10.0));
    EXPECT_EQ(std::pair(part->width, part->height), std::pair(16.0, 32.0));
    EXPECT_EQ(part->quad, quad(0, 0, 0.5, 0.5));
    EXPECT_EQ(narrow->renderArea(), std::optional<Shape>(Rect({0, 0}, 16, 32)));
    EXPECT_EQ(plain->inspect(), "\"tall\"");
}

TEST_F(SpriteTest, UnknownIdFailsOnceLoadingHasCompleted) {
    k().loadSprite("other", "./assets/player.png"); // loading is under way
    auto [obj, s] = addSprite(std::string("neverRegistered"));
    EXPECT_EQ(s->width, 0);
    frames(2, 125);
    EXPECT_TRUE(k().hasError());
    EXPECT_EQ(platform.stderrLines().back(), "Error: Sprite not found: neverRegistered");
    EXPECT_THROW(sprite(std::string()), std::runtime_error);
}

TEST_F(SpriteTest, AssignedColorTintsTheSprite) {
    k().loadSprite("pale", solid(20, 20, 200, 150, 100));
    auto [obj, s] = addSprite(std::string("pale"));
    auto draw = [&] {
        Gfx& gfx = *k().gfx();
        gfx.frameStart();
        k().root().draw();
        gfx.frameEnd();
        const auto px = platform.readPixels();
        const uint8_t* p = px.data() + (10 * 600 + 10) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(draw(), (std::vector<int>{200, 150, 100}));
    obj->set("color", Color(255, 0, 0));
    EXPECT_EQ(draw(), (std::vector<int>{200, 0, 0}));
    // A shader named by the object draws the sprite, with the object's uniform values.
    k().loadShader("swap", std::nullopt, R"(
uniform float u_blue;
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    return vec4(0.0, def_frag().r, u_blue, 1.0);
}
)");
    obj->set("shader", std::string("swap"));
    obj->set("uniform", Uniform{{"u_blue", 1.0}});
    EXPECT_EQ(draw(), (std::vector<int>{0, 200, 255}));
}

} // namespace
} // namespace mogu::test
