/*
 * Drives a fake graphics device through loss, reset, drawing, resource creation, shader compiling
 * and call logging, and pins down what each step answers. A test usually builds a device, creates
 * resources on it, makes calls, then compares the returned DeviceResult with what the device's
 * log, counters and state report. The order of calls matters: loss comes before MakeResettable,
 * default-pool buffers go before Reset, and draws need an open scene. Queued or requested failures
 * let a test force a result without first bringing about its cause. The last test works one level
 * up, on the system object that creates devices.
 */
#include "Platform/D3D9/FakeGraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using platform::DeviceResult;
using platform::FakeGraphicsDevice;
using platform::MemoryPool;
using platform::PrimitiveType;

namespace
{

// Sets just the back buffer size, so the other fields keep their defaults. The logs expected below
// print "windowed" for these parameters, so they depend on that default too.
platform::PresentParameters Parameters(unsigned width, unsigned height)
{
    platform::PresentParameters parameters;
    parameters.mBackBufferWidth = width;
    parameters.mBackBufferHeight = height;
    return parameters;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so can't stand in a
// function that returns one. If creation fails the test is marked failed but runs on with whatever
// the pointer holds. Declare the result after the device, so that it is destroyed first: releasing
// a buffer writes to the device's log.
std::unique_ptr<platform::GpuVertexBuffer> MakeVertices(FakeGraphicsDevice& device, unsigned bytes,
                                                        unsigned usage, MemoryPool pool)
{
    std::unique_ptr<platform::GpuVertexBuffer> buffer;
    EXPECT_EQ(device.CreateVertexBuffer(bytes, usage, pool, &buffer), DeviceResult::Ok);
    return buffer;
}

} // namespace

// Walks the three cooperative states in order: lost, then waiting for a reset, then working. The
// dynamic default-pool buffer is created up front because it has to be alive at the first
// permitted reset.
TEST(FakeGraphicsDevice, LossAndResetFollowTheScript)
{
    FakeGraphicsDevice device(FakeGraphicsDevice::DefaultCapabilities(), Parameters(800, 600));
    auto buffer = MakeVertices(device, 64, platform::kBufferDynamic, MemoryPool::Default);
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::Ok);

    // While the device is lost, Reset is refused with DeviceLost as well. Only after
    // MakeResettable does the state change to DeviceNotReset, where a reset can succeed.
    device.LoseDevice();
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceLost);
    EXPECT_EQ(device.Present(), DeviceResult::DeviceLost);
    EXPECT_EQ(device.Reset(Parameters(800, 600)), DeviceResult::DeviceLost);

    device.MakeResettable();
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceNotReset);
    // A default-pool buffer still alive makes the reset an invalid call.
    EXPECT_EQ(device.GetLiveDefaultPoolCount(), 1);
    EXPECT_EQ(device.Reset(Parameters(1024, 768)), DeviceResult::InvalidCall);
    // Releasing the buffer is the only change between the refused reset and the accepted one,
    // which shows that the live default-pool count was the cause.
    buffer.reset();
    EXPECT_EQ(device.Reset(Parameters(1024, 768)), DeviceResult::Ok);
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::Ok);
    // The reset takes over the new parameters and also moves the viewport from the old 800 pixels
    // to the full 1024 of the new back buffer.
    EXPECT_EQ(device.GetPresentParameters().mBackBufferWidth, 1024u);
    EXPECT_EQ(device.GetViewport().mWidth, 1024u);
}

// Queued results come back first in, first out, one for each call. Once a queue is empty, the call
// answers from the device's own state again.
TEST(FakeGraphicsDevice, AnswersResetAndPresentWithQueuedResults)
{
    const DeviceResult results[] = {
        DeviceResult::DeviceLost,       DeviceResult::DriverInternalError,
        DeviceResult::OutOfVideoMemory, DeviceResult::OutOfMemory,
        DeviceResult::InvalidCall,      DeviceResult::Failed};
    FakeGraphicsDevice device;
    for (DeviceResult result : results)
    {
        // Everything is queued before the first call, so the second loop checks the order of the
        // results as well as their values.
        device.QueueResetResult(result);
        device.QueuePresentResult(result);
    }
    for (DeviceResult result : results)
    {
        // Reset and Present alternate here yet both see the full list in order, so their queues
        // are separate. Present returns its queued result even though the reset just before it
        // failed.
        EXPECT_EQ(device.Reset(Parameters(640, 480)), result) << platform::ToString(result);
        EXPECT_EQ(device.Present(), result) << platform::ToString(result);
    }
    // A failed reset leaves the device waiting for another reset.
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceNotReset);
    // Both queues are now empty. This reset succeeds by itself and ends the DeviceNotReset state,
    // which the Present after it needs.
    EXPECT_EQ(device.Reset(Parameters(640, 480)), DeviceResult::Ok);
    EXPECT_EQ(device.Present(), DeviceResult::Ok);
    // A result is added to a log entry only when the call failed: the last Present succeeded and
    // has no arrow, while the first Reset carries its DeviceLost.
    EXPECT_EQ(device.CallsNamed("Present").back(), "Present()");
    EXPECT_EQ(device.CallsNamed("Reset").front(), "Reset(640x480 windowed) -> DeviceLost");
}

// Compares the whole log as one list, so an extra, missing or reordered entry fails the test.
// Resources appear under short names such as vb1 instead of pointers, which keeps the text the
// same from run to run.
TEST(FakeGraphicsDevice, LogsEveryCallReadably)
{
    FakeGraphicsDevice device(FakeGraphicsDevice::DefaultCapabilities(), Parameters(320, 200));
    // The two usage flags combine to 3, and the log prints them as that plain number.
    auto vertices = MakeVertices(device, 96, platform::kBufferWriteOnly | platform::kBufferDynamic,
                                 MemoryPool::Default);
    void* bits = nullptr;
    // An offset and size of 0 lock the whole buffer, as in Direct3D 9.
    ASSERT_EQ(vertices->Lock(0, 0, true, &bits), DeviceResult::Ok);
    ASSERT_EQ(vertices->Unlock(), DeviceResult::Ok);
    device.SetVertexFormat(0x42);
    device.SetStreamSource(0, vertices.get(), 0, 16);
    device.SetRenderState(platform::DeviceRenderState::SourceBlend,
                          uint32_t(platform::BlendFactor::SourceAlpha));
    device.Clear(3, 0xff000000u, 1.0f, 0);
    device.BeginScene();
    // 96 bytes at a stride of 16 hold six vertices. Two triangles from vertex 0 read vertices 0 to
    // 5 and fit; the next draw starts at vertex 1 and would read up to vertex 6, which needs 112
    // bytes, so it is refused.
    device.DrawPrimitive(PrimitiveType::TriangleList, 0, 2);
    device.DrawPrimitive(PrimitiveType::TriangleList, 1, 2);
    device.EndScene();
    // The buffer is released before the log is read, because otherwise the closing Release entry
    // would not be there yet.
    vertices.reset();
    EXPECT_EQ(
        device.GetCalls(),
        (std::vector<std::string>{
            "CreateVertexBuffer(vb1, 96, 3, Default)", "Lock(vb1, 0, 0, discard)", "Unlock(vb1)",
            "SetVertexFormat(0x00000042)", "SetStreamSource(0, vb1, 0, 16)",
            "SetRenderState(SourceBlend, SourceAlpha)", "Clear(3, 0xff000000, 1, 0)",
            "BeginScene()", "DrawPrimitive(TriangleList, 0, 2)",
            "DrawPrimitive(TriangleList, 1, 2) -> InvalidCall", "EndScene()", "Release(vb1)"}));
    // The refused draw is in the log but not in the count.
    EXPECT_EQ(device.GetDrawCallCount(), 1);
}

// Covers refusals at creation first, then the lock and unlock rules on one managed buffer of 64
// bytes.
TEST(FakeGraphicsDevice, RefusesMisusedBuffers)
{
    FakeGraphicsDevice device;
    std::unique_ptr<platform::GpuVertexBuffer> refused;
    // Dynamic usage and the managed pool exclude each other, a Direct3D 9 rule the fake enforces.
    EXPECT_EQ(
        device.CreateVertexBuffer(64, platform::kBufferDynamic, MemoryPool::Managed, &refused),
        DeviceResult::InvalidCall);
    // A length of zero is refused even though the usage and pool are valid.
    EXPECT_EQ(device.CreateVertexBuffer(0, 0, MemoryPool::Managed, &refused),
              DeviceResult::InvalidCall);

    auto managed = MakeVertices(device, 64, platform::kBufferWriteOnly, MemoryPool::Managed);
    void* bits = nullptr;
    EXPECT_EQ(managed->Lock(0, 0, true, &bits), DeviceResult::InvalidCall); // discard: dynamic only
    // The refused discard lock left the buffer unlocked, so there is nothing to unlock.
    EXPECT_EQ(managed->Unlock(), DeviceResult::InvalidCall);
    // 128 bytes from offset 0 run past the 64 the buffer has.
    EXPECT_EQ(managed->Lock(0, 128, false, &bits), DeviceResult::InvalidCall);
    ASSERT_EQ(managed->Lock(16, 0, false, &bits), DeviceResult::Ok);
    // A second lock is refused while the first is open. The first stays in force, so the single
    // Unlock that follows still succeeds.
    EXPECT_EQ(managed->Lock(0, 0, false, &bits), DeviceResult::InvalidCall);
    EXPECT_EQ(managed->Unlock(), DeviceResult::Ok);
    // The managed buffer is still alive here, but only default-pool resources are counted, since
    // those are the ones that block a reset.
    EXPECT_EQ(device.GetLiveDefaultPoolCount(), 0);
}

// Shares one vertex buffer of eight 16-byte vertices and one index buffer of six 16-bit indices
// among all cases. Only the scene state and the draw's range change from row to row.
TEST(FakeGraphicsDevice, ChecksIndexedDrawsAgainstTheirRange)
{
    FakeGraphicsDevice device;
    auto vertices = MakeVertices(device, 8 * 16, platform::kBufferDynamic, MemoryPool::Default);
    std::unique_ptr<platform::GpuIndexBuffer> indices;
    ASSERT_EQ(device.CreateIndexBuffer(12, platform::kBufferDynamic, platform::IndexFormat::Bits16,
                                       MemoryPool::Default, &indices),
              DeviceResult::Ok);
    void* bits = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, true, &bits), DeviceResult::Ok);
    // Two triangles that use vertices 4 to 7 only. The vertex range passed to the draw must
    // therefore cover 4 to 7 whenever all six indices are read.
    const uint16_t values[6] = {4, 5, 6, 4, 6, 7};
    std::memcpy(bits, values, sizeof(values));
    ASSERT_EQ(indices->Unlock(), DeviceResult::Ok);
    device.SetVertexFormat(0x42);
    device.SetStreamSource(0, vertices.get(), 0, 16);
    device.SetIndices(indices.get());

    struct Case
    {
        bool inScene;
        unsigned minVertex, vertexCount, startIndex, primitives;
        DeviceResult expected;
    };
    // The valid range of 4 vertices from 4 ends exactly at the stream's eighth vertex. With 3
    // vertices it stops at 6 and misses index 7; 9 vertices from 0 need 144 of the 128 bytes. Two
    // triangles from index 3 would read indices 3 to 8 of six, while one triangle reads 3 to 5,
    // the values 4, 6 and 7.
    const Case cases[] = {
        {false, 4, 4, 0, 2, DeviceResult::InvalidCall}, // outside a scene
        {true, 4, 4, 0, 2, DeviceResult::Ok},
        {true, 4, 3, 0, 2, DeviceResult::InvalidCall}, // index 7 outside the range
        {true, 0, 9, 0, 2, DeviceResult::InvalidCall}, // range past the stream
        {true, 4, 4, 3, 2, DeviceResult::InvalidCall}, // indices past the buffer
        {true, 4, 4, 3, 1, DeviceResult::Ok},
    };
    for (const Case& c : cases)
    {
        // The scene is switched only when a row asks for the other state. With this table
        // BeginScene runs once, before the second row, and the scene stays open to the end.
        if (c.inScene != device.IsInScene())
        {
            c.inScene ? device.BeginScene() : device.EndScene();
        }
        EXPECT_EQ(device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, c.minVertex,
                                              c.vertexCount, c.startIndex, c.primitives),
                  c.expected)
            << device.GetCalls().back();
    }
    // Only the two accepted rows count: one draws two triangles and the other one, three
    // primitives in all.
    EXPECT_EQ(device.GetDrawCallCount(), 2);
    EXPECT_EQ(device.GetDrawnPrimitiveCount(), 3u);
}

// Binding a render target replaces both the viewport and the scissor rectangle with the full size
// of the target, here 128 by 64 in place of 800 by 600.
TEST(FakeGraphicsDevice, RenderTargetsResetViewportAndScissor)
{
    FakeGraphicsDevice device(FakeGraphicsDevice::DefaultCapabilities(), Parameters(800, 600));
    std::unique_ptr<platform::GpuTexture> target;
    ASSERT_EQ(device.CreateTexture(128, 64, 1, platform::TextureUsage::RenderTarget,
                                   platform::TextureFormat::A8R8G8B8, MemoryPool::Default, &target),
              DeviceResult::Ok);
    std::unique_ptr<platform::GpuSurface> surface;
    ASSERT_EQ(target->GetSurfaceLevel0(&surface), DeviceResult::Ok);
    // An odd rectangle is set first, so the values read back later can only come from
    // SetRenderTarget.
    device.SetScissorRect({1, 2, 3, 4});
    EXPECT_EQ(device.SetRenderTarget(0, surface.get()), DeviceResult::Ok);
    EXPECT_EQ(device.GetViewport().mWidth, 128u);
    EXPECT_EQ(device.GetScissorRect().mRight, 128);
    EXPECT_EQ(device.GetScissorRect().mBottom, 64);
    // A surface is logged under its texture's name and level, which ties the entry to the texture
    // it came from.
    EXPECT_EQ(device.GetCalls().back(), "SetRenderTarget(0, tex1.level0)");
    platform::LockedRect locked;
    // A render target texture can't be locked, even though nothing else is wrong with the call.
    EXPECT_EQ(target->LockLevel0(false, &locked), DeviceResult::InvalidCall);
    // Texture and surface are both alive, but the surface has its own counter and does not raise
    // the default-pool count.
    EXPECT_EQ(device.GetLiveSurfaceCount(), 1);
    EXPECT_EQ(device.GetLiveDefaultPoolCount(), 1);
}

// Capabilities are changed before the device is built from them: DXT3 is switched off and the
// width is limited to 256. The other refusals in the table come from the size or the pool.
TEST(FakeGraphicsDevice, TexturesFollowFormatAndCapabilities)
{
    platform::DeviceCapabilities caps = FakeGraphicsDevice::DefaultCapabilities();
    caps.mDxt3 = false;
    caps.mMaxTextureWidth = 256;
    FakeGraphicsDevice device(caps);
    struct Case
    {
        unsigned width, height;
        platform::TextureUsage usage;
        platform::TextureFormat format;
        MemoryPool pool;
        DeviceResult expected;
        int pitch;
    };
    using platform::TextureFormat;
    using platform::TextureUsage;
    // The pitch is the bytes in a row of pixels, or of 4x4 blocks for DXT. Ten pixels at 4 bytes
    // give 40; ten pixels in DXT round up to three blocks, which is 24 bytes at 8 per block for
    // DXT1 and 48 at 16 for DXT5. Refused rows have a pitch of 0 that is not checked.
    const Case cases[] = {
        {10, 6, TextureUsage::None, TextureFormat::A8R8G8B8, MemoryPool::Managed, DeviceResult::Ok,
         40},
        {10, 6, TextureUsage::None, TextureFormat::Dxt1, MemoryPool::Managed, DeviceResult::Ok, 24},
        {10, 6, TextureUsage::None, TextureFormat::Dxt5, MemoryPool::Managed, DeviceResult::Ok, 48},
        {8, 8, TextureUsage::None, TextureFormat::Dxt3, MemoryPool::Managed,
         DeviceResult::InvalidCall, 0},
        {512, 8, TextureUsage::None, TextureFormat::A8R8G8B8, MemoryPool::Managed,
         DeviceResult::InvalidCall, 0},
        {0, 8, TextureUsage::None, TextureFormat::A8R8G8B8, MemoryPool::Managed,
         DeviceResult::InvalidCall, 0},
        {8, 8, TextureUsage::Dynamic, TextureFormat::A8R8G8B8, MemoryPool::Managed,
         DeviceResult::InvalidCall, 0},
        {8, 8, TextureUsage::Dynamic, TextureFormat::A8R8G8B8, MemoryPool::Default,
         DeviceResult::Ok, 32},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<platform::GpuTexture> texture;
        ASSERT_EQ(device.CreateTexture(c.width, c.height, 1, c.usage, c.format, c.pool, &texture),
                  c.expected)
            << device.GetCalls().back();
        if (c.expected == DeviceResult::Ok)
        {
            platform::LockedRect locked;
            // A discarding lock is only valid on a dynamic texture, so the flag follows the usage
            // of the row.
            const bool discard = c.usage == TextureUsage::Dynamic;
            ASSERT_EQ(texture->LockLevel0(discard, &locked), DeviceResult::Ok);
            EXPECT_EQ(locked.mPitch, c.pitch);
            EXPECT_EQ(texture->UnlockLevel0(), DeviceResult::Ok);
        }
    }
}

// A request names the call, the result and how many times to return it. After two failures the
// third BeginScene works normally.
TEST(FakeGraphicsDevice, FailsNamedCallsOnRequest)
{
    FakeGraphicsDevice device;
    device.FailCall("BeginScene", DeviceResult::DriverInternalError, 2);
    EXPECT_EQ(device.BeginScene(), DeviceResult::DriverInternalError);
    EXPECT_EQ(device.BeginScene(), DeviceResult::DriverInternalError);
    // A forced failure has no side effect on the scene: it stays closed, which lets the third call
    // open it.
    EXPECT_FALSE(device.IsInScene());
    EXPECT_EQ(device.BeginScene(), DeviceResult::Ok);
    // Failed calls are counted too, so two failures and one success make 3.
    EXPECT_EQ(device.CountCalls("BeginScene"), 3);
}

// Checks which globals the fake compiler puts in the constant table, and with which kind and
// register. Only globals that the entry point uses belong there.
TEST(FakeGraphicsDevice, CompilerFindsUsedConstants)
{
    // Each declaration tests one rule: a commented one, an unused one, a static one, explicit
    // registers, a sampler with a state block, and a struct member and a local that look like
    // globals.
    const std::string source = R"(
// float4 Commented; is not a declaration
float4x4 Proj;
float4 Unused;
float4 Tint : register(c8);
static float4 Local = float4(0, 0, 0, 0);
sampler2D TextureSampler : register(s1) = sampler_state { MinFilter = LINEAR; };
sampler Other;
struct VS_INPUT { float4 position : POSITION; };
float4 vertex_shader(VS_INPUT input) : POSITION
{
    float4 Shadow = tex2D(TextureSampler, input.position.xy) + tex2D(Other, Tint.xy);
    return mul(input.position, Proj) * Tint + Local + Shadow;
}
)";
    std::unique_ptr<platform::ShaderCode> code;
    std::string messages;
    ASSERT_EQ(platform::FakeCompileShader(platform::ShaderStage::Vertex, source, "vertex_shader",
                                          "vs_1_1", &code, &messages),
              DeviceResult::Ok);
    const platform::ConstantTable& table = code->GetConstants();
    // The exact size matters as much as the lookups below: it also rules out entries for the
    // struct member position and the local Shadow.
    ASSERT_EQ(table.GetConstants().size(), 4u);
    EXPECT_EQ(table.Find("Unused"), nullptr);
    EXPECT_EQ(table.Find("Local"), nullptr);
    EXPECT_EQ(table.Find("Commented"), nullptr);
    struct Expected
    {
        const char* name;
        platform::ConstantKind kind;
        unsigned reg;
    };
    // Constants and samplers are numbered separately, so Proj and Other can both be 0. Other has
    // no register of its own and gets 0, although TextureSampler before it is pinned to 1.
    const Expected expected[] = {{"Proj", platform::ConstantKind::Matrix, 0},
                                 {"Tint", platform::ConstantKind::Vector, 8},
                                 {"TextureSampler", platform::ConstantKind::Sampler, 1},
                                 {"Other", platform::ConstantKind::Sampler, 0}};
    for (const Expected& e : expected)
    {
        const platform::ShaderConstant* constant = table.Find(e.name);
        ASSERT_NE(constant, nullptr) << e.name;
        EXPECT_EQ(constant->mKind, e.kind) << e.name;
        EXPECT_EQ(constant->mRegister, e.reg) << e.name;
    }
}

// The entry point asked for is the same in each row, so the second row fails because its function
// is called main. Messages are compared whole, and the #error row shows that just the directive's
// line is reported, without the line break.
TEST(FakeGraphicsDevice, CompilerFailures)
{
    struct Case
    {
        platform::ShaderStage stage;
        std::string source;
        std::string profile;
        std::string message;
    };
    const Case cases[] = {
        {platform::ShaderStage::Pixel, "", "ps_2_0", "error: empty source"},
        {platform::ShaderStage::Pixel, "float4 main() : COLOR0 { return 0; }", "ps_2_0",
         "error: entry point pixel_shader not found"},
        {platform::ShaderStage::Pixel, "float4 pixel_shader() : COLOR0 { return 0; }", "vs_1_1",
         "error: profile vs_1_1 does not match the stage"},
        {platform::ShaderStage::Pixel, "#error broken here\nfloat4 pixel_shader() {}", "ps_2_0",
         "#error broken here"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<platform::ShaderCode> code;
        std::string messages;
        EXPECT_EQ(platform::FakeCompileShader(c.stage, c.source, "pixel_shader", c.profile, &code,
                                              &messages),
                  DeviceResult::Failed);
        EXPECT_EQ(messages, c.message);
        // A failed compile hands back no code object.
        EXPECT_EQ(code, nullptr);
    }
}

// Setting a constant goes from the code's table to the device, which keeps the value by stage and
// name so that a test can read it back.
TEST(FakeGraphicsDevice, ConstantsKeepTheirValues)
{
    FakeGraphicsDevice device;
    std::unique_ptr<platform::ShaderCode> code;
    // The messages pointer may be null when the caller doesn't want the text.
    ASSERT_EQ(device.CompileShader(platform::ShaderStage::Pixel,
                                   "float4 Tint;\nfloat4 pixel_shader() : COLOR0 { return Tint; }",
                                   "pixel_shader", "ps_2_0", &code, nullptr),
              DeviceResult::Ok);
    const platform::ConstantTable& table = code->GetConstants();
    // A constant register has four components, so the two missing ones are filled with 0 and 1.
    // The same four numbers show up in the log.
    ASSERT_EQ(table.SetVector2(device, *table.Find("Tint"), 0.25f, 0.5f), DeviceResult::Ok);
    EXPECT_EQ(device.GetConstant(platform::ShaderStage::Pixel, "Tint"),
              (std::vector<float>{0.25f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(device.GetCalls().back(), "SetShaderConstant(ps, Tint, 0.25 0.5 0 1)");
}

// The system doesn't fall back by itself: the caller has to ask again with software processing.
// The forced failure applies to hardware devices only, so the second request succeeds.
TEST(FakeGraphicsSystem, FallsBackToSoftwareVertexProcessingWhenAsked)
{
    platform::FakeGraphicsSystem system;
    system.mCapabilities.mMaxVertexIndex = 0xFFFF;
    system.mHardwareDeviceResult = DeviceResult::Failed;
    std::unique_ptr<platform::GraphicsDevice> device;
    platform::DisplayMode mode;
    EXPECT_EQ(system.GetDisplayMode(&mode), DeviceResult::Ok);
    EXPECT_EQ(mode.mFormat, platform::DisplayFormat::X8R8G8B8);
    EXPECT_EQ(system.CreateDevice(Parameters(1366, 768), platform::VertexProcessing::Hardware, true,
                                  &device),
              DeviceResult::Failed);
    EXPECT_EQ(system.CreateDevice(Parameters(1366, 768), platform::VertexProcessing::Software, true,
                                  &device),
              DeviceResult::Ok);
    // The fake remembers the device it made last, giving tests access to it when code under test
    // owns the pointer.
    ASSERT_EQ(system.GetLastDevice(), device.get());
    platform::DeviceCapabilities caps;
    ASSERT_EQ(device->GetCapabilities(&caps), DeviceResult::Ok);
    // The limit set on the system reaches the device it creates, so capabilities have to be set
    // before CreateDevice.
    EXPECT_EQ(caps.mMaxVertexIndex, 0xFFFFu);
    // The failed attempt is logged as well, in order, and the true argument is printed as
    // "multithreaded".
    EXPECT_EQ(system.GetCalls(),
              (std::vector<std::string>{
                  "GetDisplayMode()",
                  "CreateDevice(Hardware, 1366x768 windowed, multithreaded) -> Failed",
                  "CreateDevice(Software, 1366x768 windowed, multithreaded)"}));
}
