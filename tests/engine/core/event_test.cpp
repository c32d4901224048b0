/*
 * Checks what happens to a running raise when its handlers add, cancel, pause, clear or raise
 * again. Most tests register handlers that each append one letter to a string, raise the event,
 * and compare the string, so both the order and the number of calls show. Event is tested alone
 * first, then EventHandler, which finds events by name, and EventController, the handle that a
 * registration returns.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>
#include <string>

using namespace mogu;

namespace {
// The handlers from push keep a pointer to this object, so it must stay in place for as long as
// they can be raised.
struct Log {
    std::string s;
    Handler push(char c) {
        return [this, c](const Args&) { s += c; };
    }
};
} // namespace

TEST(Event, RunsInRegistrationOrderAndNewHandlersRunLastInSameRaise) {
    Event ev;
    Log log;
    ev.add(log.push('a'));
    bool added = false;
    ev.add([&](const Args&) {
        log.s += 'b';
        // Without this guard the second raise would register another 'z' and read "abczz".
        if (!added) {
            added = true;
            ev.add(log.push('z'));
        }
    });
    ev.add(log.push('c'));
    ev.trigger();
    EXPECT_EQ(log.s, "abcz");
    log.s.clear();
    ev.trigger();
    EXPECT_EQ(log.s, "abcz");
}

TEST(Event, CancelDuringWalkSkipsHandlersNotYetCalled) {
    Event ev;
    Log log;
    // Declared before the handler that captures it by reference, and assigned once the second
    // handler is registered.
    EventController later;
    ev.add([&](const Args&) {
        log.s += 'a';
        later.cancel();
    });
    later = ev.add(log.push('b'));
    ev.add(log.push('c'));
    ev.trigger();
    EXPECT_EQ(log.s, "ac");
    EXPECT_EQ(ev.numListeners(), 2u);
    later.cancel(); // twice: nothing
    EXPECT_EQ(ev.numListeners(), 2u);
}

TEST(Event, HandlerThatCancelsItselfFinishesItsRun) {
    Event ev;
    std::string log;
    EventController self;
    // The captured text lives in the handler itself, which must survive its own cancel.
    self = ev.add([&self, &ev, &log, text = std::string(40, 'x')](const Args&) {
        self.cancel();
        // The count drops at once, even though the handler is still running.
        EXPECT_EQ(ev.numListeners(), 0u);
        log += text;
    });
    ev.trigger();
    ev.trigger();
    EXPECT_EQ(log, std::string(40, 'x'));
    EXPECT_EQ(ev.numListeners(), 0u);
}

TEST(Event, OneShotThatReraisesItsEventRunsOnce) {
    Event ev;
    int runs = 0;
    ev.addOnce([&](const Args&) {
        ++runs;
        // The handler has to be unregistered before its body runs; otherwise this nested raise
        // would call it again without end.
        ev.trigger();
    });
    ev.trigger();
    ev.trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ev.numListeners(), 0u);
}

TEST(Event, PausedHandlerKeepsItsPlace) {
    Event ev;
    Log log;
    auto a = ev.add(log.push('a'));
    a.setPaused(true);
    ev.add(log.push('b'));
    ev.trigger();
    EXPECT_EQ(log.s, "b");
    EXPECT_TRUE(a.paused());
    a.setPaused(false);
    log.s.clear();
    ev.trigger();
    EXPECT_EQ(log.s, "ab");
    EXPECT_EQ(ev.numListeners(), 2u); // paused ones count
}

TEST(Event, ClearDuringWalkDropsTheRest) {
    Event ev;
    Log log;
    ev.add([&](const Args&) {
        log.s += 'a';
        ev.clear();
    });
    ev.add(log.push('b'));
    ev.trigger();
    EXPECT_EQ(log.s, "a");
    EXPECT_EQ(ev.numListeners(), 0u);
}

TEST(Event, NestedRaiseIsItsOwnWalk) {
    Event ev;
    Log log;
    int depth = 0;
    ev.add([&](const Args&) {
        log.s += 'a';
        // Only the first call raises again. The inner walk runs "ab" in full between the outer 'a'
        // and the outer 'b', which gives "aabb".
        if (depth++ == 0) ev.trigger();
    });
    ev.add(log.push('b'));
    ev.trigger();
    EXPECT_EQ(log.s, "aabb");
}

TEST(EventHandler, ClearDuringWalkLetsTheCurrentEventFinish) {
    EventHandler hub;
    Log log;
    hub.on("frameEnd", [&](const Args&) {
        log.s += 'a';
        // Unlike Event::clear, this lets the running walk go on to 'b'. The hub only forgets the
        // name, so the event being walked must stay alive until its raise returns.
        hub.clear();
        hub.on("frameEnd", log.push('x')); // lands in a new event
    });
    hub.on("frameEnd", log.push('b'));
    hub.trigger("frameEnd");
    EXPECT_EQ(log.s, "ab");
    EXPECT_EQ(hub.numListeners("frameEnd"), 1u);
    log.s.clear();
    hub.trigger("frameEnd");
    EXPECT_EQ(log.s, "x");
}

TEST(EventHandler, ArgumentsUnknownNamesAndRemove) {
    EventHandler hub;
    EXPECT_EQ(hub.numListeners("nothing"), 0u);
    hub.trigger("nothing"); // no effect, no throw
    std::string got;
    auto c = hub.on("keyPress", [&](const Args& a) { got += arg<std::string>(a, 0); });
    // Passed as a std::string because the handler reads the argument back as exactly that type.
    hub.trigger("keyPress", {std::string("space")});
    EXPECT_EQ(got, "space");
    hub.remove("keyPress");
    hub.trigger("keyPress", {std::string("enter")});
    EXPECT_EQ(got, "space");
    c.cancel(); // after the event was dropped: nothing
}

TEST(EventController, JoinUnpausesAllReadsFirstAndCancelsEach) {
    Event ev;
    Log log;
    auto a = ev.add(log.push('a'));
    auto b = ev.add(log.push('b'));
    b.setPaused(true);
    // Joining resumes b, so the group starts with its members in the same state.
    auto j = EventController::join({a, b});
    EXPECT_FALSE(b.paused());
    j.setPaused(true);
    EXPECT_TRUE(a.paused() && b.paused() && j.paused());
    j.cancel();
    EXPECT_EQ(ev.numListeners(), 0u);
}

// A fence keeps the walks running at that moment from calling handlers registered after it;
// a raise from inside them, and every later raise, calls them all.
TEST(Event, AFencedWalkCallsNoHandlerRegisteredAfterTheFence) {
    Event ev;
    Log log;
    int raises = 0;
    ev.add([&](const Args&) {
        log.s += 'a';
        // The nested and later raises stop here. Only the first call registers 'y' and 'z', so the
        // order stays a, b, y, z.
        if (raises++ > 0) return;
        ev.add(log.push('y')); // before the fence: called in this walk
        ev.fence();
        ev.add(log.push('z'));
        log.s += '(';
        ev.trigger(); // a walk of its own, started after the fence
        log.s += ')';
    });
    ev.add(log.push('b'));
    ev.trigger();
    // The inner walk calls all four handlers. The outer one then goes on with 'b' and 'y' and
    // stops at the fence, before 'z'.
    EXPECT_EQ(log.s, "a(abyz)by");
    log.s.clear();
    ev.trigger();
    EXPECT_EQ(log.s, "abyz");
}
