#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;

namespace {

using ObjInput = EngineFixture;

TEST_F(ObjInput, HandlersFollowTheObjectsPauseAndEndWithIt) {
    auto obj = k().add({"player"});
    std::vector<std::string> seen;
    obj->onKeyPress("space", [&](const std::string& n) { seen.push_back("key:" + n); });
    obj->onMousePress([&](const std::string& n) { seen.push_back("mouse:" + n); });
    platform.keyDown(" ");
    platform.mouseDown(2);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"key:space", "mouse:right"}));

    obj->setPaused(true);
    platform.mouseDown(0);
    frame();
    EXPECT_EQ(seen.size(), 2u);
    obj->setPaused(false);
    platform.mouseDown(1);
    frame();
    EXPECT_EQ(seen.back(), "mouse:middle");

    obj->destroy();
    EXPECT_EQ(k().appEvents().numListeners("mousePress"), 0u);
    platform.mouseDown(0);
    frame();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ObjInput, HandlerAddedToAPausedObjectStartsPaused) {
    auto obj = k().add();
    obj->setPaused(true);
    int moves = 0;
    obj->onMouseMove([&](Vec2, Vec2) { ++moves; });
    platform.mouseMove({5, 5});
    frame();
    EXPECT_EQ(moves, 0);
}

} // namespace
