// Sprite throughput in a 1366 x 768 window: alpha-blended sprites from one
// 256 x 256 atlas at positions that move every frame, drawn three ways in one
// run:
//   engine  render::Graphics (DrawImagePart + Translate per sprite) over the
//           Direct3D 9 back end on the OpenGL device;
//   SDL     SDL2's own SDL_Renderer (opengl driver, batching on), one
//           SDL_RenderCopyF per sprite;
//   bound   a plain OpenGL 3.3 program that writes the same 32-byte vertices
//           (4 per sprite) into one mapped vertex buffer per frame and draws
//           them with one glDrawElements over a static index buffer.
// Two scenes: 32 x 32 sprites (fill-rate bound on a software rasteriser) and
// 2 x 2 sprites (submission bound). Prints frames per second of each and the
// engine's device draw calls per frame. No vertical synchronisation.
//
// Run under Xvfb with llvmpipe, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./sprite_bench [seconds per case]

#include "Core/App/Application.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Texture.h"
#include "Platform/Win32/Window.h"
#include "Platform/Win32/WindowSdl.h"
#include "Tests/Helpers/Render/DisplayWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace
{

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kAtlasSize = 256;
constexpr int kCell = 32;

using Clock = std::chrono::steady_clock;

// 8 x 8 cells of soft discs in different colours; alpha falls off to the rim.
std::vector<uint32_t> MakeAtlas()
{
    std::vector<uint32_t> pixels(kAtlasSize * kAtlasSize);
    for (int y = 0; y < kAtlasSize; ++y)
    {
        for (int x = 0; x < kAtlasSize; ++x)
        {
            const int cell = (y / kCell) * 8 + x / kCell;
            const float dx = float(x % kCell) - 15.5f;
            const float dy = float(y % kCell) - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            const uint32_t alpha = d >= 1.0f ? 0u : uint32_t(255.0f * (1.0f - d * d));
            const uint32_t r = uint32_t(64 + cell * 3) & 255;
            const uint32_t g = uint32_t(255 - cell * 2) & 255;
            const uint32_t b = uint32_t(cell * 4) & 255;
            pixels[size_t(y * kAtlasSize + x)] = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

struct Scene
{
    int mSize;
    int mCount;
};

// Start positions, velocities and atlas cells, the same for every runner.
struct Sprites
{
    explicit Sprites(const Scene& scene) : mSize(scene.mSize)
    {
        uint32_t seed = 12345;
        auto next = [&seed]
        {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        const float spanX = float(kWidth - mSize);
        const float spanY = float(kHeight - mSize);
        for (int i = 0; i < scene.mCount; ++i)
        {
            mX0.push_back(next() * spanX);
            mY0.push_back(next() * spanY);
            mVx.push_back(next() * 6.0f - 3.0f);
            mVy.push_back(next() * 6.0f - 3.0f);
            const int cell = int(next() * 64.0f) & 63;
            // Small sprites take the middle of their cell's disc.
            const int inset = mSize < kCell ? (kCell - mSize) / 2 : 0;
            mSourceX.push_back(float((cell % 8) * kCell + inset));
            mSourceY.push_back(float((cell / 8) * kCell + inset));
        }
    }

    // Position of sprite i in frame f, wrapped into the window.
    float X(size_t i, int frame) const { return Wrap(mX0[i] + mVx[i] * float(frame), kWidth); }
    float Y(size_t i, int frame) const { return Wrap(mY0[i] + mVy[i] * float(frame), kHeight); }
    size_t Count() const { return mX0.size(); }

    float Wrap(float v, int extent) const
    {
        const float span = float(extent - mSize);
        v = std::fmod(v, span);
        return v < 0.0f ? v + span : v;
    }

    int mSize;
    std::vector<float> mX0, mY0, mVx, mVy, mSourceX, mSourceY;
};

struct Measure
{
    double mFps = 0.0;
    int mDrawCalls = -1;
    // Engine only: milliseconds per frame spent recording the frame and
    // playing it onto the device (Execute, the present included).
    double mRecordMs = 0.0;
    double mExecuteMs = 0.0;
};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Runs frames until `seconds` have passed (after three warm-up frames, at
// least five frames).
Measure Time(double seconds, const std::function<void(int frame)>& frame)
{
    for (int i = 0; i < 3; ++i)
    {
        frame(i);
    }
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds || frames < 5)
    {
        frame(3 + frames);
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    Measure measure;
    measure.mFps = double(frames) / elapsed;
    return measure;
}

// Maps the window and unmaps the others.
void ShowOnly(SDL_Window* shown, const std::vector<SDL_Window*>& windows)
{
    for (SDL_Window* window : windows)
    {
        if (window != nullptr && window != shown)
        {
            SDL_HideWindow(window);
        }
    }
    SDL_ShowWindow(shown);
    SDL_PumpEvents();
}

// ---------------------------------------------------------------- engine

// Counts the draw calls that reach the device.
class CountingRender : public render::RenderDX9
{
public:
    PvResultEnum DoDraw(int primitive, int firstVertex, int primitiveCount) override
    {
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

class EngineRunner
{
public:
    bool Start(const std::vector<uint32_t>& atlas)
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
        std::unique_ptr<render::Texture> texture;
        int pixelCount = 0;
        int pitch = 0;
        void* bits = nullptr;
        if (mRender.CreateTexture(&texture) != PV_OK ||
            texture->CreateDynamic(kAtlasSize, kAtlasSize) != PV_OK ||
            texture->Lock(&pixelCount, &pitch, &bits) != PV_OK)
        {
            return false;
        }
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

    Measure Run(const Sprites& sprites, double seconds)
    {
        mRecordMs = mExecuteMs = 0.0;
        mTimedFrames = 0;
        Measure measure = Time(seconds, [&](int frame) { DrawFrame(sprites, frame); });
        measure.mDrawCalls = mRender.mDrawCalls;
        measure.mRecordMs = mRecordMs / mTimedFrames;
        measure.mExecuteMs = mExecuteMs / mTimedFrames;
        return measure;
    }

    // One frame as the application draws it: recorded through a drawing
    // context, then played onto the device.
    void DrawFrame(const Sprites& sprites, int frame)
    {
        const Clock::time_point start = Clock::now();
        mRender.mDrawCalls = 0;
        if (!mRender.IsReady() || mRender.BeginFrame() != PV_OK)
        {
            return;
        }
        {
            render::Graphics g(&mRender);
            g.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0);
            const float size = float(sprites.mSize);
            for (size_t i = 0; i < sprites.Count(); ++i)
            {
                g.DrawImagePart(mAtlas.get(),
                                {sprites.mSourceX[i], sprites.mSourceY[i], size, size})
                    .Translate({sprites.X(i, frame), sprites.Y(i, frame), 0.0f});
            }
        }
        mRender.EndFrame();
        mRender.Present();
        const Clock::time_point recorded = Clock::now();
        mRender.Execute();
        if (frame >= 3)
        {
            mRecordMs += Milliseconds(recorded - start);
            mExecuteMs += Milliseconds(Clock::now() - recorded);
            ++mTimedFrames;
        }
    }

    void Stop()
    {
        mAtlas.reset();
        base::SingletoneBase::DestroyAll();
    }

    SDL_Window* GetWindow() const { return platform::GetSdlWindow(mWindow.GetHandle()); }

private:
    test::DisplayWindow mWindow;
    CountingRender mRender;
    std::unique_ptr<render::Image> mAtlas;
    double mRecordMs = 0.0;
    double mExecuteMs = 0.0;
    int mTimedFrames = 0;
};

// ---------------------------------------------------------------- SDL_Renderer

class SdlRunner
{
public:
    bool Start(const std::vector<uint32_t>& atlas)
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        mWindow = SDL_CreateWindow("sprite_bench SDL", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        if (mWindow == nullptr)
        {
            return false;
        }
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (mRenderer == nullptr)
        {
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(mRenderer, &info) == 0)
        {
            mDriver = info.name;
        }
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kAtlasSize, kAtlasSize);
        return mTexture != nullptr &&
               SDL_UpdateTexture(mTexture, nullptr, atlas.data(), kAtlasSize * 4) == 0 &&
               SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND) == 0;
    }

    Measure Run(const Sprites& sprites, double seconds)
    {
        const int size = sprites.mSize;
        return Time(seconds,
                    [&](int frame)
                    {
                        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
                        SDL_RenderClear(mRenderer);
                        for (size_t i = 0; i < sprites.Count(); ++i)
                        {
                            const SDL_Rect source{int(sprites.mSourceX[i]),
                                                  int(sprites.mSourceY[i]), size, size};
                            const SDL_FRect dest{sprites.X(i, frame), sprites.Y(i, frame),
                                                 float(size), float(size)};
                            SDL_RenderCopyF(mRenderer, mTexture, &source, &dest);
                        }
                        SDL_RenderPresent(mRenderer);
                    });
    }

    void Stop()
    {
        SDL_DestroyTexture(mTexture);
        SDL_DestroyRenderer(mRenderer);
        SDL_DestroyWindow(mWindow);
    }

    const std::string& GetDriver() const { return mDriver; }
    SDL_Window* GetWindow() const { return mWindow; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::string mDriver = "?";
};

// ---------------------------------------------------------------- plain OpenGL

struct BoundVertex
{
    float x, y, z, w;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(BoundVertex) == 32);

const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main()
{
    gl_Position = uProjection * aPosition;
    vColor = aColor;
    vUv = aUv;
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, vUv) * vColor;
}
)";

GLuint Compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

class GlRunner
{
public:
    bool Start(const std::vector<uint32_t>& atlas, int maxSprites)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mWindow = SDL_CreateWindow("sprite_bench GL", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        if (mWindow == nullptr)
        {
            return false;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr)
        {
            return false;
        }
        SDL_GL_SetSwapInterval(0);

        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
        if (vertex == 0 || fragment == 0)
        {
            return false;
        }
        mProgram = glCreateProgram();
        glAttachShader(mProgram, vertex);
        glAttachShader(mProgram, fragment);
        glLinkProgram(mProgram);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glUseProgram(mProgram);
        // Design pixels with y down to clip space (column-major).
        const float projection[16] = {
            2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(mProgram, "uProjection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(mProgram, "uTexture"), 0);

        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, atlas.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        glGenVertexArrays(1, &mArray);
        glBindVertexArray(mArray);
        glGenBuffers(1, &mVertices);
        glBindBuffer(GL_ARRAY_BUFFER, mVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(maxSprites) * 4 * sizeof(BoundVertex), nullptr,
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BoundVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BoundVertex),
                              reinterpret_cast<void*>(offsetof(BoundVertex, diffuse)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BoundVertex),
                              reinterpret_cast<void*>(offsetof(BoundVertex, u)));
        std::vector<uint32_t> indices(size_t(maxSprites) * 6);
        for (uint32_t quad = 0; quad < uint32_t(maxSprites); ++quad)
        {
            const uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i)
            {
                indices[quad * 6 + uint32_t(i)] = quad * 4 + corners[i];
            }
        }
        glGenBuffers(1, &mIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        mRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return glGetError() == GL_NO_ERROR;
    }

    Measure Run(const Sprites& sprites, double seconds)
    {
        const float size = float(sprites.mSize);
        const GLsizeiptr bytes = GLsizeiptr(sprites.Count()) * 4 * sizeof(BoundVertex);
        return Time(seconds,
                    [&](int frame)
                    {
                        SDL_GL_MakeCurrent(mWindow, mContext);
                        glClear(GL_COLOR_BUFFER_BIT);
                        if (sprites.Count() == 0)
                        {
                            SDL_GL_SwapWindow(mWindow);
                            return;
                        }
                        auto* v = static_cast<BoundVertex*>(
                            glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes,
                                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
                        for (size_t i = 0; i < sprites.Count(); ++i, v += 4)
                        {
                            const float l = sprites.X(i, frame);
                            const float t = sprites.Y(i, frame);
                            const float u0 = sprites.mSourceX[i] / kAtlasSize;
                            const float v0 = sprites.mSourceY[i] / kAtlasSize;
                            const float u1 = u0 + size / kAtlasSize;
                            const float v1 = v0 + size / kAtlasSize;
                            v[0] = {l, t, 0, 1, 0xFFFFFFFFu, 0, u0, v0};
                            v[1] = {l + size, t, 0, 1, 0xFFFFFFFFu, 0, u1, v0};
                            v[2] = {l + size, t + size, 0, 1, 0xFFFFFFFFu, 0, u1, v1};
                            v[3] = {l, t + size, 0, 1, 0xFFFFFFFFu, 0, u0, v1};
                        }
                        glUnmapBuffer(GL_ARRAY_BUFFER);
                        glDrawElements(GL_TRIANGLES, GLsizei(sprites.Count() * 6), GL_UNSIGNED_INT,
                                       nullptr);
                        SDL_GL_SwapWindow(mWindow);
                    });
    }

    void Stop()
    {
        glDeleteBuffers(1, &mIndices);
        glDeleteBuffers(1, &mVertices);
        glDeleteVertexArrays(1, &mArray);
        glDeleteTextures(1, &mTexture);
        glDeleteProgram(mProgram);
        SDL_GL_DeleteContext(mContext);
        SDL_DestroyWindow(mWindow);
    }

    const std::string& GetRenderer() const { return mRenderer; }
    SDL_Window* GetWindow() const { return mWindow; }

private:
    std::string mRenderer;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GLuint mProgram = 0;
    GLuint mTexture = 0;
    GLuint mArray = 0;
    GLuint mVertices = 0;
    GLuint mIndices = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    // Optional: one runner ("engine", "sdl", "gl") and one case (0 to 6), for
    // profiling.
    const std::string only = argc > 2 ? argv[2] : "";
    const int onlyCase = argc > 3 ? std::atoi(argv[3]) : -1;
    // The empty frame first: what clearing and presenting cost alone.
    const Scene scenes[] = {{32, 0},    {32, 1000}, {32, 10000}, {32, 50000},
                            {2, 10000}, {2, 50000}, {2, 200000}};
    const size_t caseCount = std::size(scenes);
    auto wanted = [&](size_t i) { return onlyCase < 0 || size_t(onlyCase) == i; };
    auto runs = [&](const char* name) { return only.empty() || only == name; };
    const std::vector<uint32_t> atlas = MakeAtlas();

    // All three stay open, and each case runs them in turn for a few rounds,
    // keeping the best round of each: on a shared machine the load changes
    // between rounds, not between the three of one round.
    EngineRunner engineRunner;
    if (runs("engine") && !engineRunner.Start(atlas))
    {
        std::fprintf(stderr, "sprite_bench: the engine renderer did not start\n");
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "sprite_bench: %s\n", SDL_GetError());
        return 1;
    }
    SdlRunner sdlRunner;
    if (runs("sdl") && !sdlRunner.Start(atlas))
    {
        std::fprintf(stderr, "sprite_bench: SDL_Renderer did not start: %s\n", SDL_GetError());
        return 1;
    }
    GlRunner glRunner;
    if (runs("gl") && !glRunner.Start(atlas, 200000))
    {
        std::fprintf(stderr, "sprite_bench: the OpenGL program did not start\n");
        return 1;
    }

    // Only the window being measured is mapped: a covered window would have
    // less to present.
    const std::vector<SDL_Window*> windows = {runs("engine") ? engineRunner.GetWindow() : nullptr,
                                              sdlRunner.GetWindow(), glRunner.GetWindow()};

    constexpr int kRounds = 3;
    std::vector<Measure> engine(caseCount), sdl(caseCount), bound(caseCount);
    auto keepBest = [](Measure* best, const Measure& measure)
    {
        if (measure.mFps > best->mFps)
        {
            *best = measure;
        }
    };
    for (size_t i = 0; i < caseCount; ++i)
    {
        if (!wanted(i))
        {
            continue;
        }
        const Sprites sprites(scenes[i]);
        for (int round = 0; round < kRounds; ++round)
        {
            if (runs("engine"))
            {
                ShowOnly(engineRunner.GetWindow(), windows);
                keepBest(&engine[i], engineRunner.Run(sprites, seconds / kRounds));
            }
            if (runs("sdl"))
            {
                ShowOnly(sdlRunner.GetWindow(), windows);
                keepBest(&sdl[i], sdlRunner.Run(sprites, seconds / kRounds));
            }
            if (runs("gl"))
            {
                ShowOnly(glRunner.GetWindow(), windows);
                keepBest(&bound[i], glRunner.Run(sprites, seconds / kRounds));
            }
        }
    }
    const std::string driver = sdlRunner.GetDriver();
    const std::string renderer = glRunner.GetRenderer();
    if (runs("gl"))
    {
        glRunner.Stop();
    }
    if (runs("sdl"))
    {
        sdlRunner.Stop();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (runs("engine"))
    {
        engineRunner.Stop();
    }

    std::printf("OpenGL renderer: %s; SDL_Renderer driver: %s\n", renderer.c_str(), driver.c_str());
    std::printf("%-7s %7s | %10s %6s %9s %9s | %8s | %8s | %9s %9s\n", "sprite", "N", "engine fps",
                "draws", "record ms", "exec ms", "SDL fps", "GL fps", "vs SDL", "vs bound");
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    for (size_t i = 0; i < caseCount; ++i)
    {
        if (!wanted(i))
        {
            continue;
        }
        const Measure& e = engine[i];
        std::printf("%2dx%-4d %7d | %10.2f %6d %9.2f %9.2f | %8.2f | %8.2f | %8.2fx %8.2fx\n",
                    scenes[i].mSize, scenes[i].mSize, scenes[i].mCount, e.mFps, e.mDrawCalls,
                    e.mRecordMs, e.mExecuteMs, sdl[i].mFps, bound[i].mFps,
                    ratio(e.mFps, sdl[i].mFps), ratio(e.mFps, bound[i].mFps));
    }
    return 0;
}
