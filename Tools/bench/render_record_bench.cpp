// Cost of recording and replaying sprite quads: frames of 10,000 quads from
// one texture, drawn as the drawing context draws images (4 vertices and 6
// indices from the dynamic caches, state applied, one indexed draw each),
// recorded into the command stream and executed against the fake device.
// Prints nanoseconds per quad for recording, playback and both (median frame)
// and both for the fastest frame, the device draw calls and primitives one
// frame produces and the bytes of its command stream. Image draws take their
// indices from the 16-bit pool, whose buffers hold 10240 indices (1706 quads)
// and 1024 past the first; the 32-bit pool's 61440 match the 40960-vertex
// sprite pool, so one frame of quads fits one draw.
//
// Usage: render_record_bench [frames] [16|32]  (both index pools by default)

#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tests/Helpers/Render/SpriteQuads.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int kQuads = 10000;

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration duration)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count());
}

struct Result
{
    double mRecordNs = 0; // per quad, median frame
    double mExecuteNs = 0;
    double mTotalNs = 0;
    double mBestTotalNs = 0; // per quad, fastest frame
    int mDrawCalls = 0;
    unsigned mPrimitives = 0;
    int mStreamBytes = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool Run(bool use32BitIndices, int frames, Result* result)
{
    platform::FakeGraphicsDevice device;
    render::DeviceRender render(&device);
    if (render.Start() != PV_OK)
    {
        return false;
    }
    resource::ResourceHandle<render::ShaderTextured> shader;
    render.GetTexturedShader(&shader);
    std::unique_ptr<render::Texture> texture;
    if (render.CreateTexture(&texture) != PV_OK || texture->CreateDynamic(256, 256) != PV_OK)
    {
        return false;
    }
    render::RenderState state;
    state.mTarget = render.GetBackBufferTarget();
    state.mBlendMode = render::kBlendAlpha;
    test::SpriteQuad quad;
    quad.mShader = shader.Get();
    quad.mTexture = texture.get();
    quad.mProjection = &render.GetBackBufferProjection();
    quad.mUse32BitIndices = use32BitIndices;

    std::vector<double> record;
    std::vector<double> execute;
    std::vector<double> total;
    for (int frame = 0; frame < frames + 5; ++frame)
    {
        device.ClearCalls();
        const int drawsBefore = device.GetDrawCallCount();
        const unsigned primitivesBefore = device.GetDrawnPrimitiveCount();
        const Clock::time_point start = Clock::now();
        if (!render.IsReady() || render.BeginFrame() != PV_OK ||
            render.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0) != PV_OK)
        {
            return false;
        }
        for (int i = 0; i < kQuads; ++i)
        {
            quad.mX = float((i * 37 + frame) % 1350);
            quad.mY = float((i * 53) % 750);
            if (test::DrawSpriteQuad(render, state, quad) != PV_OK)
            {
                return false;
            }
        }
        if (render.EndFrame() != PV_OK || render.Present() != PV_OK)
        {
            return false;
        }
        const int streamBytes = render.GetCommandBuffer().GetPosition();
        const Clock::time_point recorded = Clock::now();
        if (render.Execute() != PV_OK)
        {
            return false;
        }
        const Clock::time_point executed = Clock::now();
        if (frame < 5)
        {
            continue; // warm-up: caches and buffers reach their size
        }
        record.push_back(Nanoseconds(recorded - start) / kQuads);
        execute.push_back(Nanoseconds(executed - recorded) / kQuads);
        total.push_back(Nanoseconds(executed - start) / kQuads);
        result->mDrawCalls = device.GetDrawCallCount() - drawsBefore;
        result->mPrimitives = device.GetDrawnPrimitiveCount() - primitivesBefore;
        result->mStreamBytes = streamBytes;
    }
    result->mRecordNs = Median(record);
    result->mExecuteNs = Median(execute);
    result->mTotalNs = Median(total);
    result->mBestTotalNs = *std::min_element(total.begin(), total.end());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%d sprite quads per frame, one texture, median of %d frames\n", kQuads, frames);
    std::printf("%-32s %8s %8s %8s %8s %6s %11s %7s\n", "index pool (ns per quad)", "record",
                "execute", "total", "best", "draws", "primitives", "stream");
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    for (bool use32 : {false, true})
    {
        if ((only == 16 && use32) || (only == 32 && !use32))
        {
            continue;
        }
        Result result;
        if (!Run(use32, frames, &result))
        {
            std::printf("benchmark failed\n");
            return 1;
        }
        std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %6d %11u %7d\n",
                    use32 ? "32-bit (61440 / 10240)" : "16-bit (10240 / 1024)", result.mRecordNs,
                    result.mExecuteNs, result.mTotalNs, result.mBestTotalNs, result.mDrawCalls,
                    result.mPrimitives, result.mStreamBytes);
    }
    return 0;
}
