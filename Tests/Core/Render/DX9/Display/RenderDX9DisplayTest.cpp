// The Direct3D 9 back end on the OpenGL device in a real window on the X
// display the tests run under (Xvfb with llvmpipe in CI), reading pixels back
// from the target. Every test runs twice: with the back buffer drawn straight
// into the window's framebuffer, and kept off the window in memory of its own
// (a lockable back buffer). Skipped when there is no display at all.

#include "Core/App/Application.h"
#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Platform/Win32/Window.h"
#include "Platform/Win32/WindowSdl.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tests/Helpers/Render/SpriteQuads.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace
{

constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Texel (x, y) of a test picture: red and green count the column and row, so
// that every texel differs and a shift or a flip shows.
uint32_t Gradient(int x, int y)
{
    return 0xFF000000u | (uint32_t(x * 16) << 16) | (uint32_t(y * 16) << 8) | 0x40u;
}

bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 255);
        const int e = int((expected >> shift) & 255);
        if (std::abs(a - e) > tolerance)
        {
            return false;
        }
    }
    return true;
}

// The parameter: the back buffer is lockable, so off the window.
class RenderDX9Display : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!test::UseRealDisplay(mFolder.Folder()))
        {
            GTEST_SKIP() << "no X display";
        }
        ASSERT_TRUE(mWindow.Open(L"RenderDX9DisplayTest", kWidth, kHeight));
        platform::SetLockableBackBuffer(GetParam());
        Start();
        ASSERT_EQ(platform::DrawsToWindow(*mRender->GetDevice()), !GetParam());
    }

    void TearDown() override
    {
        Stop();
        platform::SetLockableBackBuffer(false);
        platform::SetIgnoreS3tc(false);
        render::SetShaderTextReader(nullptr);
        base::SingletoneBase::DestroyAll();
    }

    void Start()
    {
        mRender = std::make_unique<render::RenderDX9>();
        render::RenderInitParam param;
        param.mWidth = kWidth;
        param.mHeight = kHeight;
        ASSERT_EQ(mRender->InitRender(&mWindow, param), PV_OK);
        mRender->GetGeomShader(&mGeom);
        mRender->GetTexturedShader(&mTextured);
        mRender->GetTintShader(&mTint);
        mState = render::RenderState();
        mState.mTarget = mRender->GetBackBufferTarget();
        mState.mBlendMode = render::kBlendOpaque;
    }

    void Stop()
    {
        mTextures.clear();
        mGeom = resource::ResourceHandle<render::Shader>();
        mTextured = resource::ResourceHandle<render::ShaderTextured>();
        mTint = resource::ResourceHandle<render::ShaderTextured>();
        mRender.reset();
    }

    // A managed 32-bit texture of the picture.
    render::TextureDX9* MakeTexture(int width, int height,
                                    const std::function<uint32_t(int, int)>& texel)
    {
        auto texture = std::make_unique<render::TextureDX9>(mRender.get());
        EXPECT_EQ(texture->CreateManaged(width, height, 1, 0), PV_OK);
        int pitch = 0;
        void* bits = nullptr;
        EXPECT_EQ(texture->LockLevel0(&pitch, &bits), PV_OK);
        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
            for (int x = 0; x < width; ++x)
            {
                row[x] = texel(x, y);
            }
        }
        EXPECT_EQ(texture->UnlockLevel0(), PV_OK);
        mTextures.push_back(std::move(texture));
        return mTextures.back().get();
    }

    render::TextureDX9* MakeRenderTarget(int width, int height)
    {
        auto texture = std::make_unique<render::TextureDX9>(mRender.get());
        EXPECT_EQ(texture->CreateRenderTarget(width, height), PV_OK);
        mTextures.push_back(std::move(texture));
        return mTextures.back().get();
    }

    // One frame into the state's target, presented only when asked, so that
    // the target can be read afterwards.
    void Frame(uint32_t clear, const std::function<void()>& draws, bool present = false)
    {
        ASSERT_TRUE(mRender->IsReady());
        ASSERT_EQ(mRender->BeginFrame(), PV_OK);
        mRender->SetTarget(mState.mTarget);
        ASSERT_EQ(mRender->Clear(render::kClearColor, render::Color(clear), 1.0f, 0), PV_OK);
        draws();
        ASSERT_EQ(mRender->EndFrame(), PV_OK);
        if (present)
        {
            ASSERT_EQ(mRender->Present(), PV_OK);
        }
        ASSERT_EQ(mRender->Execute(), PV_OK);
    }

    void Quad(const render::Texture* texture, float x, float y, float size,
              render::ShaderTextured* shader = nullptr, const math::Matrix4* projection = nullptr)
    {
        test::SpriteQuad quad;
        quad.mShader = shader != nullptr ? shader : mTextured.Get();
        quad.mTexture = texture;
        quad.mProjection = projection != nullptr ? projection : &mRender->GetBackBufferProjection();
        quad.mX = x;
        quad.mY = y;
        quad.mSize = size;
        quad.mDiffuse = mDiffuse;
        quad.mSpecular = mSpecular;
        quad.mUse32BitIndices = mUse32BitIndices;
        ASSERT_EQ(test::DrawSpriteQuad(*mRender, mState, quad), PV_OK);
    }

    // A rectangle of the geometry shader: two triangles of a plain draw, turning
    // clockwise on the screen unless told otherwise.
    void Rectangle(float x, float y, float width, float height, uint32_t color,
                   bool counterClockwise = false)
    {
        auto* cache = mRender->GetVertexCache<render::SVertexGeom>();
        void* bits = nullptr;
        render::BufferAllocation allocation;
        ASSERT_EQ(cache->Allocate(6, &bits, &allocation), PV_OK);
        const float l = x - 0.5f;
        const float t = y - 0.5f;
        const float r = l + width;
        const float b = t + height;
        auto* v = static_cast<render::SVertexGeom*>(bits);
        v[0] = {l, t, 0, color};
        v[1] = {r, t, 0, color};
        v[2] = {r, b, 0, color};
        v[3] = {l, t, 0, color};
        v[4] = {r, b, 0, color};
        v[5] = {l, b, 0, color};
        if (counterClockwise)
        {
            std::swap(v[1], v[2]);
            std::swap(v[4], v[5]);
        }
        mState.mShaderImpl = mGeom->GetImpl();
        mState.mVertexBuffer = allocation.mBuffer->GetVertexImpl();
        ASSERT_EQ(mRender->ApplyRenderState(&mState, true), PV_OK);
        mGeom->SetProjection(&mRender->GetBackBufferProjection());
        ASSERT_EQ(mRender->Draw(render::kPrimitiveTriangleList, allocation.mFirst, 2), PV_OK);
    }

    std::vector<uint32_t> Read(int x, int y, int width, int height)
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(
            platform::ReadRenderTargetPixels(*mRender->GetDevice(), x, y, width, height, &pixels));
        return pixels;
    }
    uint32_t Pixel(int x, int y) { return Read(x, y, 1, 1).at(0); }

    test::TempDir mFolder;
    test::DisplayWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
    resource::ResourceHandle<render::Shader> mGeom;
    resource::ResourceHandle<render::ShaderTextured> mTextured;
    resource::ResourceHandle<render::ShaderTextured> mTint;
    std::vector<std::unique_ptr<render::TextureDX9>> mTextures;
    render::RenderState mState;
    uint32_t mDiffuse = kWhite;
    uint32_t mSpecular = 0x000000FFu;
    bool mUse32BitIndices = false;
};

TEST_P(RenderDX9Display, CapabilitiesComeFromTheContext)
{
    const render::RenderCaps& caps = mRender->GetCaps();
    EXPECT_GE(caps.mMaxTextureWidth, 2048u);
    EXPECT_EQ(caps.mMaxTextureWidth, caps.mMaxTextureHeight);
    EXPECT_GT(caps.mMaxVertexIndex, 0xFFFFu);
    EXPECT_TRUE(caps.mScissorTest);
    EXPECT_TRUE(caps.mVertexShader20);
    EXPECT_TRUE(caps.mPixelShader20);
    EXPECT_FALSE(caps.mDxt2);
    EXPECT_EQ(caps.mDxt1, caps.mDxt5);
}

// The half-pixel offset of the image draws meets the device's pixel centres:
// every texel lands on exactly one pixel, unblurred, with 16- and 32-bit
// indices alike.
TEST_P(RenderDX9Display, ATexturedQuadLandsOnExactPixels)
{
    const render::TextureDX9* texture = MakeTexture(16, 16, Gradient);
    Frame(kBlack,
          [&]
          {
              Quad(texture, 8, 4, 16);
              mUse32BitIndices = true;
              Quad(texture, 40, 60, 16);
          });
    for (const auto& origin : {std::pair{8, 4}, std::pair{40, 60}})
    {
        const std::vector<uint32_t> pixels = Read(origin.first - 1, origin.second - 1, 18, 18);
        for (int y = 0; y < 18; ++y)
        {
            for (int x = 0; x < 18; ++x)
            {
                const bool inside = x >= 1 && x <= 16 && y >= 1 && y <= 16;
                const uint32_t expected = inside ? Gradient(x - 1, y - 1) : kBlack;
                ASSERT_EQ(pixels[size_t(y * 18 + x)], expected)
                    << "quad at " << origin.first << "," << origin.second << " pixel " << x - 1
                    << "," << y - 1;
            }
        }
    }
}

// A render target holds its picture the same way up as the back buffer, and
// drawn onto the back buffer it shows the same way up again.
TEST_P(RenderDX9Display, ARenderTargetKeepsItsOrientation)
{
    const render::TextureDX9* picture = MakeTexture(16, 16, Gradient);
    render::TextureDX9* target = MakeRenderTarget(32, 32);
    math::Matrix4 targetProjection(true);
    mRender->MakeOrthoProjection(32, 32, false, &targetProjection);

    mState.mTarget = render::TargetRecord{target};
    Frame(kBlack, [&] { Quad(picture, 0, 0, 16, nullptr, &targetProjection); });
    EXPECT_EQ(Pixel(0, 0), Gradient(0, 0));
    EXPECT_EQ(Pixel(15, 0), Gradient(15, 0));
    EXPECT_EQ(Pixel(0, 15), Gradient(0, 15));
    EXPECT_EQ(Pixel(16, 16), kBlack);

    mState.mTarget = mRender->GetBackBufferTarget();
    Frame(kBlack, [&] { Quad(target, 50, 20, 32); });
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            ASSERT_EQ(Pixel(50 + x, 20 + y), Gradient(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(50 + 20, 20 + 20), kBlack);
}

TEST_P(RenderDX9Display, TheScissorRectangleClipsInTargetPixels)
{
    const render::TextureDX9* white = MakeTexture(4, 4, [](int, int) { return kWhite; });
    mState.mScissorOn = true;
    const float rect[4] = {10, 10, 20, 16};
    std::copy(std::begin(rect), std::end(rect), mState.mScissorRect);
    Frame(kBlack, [&] { Quad(white, 0, 0, 64); });
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(29, 25), kWhite);
    EXPECT_EQ(Pixel(9, 10), kBlack);
    EXPECT_EQ(Pixel(10, 9), kBlack);
    EXPECT_EQ(Pixel(30, 25), kBlack);
    EXPECT_EQ(Pixel(29, 26), kBlack);

    // Clears keep within the scissor rectangle; a target change resets the
    // rectangle to the whole target.
    platform::GraphicsDevice& device = *mRender->GetDevice();
    std::unique_ptr<platform::GpuSurface> backBuffer;
    ASSERT_EQ(device.GetBackBuffer(&backBuffer), platform::DeviceResult::Ok);
    device.SetScissorRect(platform::ScissorRect{0, 0, 4, 4});
    ASSERT_EQ(device.Clear(platform::kClearTarget, 0xFF00FF00u, 1.0f, 0),
              platform::DeviceResult::Ok);
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(4, 3), kBlack);
    ASSERT_EQ(device.SetRenderTarget(0, backBuffer.get()), platform::DeviceResult::Ok);
    ASSERT_EQ(device.Clear(platform::kClearTarget, 0xFF0000FFu, 1.0f, 0),
              platform::DeviceResult::Ok);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFF0000FFu);
}

// Half-transparent red over blue; the back buffer has no alpha. Alpha itself
// blends by (one, one) of its own, which a render target shows.
TEST_P(RenderDX9Display, BlendModesMixAsTheyShould)
{
    struct Case
    {
        int mMode;
        uint32_t mExpected;
    };
    const Case cases[] = {
        {render::kBlendOpaque, 0xFFFF0000u},
        {render::kBlendAlpha, 0xFF80007Fu},
        {render::kBlendAdditive, 0xFF8000FFu},
    };
    const render::TextureDX9* red = MakeTexture(4, 4, [](int, int) { return 0x80FF0000u; });
    for (const Case& c : cases)
    {
        mState.mBlendMode = c.mMode;
        Frame(0xFF0000FFu, [&] { Quad(red, 0, 0, 8); });
        EXPECT_TRUE(Near(Pixel(2, 2), c.mExpected, 1)) << c.mMode << " " << std::hex << Pixel(2, 2);
    }

    render::TextureDX9* target = MakeRenderTarget(16, 16);
    math::Matrix4 targetProjection(true);
    mRender->MakeOrthoProjection(16, 16, false, &targetProjection);
    mState.mTarget = render::TargetRecord{target};
    mState.mBlendMode = render::kBlendAlpha;
    Frame(0x400000FFu, [&] { Quad(red, 0, 0, 8, nullptr, &targetProjection); });
    EXPECT_TRUE(Near(Pixel(2, 2), 0xC080007Fu, 1)) << std::hex << Pixel(2, 2);
}

TEST_P(RenderDX9Display, TheGeometryAndTintShadersDraw)
{
    Frame(kBlack, [&] { Rectangle(4, 6, 10, 5, 0xFF20C040u); });
    EXPECT_EQ(Pixel(4, 6), 0xFF20C040u);
    EXPECT_EQ(Pixel(13, 10), 0xFF20C040u);
    EXPECT_EQ(Pixel(14, 10), kBlack);
    EXPECT_EQ(Pixel(13, 11), kBlack);
    // Counter-clockwise triangles are culled, as the device defaults say.
    Frame(kBlack, [&] { Rectangle(4, 6, 10, 5, 0xFF20C040u, true); });
    EXPECT_EQ(Pixel(8, 8), kBlack);

    // Tint 1 takes the vertex colour, tint 0 the texture; alpha multiplies.
    const render::TextureDX9* red = MakeTexture(4, 4, [](int, int) { return 0xFFFF0000u; });
    mDiffuse = 0xFF00FF00u;
    mSpecular = render::TintToSpecular(1.0f);
    Frame(kBlack, [&] { Quad(red, 0, 0, 8, mTint.Get()); });
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    mSpecular = render::TintToSpecular(0.0f);
    Frame(kBlack, [&] { Quad(red, 0, 0, 8, mTint.Get()); });
    EXPECT_EQ(Pixel(3, 3), 0xFFFF0000u);
}

// A shader with a pixel constant of its own, as the game's file shaders have.
class ScaledShader : public render::ShaderTextured
{
public:
    void Release() override { resource::ResourceManager::Instance()->Release(this); }
    PvResultEnum InitVariables() override
    {
        if (PvResultEnum result = mImpl->CreateVariable("Scale", render::kProgramPixel, &mScale);
            result != PV_OK)
        {
            return result;
        }
        return ShaderTextured::InitVariables();
    }
    render::ShaderVector4Variable* mScale = nullptr;
};

TEST_P(RenderDX9Display, AFileShaderPairCompilesAndDraws)
{
    const std::string folder = mFolder.Folder() + "Shaders/Scaled/";
    mFolder.WriteFile("Shaders/Scaled/VS.hlsl", "float4x4 Proj;\n"
                                                "struct VS_OUTPUT { float4 p : POSITION; "
                                                "float2 uv : TEXCOORD0; };\n"
                                                "VS_OUTPUT vertex_shader(float4 p : POSITION, "
                                                "float2 uv : TEXCOORD0)\n"
                                                "{ VS_OUTPUT o; o.p = mul(p, Proj); o.uv = uv; "
                                                "return o; }\n");
    mFolder.WriteFile("Shaders/Scaled/PS.hlsl",
                      "sampler2D TextureSampler : register(s0) = sampler_state\n"
                      "{\n    MinFilter = POINT;\n};\n"
                      "float4 Scale : register(c2);\n"
                      "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0\n"
                      "{ return tex2D(TextureSampler, uv) * Scale; }\n");
    render::SetShaderTextReader(
        [](const std::wstring& path, std::string* text)
        {
            std::ifstream file(base::ToNarrowString(path, base::StringEncoding::Utf8));
            if (!file)
            {
                return PV_FAIL;
            }
            text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return PV_OK;
        });
    resource::ResourceHandle<ScaledShader> shader =
        resource::ResourceManager::Instance()->Get<ScaledShader>(
            base::ToWideString(folder, base::StringEncoding::Utf8));
    ASSERT_NE(shader.Get(), nullptr);
    ASSERT_EQ(shader->SetRender(mRender.get()), PV_OK);
    ASSERT_EQ(shader->Load(), PV_OK);
    ASSERT_TRUE(shader->mScale->GetImpl()->HasConstant());

    const render::TextureDX9* white = MakeTexture(4, 4, [](int, int) { return kWhite; });
    shader->mScale->SetValue(math::Point4{1.0f, 0.5f, 0.0f, 1.0f});
    shader->mScale->SetChanged(true);
    Frame(kBlack,
          [&]
          {
              Quad(white, 0, 0, 8, shader.Get());
              // The built-in shader in between, then the file shader again.
              Quad(white, 20, 0, 8);
              Quad(white, 40, 0, 8, shader.Get());
          });
    EXPECT_TRUE(Near(Pixel(3, 3), 0xFFFF8000u, 1)) << std::hex << Pixel(3, 3);
    EXPECT_EQ(Pixel(23, 3), kWhite);
    EXPECT_TRUE(Near(Pixel(43, 3), 0xFFFF8000u, 1)) << std::hex << Pixel(43, 3);
    shader = resource::ResourceHandle<ScaledShader>();
}

// One DXT1 block of two colours: the left half c0 (red), the right half c1
// (blue), whether the driver decodes the blocks or the device does.
TEST_P(RenderDX9Display, DxtTexturesDrawWithAndWithoutS3tc)
{
    for (bool ignore : {false, true})
    {
        if (ignore)
        {
            Stop();
            platform::SetIgnoreS3tc(true);
            Start();
            EXPECT_FALSE(mRender->GetCaps().mDxt1);
        }
        auto texture = std::make_unique<render::TextureDX9>(mRender.get());
        ASSERT_EQ(texture->CreateManaged(4, 4, 1, 1), PV_OK);
        int pitch = 0;
        void* bits = nullptr;
        ASSERT_EQ(texture->LockLevel0(&pitch, &bits), PV_OK);
        EXPECT_EQ(pitch, 8);
        // c0 = red (0xF800), c1 = blue (0x001F); indices: columns 0, 1 -> 0, 2, 3 -> 1.
        const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50};
        std::copy(std::begin(block), std::end(block), static_cast<uint8_t*>(bits));
        ASSERT_EQ(texture->UnlockLevel0(), PV_OK);
        Frame(kBlack, [&] { Quad(texture.get(), 0, 0, 4); });
        EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u) << ignore;
        EXPECT_EQ(Pixel(1, 3), 0xFFFF0000u) << ignore;
        EXPECT_EQ(Pixel(2, 0), 0xFF0000FFu) << ignore;
        EXPECT_EQ(Pixel(3, 3), 0xFF0000FFu) << ignore;
    }
}

// A windowed mode switch resizes the window and the back buffer; what was
// drawn before is drawn again.
TEST_P(RenderDX9Display, SwitchScreenModeResizesTheWindowAndTheBackBuffer)
{
    const render::TextureDX9* picture = MakeTexture(16, 16, Gradient);
    render::TextureDX9* target = MakeRenderTarget(16, 16);
    ASSERT_EQ(mRender->PrepareSwitchScreenMode(), PV_OK);
    render::RenderInitParam param;
    param.mWidth = 80;
    param.mHeight = 64;
    ASSERT_EQ(mRender->SwitchScreenMode(param), PV_OK);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(platform::GetSdlWindow(mWindow.GetHandle()), &width, &height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 64);
    EXPECT_NE(target->GetGpuTexture(), nullptr);
    EXPECT_EQ(platform::DrawsToWindow(*mRender->GetDevice()), !GetParam());

    Frame(kBlack, [&] { Quad(picture, 64, 48, 16); });
    EXPECT_EQ(Pixel(64, 48), Gradient(0, 0));
    EXPECT_EQ(Pixel(79, 63), Gradient(15, 15));
    std::vector<uint32_t> outside;
    EXPECT_FALSE(platform::ReadRenderTargetPixels(*mRender->GetDevice(), 80, 0, 1, 1, &outside));
}

// A present leaves target, viewport and scissor rectangle as they were: the
// frame after it, which records no state, draws and clips as the first did.
TEST_P(RenderDX9Display, TheFrameAfterAPresentDrawsLikeTheFirst)
{
    const render::TextureDX9* texture = MakeTexture(16, 16, Gradient);
    mState.mScissorOn = true;
    const float rect[4] = {0, 0, 20, kHeight};
    std::copy(std::begin(rect), std::end(rect), mState.mScissorRect);
    for (bool present : {true, false})
    {
        Frame(
            kBlack, [&] { Quad(texture, 8, 4, 16); }, present);
    }
    EXPECT_EQ(Pixel(8, 4), Gradient(0, 0));
    EXPECT_EQ(Pixel(19, 19), Gradient(11, 15));
    EXPECT_EQ(Pixel(20, 4), kBlack);
    EXPECT_EQ(Pixel(8, 20), kBlack);
}

// A window whose size stops matching the back buffer's gets the back buffer
// copied onto it from the next frame on, and is drawn into again once the
// sizes match: pictures, culling and reading stay the same throughout.
TEST_P(RenderDX9Display, TheBackBufferFollowsTheWindowsSize)
{
    if (GetParam())
    {
        GTEST_SKIP() << "a lockable back buffer stays off the window";
    }
    SDL_Window* window = platform::GetSdlWindow(mWindow.GetHandle());
    const render::TextureDX9* texture = MakeTexture(16, 16, Gradient);
    for (int width : {kWidth + 32, kWidth})
    {
        SDL_SetWindowSize(window, width, kHeight);
        Frame(
            kBlack, [&] { Quad(texture, 8, 4, 16); }, true);
        EXPECT_EQ(platform::DrawsToWindow(*mRender->GetDevice()), width == kWidth);
        Frame(kBlack,
              [&]
              {
                  Quad(texture, 40, 60, 16);
                  Rectangle(4, 6, 10, 5, 0xFF20C040u, true);
              });
        EXPECT_EQ(Pixel(40, 60), Gradient(0, 0)) << width;
        EXPECT_EQ(Pixel(55, 75), Gradient(15, 15)) << width;
        EXPECT_EQ(Pixel(8, 8), kBlack) << width;
    }
}

INSTANTIATE_TEST_SUITE_P(BackBuffers, RenderDX9Display, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "OffTheWindow" : "InTheWindow"; });

} // namespace
