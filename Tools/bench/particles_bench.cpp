// Cost of the particle simulation and of building the rendered lists, per
// living particle, with about 10,000 particles alive.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"
#include "Tools/bench/CrowdEffect.h"

namespace
{

const char* const kEffect = bench::kCrowdEffect;

// Update takes milliseconds here: 150 warm-up steps of 16.0 add up to 2400, the 2.4 s named below.
constexpr double kFrame = 16.0;

// Null when the file does not open or has no "crowd" emitter, so callers must test the result
// before they time anything. The warm-up runs here, outside the timed loops.
std::unique_ptr<particles::Emitter> MakeCrowd()
{
    const std::string text = kEffect;
    auto file = particles::EffectFile::OpenFromMemory(text.data(), text.size());
    auto emitter = file ? file->LoadEmitter("crowd") : nullptr;
    if (emitter)
    {
        for (int i = 0; i < 150; ++i) // 2.4 s: past the first lives, steady state
        {
            emitter->Update(kFrame);
        }
    }
    return emitter;
}

void PerParticle(benchmark::State& state, double particles)
{
    state.counters["particles"] = particles;
    // The rate is particles times iterations over elapsed seconds, and kInvert turns it into
    // seconds per particle: 10,000 particles in 50 us per iteration give 5 ns.
    state.counters["per_particle"] = benchmark::Counter(
        particles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Update(benchmark::State& state)
{
    auto emitter = MakeCrowd();
    if (!emitter)
    {
        state.SkipWithError("effect did not load");
        return;
    }
    double living = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(emitter->Update(kFrame));
        // Each step can change the count, so the divisor is the count after the last one.
        living = emitter->GetParticleCount();
    }
    PerParticle(state, living);
}
BENCHMARK(BM_Update);

void BM_BuildRenderedLists(benchmark::State& state)
{
    auto emitter = MakeCrowd();
    if (!emitter)
    {
        state.SkipWithError("effect did not load");
        return;
    }
    for (auto _ : state)
    {
        const auto& lists = emitter->BuildRenderedLists();
        benchmark::DoNotOptimize(lists.data());
        // Makes the compiler treat the list contents as observed, so the writes that build them
        // cannot be dropped.
        benchmark::ClobberMemory();
    }
    PerParticle(state, emitter->GetParticleCount());
}
BENCHMARK(BM_BuildRenderedLists);

} // namespace

BENCHMARK_MAIN();
