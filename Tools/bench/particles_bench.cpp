// Cost of the particle simulation and of building the rendered lists, per
// living particle, with about 10,000 particles alive.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"

namespace
{

// 10,000 births per second living one second each, with every curve and
// spread in use so the figures hold for a busy effect.
const char* const kEffect = R"(<effects version="1">
  <atlas image="fx/sparks.png" width="64" height="64">
    <frame name="a" x="0" y="0" width="32" height="32"/>
    <frame name="b" x="32" y="0" width="32" height="32"/>
  </atlas>
  <emitter name="crowd" loop="1" duration="1000">
    <particles frames="a b" rate="10000" life="1000" limit="20000" speed="120"
               speed_spread="40" direction="-90" direction_spread="60" gravity_y="80"
               size_spread="0.25" rotation_spread="180" area="circle" area_radius="30"
               intense="1">
      <size><key t="0" value="4"/><key t="0.3" value="16"/><key t="1" value="8"/></size>
      <rotation><key t="0" value="0"/><key t="1" value="270"/></rotation>
      <color>
        <key t="0" value="#ffffff00"/><key t="0.1" value="#ffe080ff"/>
        <key t="0.7" value="#ff6020c0"/><key t="1" value="#40100000"/>
      </color>
    </particles>
  </emitter>
</effects>)";

constexpr double kFrame = 16.0;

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
        benchmark::ClobberMemory();
    }
    PerParticle(state, emitter->GetParticleCount());
}
BENCHMARK(BM_BuildRenderedLists);

} // namespace

BENCHMARK_MAIN();
