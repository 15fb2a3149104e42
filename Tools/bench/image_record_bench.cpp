// Cost of recording image draws through a drawing context, without a GPU:
// frames of sprites drawn as sprite_bench's engine program draws them
// (DrawImagePart + Translate per sprite, one 256 x 256 texture) over the fake
// device, from BeginFrame to the end of the recorded stream. Reports nanoseconds per
// sprite; variants add a world transform that only moves (the quads are
// still written straight) and one that turns (they go vertex by vertex).

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Core/Render/Headless/DeviceRender.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

enum World
{
    kNoWorld,
    kMovingWorld,
    kTurningWorld,
};

void RecordImages(benchmark::State& state)
{
    const int sprites = int(state.range(0));
    const auto world = World(state.range(1));
    platform::FakeGraphicsDevice device;
    render::DeviceRender render(&device);
    std::unique_ptr<render::Texture> texture;
    if (render.Start() != PV_OK || render.CreateTexture(&texture) != PV_OK ||
        texture->CreateDynamic(256, 256) != PV_OK)
    {
        state.SkipWithError("the renderer did not start");
        return;
    }
    render::Image atlas(std::move(texture));
    math::Transform3D transform;
    transform.Translate(3.0f, 4.0f, 0.0f);
    if (world == kTurningWorld)
    {
        transform.Rotate(0.0f, 0.0f, 0.1f);
    }
    int frame = 0;
    for (auto _ : state)
    {
        device.ClearCalls();
        if (!render.IsReady() || render.BeginFrame() != PV_OK)
        {
            state.SkipWithError("no frame");
            return;
        }
        {
            render::Graphics g(&render);
            g.mWorldTransform = world == kNoWorld ? nullptr : &transform;
            g.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0);
            for (int i = 0; i < sprites; ++i)
            {
                const float cell = float((i * 7) % 64);
                g.DrawImagePart(&atlas, {cell * 4.0f, cell * 2.0f, 2.0f, 2.0f})
                    .Translate({float((i * 37 + frame) % 1350), float((i * 53) % 750), 0.0f});
            }
        }
        render.EndFrame();
        render.Present();
        // Playing onto the fake device checks every index: not what is timed.
        state.PauseTiming();
        render.Execute();
        state.ResumeTiming();
        ++frame;
    }
    state.counters["ns per sprite"] =
        benchmark::Counter(double(state.iterations()) * sprites,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(RecordImages)
    ->ArgNames({"sprites", "world"})
    ->Args({10000, kNoWorld})
    ->Args({200000, kNoWorld})
    ->Args({10000, kMovingWorld})
    ->Args({10000, kTurningWorld})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
