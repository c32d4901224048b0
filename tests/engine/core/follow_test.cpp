// A name tag that follows its player around, and lets go when the player is gone.
#include "engine/api.h"
#include "support/engine_fixture.h"

#include <memory>

namespace mogu::test {
namespace {

class Follow : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};

TEST_F(Follow, NameTagFollowsThePlayerAndStaysWhenItIsGone) {
    std::weak_ptr<GameObj> player;
    {
        auto p = k().add({pos(100, 200), move(RIGHT, 80), "player"});
        player = p;
    }
    auto tag = k().add({pos(0, 0), follow(player.lock(), {0, -20}), "nameTag"});
    frames(4, 250);
    EXPECT_EQ(tag->memberOr<Vec2>("pos", {}), Vec2(180, 180));
    player.lock()->c<MoveComp>("move")->direction = DOWN;
    frames(2, 250);
    EXPECT_EQ(tag->memberOr<Vec2>("pos", {}), Vec2(180, 220));

    player.lock()->destroy();
    // The follow holds the player only weakly: it is freed at once.
    EXPECT_TRUE(player.expired());
    frames(3, 250);
    EXPECT_EQ(tag->memberOr<Vec2>("pos", {}), Vec2(180, 220));
    EXPECT_EQ(tag->c<FollowComp>("follow")->target(), nullptr);
}

// A target destroyed but still held by the game is let go too, and a new one taken up.
TEST_F(Follow, TargetOutOfTheTreeIsLetGo) {
    auto a = k().add({pos(10, 10)});
    auto b = k().add({pos(50, 60)});
    auto cam = k().add({pos(0, 0), follow(a)});
    frame(16);
    EXPECT_EQ(cam->memberOr<Vec2>("pos", {}), Vec2(10, 10));
    a->destroy();
    a->set("pos", Vec2(500, 500));
    frame(16);
    EXPECT_EQ(cam->memberOr<Vec2>("pos", {}), Vec2(10, 10));
    EXPECT_EQ(cam->c<FollowComp>("follow")->target(), nullptr);
    cam->c<FollowComp>("follow")->setTarget(b);
    frame(16);
    EXPECT_EQ(cam->memberOr<Vec2>("pos", {}), Vec2(50, 60));
    EXPECT_THROW(k().add({follow(b)}), std::runtime_error); // needs a pos
}

} // namespace
} // namespace mogu::test
