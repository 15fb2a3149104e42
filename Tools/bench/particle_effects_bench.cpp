// Cost per living particle of a particle effect as the game plays it, with
// about 10,000 particles alive: render::ParticleEmitter::Update by one 16 ms
// frame, and drawing through the drawing context (Graphics::DrawParticles:
// the rendered lists turned into SVertex2D quads in the dynamic caches and
// recorded), alone and as a whole frame with its playback onto the fake
// graphics device.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Singletone.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tests/Helpers/TempDir.h"
#include "Tools/bench/CrowdEffect.h"

namespace
{

constexpr double kFrameSeconds = 0.016;

// The effect file and its atlas in a temporary data folder, a renderer over
// the fake device and one playing effect in its steady state.
class Scene
{
public:
    Scene()
    {
        mDir.WriteFile("fx/bench.ptc", bench::kCrowdEffect);
        test::DdsWriter dds(64, 64, test::DdsFormat::Bgra);
        dds.mPixels.assign(dds.LevelSize(), 0xFF);
        const std::vector<uint8_t> bytes = dds.Build();
        mDir.WriteFile("fx/sparks.dds", std::string(bytes.begin(), bytes.end()));
        mPrevious = std::filesystem::current_path();
        file::FileManager::Instance()->SetRoot(
            base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8));
        if (mRender.Start() != PV_OK)
        {
            return;
        }
        render::ParticleSystem* system = render::ParticleSystem::Instance();
        system->SetFolder("fx/");
        system->Load("bench", &mRender);
        mEmitter = system->CreateEmitter("crowd");
        if (mEmitter == nullptr)
        {
            return;
        }
        mEmitter->SetPosition({683.0f, 500.0f, 0.0f}, 0);
        mEmitter->SetState(render::kParticlePlaying);
        for (int i = 0; i < 150; ++i) // 2.4 s: past the first lives
        {
            mEmitter->Update(kFrameSeconds);
        }
    }

    ~Scene()
    {
        mEmitter.reset();
        render::ParticleSystem::Instance()->ReleaseAtlases();
        std::filesystem::current_path(mPrevious);
    }

    render::ParticleEmitter* GetEmitter() const { return mEmitter.get(); }
    int GetParticleCount() const { return mEmitter->GetLibraryEmitter()->GetParticleCount(); }

    // One context on the back buffer drawing the effect; the number drawn.
    int Draw()
    {
        int drawn = 0;
        render::Graphics graphics(&mRender);
        graphics.DrawParticles(mEmitter.get()).Outputs(&drawn, nullptr, nullptr);
        return drawn;
    }

    bool BeginFrame() { return mRender.IsReady() && mRender.BeginFrame() == PV_OK; }
    void EndFrame()
    {
        mRender.EndFrame();
        mRender.Present();
        mRender.Execute();
        mDevice.ClearCalls();
    }

private:
    test::TempDir mDir;
    std::filesystem::path mPrevious;
    platform::FakeGraphicsDevice mDevice;
    render::DeviceRender mRender{&mDevice};
    std::unique_ptr<render::ParticleEmitter> mEmitter;
};

void PerParticle(benchmark::State& state, double particles)
{
    state.counters["particles"] = particles;
    state.counters["ns_per_particle"] = benchmark::Counter(
        particles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EmitterUpdate(benchmark::State& state)
{
    Scene scene;
    if (scene.GetEmitter() == nullptr)
    {
        state.SkipWithError("effect did not load");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.GetEmitter()->Update(kFrameSeconds));
    }
    PerParticle(state, scene.GetParticleCount());
}
BENCHMARK(BM_EmitterUpdate);

// The draw alone: the frame around it is not timed.
void BM_EmitterDraw(benchmark::State& state)
{
    Scene scene;
    if (scene.GetEmitter() == nullptr || !scene.BeginFrame())
    {
        state.SkipWithError("effect did not load");
        return;
    }
    scene.EndFrame();
    int drawn = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.BeginFrame();
        state.ResumeTiming();
        drawn = scene.Draw();
        state.PauseTiming();
        scene.EndFrame();
        state.ResumeTiming();
    }
    if (drawn != scene.GetParticleCount())
    {
        state.SkipWithError("not every particle was drawn");
    }
    PerParticle(state, drawn);
}
BENCHMARK(BM_EmitterDraw);

// A whole frame: begin, draw, end, present and playback onto the device.
void BM_EmitterDrawFrame(benchmark::State& state)
{
    Scene scene;
    if (scene.GetEmitter() == nullptr)
    {
        state.SkipWithError("effect did not load");
        return;
    }
    int drawn = 0;
    for (auto _ : state)
    {
        scene.BeginFrame();
        drawn = scene.Draw();
        scene.EndFrame();
    }
    PerParticle(state, drawn);
}
BENCHMARK(BM_EmitterDrawFrame);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    base::SingletoneBase::DestroyAll();
    return 0;
}
