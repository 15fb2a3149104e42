/*
 * Checks how textures behave in the two memory pools, how images fill them, and how shader
 * variables reach the device. Dynamic textures and render targets lose their GPU object on Release
 * and get a new one on Restore, while managed ones keep theirs. The fake device numbers its
 * textures in order of creation; Start makes the rig's render target, tex1, so the first texture a
 * test creates is tex2.
 */
#include "Core/Render/ImageData.h"
#include "Tests/Core/Render/DX9/Dx9Rig.h"

#include <cstring>

namespace
{

using test::Dx9Rig;

// A 4 x 2 picture whose left half is opaque; its copy can be told to fail.
class HalfOpaque : public render::ImageData
{
public:
    HalfOpaque()
    {
        mWidth = 4;
        mHeight = 2;
    }
    PvResultEnum Load(base::Stream*, const wchar_t*) override { return PV_OK; }
    // Fills the pixels and the hit mask in one pass. It checks the destination before writing, so
    // a refused copy leaves both untouched.
    PvResultEnum CopyTo(void* bits, int pitch, int width, render::HitMask* mask) override
    {
        if (mFail || !FitsDestination(bits, pitch, width, mask))
        {
            return PV_FAIL;
        }
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
            {
                // The top byte is alpha, so only the two left columns are opaque, and only they
                // enter the mask below.
                const uint32_t pixel = x < 2 ? 0xFF102030u : 0x00405060u;
                // Rows start pitch bytes apart, which may be more than the 16 bytes that four
                // pixels need. Pixel (2, 1) lies at pitch + 8.
                std::memcpy(static_cast<uint8_t*>(bits) + y * pitch + x * 4, &pixel, 4);
                if (x < 2)
                {
                    mask->Set(x, y);
                }
            }
        }
        return PV_OK;
    }
    bool mFail = false;
};

TEST(TextureDX9, RenderTargetAndDynamicTexturesLiveInTheDefaultPool)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    std::unique_ptr<render::Texture> dynamic;
    ASSERT_EQ(rig.mRender->CreateTexture(&dynamic), PV_OK);
    ASSERT_EQ(dynamic->CreateDynamic(32, 16), PV_OK);
    EXPECT_EQ(
        rig.Device().CallsNamed("CreateTexture"),
        std::vector<std::string>{"CreateTexture(tex2, 32, 16, 1, Dynamic, A8R8G8B8, Default)"});

    int pixels = 0;
    int pitch = 0;
    void* bits = nullptr;
    ASSERT_EQ(dynamic->Lock(&pixels, &pitch, &bits), PV_OK);
    EXPECT_EQ(pitch, 32 * 4);
    // Lock reports the size in pixels but the pitch in bytes: 16 rows of 128 bytes, at 4 bytes a
    // pixel, are 512 pixels.
    EXPECT_EQ(pixels, 16 * pitch / 4);
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(dynamic->Unlock(), PV_OK);
    // Render targets are drawn into, not locked.
    EXPECT_EQ(rig.mTexture->Lock(&pixels, &pitch, &bits), PV_FAIL);
    EXPECT_EQ(rig.mTexture->Unlock(), PV_FAIL);

    // The count is compared with a starting value because the renderer's own buffers live in the
    // same pool.
    const int live = rig.Device().GetLiveDefaultPoolCount();
    EXPECT_EQ(dynamic->Release(), PV_OK);
    EXPECT_EQ(rig.mTexture->Release(), PV_OK);
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), live - 2);
    rig.Device().ClearCalls();
    // Restore takes no arguments, so each texture has to remember its size and usage across
    // Release. The new numbers, tex3 and tex4, show that new GPU objects were made.
    EXPECT_EQ(dynamic->Restore(), PV_OK);
    EXPECT_EQ(rig.mTexture->Restore(), PV_OK);
    EXPECT_EQ(rig.Device().CallsNamed("CreateTexture"),
              (std::vector<std::string>{
                  "CreateTexture(tex3, 32, 16, 1, Dynamic, A8R8G8B8, Default)",
                  "CreateTexture(tex4, 64, 64, 1, RenderTarget, A8R8G8B8, Default)"}));
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), live);
}

TEST(TextureDX9, ManagedTexturesTakeImageFormatsAndKeepTheirContents)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    const struct
    {
        int mFormat;
        const char* mName;
    } formats[] = {{0, "A8R8G8B8"}, {1, "Dxt1"}, {2, "Dxt3"}, {3, "Dxt5"}};
    for (const auto& format : formats)
    {
        auto texture = std::make_unique<render::TextureDX9>(rig.mRender.get());
        rig.Device().ClearCalls();
        ASSERT_EQ(texture->CreateManaged(16, 8, 2, format.mFormat), PV_OK);
        // The texture's name is left out of the search because its number changes with each pass
        // of the loop.
        EXPECT_NE(rig.Device().GetCalls().front().find(std::string("16, 8, 2, None, ") +
                                                       format.mName + ", Managed"),
                  std::string::npos);
        int pitch = 0;
        void* bits = nullptr;
        ASSERT_EQ(texture->LockLevel0(&pitch, &bits), PV_OK);
        EXPECT_EQ(texture->UnlockLevel0(), PV_OK);
        // A reset leaves managed textures alone.
        EXPECT_EQ(texture->Release(), PV_OK);
        EXPECT_NE(texture->GetGpuTexture(), nullptr);
    }
    render::TextureDX9 texture(rig.mRender.get());
    // Format 4 is one past the last known format, and the next line tries a width of zero. Both
    // are refused, so the texture has no GPU object and LockLevel0 fails below.
    EXPECT_EQ(texture.CreateManaged(16, 8, 1, 4), PV_FAIL);
    EXPECT_EQ(texture.CreateManaged(0, 8, 1, 0), PV_FAIL);
    int pitch = 0;
    void* bits = nullptr;
    EXPECT_EQ(texture.LockLevel0(&pitch, &bits), PV_FAIL);
}

TEST(TextureDX9, ImagesFillLevelZeroAndTheHitMask)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    HalfOpaque picture;
    render::TextureDX9 texture(rig.mRender.get());
    ASSERT_EQ(texture.CreateFromImage(picture), PV_OK);
    EXPECT_EQ(texture.GetWidth(), 4);
    // Column 1 is the last opaque one and column 2 the first transparent one, so a mask shifted by
    // one pixel would fail here.
    EXPECT_TRUE(texture.HitTest(1, 1));
    EXPECT_FALSE(texture.HitTest(2, 1));
    const auto* gpu = static_cast<platform::FakeTexture*>(texture.GetGpuTexture());
    uint32_t second = 0;
    // Four bytes in is the second pixel of the first row, still in the opaque half.
    std::memcpy(&second, gpu->GetLevel0().data() + 4, 4);
    EXPECT_EQ(second, 0xFF102030u);

    picture.mFail = true;
    // A failed load does not keep the earlier picture: the GPU texture, the size and the hit mask
    // are all gone afterwards.
    EXPECT_EQ(texture.CreateFromImage(picture), PV_FAIL);
    EXPECT_EQ(texture.GetGpuTexture(), nullptr);
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_FALSE(texture.HitTest(1, 1));
}

TEST(TextureDX9, SamplersBindTheTextureToTheirRegister)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    std::unique_ptr<render::ShaderImpl> impl;
    ASSERT_EQ(rig.mRender->CreateShader("float4x4 Proj;\n"
                                        "float4 vertex_shader(float4 p : POSITION) : POSITION\n"
                                        "{ return mul(p, Proj); }\n",
                                        "sampler2D Mask : register(s3);\n"
                                        "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0\n"
                                        "{ return tex2D(Mask, uv); }\n",
                                        &impl),
              PV_OK);
    EXPECT_EQ(impl->CreateTextureVariableImpl("Missing"), nullptr);
    // Proj exists in the vertex program but is not a sampler, so it gives no texture variable
    // either.
    EXPECT_EQ(impl->CreateTextureVariableImpl("Proj"), nullptr);
    std::unique_ptr<render::ShaderTextureVariableImpl> sampler =
        impl->CreateTextureVariableImpl("Mask");
    ASSERT_NE(sampler, nullptr);
    rig.Device().ClearCalls();
    EXPECT_EQ(sampler->SetTexture(rig.mTexture.get()), PV_OK);
    EXPECT_EQ(sampler->SetTexture(nullptr), PV_OK);
    // The 3 comes from register(s3) in the pixel program. Setting a null texture still reaches the
    // device, which unbinds the register.
    EXPECT_EQ(rig.Device().GetCalls(),
              (std::vector<std::string>{"SetTexture(3, tex1)", "SetTexture(3, null)"}));

    // A constant the program lacks still makes a variable, whose setters fail.
    std::unique_ptr<render::ShaderScalarVariableImpl> missing =
        impl->CreateScalarVariableImpl("Tint", render::kProgramVertex);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->HasConstant());
    EXPECT_EQ(missing->SetVector2(1.0f, 2.0f), PV_FAIL);
    std::unique_ptr<render::ShaderScalarVariableImpl> projection =
        impl->CreateScalarVariableImpl("Proj", render::kProgramVertex);
    ASSERT_TRUE(projection->HasConstant());
    rig.Device().ClearCalls();
    EXPECT_EQ(projection->SetVector3(math::Point3{1.0f, 2.0f, 3.0f}), PV_OK);
    // The three values are filled up to a four-part vector with a last component of 1.
    EXPECT_EQ(rig.Device().GetCalls(),
              std::vector<std::string>{"SetShaderConstant(vs, Proj, 1 2 3 1)"});
}

} // namespace
