/*
 * Brings the engine up, drives each frame and tears everything down again. InitSteps makes the
 * objects in dependency order and hands over to SetScreen or the game's Start; Init turns a
 * failure into an exit code and an ended window task. Frame then updates, records the drawing and
 * plays it onto the device. mLayout is the shared state behind the projections, the off-screen
 * target, the bars and the mapping of window pixels, so SwitchScreenMode replaces it as a whole
 * and rebuilds the target to match.
 */
#include "Framework/GameApplication.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Base/Transform.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileUtils.h"
#include "Core/File/ImageInfo.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/CommandLine.h"
#include "Framework/GameWindow.h"
#include "Framework/PackScreen.h"

namespace framework
{

GameApplication::GameApplication() : app::Application(true, false)
{
    sGameApplication = this;
    // Resources handed out to the game are released while the application
    // goes, so the manager has to stay until then.
    base::SingletoneBase::AddDependency(this, resource::ResourceManager::Instance());
    SetCurrent(this);
}

// Takes apart in the order of use: frames go while the renderer still exists, the off-screen
// target goes before the renderer that made it, and the window goes last because the renderer was
// initialised on it. Deferred deletions are flushed first, while everything still stands.
GameApplication::~GameApplication()
{
    Flush();
    mRenderTarget.reset();
    mInput.reset();
    if (mFrameManager != nullptr)
    {
        // Whatever is still on screen belongs to the application, and so does
        // a screen that was set but has not joined the stack yet.
        if (mScreen != nullptr && !mFrameManager->IsInStack(mScreen))
        {
            mFrameManager->ForgetFrame(mScreen);
            delete mScreen;
        }
        mFrameManager->RemoveAllFrames(true, false);
        mScreen = nullptr;
    }
    mFrameManager.reset();
    // The loader was given the raw renderer pointer and outlives this body as a member, so it must
    // let go before the renderer is deleted.
    mMeshImageLoader.SetRender(nullptr);
    mRender.reset();
    mWindow.reset();
    if (sGameApplication == this)
    {
        sGameApplication = nullptr;
    }
}

PvResultEnum GameApplication::LoadSettings()
{
    return PV_OK;
}

void GameApplication::OnActivate() {}

void GameApplication::OnDeactivate() {}

std::unique_ptr<render::Render> GameApplication::CreateRender()
{
    return std::make_unique<render::RenderDX9>();
}

CanvasSize GameApplication::GetCanvasSize() const
{
    return CanvasSize{mDesignWidth, mDesignHeight, mWideWidth};
}

app::IntPoint GameApplication::GetFrameGrowth() const
{
    // Measured on the wide canvas at scale 1: an outer size of 1382 x 807 for a client of 1366 x
    // 768 gives a growth of 16 x 39. The window object must exist, though Create need not have
    // run.
    const app::IntPoint client{mWideWidth, mDesignHeight};
    const app::IntPoint outer = mWindow->AdjustWindowSize(client);
    return {outer.x - client.x, outer.y - client.y};
}

// ---------------------------------------------------------------------------
// Start-up

PvResultEnum GameApplication::Init()
{
    PvResultEnum result = InitSteps();
    if (result != PV_OK)
    {
        // A start that failed ends the process with a failure status.
        mExitCode = 1;
    }
    if (result != PV_OK && mWindowTaskAdded)
    {
        // The main loop runs while the window task does: without this a
        // failed start would leave an empty window open.
        PV_LOG(L"The game cannot start; its window closes\n");
        mWindow->Terminate();
    }
    return result;
}

// Each step returns at once on failure, so later steps can rely on the earlier ones. PV_OK does
// not mean the game is running: a second instance or an application already finishing also returns
// it, with neither the renderer initialised nor the window task added.
PvResultEnum GameApplication::InitSteps()
{
    // Both options are checked before anything is made.
    const CommandLine commandLine = ParseCommandLine(GetArguments(), GetExePath());
    if (!commandLine.mValid)
    {
        PV_LOG(L"%s\n") % commandLine.mError;
        return PV_FAIL;
    }
    if (PvResultEnum result = file::FileManager::Instance()->SetRoot(commandLine.mDataRoot);
        result != PV_OK)
    {
        PV_LOG(L"Cannot use %s as the data folder\n") % commandLine.mDataRoot;
        return result;
    }

    // Both folder names must be set before Init is called; LoadSettings runs too late to change
    // this path.
    const std::wstring userData = GetAppDataPath() + mCompanyFolder + L"/" + mProductFolder + L"/";
    if (PvResultEnum result = file::UserDataFileContainer::Instance()->SetRoot(userData);
        result != PV_OK)
    {
        return result;
    }

    if (PvResultEnum result = InitLogFile(userData); result != PV_OK)
    {
        return result;
    }
    app::Application::Init();

    // Settings come before the canvas, renderer and layout are worked out, so an override can
    // still change the design size, the wide width or mStartWindowed.
    if (PvResultEnum result = LoadSettings(); result != PV_OK)
    {
        return result;
    }

    // With the default sizes x starts at (1024 - 1366) / 2 = -171 and the width is 1366, so the
    // design area keeps 0 to 1024 and the extra width spreads evenly on both sides.
    mVirtualScreen = math::Rect<float>{float(mDesignWidth - mWideWidth) * 0.5f, 0.0f,
                                       float(mWideWidth), float(mDesignHeight)};

    mInput = std::make_unique<input::InputWin32>(this, this);
    mWindow = std::make_unique<GameWindow>(this, mInput.get());
    app::MonitorList monitors;
    if (!app::EnumerateMonitors(monitors))
    {
        PV_LOG(L"Not every monitor could be read\n");
    }
    mMonitors.clear();
    for (int i = 0; i < monitors.GetCount(); ++i)
    {
        mMonitors.push_back(*monitors.GetMonitor(i));
    }
    mRender = CreateRender();
    mMeshImageLoader.SetRender(mRender.get());

    mLayout = ComputeScreenLayout(mMonitors, GetFrameGrowth(), mStartWindowed, GetCanvasSize());
    if (mLayout.mFallbackMonitor)
    {
        PV_LOG(L"No usable monitor was found; laying out for a 1366 x 768 display\n");
    }

    if (PvResultEnum result = mWindow->Create(mLayout.mPosition, mLayout.mOuterSize,
                                              mLayout.mClientSize, mLayout.mWindowed, mCaption);
        result != PV_OK)
    {
        return result;
    }
    if (IsSecondInstance())
    {
        // The profiles belong to the instance already running; saving them
        // here at exit would write over what it saves.
        if (file::Profiles* profiles = file::Profiles::Peek(); profiles != nullptr)
        {
            profiles->SetSavingAllowed(false);
        }
        return PV_OK;
    }
    if (mFinishing)
    {
        return PV_OK;
    }

    if (PvResultEnum result = mRender->InitRender(mWindow.get(), MakeRenderParam(mLayout));
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateRenderTarget(mLayout, &mRenderTarget); result != PV_OK)
    {
        return result;
    }

    AddChild(mWindow.get());
    // From here on a failing step leaves a running window task behind, which Init ends when it
    // sees this flag.
    mWindowTaskAdded = true;

    mFrameManager = std::make_unique<widget::FrameManager>();

    // Packing replaces the game: data/game.xml is not read and Start is not called.
    if (commandLine.mPack)
    {
        return SetScreen(new gui::PackScreen(commandLine.mPackValue));
    }

    if (PvResultEnum result = ReadGameDocument(); result != PV_OK)
    {
        return result;
    }
    return Start();
}

// The dialog effects are optional: empty text, broken XML or a missing element all let start-up go
// on. Only effects that are present but fail to load stop it.
PvResultEnum GameApplication::ReadGameDocument()
{
    const std::string text = file::ReadTextFile(L"data/game.xml");
    if (text.empty())
    {
        return PV_OK;
    }
    if (mGameDocument.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"data/game.xml cannot be read (%s); dialogs have no effects\n") %
            base::ToWideString(mGameDocument.ErrorStr(), base::StringEncoding::Utf8);
        mGameDocument.Clear();
        return PV_OK;
    }
    const tinyxml2::XMLElement* game = mGameDocument.FirstChildElement("Game");
    const tinyxml2::XMLElement* effects =
        game != nullptr ? game->FirstChildElement("DialogEffects") : nullptr;
    if (effects == nullptr)
    {
        return PV_OK;
    }
    widget::DialogEffectsManager* manager = widget::DialogEffectsManager::Instance();
    manager->SetImageLoader(&mMeshImageLoader);
    return manager->Load(effects);
}

// ---------------------------------------------------------------------------
// Layout

math::Matrix4 GameApplication::MakeCanvasProjection(const ScreenLayout& layout, float scaleX,
                                                     float scaleY, float cornerX, float cornerY,
                                                     app::IntPoint size) const
{
    // Canvas point p lands at pixel (p − origin) × scale + corner.
    math::Matrix4 projection(true);
    // With an origin of -171, a scale of 1.5 and a corner of 10, canvas x 0 becomes (0 + 171) ×
    // 1.5 + 10 = 266.5. The order matters: the corner is already in pixels and must not be scaled.
    projection.Translate(math::Point3{-layout.mOriginX, -layout.mOriginY, 0.0f});
    projection.Scale(math::Point3{scaleX, scaleY, 1.0f});
    projection.Translate(math::Point3{cornerX, cornerY, 0.0f});
    math::Matrix4 ortho(true);
    mRender->MakeOrthoProjection(float(size.x), float(size.y), false, &ortho);
    projection.MultiplyInPlace(ortho);
    return projection;
}

render::RenderInitParam GameApplication::MakeRenderParam(const ScreenLayout& layout) const
{
    render::RenderInitParam param;
    param.mWidth = uint32_t(layout.mClientSize.x);
    param.mHeight = uint32_t(layout.mClientSize.y);
    param.mWindowed = layout.mWindowed;
    if (layout.mUseTarget)
    {
        // The canvas goes into the target; the back buffer stays in window pixels.
        return param;
    }
    // The canvas area sits centred in the window.
    const float areaX = float(layout.mClientSize.x - layout.mAreaWidth) * 0.5f;
    // A client of 1920 x 1200 with an area of 1920 x 1080 leaves 120 rows, so the area starts 60
    // pixels down.
    const float areaY = float(layout.mClientSize.y - layout.mAreaHeight) * 0.5f;
    param.mUseOrthoProjection = false;
    param.mProjection = MakeCanvasProjection(layout, layout.mRenderScaleX, layout.mRenderScaleY,
                                             areaX, areaY, layout.mClientSize);
    param.mTargetScaleX = layout.mRenderScaleX;
    param.mTargetScaleY = layout.mRenderScaleY;
    param.mTargetOffsetX = layout.mRenderOffsetX;
    param.mTargetOffsetY = layout.mRenderOffsetY;
    return param;
}

PvResultEnum GameApplication::CreateRenderTarget(const ScreenLayout& layout,
                                                 std::unique_ptr<render::RenderTarget>* out)
{
    // The old target goes first, so after a failure or a layout without a target the pointer is
    // null. Frame relies on that to see that a target is still to be made.
    out->reset();
    if (!layout.mUseTarget)
    {
        return PV_OK;
    }
    std::unique_ptr<render::RenderTarget> target;
    if (PvResultEnum result = mRender->CreateRenderTarget(layout.mTargetSize.x,
                                                          layout.mTargetSize.y, &target, false);
        result != PV_OK)
    {
        PV_LOG(L"Cannot create the %d x %d canvas target\n") % layout.mTargetSize.x %
            layout.mTargetSize.y;
        return result;
    }
    // Canvas point p lands at target pixel p − origin.
    target->mProjection = MakeCanvasProjection(layout, 1.0f, 1.0f, 0.0f, 0.0f, layout.mTargetSize);
    // Scale 1 and no corner above: scaling to the window happens when DrawCanvas draws the
    // finished target. With an origin of -171 the canvas edge at x -171 lands on pixel 0.
    target->mTargetOffsetX = -layout.mOriginX;
    target->mTargetOffsetY = -layout.mOriginY;
    *out = std::move(target);
    return PV_OK;
}

bool GameApplication::WindowExceedsWorkArea() const
{
    // Asks for a windowed layout whatever the current mode is and leaves mLayout untouched. Before
    // the window object exists the frame counts as zero.
    const app::IntPoint growth = mWindow != nullptr ? GetFrameGrowth() : app::IntPoint{};
    return ComputeScreenLayout(mMonitors, growth, true, GetCanvasSize()).mWindowedDidNotFit;
}

PvResultEnum GameApplication::SwitchScreenMode()
{
    const bool toWindowed = !mWindow->IsWindowed();
    // Everything is worked out first and taken over only once the switch went ahead.
    ScreenLayout layout = ComputeScreenLayout(mMonitors, GetFrameGrowth(), toWindowed,
                                              GetCanvasSize());
    // The layout can answer a windowed request with one that is not windowed; leaving here means
    // neither window, renderer nor target has been touched.
    if (toWindowed && !layout.mWindowed)
    {
        return PV_OK;
    }
    const render::RenderInitParam param = MakeRenderParam(layout);

    // Direct3D 9 cannot reset a device while its render targets are alive, so the target has to go
    // before the renderer prepares the switch.
    mRenderTarget.reset();
    PV_LOG(L"mRender->PrepareSwitchScreenMode()\n");
    if (PvResultEnum result = mRender->PrepareSwitchScreenMode(); result != PV_OK)
    {
        // Nothing switched: the old layout stays, with its target.
        CreateRenderTarget(mLayout, &mRenderTarget);
        return result;
    }
    PvResultEnum result = PV_OK;
    if (!toWindowed)
    {
        PV_LOG(L"SwitchWindowMode(false)\n");
        // Fullscreen changes the window first and the renderer second. The renderer switches even
        // when the window reported an error, and the first error is the one kept.
        result = mWindow->SwitchWindowMode(layout.mOuterSize, false);
        PV_LOG(L"mRender->SwitchScreenMode()\n");
        PvResultEnum switched = mRender->SwitchScreenMode(param);
        result = result != PV_OK ? result : switched;
    }
    else
    {
        PV_LOG(L"mWindow->SetWindowedSize()\n");
        mWindow->SetWindowedSize(layout.mOuterSize);
        PV_LOG(L"mRender->SwitchScreenMode()\n");
        result = mRender->SwitchScreenMode(param);
        PV_LOG(L"SwitchWindowMode(true)\n");
        mWindow->SwitchWindowMode(layout.mOuterSize, true);
    }
    // The window and the renderer stand in the new mode now (a reset that
    // failed is retried in it), so the canvas follows them.
    mLayout = layout;
    // The target is left null here; Frame builds it from the new layout once the renderer is
    // ready.
    if (result != PV_OK)
    {
        return result;
    }
    return CreateRenderTarget(mLayout, &mRenderTarget);
}

// ---------------------------------------------------------------------------
// Frame

PvResultEnum GameApplication::Frame(float dt)
{
    // Without a ready renderer the whole frame is skipped, the input and the game's update
    // included, so the game stands still.
    if (!mRender->IsReady())
    {
        return PV_OK;
    }
    if (mLayout.mUseTarget && mRenderTarget == nullptr)
    {
        // Lost with the device in a mode switch that could not reset at once.
        if (PvResultEnum result = CreateRenderTarget(mLayout, &mRenderTarget); result != PV_OK)
        {
            return result;
        }
    }
    if (PvResultEnum result = UpdateFrame(dt); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = DrawFrame(); result != PV_OK)
    {
        // Nothing of a failed frame reaches the device, and no cache stays
        // begun: the next frame draws as if this one never started.
        mRender->AbandonFrame();
        return result;
    }
    return mRender->Execute();
}

PvResultEnum GameApplication::UpdateFrame(float dt)
{
    if (PvResultEnum result = mInput->Update(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = OnUpdate(dt); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = mFrameManager->Process(dt); result != PV_OK)
    {
        return result;
    }
    // Deferred deletions happen after the input, the game and the frames have run and before
    // drawing. When a step above fails they wait for a later frame or the destructor.
    Flush();
    return PV_OK;
}

PvResultEnum GameApplication::DrawFrame()
{
    if (PvResultEnum result = mRender->BeginFrame(); result != PV_OK)
    {
        return result;
    }
    {
        render::Graphics backBuffer(mRender.get());
        if (PvResultEnum result = DrawCanvas(&backBuffer); result != PV_OK)
        {
            return result;
        }
        // Bars come after the canvas, so they cover whatever a frame drew beyond the canvas area.
        if (mLayout.mBars)
        {
            if (PvResultEnum result = DrawLetterbox(&backBuffer); result != PV_OK)
            {
                return result;
            }
        }
    }
    if (PvResultEnum result = mRender->EndFrame(); result != PV_OK)
    {
        return result;
    }
    return mRender->Present();
}

PvResultEnum GameApplication::DrawCanvas(render::Graphics* backBuffer)
{
    const render::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    if (PvResultEnum result = backBuffer->Clear(render::kClearColor, black, 1.0f, 0);
        result != PV_OK)
    {
        return result;
    }
    // Without a target the frames draw straight onto the back buffer, whose projection from
    // MakeRenderParam already maps canvas units to the window. Frame makes a missing target first,
    // so null here means the layout wants none.
    if (mRenderTarget == nullptr)
    {
        return mFrameManager->Draw(backBuffer);
    }
    {
        render::Graphics target(mRenderTarget.get());
        if (PvResultEnum result = target.Clear(render::kClearColor, black, 1.0f, 0);
            result != PV_OK)
        {
            return result;
        }
        if (PvResultEnum result = mFrameManager->Draw(&target); result != PV_OK)
        {
            return result;
        }
    }
    math::Transform2D transform;
    // Scaling comes first, about the image's centre, and then the centre moves into place. At
    // scale 0.5 and centre (400, 300), a target pixel 100 to the right of the middle lands at x
    // 450.
    transform.Scale(mLayout.mTargetScaleX, mLayout.mTargetScaleY);
    transform.Translate(mLayout.mTargetCentreX, mLayout.mTargetCentreY);
    backBuffer->DrawImage(mRenderTarget.get())
        .Anchor(render::kAnchorCentre, render::kAnchorCentre)
        .Transform(transform);
    return PV_OK;
}

PvResultEnum GameApplication::DrawLetterbox(render::Graphics* graphics)
{
    graphics->SetColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    graphics->FillRect(mLayout.mDrawBar1);
    graphics->FillRect(mLayout.mDrawBar2);
    return PV_OK;
}

// ---------------------------------------------------------------------------
// Screens and images

PvResultEnum GameApplication::SetScreen(widget::BaseBoard* board)
{
    if (mScreen != nullptr)
    {
        mFrameManager->RemoveFrame(mScreen, true, true);
    }
    // Takes ownership of the board, which must not be null, whatever the result: a board whose
    // Init fails is kept here without being on the stack, and the destructor deletes it.
    mScreen = board;
    board->SetHitRect(mVirtualScreen);
    if (PvResultEnum result = board->Init(); result != PV_OK)
    {
        return result;
    }
    return mFrameManager->AddFrame(board, false, true, true);
}

render::Image* GameApplication::LoadImage(const std::wstring& path,
                                          file::ImageContainer* container)
{
    std::unique_ptr<render::Image> image;
    if (mRender == nullptr || mRender->LoadImage(path, container, &image, nullptr) != PV_OK)
    {
        return nullptr;
    }
    return image.release();
}

PvResultEnum GameApplication::CreateImageLayer(const std::wstring& path,
                                               file::ImageContainer* container,
                                               layer::ImageLayer** layer, bool usePosition,
                                               base::ImageInfo* info)
{
    // The qualifier picks the free function; the plain name would find this method.
    return framework::CreateImageLayer(mRender.get(), path, container, layer, usePosition, info);
}

// ---------------------------------------------------------------------------
// Input

float* GameApplication::ScreenToLogical(float* out, const float* windowPos)
{
    // Both coordinates are read before out is written, so out and windowPos may be the same array.
    // The offset is in window pixels and is added before scaling: with offset -100 and scale 0.5,
    // pixel 300 becomes 100.
    const float x = windowPos[0];
    const float y = windowPos[1];
    out[0] = (x + mLayout.mOffsetX) * mLayout.mScaleX;
    out[1] = (y + mLayout.mOffsetY) * mLayout.mScaleY;
    return out;
}

// For a client of 1366 x 768 the point (100, 50) becomes (1316, 100) in orientation 1 and (50,
// 668) in orientation 3. Without a window both sizes count as 0. The input is copied first, so out
// and in may be the same array.
float* GameApplication::Rotate(float* out, const float* in, int orientation)
{
    const float x = in[0];
    const float y = in[1];
    const float width = mWindow != nullptr ? float(mWindow->GetClientWidth()) : 0.0f;
    const float height = mWindow != nullptr ? float(mWindow->GetClientHeight()) : 0.0f;
    switch (orientation)
    {
    case 1:
        out[0] = width - y;
        out[1] = x;
        break;
    case 3:
        out[0] = y;
        out[1] = height - x;
        break;
    default:
        out[0] = x;
        out[1] = y;
        break;
    }
    return out;
}

// Input can arrive while the window is being made, before the frame manager.
#define PV_FORWARD_INPUT(call)                                                                     \
    return mFrameManager != nullptr ? mFrameManager->call : PV_OK

// Input that arrives before the frame manager exists is dropped and answered with PV_OK, here and
// in the handlers below.
PvResultEnum GameApplication::OnMouseDown(const float* pos, int button)
{
    PV_FORWARD_INPUT(OnMouseDown(pos, button));
}

PvResultEnum GameApplication::OnMouseUp(const float* pos, int button)
{
    PV_FORWARD_INPUT(OnMouseUp(pos, button));
}

PvResultEnum GameApplication::OnMouseDoubleClick(const float* pos, int button)
{
    PV_FORWARD_INPUT(OnMouseDoubleClick(pos, button));
}

PvResultEnum GameApplication::OnMouseMove(const float* pos)
{
    PV_FORWARD_INPUT(OnMouseMove(pos));
}

PvResultEnum GameApplication::OnMouseDrag(const float* pos)
{
    PV_FORWARD_INPUT(OnMouseDrag(pos));
}

PvResultEnum GameApplication::OnMouseWheel(const float* pos, int delta)
{
    PV_FORWARD_INPUT(OnMouseWheel(pos, delta));
}

PvResultEnum GameApplication::OnKeyDown(int key)
{
    PV_FORWARD_INPUT(OnKeyDown(key));
}

PvResultEnum GameApplication::OnKeyUp(int key)
{
    PV_FORWARD_INPUT(OnKeyUp(key));
}

PvResultEnum GameApplication::OnChar(wchar_t character)
{
    PV_FORWARD_INPUT(OnChar(character));
}

PvResultEnum GameApplication::OnTouchesBegan(const std::vector<input::Touch>& touches)
{
    PV_FORWARD_INPUT(OnTouchesBegan(touches));
}

PvResultEnum GameApplication::OnTouchesMoved(const std::vector<input::Touch>& touches)
{
    PV_FORWARD_INPUT(OnTouchesMoved(touches));
}

PvResultEnum GameApplication::OnTouchesEnded(const std::vector<input::Touch>& touches)
{
    PV_FORWARD_INPUT(OnTouchesEnded(touches));
}

PvResultEnum GameApplication::OnTouchesCancelled(const std::vector<input::Touch>& touches)
{
    // Passed on as an ordinary end of touch, so the frame manager cannot tell a cancelled touch
    // from a lifted one.
    PV_FORWARD_INPUT(OnTouchesEnded(touches));
}

#undef PV_FORWARD_INPUT

} // namespace framework
