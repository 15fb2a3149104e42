// Start-up cost of the three built-in shader pairs (geometry, textured, tint).
// First the HLSL translation alone (glslang to SPIR-V, SPIRV-Cross to GLSL):
// the first pair pays for starting glslang, so the first round is printed on
// its own, then the median of the following rounds. Then, when a display is
// there, the whole creation as InitRender runs it on the OpenGL device
// (translation and the driver's compilation) in a window: the first round
// after the renderer's own start, and the median of the rounds after it.
//
// Usage: shader_compile_bench [rounds]   (run under xvfb-run without a display)

#include "Core/App/Application.h"
#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Platform/D3D9/GlShaderCompiler.h"
#include "Platform/Win32/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace
{

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(duration).count()) / 1000.0;
}

double Time(const std::function<bool()>& work)
{
    const Clock::time_point start = Clock::now();
    if (!work())
    {
        std::fprintf(stderr, "compilation failed\n");
        std::exit(1);
    }
    return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool TranslateBuiltIns()
{
    const char* const programs[6] = {
        render::gVertexShaderGeomText,         render::gPixelShaderGeomText,
        render::gVertexShaderTexturedMultText, render::gPixelShaderTexturedMultText,
        render::gVertexShaderTexturedTintText, render::gPixelShaderTexturedTintText};
    for (int i = 0; i < 6; ++i)
    {
        const bool vertex = i % 2 == 0;
        std::unique_ptr<platform::ShaderCode> code;
        std::string messages;
        if (platform::CompileHlslToGlsl(
                vertex ? platform::ShaderStage::Vertex : platform::ShaderStage::Pixel, programs[i],
                vertex ? "vertex_shader" : "pixel_shader", vertex ? "vs_1_1" : "ps_2_0", &code,
                &messages) != platform::DeviceResult::Ok)
        {
            return false;
        }
    }
    return true;
}

class BenchWindow : public app::Window
{
public:
    BenchWindow() : app::Window(nullptr, false, false, true) {}
    bool Open()
    {
        platform::RegisterWindowClass(
            platform::WindowClass{L"ShaderCompileBench", &platform::DefaultWindowProcedure, 0});
        mHwnd = platform::CreateWindow(L"ShaderCompileBench", L"Shader compile bench",
                                       platform::WindowStyle::Popup, 0, 0, 64, 64);
        return mHwnd != 0;
    }
};

bool CreateBuiltIns(render::RenderDX9& render)
{
    std::unique_ptr<render::ShaderImpl> geom;
    std::unique_ptr<render::ShaderImpl> textured;
    std::unique_ptr<render::ShaderImpl> tint;
    return render.CreateGeomShader(&geom) == PV_OK &&
           render.CreateTexturedShader(&textured) == PV_OK &&
           render.CreateTintShader(&tint) == PV_OK;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const double first = Time(TranslateBuiltIns);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
    {
        times.push_back(Time(TranslateBuiltIns));
    }
    std::printf("HLSL to GLSL, three pairs: first %.2f ms, then median %.2f ms\n", first,
                Median(times));

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::printf("no display: the OpenGL device is not measured\n");
        return 0;
    }
    platform::SetSimulatedWindows(false);
    BenchWindow window;
    if (!window.Open())
    {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    render::RenderInitParam param;
    param.mWidth = 64;
    param.mHeight = 64;
    double initRender = 0.0;
    {
        render::RenderDX9 render;
        initRender = Time([&] { return render.InitRender(&window, param) == PV_OK; });
        const double device = Time([&] { return CreateBuiltIns(render); });
        times.clear();
        for (int i = 0; i < rounds; ++i)
        {
            times.push_back(Time([&] { return CreateBuiltIns(render); }));
        }
        std::printf("InitRender on the OpenGL device (context, back buffer, built-in shaders, "
                    "caches): %.2f ms\n",
                    initRender);
        std::printf("Built-in pairs on the OpenGL device: %.2f ms, then median %.2f ms\n", device,
                    Median(times));
    }
    base::SingletoneBase::DestroyAll();
    return 0;
}
