// The effects' per-frame cost: 10,000 tweens running at once (a ping-pong
// move on each of 10,000 objects) and 100 particle systems of 1,000 live
// particles each (steady: as many born as die). Each prints its cost per
// tween or per particle per frame, the frame against its anchor (the same
// arithmetic in a bare loop over flat arrays), and the allocations counted
// over many frames once running, which must be none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "AllocationCount.h"
#include "PairedRatio.h"
#include "engine/animation/Easing.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace gs;

constexpr int kTweens = 10000;
constexpr int kSystems = 100;
constexpr int kParticles = 1000;
constexpr float kDt = 1.0f / 60.0f;

void Tweens() {
    World::ResetForTests(kDt);
    for (int i = 0; i < kTweens; ++i) {
        GameObject* go = World::Main().CreateGameObject("t");
        TweenArgs a;
        a.name = "move";
        // Lengths run from 1.0 to 1.6 s in seven steps, so the tweens do not all turn round on the
        // same frame.
        a.time = 1.0f + static_cast<float>(i % 7) * 0.1f;
        a.loopType = "PingPong";
        a.easeType = "InOutQuad";
        a.isLocal = true;
        Tweener::MoveTo(*go, {10.0f, 5.0f, 0.0f}, a);
    }
    // At a step of kDt this is two seconds, more than the longest pass of 1.6 s, so the measured
    // frames start with tweens already on their way back.
    for (int i = 0; i < 120; ++i) World::Main().Tick();
}

void Particles() {
    World::ResetForTests(kDt);
    for (int i = 0; i < kSystems; ++i) {
        auto* ps = World::Main().CreateGameObject("p")->AddComponent<ParticleSystem>();
        // The cap, the lifetime and the rate belong together: 100 births a second times 10 s of
        // life is 1,000 particles. Emit fills the system at once, which spares ten simulated
        // seconds of filling up. Change kParticles and the rate follows, but a new lifetime needs
        // the divisor below changed too.
        ps->SetMaxParticles(kParticles);
        ps->startLifetime = 10.0f;
        ps->rateOverTime = kParticles / 10.0f;
        ps->Emit(kParticles);
    }
    for (int i = 0; i < 120; ++i) World::Main().Tick();
}

// The anchors: what a tween and a particle must compute, without the engine.
struct BareTween {
    float from[3], to[3], out[3], time, length;
};
struct BareTweens {
    // One length serves for all: 1.3 s is the middle of the 1.0 to 1.6 s that Tweens() hands out.
    std::vector<BareTween> t = std::vector<BareTween>(kTweens, BareTween{{0, 0, 0}, {10, 5, 0}, {0, 0, 0}, 0, 1.3f});
    void Frame() {
        for (BareTween& b : t) {
            b.time += kDt;
            float pass = b.time / b.length;
            // The whole part counts finished passes and the rest is the place within the current
            // one; odd passes run backwards. At time 1.625 with length 1.3, pass is 1.25, n is 1
            // and p goes from 0.25 to 0.75.
            long long n = static_cast<long long>(pass);
            float p = pass - static_cast<float>(n);
            if (n % 2 == 1) p = 1.0f - p;
            float e = Ease(EaseType::InOutQuad, p);
            for (int k = 0; k < 3; ++k) b.out[k] = b.from[k] + (b.to[k] - b.from[k]) * e;
        }
        // Lets the array's address escape, so the compiler cannot drop the stores that nothing
        // else reads.
        benchmark::DoNotOptimize(t.data());
    }
};
struct BareParticles {
    std::vector<Particle> p = std::vector<Particle>(kSystems * kParticles, [] {
        Particle x;
        x.velocity = {1, 2, 0};
        // Far beyond any run's length. The loop below neither tests for death nor spawns, so it is
        // the arithmetic of a living particle only.
        x.remainingLifetime = 1e9f;
        return x;
    }());
    void Frame() {
        for (Particle& x : p) {
            x.remainingLifetime -= kDt;
            x.position += x.velocity * kDt;
        }
        benchmark::DoNotOptimize(p.data());
    }
};

void BM_Frame10000Tweens(benchmark::State& state) {
    // Built outside the timed loop, and from a reset world, so repeated runs of this function
    // start alike.
    Tweens();
    for (auto _ : state) World::Main().Tick();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame10000Tweens);

void BM_Frame100SystemsOf1000Particles(benchmark::State& state) {
    Particles();
    for (auto _ : state) World::Main().Tick();
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}
BENCHMARK(BM_Frame100SystemsOf1000Particles);

// Ticks whatever the shared world holds at the moment, so Tweens() or Particles() has to come
// first. The world is not put back afterwards: later measurements carry on from the frame reached
// here.
double NanosPerFrame(int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) World::Main().Tick();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / frames;
}

long long AllocationsOver(int frames) {
    long long before = bench::Allocations();
    // Only the difference of the counter is returned, so what the setup allocated does not enter.
    for (int i = 0; i < frames; ++i) World::Main().Tick();
    return bench::Allocations() - before;
}

void Report(const char* what, int count, const char* each, auto&& anchor) {
    const int frames = 300;
    double ns = NanosPerFrame(frames);
    // With 10,000 tweens, a frame of 500,000 ns prints as 50.0 ns per tween and 0.50 ms a frame.
    std::printf("%s: %.1f ns per %s per frame (%.2f ms a frame)\n", what, ns / count, each, ns / 1e6);
    bench::PrintInfoRatio((std::string(what) + ": a frame / the bare arithmetic").c_str(),
                          bench::TimeRatio([] { World::Main().Tick(); }, anchor));
    // Counted last, after the timed frames and the ratio have kept the scene running, so buffers
    // that grow early have had time to settle.
    long long allocations = AllocationsOver(600);
    std::printf("%s: allocations over 600 frames: %lld  (goal 0: %s)\n", what, allocations,
                allocations == 0 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    bench::RunBenchmarks(argc, argv);
    BareTweens bareTweens;
    bench::CheckMethod("the bare tween arithmetic", [&] { bareTweens.Frame(); });
    Tweens();
    Report("10,000 tweens", kTweens, "tween", [&] { bareTweens.Frame(); });
    BareParticles bareParticles;
    // Resets the world and with it removes the tweens, so the second report ticks particles alone.
    Particles();
    Report("100 systems of 1,000 particles", kSystems * kParticles, "particle", [&] { bareParticles.Frame(); });
    return 0;
}
