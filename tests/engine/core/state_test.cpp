// A guard's AI as a state machine: idle, then chase the player, attack when close.
#include "engine/api.h"
#include "engine/core/format.h"
#include "support/engine_fixture.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// Runs two frames before each test so that objects added by it get their updates from the next
// frame on.
class StateMachine : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frames(2, 16);
    }
};

const std::vector<std::string> kStates = {"idle", "chase", "attack"};
// Maps a state to the states it may go to. No state lists itself, so entering the current one
// again is refused, and a guard reaches "attack" only by way of "chase".
const std::map<std::string, std::vector<std::string>> kMoves = {
    {"idle", {"chase"}}, {"chase", {"attack", "idle"}}, {"attack", {"chase"}}};

TEST_F(StateMachine, GuardIdlesChasesAndAttacks) {
    auto player = k().add({pos(300, 100), "player"});
    auto guard = k().add({pos(300, 400), state("idle", kStates, kMoves), "guard"});
    // The handlers below are stored on the guard, so they capture a plain pointer; a copied
    // GameObjPtr would make the guard own itself and keep it alive.
    GameObj* g = guard.get();
    auto* sm = g->c<StateComp>("state");
    std::vector<std::string> log;
    int chaseDraws = 0;
    // Registered after the guard was added: the first update still enters "idle".
    sm->onStateEnter("idle", [&, g] {
        log.push_back("idle@" + std::to_string(k().numFrames()));
        k().wait(0.5, [g] { g->c<StateComp>("state")->enterState("chase"); });
    });
    sm->onStateUpdate("chase", [&, g] {
        auto* p = g->c<PosComp>("pos");
        p->moveTo(player->memberOr<Vec2>("pos", {}), 400);
        // Measured after the move. At 50 px a frame the distance goes 250, 200, 150, 100, 50, 0,
        // so the sixth step switches state within the same update.
        if (p->pos.dist(player->memberOr<Vec2>("pos", {})) < 10)
            g->c<StateComp>("state")->enterState("attack", {std::string("bite"), 7.0});
    });
    sm->onStateDraw("chase", [&] { ++chaseDraws; });
    sm->onStateEnd("chase", [&] { log.push_back("end chase"); });
    sm->onStateEnter("chase", [&] { log.push_back("chase"); });
    // Arguments given to enterState arrive here by position, read with the types they were passed
    // as: a std::string, then a double.
    sm->onStateEnter("attack", [&](const Args& a) {
        log.push_back("attack " + arg<std::string>(a, 0) + " " + fmtNum(arg<double>(a, 1)));
    });
    // The number of the next frame, whose update enters the initial state.
    const uint64_t first = k().numFrames() + 1;
    // 2.5 s in all: about 0.5 s idle and 0.75 s of chase, with time left to show that "attack" is
    // entered once and stays.
    frames(20, 125);
    const std::vector<std::string> expected = {"idle@" + std::to_string(first), "chase",
                                               "end chase", "attack bite 7"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(g->memberOr<std::string>("state", ""), "attack");
    EXPECT_EQ(g->memberOr<Vec2>("pos", {}), Vec2(300, 100));
    // 300 px at 400 px/s is 6 frames of 125 ms; drawn in each while chasing.
    EXPECT_GE(chaseDraws, 5);
    EXPECT_LE(chaseDraws, 7);
    EXPECT_EQ(guard->inspect().at(1).second, std::optional<std::string>("\"attack\""));
}

TEST_F(StateMachine, StatesOutsideTheListAndForbiddenMovesThrow) {
    struct Case {
        const char* name;
        std::string to;
        std::string message;
    };
    // "sleep" is also missing from the moves of "idle", yet the list message is expected, so the
    // list is checked before the table.
    const std::vector<Case> cases = {
        {"not a state", "sleep", "State \"sleep\" is not in the list of states"},
        {"not a move from idle", "attack", "Cannot go from state \"idle\" to state \"attack\""},
        {"not a move to itself", "idle", "Cannot go from state \"idle\" to state \"idle\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto guard = k().add({state("idle", kStates, kMoves)});
        int entered = 0;
        // No frame runs in this loop, so the initial enter can't add to the count; a refused move
        // would be its sole source.
        guard->on("stateEnter", [&](const Args&) { ++entered; });
        try {
            guard->c<StateComp>("state")->enterState(c.to);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refused move has to throw before anything changes: the state stays and no enter event
        // goes out.
        EXPECT_EQ(guard->memberOr<std::string>("state", ""), "idle");
        EXPECT_EQ(entered, 0);
        guard->destroy();
    }
    try {
        // The component checks its initial state when it is built, before any object holds it.
        state("asleep", kStates);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Initial state \"asleep\" is not in the list of states");
    }
}

// Without a list or table any state goes; entering one before the first update stands in for
// the initial enter. A handler destroying the object halfway through a change is safe.
TEST_F(StateMachine, FreeMachineAndDestroyFromAHandler) {
    std::vector<std::string> log;
    std::weak_ptr<GameObj> weak;
    GameObj* raw = nullptr;
    {
        // The owning pointer ends with this block, leaving the tree as the object's owner, so
        // `weak` can show when it is really freed.
        auto door = k().add({state("shut")});
        weak = door;
        raw = door.get();
    }
    auto* sm = raw->c<StateComp>("state");
    k().on("stateEnter", "*", [&](const GameObjPtr&, const Args& a) {
        log.push_back("enter " + arg<std::string>(a, 0));
    });
    sm->onStateEnd("locked", [&, raw] {
        log.push_back("end locked");
        raw->destroy();
    });
    // Comes before the first update, so "enter shut" is missing from the log and the frame below
    // adds no enter of its own.
    sm->enterState("open");
    frame(16);
    raw->c<StateComp>("state")->enterState("locked");
    // Leaving "locked" runs its end handler, which destroys the object, and "enter gone" must
    // still go out. The change therefore has to keep the object alive until it is done and then
    // let go. After this line `raw` dangles, so the checks use `weak` and `log`.
    raw->c<StateComp>("state")->enterState("gone"); // held by the tree alone
    EXPECT_TRUE(weak.expired());
    const std::vector<std::string> expected = {"enter open", "enter locked", "end locked",
                                               "enter gone"};
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace mogu::test
