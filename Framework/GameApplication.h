#pragma once

#include "Core/App/Application.h"
#include "Core/App/Win32/Monitors.h"
#include "Core/Base/DeferredDelete.h"
#include "Core/Base/MathTypes.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Render/RenderTypes.h"
#include "Framework/ImageLayerSource.h"
#include "Framework/RenderMeshImageLoader.h"
#include "Framework/ScreenLayout.h"

#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

namespace input
{
class InputWin32;
}

namespace render
{
class Graphics;
class Image;
class Render;
class RenderTarget;
} // namespace render

namespace widget
{
class BaseBoard;
class FrameManager;
} // namespace widget

namespace framework
{

class GameWindow;

// The engine's application: it reads the command line, brings the engine up
// in a fixed order (data root, user data, log, settings, input, window,
// renderer, layout, frame manager, first screen), runs one frame per tick of
// its window task, switches between windowed and fullscreen and turns window
// pixels into canvas units.
//
// The canvas is the design area (design width × height) centred in a wider
// area (wide width × design height), scaled as a whole to the window and
// letterboxed or pillarboxed where the aspect ratios differ.
class GameApplication : public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager,
                        public ImageLayerSource
{
public:
    GameApplication();
    // Flushes the deferred deletions, then deletes the off-screen target, the
    // input, the frame manager (with the frames still on it), the renderer
    // and the window.
    ~GameApplication() override;

    // Start-up; the first failing step's result is returned and the steps
    // after it do not run. A failure once the window task runs also ends it.
    PvResultEnum Init() override;
    // Fills the letterbox bars with opaque black.
    virtual PvResultEnum DrawLetterbox(render::Graphics* graphics);
    // One frame: input, the game's update, the frame manager, then drawing.
    virtual PvResultEnum Frame(float dt);
    virtual void OnActivate();
    virtual void OnDeactivate();
    // Toggles windowed and fullscreen. Nothing changes (and 0) when going
    // windowed and the window does not fit the work area.
    virtual PvResultEnum SwitchScreenMode();
    // The game's start-up, run last by Init.
    virtual PvResultEnum Start() = 0;
    // The game's part of each frame, before the frame manager's.
    virtual PvResultEnum OnUpdate(float dt) = 0;
    // The game's settings, read before anything is created.
    virtual PvResultEnum LoadSettings();

    // Input from the window, in canvas units, for the frame manager.
    PvResultEnum OnMouseDown(const float* pos, int button) override;
    PvResultEnum OnMouseUp(const float* pos, int button) override;
    PvResultEnum OnMouseDoubleClick(const float* pos, int button) override;
    PvResultEnum OnMouseMove(const float* pos) override;
    PvResultEnum OnMouseDrag(const float* pos) override;
    PvResultEnum OnMouseWheel(const float* pos, int delta) override;
    PvResultEnum OnKeyDown(int key) override;
    PvResultEnum OnKeyUp(int key) override;
    PvResultEnum OnChar(wchar_t character) override;
    PvResultEnum OnTouchesBegan(const std::vector<input::Touch>& touches) override;
    PvResultEnum OnTouchesMoved(const std::vector<input::Touch>& touches) override;
    PvResultEnum OnTouchesEnded(const std::vector<input::Touch>& touches) override;
    PvResultEnum OnTouchesCancelled(const std::vector<input::Touch>& touches) override;

    // Window pixels to canvas units.
    float* ScreenToLogical(float* out, const float* windowPos) override;
    // Orientation 1 gives (client width − y, x), 3 gives (y, client height −
    // x); any other leaves the point as it is.
    float* Rotate(float* out, const float* in, int orientation) override;

    // Replaces the root screen: the old one leaves the frame stack and is
    // deleted, the new one covers the canvas, is built and then joins.
    PvResultEnum SetScreen(widget::BaseBoard* board);
    // A new image of path (a layer name when a container is given); null
    // when it cannot be loaded. The caller owns it.
    render::Image* LoadImage(const std::wstring& path, file::ImageContainer* container);
    // A new image layer that owns the picture; with usePosition it stands
    // where the picture sits in its layout.
    PvResultEnum CreateImageLayer(const std::wstring& path, file::ImageContainer* container,
                                  layer::ImageLayer** layer, bool usePosition,
                                  base::ImageInfo* info) override;
    // The windowed window does not fit the work area of the primary monitor.
    bool WindowExceedsWorkArea() const;

    GameWindow* GetWindow() const { return mWindow.get(); }
    render::Render* GetRender() const { return mRender.get(); }
    widget::FrameManager* GetFrameManager() const { return mFrameManager.get(); }
    input::InputWin32* GetInput() const { return mInput.get(); }
    widget::BaseBoard* GetScreen() const { return mScreen; }
    render::RenderTarget* GetRenderTarget() const { return mRenderTarget.get(); }
    const ScreenLayout& GetLayout() const { return mLayout; }
    const math::Rect<float>& GetVirtualScreen() const { return mVirtualScreen; }
    const std::vector<app::MonitorInfo>& GetMonitors() const { return mMonitors; }
    lightwave::MeshImageLoader* GetMeshImageLoader() { return &mMeshImageLoader; }
    tinyxml2::XMLDocument& GetGameDocument() { return mGameDocument; }
    int GetDesignWidth() const { return mDesignWidth; }
    int GetDesignHeight() const { return mDesignHeight; }
    int GetWideWidth() const { return mWideWidth; }

    // The one game application; null before it is made and after it is gone.
    static GameApplication* Get() { return sGameApplication; }

protected:
    // The renderer Init brings up: the Direct3D 9 one.
    virtual std::unique_ptr<render::Render> CreateRender();
    // The two halves of Frame before the recorded frame is played onto the
    // device: input, the game's update, the frame manager and the deferred
    // deletions; then BeginFrame to Present, everything of the frame that is
    // recorded.
    PvResultEnum UpdateFrame(float dt);
    PvResultEnum DrawFrame();

    std::unique_ptr<GameWindow> mWindow;
    std::unique_ptr<render::Render> mRender;
    std::unique_ptr<widget::FrameManager> mFrameManager;
    std::unique_ptr<input::InputWin32> mInput;

    std::wstring mCompanyFolder;
    std::wstring mProductFolder;
    std::wstring mCaption;
    int mDesignWidth = 1024;
    int mDesignHeight = 768;
    int mWideWidth = 1366;
    bool mStartWindowed = true;

    std::vector<app::MonitorInfo> mMonitors;
    tinyxml2::XMLDocument mGameDocument{true};

    // The current layout: window placement, canvas mapping, bars, target.
    ScreenLayout mLayout;
    std::unique_ptr<render::RenderTarget> mRenderTarget;
    math::Rect<float> mVirtualScreen;
    widget::BaseBoard* mScreen = nullptr;
    RenderMeshImageLoader mMeshImageLoader;

private:
    PvResultEnum InitSteps();
    CanvasSize GetCanvasSize() const;
    app::IntPoint GetFrameGrowth() const;
    render::RenderInitParam MakeRenderParam(const ScreenLayout& layout) const;
    // Canvas units to clip space over a surface of size pixels.
    math::Matrix4 MakeCanvasProjection(const ScreenLayout& layout, float scaleX, float scaleY,
                                       float cornerX, float cornerY, app::IntPoint size) const;
    // The off-screen target the layout asks for, made on the current renderer.
    PvResultEnum CreateRenderTarget(const ScreenLayout& layout,
                                    std::unique_ptr<render::RenderTarget>* out);
    PvResultEnum ReadGameDocument();
    PvResultEnum DrawCanvas(render::Graphics* backBuffer);

    bool mWindowTaskAdded = false;

    static inline GameApplication* sGameApplication = nullptr;
};

} // namespace framework
