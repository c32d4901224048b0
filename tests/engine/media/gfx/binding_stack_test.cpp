#include "engine/media/gfx/binding_stack.h"

#include <gtest/gtest.h>
#include <vector>

namespace mogu {
namespace {

struct Recorder {
    std::vector<int> calls;
    auto apply() {
        return [this](const int& v) { calls.push_back(v); };
    }
};

TEST(BindingStack, PlainStackBindsEveryPushAndUnbindsOnTheLastPop) {
    Recorder gl;
    BindingStack<int> s(gl.apply(), 0);
    s.push(3);
    s.push(3);
    s.pop();
    s.pop();
    s.pop(); // popping an empty stack does nothing
    EXPECT_EQ(gl.calls, (std::vector<int>{3, 3, 3, 0}));
    EXPECT_EQ(s.top(), 0);
}

TEST(BindingStack, CachedStackSkipsTheBoundValueAndKeepsItAfterTheLastPop) {
    Recorder gl;
    BindingStack<int> s(gl.apply(), 0, BindingStack<int>::Policy::cached);
    s.push(3);
    s.pop(); // 3 stays bound
    s.push(3);
    s.push(5);
    s.pop(); // back to 3
    s.pop();
    EXPECT_EQ(gl.calls, (std::vector<int>{3, 5, 3}));
    EXPECT_EQ(s.top(), 0);
    EXPECT_EQ(s.size(), 0u);
}

TEST(BindingStack, CachedStackBindsAgainAfterTheBoundObjectIsForgotten) {
    Recorder gl;
    BindingStack<int> s(gl.apply(), 0, BindingStack<int>::Policy::cached);
    s.push(7);
    s.pop();
    s.forget(4); // not bound: changes nothing
    s.push(7);
    s.pop();
    s.forget(7); // deleted while bound: the GL unbound it, and the name may come back
    s.push(7);
    EXPECT_EQ(gl.calls, (std::vector<int>{7, 7}));
}

} // namespace
} // namespace mogu
