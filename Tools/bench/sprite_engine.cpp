// The engine's program of sprite_bench: render::Graphics (DrawImagePart +
// Translate per sprite) over the Direct3D 9 back end on the OpenGL device,
// one frame as the application draws it.

#include "Core/App/Application.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"
#include "Platform/Win32/Window.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tools/bench/sprite_scene.h"

#include <cstring>
#include <memory>

app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace spritebench
{

namespace
{

using Clock = std::chrono::steady_clock;

// A floating-point duration keeps the fraction: 1500 us become 1.5, not 1.
double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Counts the draw calls that reach the device.
class CountingRender : public render::RenderDX9
{
public:
    PvResultEnum DoDraw(int primitive, int firstVertex, int primitiveCount) override
    {
        // Counted before forwarding, so a draw that the base class rejects is counted too.
        ++mDrawCalls;
        return RenderDX9::DoDraw(primitive, firstVertex, primitiveCount);
    }
    PvResultEnum DoDrawIndexed(int primitive, int indexSize, int firstIndex, int primitiveCount,
                               int lowestVertex, int vertexCount) override
    {
        ++mDrawCalls;
        return RenderDX9::DoDrawIndexed(primitive, indexSize, firstIndex, primitiveCount,
                                        lowestVertex, vertexCount);
    }

    int mDrawCalls = 0;
};

// Start must succeed before Run is called; the timing sums below build up over the frames of that
// run.
class EngineProgram
{
public:
    ~EngineProgram()
    {
        // The atlas goes first, while the renderer that created its texture still exists. The
        // singletons follow, and only then are the members destroyed, the renderer before the
        // window.
        mAtlas.reset();
        base::SingletoneBase::DestroyAll();
    }

    bool Start()
    {
        platform::SetSimulatedWindows(false);
        if (!mWindow.Open(L"sprite_bench", kWidth, kHeight))
        {
            return false;
        }
        render::RenderInitParam param;
        param.mWidth = kWidth;
        param.mHeight = kHeight;
        if (mRender.InitRender(&mWindow, param) != PV_OK)
        {
            return false;
        }
        const std::vector<uint32_t> atlas = MakeAtlas();
        std::unique_ptr<render::Texture> texture;
        int pixelCount = 0;
        int pitch = 0;
        void* bits = nullptr;
        // The order matters: the texture must exist before it gets its storage, and have storage
        // before it is locked. The pitch and bits are used only when all three calls succeed.
        if (mRender.CreateTexture(&texture) != PV_OK ||
            texture->CreateDynamic(kAtlasSize, kAtlasSize) != PV_OK ||
            texture->Lock(&pixelCount, &pitch, &bits) != PV_OK)
        {
            return false;
        }
        // Copied row by row because the pitch may be larger than the kAtlasSize * 4 bytes of a
        // packed row. With a 256-pixel atlas and a pitch of 1280, row 2 starts at byte 2560 of the
        // texture but at pixel 512 of the source.
        for (int y = 0; y < kAtlasSize; ++y)
        {
            std::memcpy(static_cast<uint8_t*>(bits) + y * pitch, &atlas[size_t(y * kAtlasSize)],
                        kAtlasSize * 4);
        }
        if (texture->Unlock() != PV_OK)
        {
            return false;
        }
        mAtlas = std::make_unique<render::Image>(std::move(texture));
        return true;
    }

    bool Run(const Sprites& sprites, double seconds, Measure* out)
    {
        *out = Time(seconds, [&](int frame) { DrawFrame(sprites, frame); });
        // Set after Time returns, since its result overwrites the whole of *out. The draw count is
        // that of the last frame, while the two times are averages over the timed frames.
        out->mDrawCalls = mRender.mDrawCalls;
        out->mRecordMs = mRecordMs / mTimedFrames;
        out->mExecuteMs = mExecuteMs / mTimedFrames;
        return true;
    }

private:
    // Recorded through a drawing context, then played onto the device.
    void DrawFrame(const Sprites& sprites, int frame)
    {
        const Clock::time_point start = Clock::now();
        mRender.mDrawCalls = 0;
        // A frame that cannot begin returns here and adds nothing to the sums or to mTimedFrames.
        if (!mRender.IsReady() || mRender.BeginFrame() != PV_OK)
        {
            return;
        }
        {
            // The inner scope destroys the context before EndFrame, so its destructor still runs
            // inside the frame.
            render::Graphics g(&mRender);
            g.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0);
            const float size = float(sprites.mSize);
            for (size_t i = 0; i < sprites.Count(); ++i)
            {
                // The source rectangle has the sprite's own size: a 32-pixel sprite reads a 32 x
                // 32 part of the atlas.
                g.DrawImagePart(mAtlas.get(),
                                {sprites.mSourceX[i], sprites.mSourceY[i], size, size})
                    .Translate({sprites.X(i, frame), sprites.Y(i, frame), 0.0f});
            }
        }
        mRender.EndFrame();
        mRender.Present();
        // Taken after Present, which is recorded like the draws; its cost on the device therefore
        // falls into the execute time.
        const Clock::time_point recorded = Clock::now();
        mRender.Execute();
        // Frames 0 to 2 are drawn but left out as warm-up: of frames 0 to 9, seven count.
        if (frame >= 3)
        {
            mRecordMs += Milliseconds(recorded - start);
            mExecuteMs += Milliseconds(Clock::now() - recorded);
            ++mTimedFrames;
        }
    }

    test::DisplayWindow mWindow;
    // Declared after the window so that it is destroyed before it, as InitRender was given the
    // window's address.
    CountingRender mRender;
    std::unique_ptr<render::Image> mAtlas;
    double mRecordMs = 0.0;
    double mExecuteMs = 0.0;
    int mTimedFrames = 0;
};

} // namespace

bool RunEngine(const Sprites& sprites, double seconds, Measure* out)
{
    // When Start fails, Run is skipped and *out stays untouched. Either way the program is torn
    // down before the caller gets the result.
    EngineProgram program;
    return program.Start() && program.Run(sprites, seconds, out);
}

} // namespace spritebench
