#include "support/engine_fixture.h"

namespace mogu::test {

EngineOptions gameOptions() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color(0, 0, 0);
    return o;
}

EngineFixture::EngineFixture(HeadlessOptions platformOptions) : platform(platformOptions) {}

EngineFixture::~EngineFixture() = default;

void EngineFixture::start(EngineOptions options) {
    engine.reset();
    engine = std::make_unique<Engine>(platform, std::move(options));
}

void EngineFixture::frame(double ms) {
    // Frames on the virtual clock are long enough for any background loading: what was
    // started is always delivered before the next frame, so runs are repeatable.
    engine->assets().waitIdle();
    platform.step(ms);
}

void EngineFixture::frames(int n, double ms) {
    for (int i = 0; i < n; ++i)
        frame(ms);
}

} // namespace mogu::test
