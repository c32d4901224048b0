#pragma once

#include "engine/app/engine.h"
#include "shell/headless/headless_platform.h"

#include <gtest/gtest.h>
#include <memory>

namespace mogu::test {

// The game's start-up options: a 600 x 600 surface on black.
EngineOptions gameOptions();

// A headless platform with an engine started on it. Time starts at 0 on the virtual clock,
// so the first frame's dt is the time the test advanced before it. Tests that need other
// options call `start` again (it replaces the engine) or make their own fixture.
class EngineFixture : public ::testing::Test {
  protected:
    explicit EngineFixture(HeadlessOptions platformOptions = {});
    ~EngineFixture() override;

    void SetUp() override { start(); }

    // Starts (or restarts) the engine on the platform.
    void start(EngineOptions options = gameOptions());

    // Advances the clock by `ms` and runs one display refresh.
    void frame(double ms = 16);
    void frames(int n, double ms = 16);

    Engine& k() { return *engine; }

    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
};

} // namespace mogu::test
