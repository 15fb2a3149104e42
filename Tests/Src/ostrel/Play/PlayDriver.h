#pragma once

#include "Core/Base/MathTypes.h"
#include "Tests/Helpers/TempDir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class Game;
class GameWindow;
class HUD;
class HUDWindow;
class OstrelMap;
class OptionsDialog;
class OstrelTutorial;

namespace platform
{
enum class MessageType : unsigned;
}
namespace widget
{
class Widget;
}

namespace play
{

// Every frame of a play-through lasts this long, unless the player is told
// another frame time.
constexpr float kFrameTime = 1.0f / 60.0f;

// What the game draws on: the fake graphics device with simulated windows
// and screens, or the real window and OpenGL device on the X display.
enum class Device
{
    Fake,
    Display,
};

// The game as the program starts it (the real application, a copy of the
// generated data root as --data_path, a per-user folder through
// XDG_DATA_HOME) on the fake graphics device and simulated windows, played
// only through what a person gives: pointer moves, presses and releases at
// canvas points and key presses, posted as window messages and taken one a
// frame, at a fixed frame time.
//
// Where to click comes from what the game loaded and laid out: the buttons
// of the window on top, the HUD's buttons, the level's build spots, the
// items of the open radial menu, the level plates. What is checked is what
// the player sees (the screen, the counter texts, the window texts) and the
// stored profiles.
class Player
{
public:
    // The data root is copied once per player; the per-user folder is the
    // caller's, so that a second player can start on it. On the fake device
    // the desktop has one screen of that size; on 1366 x 768 the game starts
    // fullscreen with the design area one to one in the middle. On the
    // display the screen is the display's.
    explicit Player(const std::filesystem::path& userData, int screenWidth = 1366,
                    int screenHeight = 768, Device device = Device::Fake);
    // Ends the game as its process does at exit: the services go, and with
    // them the profiles are saved.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // False when there is no generated data root or the game does not start.
    bool start();

    // The clock. A longer frame time runs the game faster than real time.
    void setFrameTime(float frameTime) { mFrameTime = frameTime; }
    void frames(int count);
    void seconds(float seconds);
    // Runs frames until the condition holds; false when it still does not
    // after that much game time.
    bool waitFor(const std::function<bool()>& condition, float limitSeconds);

    // Input at canvas points (the 1024 x 768 design area).
    void moveTo(const math::Point3& point);
    void press(const math::Point3& point);
    void release(const math::Point3& point);
    // Move, press, release, then a quarter second for what the click opens.
    void click(const math::Point3& point);
    void key(unsigned virtualKey, char32_t character = 0);
    void type(const std::wstring& text);
    // Alt held, Return pressed and released, Alt let go.
    void altEnter();

    // The window that takes the pointer: the board's modal window, else the
    // HUD's top window; null when none is up.
    HUDWindow* topWindow() const;
    // The centre of the shown button of that click name in the top window.
    std::optional<math::Point3> windowButton(const std::wstring& name) const;
    // The centre of the top window's text anchor of that key.
    std::optional<math::Point3> textAnchor(const std::wstring& key) const;
    // The centre of the HUD's own layout button of that name.
    std::optional<math::Point3> hudButton(const std::wstring& name) const;
    // The centre of the level plate of the level select on top.
    std::optional<math::Point3> levelPlate(int level) const;
    // The centre of the build spot "#n" of the level on the screen.
    std::optional<math::Point3> spot(int n) const;
    // Where the open radial menu draws the item of that id: 0 sells, a
    // prototype id builds or upgrades to that tower; -1 is the first item
    // that builds or upgrades.
    std::optional<math::Point3> menuItem(int id) const;
    // The centre of the buy button on the shop's plate of that upgrade.
    std::optional<math::Point3> shopBuyButton(int upgradeId) const;
    // The options dialog among the application's frames; null when closed.
    OptionsDialog* optionsDialog() const;
    // The centre of a control of an engine dialog, through its layer's
    // place in the layer tree.
    std::optional<math::Point3> widgetCentre(const widget::Widget* control) const;
    // The first gem lying on the map.
    std::optional<math::Point3> gem() const;
    // The centre of the HUD's spell button at that place.
    std::optional<math::Point3> spellButton(size_t index) const;
    size_t spellButtonCount() const;
    // Where the tutorial's skip button is shown.
    std::optional<math::Point3> skipButton() const;
    // A map point on the screen.
    math::Point3 onScreen(float mapX, float mapY) const;

    // Clicks the button of that name in the top window, or on the HUD when
    // the top window has none; false when neither shows one.
    bool pressButton(const std::wstring& name);

    // What the player sees.
    int screen() const;
    // A text of the HUD ("text/coins") or of the top window ("caption").
    std::wstring hudText(const std::wstring& key) const;
    std::wstring windowText(const std::wstring& key) const;
    // Whether some text of the top window holds that text.
    bool windowShows(const std::wstring& text) const;
    // The HUD's gold, gems and lives counters as numbers; -1 when unreadable.
    int coins() const;
    int gems() const;
    int lives() const;
    // The lit speed button of the HUD: "pause", "play" or "speed"; "" when
    // none or more than one is lit.
    std::wstring litSpeedButton() const;
    // The screen state and the top window's buttons, for failure messages.
    std::string describe() const;
    // The stored profiles, "" before they were written.
    std::string profiles() const;

    Game& game() const;
    GameWindow& board() const;
    OstrelMap& map() const;
    HUD& hud() const;
    OstrelTutorial* tutorial() const;

private:
    math::Point3 toWindow(const math::Point3& canvas) const;
    // Posts the pointer message at the canvas point and lets it be taken.
    void post(platform::MessageType type, const math::Point3& canvas);

    std::filesystem::path mUserData;
    int mScreenWidth;
    int mScreenHeight;
    Device mDevice;
    test::TempDir mData;
    std::filesystem::path mPreviousFolder;
    Game* mGame = nullptr;
    float mFrameTime = kFrameTime;
};

// The profile file of the per-user folder.
std::filesystem::path profilesPath(const std::filesystem::path& userData);

} // namespace play
