#pragma once

#include "Core/Resource/ResourceManager.h"
#include "Framework/GameApplication.h"
#include "Src/ostrel/Ports/AppPort.h"

#include <memory>

class GameWindow;
class OstrelMap;
class TMobShader;

namespace tinyxml2
{
class XMLElement;
}

// The game's application object: the sizes and folders of the engine's
// layout, the settings read before the window exists, the game's start-up
// (the mob shader, the side and loading pictures, the game board), the
// pictures in the letterbox bars, and the one road to the game controller.
class Game : public framework::GameApplication, public AppPort
{
public:
    Game();
    // The effect atlases, the frames (the board and with it the controller),
    // the pictures, the mob shader, then the engine.
    ~Game() override;

    PvResultEnum LoadSettings() override;
    PvResultEnum Start() override;
    PvResultEnum OnUpdate(float dt) override;
    // The side pictures in the bars of the menu screens that show them; the
    // engine's black bars above and below.
    PvResultEnum DrawLetterbox(render::Graphics* graphics) override;
    void OnActivate() override;
    void OnDeactivate() override;
    PvResultEnum SwitchScreenMode() override;
    // Keys and characters go straight to the board.
    PvResultEnum OnKeyDown(int key) override;
    PvResultEnum OnKeyUp(int key) override;
    PvResultEnum OnChar(wchar_t character) override;

    // The side pictures filling the canvas strips left and right of the
    // design area.
    PvResultEnum drawSideImages(render::Graphics* graphics);

    // AppPort
    bool isWindowed() const override;
    void switchScreenMode() override;
    void drawLoadingFrame() override;
    void quit() override;
    bool windowExceedsWorkArea() const override { return WindowExceedsWorkArea(); }
    // The options dialog over everything, with the profile of the running
    // controller.
    void openOptionsDialog() override;

    // The board's controller; null before the board exists.
    OstrelMap* getMap() const;
    GameWindow* getBoard() const { return mBoard; }
    TMobShader* getMobShader() const;

    // Whether a profile element asks to start windowed: its "fs" child's "v"
    // read as a bool is fullscreen; without "fs" the game starts fullscreen.
    static bool startsWindowed(const tinyxml2::XMLElement* profile);

    // The one game; null before it is made and after it is gone.
    static Game* Get() { return sGame; }

private:
    // Scaled by s = height / left picture's height, the left picture ends at
    // x and the right one begins at rightX.
    void drawSides(render::Graphics* graphics, float leftX, float rightX, float y,
                   float height);

    std::unique_ptr<render::Image> mLeftSide;
    std::unique_ptr<render::Image> mRightSide;
    resource::ResourceHandle<TMobShader> mMobShader;
    std::unique_ptr<render::Image> mLoading;
    GameWindow* mBoard = nullptr;

    static inline Game* sGame = nullptr;
};
