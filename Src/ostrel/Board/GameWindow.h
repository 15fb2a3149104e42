#pragma once

#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/BaseBoard.h"
#include "Src/ostrel/Board/GameServices.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/ModalSlot.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AppPort;
class HUDWindow;
class OstrelMap;

// The game's only screen: it owns the game controller and the game's fonts
// and turns the engine's update, draw, pointer and key callbacks into calls
// of the controller, of the HUD and of two windows it holds itself, a modal
// one (which takes the pointer while it is up) and an overlay one (the
// level's title card, which takes no input). It also carries the debug keys.
class GameWindow : public widget::BaseBoard, public BoardPort, public ModalSlot
{
public:
    // The fonts, in loading order.
    static const std::vector<std::wstring>& fontNames();

    // The application the controller reports to; the game by default.
    explicit GameWindow(AppPort* app = nullptr);
    // The controller goes first, then what it was given, then the fonts.
    ~GameWindow() override;

    // The hit rectangle over everything, the effect library, the fonts, the
    // controller, then the board's first screen.
    PvResultEnum Init() override;

    PvResultEnum Update(float dt) override;
    PvResultEnum OnBeforeDraw(render::Graphics* graphics, layer::Layer* layer) override;
    PvResultEnum OnAfterDraw(render::Graphics* graphics, layer::Layer* layer) override;
    PvResultEnum OnKeyDown(int key) override;
    PvResultEnum OnChar(wchar_t character) override;

    PvResultEnum HandleMouseDown(const math::Point3& point, int button) override;
    PvResultEnum HandleMouseUp(const math::Point3& point, int button) override;
    PvResultEnum HandleMouseMove(const math::Point3& point) override;
    PvResultEnum HandleMouseDrag(const math::Point3& point) override;
    PvResultEnum HandleMouseWheel(const math::Point3& point, int16_t delta) override;

    // BoardPort
    render::Font* font(const std::wstring& name) override;
    layer::Layer* getRootLayer() override { return GetLayer(); }
    math::Point3 getPointerPosition() override
    {
        return {float(mPointerX), float(mPointerY), 0.0f};
    }
    void drawSideImages(render::Graphics* graphics) override;
    void showLevelTitle() override;

    OstrelMap* getMap() const { return mMap.get(); }
    HudPort* getHud() const;
    // The slots; the board owns what it is given and deletes it once it is
    // no longer alive.
    void setModalWindow(std::unique_ptr<HUDWindow> window) override;
    void setOverlayWindow(std::unique_ptr<HUDWindow> window);
    HUDWindow* getModalWindow() const { return mModal.get(); }
    HUDWindow* getOverlayWindow() const { return mOverlay.get(); }

private:
    void loadFonts();
    void runDebugKey(int key);

    AppPort* mApp;
    GameServices mServices;
    std::unique_ptr<OstrelMap> mMap;
    std::vector<std::pair<std::wstring, resource::ResourceHandle<render::BMFont>>> mFonts;
    std::unique_ptr<HUDWindow> mModal;
    std::unique_ptr<HUDWindow> mOverlay;
    int mPointerX = 0;
    int mPointerY = 0;
};
