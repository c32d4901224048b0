// The collision pass as the number of bodies grows: engine frames whose only objects are
// rotated square bodies with areas, timed on the main thread's CPU clock. "Spread" keeps the
// density fixed (the field grows with the count), so the cost should grow linearly; "Tray"
// heaps them all into the battle's tray, itself an area under every body, so the overlapping
// pairs grow with the square of the count and the cost per reported pair should stay flat.
#include "bench/frame_tap.h"
#include "engine/api.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <random>

namespace {

using namespace mogu;

constexpr double kFrameMs = 1000.0 / 60;
constexpr double kBody = 24;    // a charm's size
constexpr double kSpacing = 30; // spread: one body per 30 x 30 pixels on average

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

EngineOptions options() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color{0, 0, 0};
    o.loadingScreen = false;
    return o;
}

GameObjPtr body(Engine& k, Vec2 at, double angle) {
    AreaOpt opt;
    opt.shape = Rect({-kBody / 2, -kBody / 2}, kBody, kBody);
    return k.add({pos(at), rotate(angle), area(opt), "body"});
}

void run(benchmark::State& state, bool tray) {
    // A 60 x 60 drawable: the bodies draw nothing, and the frame's fill is not the subject.
    HeadlessPlatform headless({.density = 0.1});
    bench::FrameTap tap(headless);
    Engine k(tap, options());
    std::mt19937 rng(42);
    const auto n = static_cast<int>(state.range(0));
    Rect field({0, 0}, std::sqrt(double(n)) * kSpacing, std::sqrt(double(n)) * kSpacing);
    if (tray) {
        field = Rect({11, 374}, 577, 215);
        AreaOpt opt;
        opt.shape = Rect({0, 0}, field.width, field.height);
        k.add({pos(field.pos), area(opt), "tray"});
    }
    std::uniform_real_distribution<double> x(field.pos.x, field.pos.x + field.width);
    std::uniform_real_distribution<double> y(field.pos.y, field.pos.y + field.height);
    std::uniform_real_distribution<double> angle(0, 360);
    for (int i = 0; i < n; ++i)
        body(k, {x(rng), y(rng)}, angle(rng));
    // The first frames record the pairs; the timed ones only update them.
    for (int i = 0; i < 3; ++i)
        tap.runFrame(kFrameMs);
    double total = 0;
    for (auto _ : state) {
        headless.advance(kFrameMs);
        const double start = threadCpuSeconds();
        tap.callback();
        const double cpu = threadCpuSeconds() - start;
        state.SetIterationTime(cpu);
        total += cpu;
        tap.swap();
    }
    double records = 0;
    for (const GameObjPtr& o : k.get("body"))
        records += double(o->c<AreaComp>("area")->getCollisions().size());
    state.counters["bodies"] = n;
    state.counters["pairs"] = records / 2;
    if (records > 0)
        state.counters["us_per_pair"] = total / double(state.iterations()) / (records / 2) * 1e6;
}

void BM_CollisionSpread(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_CollisionSpread)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(480)
    ->Arg(1500)
    ->Arg(4800)
    ->Iterations(30);

void BM_CollisionTray(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_CollisionTray)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(480)
    ->Arg(1500)
    ->Arg(4800)
    ->Iterations(5);

} // namespace
