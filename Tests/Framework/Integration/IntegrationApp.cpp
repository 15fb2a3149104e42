// The whole engine in one program, on the X display it runs under (Xvfb in
// CI): a game built on the framework application writes its own small data
// set, starts, opens its window and shows a screen with an image, a line of
// text and a dialog that appears through a show animation configured in
// data/game.xml. A script driven from the game's per-frame hook then checks
// what is on screen, hides the dialog, switches to fullscreen and back with
// Alt+Enter and finally quits with Escape, all as key presses through the
// window's message queue. The exit code is 0 when every check held, 77 (a
// skip) without a display.
//
// For the start-up benchmark it prints CLOCK_MONOTONIC readings:
// "engine-start-ns <n>" when its data is written and the engine's entry is
// called, "first-frame-ns <n>" once its first frame was presented.

#include "Core/App/WinMain.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Tests/Helpers/AnimWriter.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

namespace vk = platform::vk;

// The read-back check compares the whole 32-bit value, alpha included. The image is fully opaque,
// so whatever lies behind it does not change the result.
constexpr uint32_t kImageColour = 0xFF20C040u;
constexpr float kImageX = 100.0f;
constexpr float kImageY = 100.0f;
constexpr int kImageSize = 64;
// This is the length of both fades, and RunScript measures the show effect against it.
constexpr float kShowSeconds = 0.3f;

// White glyph boxes for 'O' and 'K' on a transparent page.
void WriteFont(const test::TempDir& data)
{
    // The page starts fully transparent, and the loops below fill in just the two glyph boxes.
    test::Picture page{16, 8, std::vector<uint32_t>(16 * 8, 0u)};
    test::FontDescription font;
    font.mSize = 8;
    font.mBase = 7;
    font.mLineHeight = 8;
    font.mScaleW = 16;
    font.mScaleH = 8;
    font.mPages = {"ui_0.tga"};
    const struct
    {
        unsigned mId;
        int mX;
    } glyphs[] = {{'O', 1}, {'K', 8}};
    for (const auto& glyph : glyphs)
    {
        // Position, width and height here must agree with the pixel loops. 'O' fills columns 1 to
        // 5 and 'K' columns 8 to 12, both on rows 1 to 6.
        font.mGlyphs.push_back({glyph.mId, glyph.mX, 1, 5, 6, 0, 1, 7, 0});
        for (int y = 1; y < 7; ++y)
        {
            for (int x = glyph.mX; x < glyph.mX + 5; ++x)
            {
                page.mPixels[size_t(y * 16 + x)] = 0xFFFFFFFFu;
            }
        }
    }
    // The page name must match the entry in mPages, and both files share a folder. Start asks for
    // the font as "fonts/ui".
    data.WriteFile("fonts/ui_0.tga", test::TgaFile(page, false));
    data.WriteFile("fonts/ui.fnt", test::FntFile(font));
}

// A fade of the dialog from dissolve `from` to `to` in kShowSeconds, in place.
std::string FadeAnim(float from, float to)
{
    // Still gives the object unit scale. Envelopes 0 and 1 hold the constant position 400, 300,
    // and envelope 9 carries the dissolve from its first key at 0 s to its second at 0.3 s.
    test::AnimWriter anim;
    anim.mName = "fade";
    anim.mStart = 0.0f;
    anim.mEnd = kShowSeconds;
    test::AnimWriter::Object object = test::AnimWriter::Still("dialog");
    object.mEnvelopes[0] = test::AnimWriter::Constant(400.0f);
    object.mEnvelopes[1] = test::AnimWriter::Constant(300.0f);
    test::AnimWriter::Envelope& dissolve = object.mEnvelopes[9];
    dissolve.mKeys = {test::AnimWriter::Key{from, 0.0f}, test::AnimWriter::Key{to, kShowSeconds}};
    anim.mObjects.push_back(object);
    return anim.Build().Bytes();
}

// Everything the game loads is written here, so it must run before the engine starts. Showing runs
// the dissolve from 1 to 0 and hiding runs it back. The element "hello" in game.xml is the name
// HelloDialog sets, and its "fade" refers to the Anim entry above it.
void WriteData(const test::TempDir& data)
{
    test::Picture picture{kImageSize, kImageSize,
                          std::vector<uint32_t>(kImageSize * kImageSize, kImageColour)};
    data.WriteFile("images/logo.png", test::DevilFile(picture, L".png"));
    WriteFont(data);
    data.WriteFile("anim/show.anim", FadeAnim(1.0f, 0.0f));
    data.WriteFile("anim/hide.anim", FadeAnim(0.0f, 1.0f));
    data.WriteFile("data/game.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Game>\n"
              "  <DialogEffects>\n"
              "    <Data>\n"
              "      <Anim name=\"fade\" show_anim_data=\"anim/show.anim\"\n"
              "            hide_anim_data=\"anim/hide.anim\" preload=\"1\"/>\n"
              "    </Data>\n"
              "    <Dialogs>\n"
              "      <hello effects=\"fade\"/>\n"
              "    </Dialogs>\n"
              "  </DialogEffects>\n"
              "</Game>\n");
}

// A line of text in the font the screen holds.
class TextLayer : public layer::Layer
{
public:
    // The font is borrowed: the game's mFont handle has to keep it loaded for as long as this
    // layer can draw.
    TextLayer(render::Font* font, std::wstring text) : mFont(font), mText(std::move(text))
    {
        mHasContent = true;
    }
    PvResultEnum DrawSelf(render::Graphics* graphics) override
    {
        layer::LayerDrawScope scope(graphics, *this, render::kBlendAlpha);
        // The graphics object is shared with other drawing, so the font set before is put back
        // once the text is drawn.
        render::Font* previous = graphics->mFont;
        graphics->mFont = mFont;
        graphics->DrawText(mText);
        graphics->mFont = previous;
        return PV_OK;
    }

private:
    render::Font* mFont;
    std::wstring mText;
};

// A dialog that reports being shown and being destroyed through counters it does not own. They
// live in the game, so the script can still read them after the dialog is gone, and they must
// outlive it.
class HelloDialog : public widget::Dialog
{
public:
    HelloDialog(int* shown, int* deleted) : mShown(shown), mDeleted(deleted)
    {
        SetName("hello");
    }
    ~HelloDialog() override { ++*mDeleted; }
    PvResultEnum OnShown() override
    {
        ++*mShown;
        return PV_OK;
    }

private:
    int* mShown;
    int* mDeleted;
};

// Layers do not own their children: the screen keeps its own.
class Screen : public widget::BaseBoard
{
public:
    // The children are deleted in the destructor body, while the board's own layer still exists,
    // because the base destructor runs later.
    ~Screen() override
    {
        for (layer::Layer* child : mChildren)
        {
            delete child;
        }
    }
    // Takes ownership of the child. It must come from new and be added once, since a second entry
    // would be deleted twice.
    void Add(layer::Layer* child)
    {
        mChildren.push_back(child);
        GetLayer()->AddChild(child);
    }

    PvResultEnum Init() override
    {
        // The board makes itself the focus widget so that key presses arrive at its OnKeyDown.
        SetFocusWidget(this);
        return PV_OK;
    }
    PvResultEnum OnKeyDown(int key) override
    {
        mKeys.push_back(key);
        return PV_OK;
    }

    // Keys received so far, in order. The script's last step only looks at whether there are any.
    std::vector<int> mKeys;

private:
    std::vector<layer::Layer*> mChildren;
};

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened to 64 bits before they are multiplied: 12 s and 5 ns give
    // 12000000005.
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The game under test. Start builds the screen and opens the dialog, OnUpdate advances the script
// once per update, and Frame reports the first presented frame. Failures are counted rather than
// thrown, and main reads the count after the engine returns.
class IntegrationGame : public framework::GameApplication
{
public:
    IntegrationGame()
    {
        mCompanyFolder = L"Dunmarrow";
        mProductFolder = L"Integration";
        mCaption = L"Zenth integration test";
    }
    // The handle is emptied in the destructor body, before the members and the base class are
    // destroyed.
    ~IntegrationGame() override { mFont = resource::ResourceHandle<render::BMFont>(); }

    // The order matters: the font gets its renderer before it loads, and it is loaded before
    // TextLayer takes its raw pointer. An error is returned at once, so the dialog is not added to
    // a half-built screen.
    PvResultEnum Start() override
    {
        mFont = resource::ResourceManager::Instance()->Get<render::BMFont>(L"fonts/ui");
        mFont->SetRender(GetRender());
        if (mFont->Load() != PV_OK)
        {
            return Fail("the font does not load");
        }

        mBoard = new Screen;
        if (PvResultEnum result = SetScreen(mBoard); result != PV_OK)
        {
            return result;
        }
        layer::ImageLayer* image = nullptr;
        if (CreateImageLayer(L"images/logo.png", nullptr, &image, false, nullptr) != PV_OK)
        {
            return Fail("the image does not load");
        }
        // The image covers 100 to 164 on both axes, so its centre, which the script samples, is at
        // 132, 132.
        image->SetPosition(kImageX, kImageY, 0.0f);
        mBoard->Add(image);
        auto* text = new TextLayer(mFont.Get(), L"OK");
        text->SetPosition(200.0f, 100.0f, 0.0f);
        mBoard->Add(text);

        // The dialog writes to these two members, which is how RunScript learns of its progress.
        mDialog = new HelloDialog(&mShown, &mDialogDeleted);
        return GetFrameManager()->AddFrame(mDialog, true, false, true);
    }

    PvResultEnum OnUpdate(float dt) override
    {
        ++mFrames;
        mClock += dt;
        // The time limit ends a run in which an awaited event never comes. The failure is counted
        // first, so the run cannot pass even if the script was already in its last step.
        if (mClock > 30.0f)
        {
            Fail("the script did not finish in 30 s");
            GetWindow()->Terminate();
            return PV_OK;
        }
        RunScript();
        return PV_OK;
    }

    PvResultEnum Frame(float dt) override
    {
        // The base class runs the whole frame first, so the reading below is taken after
        // presentation and not before it.
        const PvResultEnum result = framework::GameApplication::Frame(dt);
        // The flag keeps the line from being printed again if Frame runs once more before a second
        // update.
        if (mFrames == 1 && !mReportedFirstFrame)
        {
            // The first frame went through Present.
            mReportedFirstFrame = true;
            std::printf("first-frame-ns %lld\n", static_cast<long long>(MonotonicNanoseconds()));
            // A piped stdout is buffered, so the flush hands the line to the reader straight away.
            std::fflush(stdout);
        }
        return result;
    }

    int GetFailures() const { return mFailures; }

private:
    // The steps run in this order. The kGo steps and kQuit act once and move on, while the kWait
    // steps are polled on every update until their condition holds.
    enum Step
    {
        kWaitShown,
        kWaitHidden,
        kGoFullscreen,
        kWaitFullscreen,
        kGoWindowed,
        kWaitWindowed,
        kQuit,
        kWaitQuit,
    };

    // Counts the failure and returns PV_FAIL, so that Start can report and leave in one statement.
    // It does not stop the script.
    PvResultEnum Fail(const char* what)
    {
        std::fprintf(stderr, "integration: %s\n", what);
        ++mFailures;
        return PV_FAIL;
    }
    // A failed check is recorded and the script goes on, so one run can report several problems.
    void Check(bool condition, const char* what)
    {
        if (!condition)
        {
            Fail(what);
        }
    }
    // Alt goes down first and comes up last, so it is held while Return arrives. The events are
    // only posted here, which is why the script waits for the mode change in a separate step.
    void PressAltEnter()
    {
        const platform::WindowHandle window = GetWindow()->GetHandle();
        platform::PostKeyEvent(window, vk::kLeftAlt, true, false, 0);
        platform::PostKeyEvent(window, vk::kReturn, true, false, 0);
        platform::PostKeyEvent(window, vk::kReturn, false, false, 0);
        platform::PostKeyEvent(window, vk::kLeftAlt, false, false, 0);
    }
    // The back buffer pixel under canvas point (x, y) after the frame last drawn.
    bool PixelAt(float x, float y, uint32_t* out)
    {
        // This reverses the layout's mapping, canvas = (window + offset) * scale. With scale 1 and
        // offset -171, as in a 1366 wide window, canvas x 132 becomes pixel 132 + 171 = 303.
        const float scaleX = 1.0f / GetLayout().mScaleX;
        const float scaleY = 1.0f / GetLayout().mScaleY;
        const int px = int(x * scaleX - GetLayout().mOffsetX);
        const int py = int(y * scaleY - GetLayout().mOffsetY);
        auto* render = static_cast<render::RenderDX9*>(GetRender());
        std::vector<uint32_t> pixels;
        // The device is tested before it is dereferenced. On failure the output is left untouched,
        // so callers must look at the return value.
        if (render->GetDevice() == nullptr ||
            !platform::ReadRenderTargetPixels(*render->GetDevice(), px, py, 1, 1, &pixels) ||
            pixels.empty())
        {
            return false;
        }
        *out = pixels[0];
        return true;
    }
    void CheckImageOnScreen(const char* when)
    {
        uint32_t pixel = 0;
        // The sample lies 32 pixels from each edge of the image, where filtering at the border
        // cannot mix in another colour.
        const float centre = float(kImageSize) / 2.0f;
        if (!PixelAt(kImageX + centre, kImageY + centre, &pixel))
        {
            Fail("the back buffer cannot be read");
            return;
        }
        if (pixel != kImageColour)
        {
            std::fprintf(stderr, "integration: %s the image's centre is %08x, not %08x\n", when,
                         unsigned(pixel), unsigned(kImageColour));
            ++mFailures;
        }
    }

    // Runs at most one step per update. A step set here is first acted on in the next call, which
    // gives the engine a frame in between.
    void RunScript()
    {
        switch (mStep)
        {
        case kWaitShown:
            // The effect has to be seen before OnShown is called, so its presence is remembered in
            // a flag while the dialog is still appearing.
            if (mDialog->GetEffects() != nullptr && mShown == 0)
            {
                mSawEffects = true;
            }
            if (mShown > 0)
            {
                Check(mSawEffects, "the dialog appeared without its show effect");
                // The margin allows for rounding and frame timing: at least 0.27 s must have
                // passed of the 0.3 s fade. mClock has been running since the first update.
                Check(mClock >= kShowSeconds * 0.9f, "the show effect ended too early");
                Check(mShown == 1, "the dialog was shown twice");
                CheckImageOnScreen("windowed:");
                // Hiding comes after the checks, because the dialog is destroyed once it is
                // hidden, and the next step waits for that.
                mDialog->Hide(true);
                mStep = kWaitHidden;
            }
            break;
        case kWaitHidden:
            if (mDialogDeleted > 0)
            {
                // The dialog has already been destroyed, so the pointer serves only as an address
                // to look for in the stack. It is cleared right after and must not be
                // dereferenced.
                Check(!GetFrameManager()->IsInStack(mDialog), "the hidden dialog stays on");
                mDialog = nullptr;
                mStep = kGoFullscreen;
            }
            break;
        case kGoFullscreen:
            PressAltEnter();
            mStepFrames = 0;
            mStep = kWaitFullscreen;
            break;
        case kWaitFullscreen:
            // The counter rises only on updates that find the window fullscreen, so the check
            // waits for the third of these and not just for the switch.
            if (!GetWindow()->IsWindowed() && ++mStepFrames == 3)
            {
                // This expects a 1920 x 1080 display, where the layout scales up a 1365 x 768
                // target. A display of 1366 x 768 would be drawn without one.
                Check(GetRenderTarget() != nullptr, "fullscreen 1920 x 1080 draws without a target");
                mStep = kGoWindowed;
            }
            break;
        case kGoWindowed:
            PressAltEnter();
            mStepFrames = 0;
            mStep = kWaitWindowed;
            break;
        case kWaitWindowed:
            if (GetWindow()->IsWindowed() && ++mStepFrames == 3)
            {
                // Back in the window the canvas is drawn 1:1, so the target made for fullscreen
                // has to be gone again.
                Check(GetRenderTarget() == nullptr, "the 1366 x 768 window draws through a target");
                Check(GetWindow()->GetClientSize().x == 1366, "the window is not 1366 wide");
                mStep = kQuit;
            }
            break;
        case kQuit:
            platform::PostKeyEvent(GetWindow()->GetHandle(), vk::kEscape, true, false, 0);
            platform::PostKeyEvent(GetWindow()->GetHandle(), vk::kEscape, false, false, 0);
            mStep = kWaitQuit;
            break;
        case kWaitQuit:
            // Terminate is called only once the board has received a key, which shows that the
            // press travelled through the queue. If none comes, the 30 s limit fails the run.
            if (!mBoard->mKeys.empty())
            {
                GetWindow()->Terminate();
            }
            break;
        }
    }

    // Keeps the font loaded while TextLayer uses its raw pointer.
    resource::ResourceHandle<render::BMFont> mFont;
    Screen* mBoard = nullptr;
    // Null before Start has made the dialog, and again once the script has seen it destroyed.
    HelloDialog* mDialog = nullptr;
    int mShown = 0;
    int mDialogDeleted = 0;
    bool mSawEffects = false;
    int mFrames = 0;
    int mStepFrames = 0;
    float mClock = 0.0f;
    bool mReportedFirstFrame = false;
    int mFailures = 0;
    Step mStep = kWaitShown;

public:
    // Whether the script reached its end.
    bool Finished() const { return mStep == kWaitQuit; }
};

} // namespace

// main casts the running application to IntegrationGame, which relies on this function creating no
// other type.
app::Application* app::CreateApplication()
{
    return new IntegrationGame;
}

int main(int, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY both count as having no display.
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "integration: no X display, skipped\n");
        return 77;
    }
    // Both temporary folders are locals of main, so they outlast the engine's run.
    const test::TempDir data;
    WriteData(data);
    // The user-data folder and the single-instance socket stay in a folder of
    // the run's own.
    const test::TempDir home;
    // The variable must be set before the engine starts. The final 1 replaces a value already in
    // the environment.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);

    // arguments keeps a pointer into this string, so it has to live until WinMain returns.
    const std::string dataRoot = data.Folder();
    const char* arguments[] = {argv[0], "--data_path", dataRoot.c_str()};
    std::printf("engine-start-ns %lld\n", static_cast<long long>(MonotonicNanoseconds()));
    std::fflush(stdout);
    int result = app::WinMain(3, arguments);

    auto* game = static_cast<IntegrationGame*>(app::Application::Peek());
    // A nonzero result from WinMain is kept. An unfinished script or a counted failure turns a
    // zero into 1, so all three must be good for a pass.
    if (game == nullptr || !game->Finished())
    {
        std::fprintf(stderr, "integration: the script did not reach its end\n");
        result = 1;
    }
    else if (game->GetFailures() != 0)
    {
        result = 1;
    }
    std::printf(result == 0 ? "integration: passed\n" : "integration: FAILED\n");
    return result;
}
