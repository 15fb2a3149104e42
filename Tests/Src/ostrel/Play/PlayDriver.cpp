/*
 * Runs the whole game inside a test and plays it as a person would, through posted mouse and key
 * messages and frames of a fixed length. A target is first looked up in the live windows, map or
 * layers and turned into a canvas point; click then converts that to window pixels, posts the
 * messages and runs frames so that the game takes them. The lookups give an empty result when the
 * target is not shown. Nearly everything reads the game object that start() creates, so start()
 * must succeed first.
 */
#include "Tests/Src/ostrel/Play/PlayDriver.h"

#include "Tests/Src/ostrel/Fakes/HeadlessGame.h"

#include "Core/App/Application.h"
#include "Core/Base/Singletone.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Image.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameWindow.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Displays.h"
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"
#include "Src/ostrel/Board/GameServices.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Controller/RangeCircle.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Hud/TutorialButton.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Screens/HUDButtonWindow.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopItemPlate.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Screens/OptionsDialog.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"
#include "Tests/Helpers/GeneratedData.h"

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <typeinfo>

namespace
{

// The game with the fake graphics device in place of the real one, unless
// the play-through runs on the display; the rest is the program's own.
class PlayGame : public Game
{
public:
    // Static because CreateApplication takes no arguments through which the choice could be
    // passed. It must be set before the game is initialised, when the renderer is created.
    static inline bool sOnDisplay = false;

protected:
    std::unique_ptr<render::Render> CreateRender() override
    {
        if (sOnDisplay)
        {
            return Game::CreateRender();
        }
        return test::MakeFakeDeviceRender();
    }
};

// The shift moves the centre sideways only: a rectangle at x 100, 40 wide, with a shift of 10
// gives 100 + 10 + 20 = 130.
math::Point3 centreOf(const math::Rect<float>& rect, float shiftX = 0.0f)
{
    return {rect.x + shiftX + 0.5f * rect.width, rect.y + 0.5f * rect.height, 0.0f};
}

// For messages only: a character outside ASCII becomes a question mark, so the result cannot be
// turned back.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
    {
        out += c < 128 ? char(c) : '?';
    }
    return out;
}

} // namespace

// The framework's hook for making the application. Defined here, it puts PlayGame in place of the
// plain game, and start() relies on that for its cast.
app::Application* app::CreateApplication()
{
    return new PlayGame;
}

namespace play
{

std::filesystem::path profilesPath(const std::filesystem::path& userData)
{
    return userData / "Dunmarrow" / "Zenth" / "profiles.xml";
}

Player::Player(const std::filesystem::path& userData, int screenWidth, int screenHeight,
               Device device)
    : mUserData(userData), mScreenWidth(screenWidth), mScreenHeight(screenHeight), mDevice(device)
{
}

// Undoes what start() changed for the whole process, so that the next player begins from the same
// state.
Player::~Player()
{
    // The singletons go first, while simulated windows are still switched on, so the game is torn
    // down on the same platform it ran on.
    base::SingletoneBase::DestroyAll();
    platform::SetSimulatedWindows(false);
    unsetenv("XDG_DATA_HOME");
    // With an error code the call does not throw, which would end the program in a destructor. If
    // start() never ran, the remembered folder is empty and the failure is ignored.
    std::error_code error;
    std::filesystem::current_path(mPreviousFolder, error);
}

bool Player::start()
{
    // Remembered before anything else, so that the destructor can go back even when a later step
    // fails.
    mPreviousFolder = std::filesystem::current_path();
    if (!test::CopyGeneratedData(mData))
    {
        return false;
    }
    PlayGame::sOnDisplay = mDevice == Device::Display;
    if (mDevice == Device::Fake)
    {
        // The simulated windows and display must be in place before InitPlatform.
        platform::SetSimulatedWindows(true);
        platform::SetSimulatedDisplays({test::DesktopScreen(mScreenWidth, mScreenHeight)});
    }
    // Points the per-user folder at the test's own, so profiles are written there and a second
    // player on the same folder finds them again.
    setenv("XDG_DATA_HOME", mUserData.c_str(), 1);

    const std::string root = mData.Folder();
    mGame = static_cast<Game*>(app::Application::Instance());
    mGame->SetArguments({L"--data_path", std::wstring(root.begin(), root.end())});
    // The second call runs only if the first succeeded.
    if (mGame->InitPlatform() != PV_OK || mGame->Init() != PV_OK)
    {
        return false;
    }
    frames(2); // the board joins the frame stack
    return mGame->getMap() != nullptr;
}

// Each frame advances the game by mFrameTime whatever the real time, so a play does not depend on
// the machine's speed.
void Player::frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        mGame->Process(mFrameTime);
    }
    // The fake device records every call it takes; nothing here reads them,
    // and a long play would keep them all.
    if (mDevice == Device::Fake)
    {
        auto* render = static_cast<render::RenderDX9*>(mGame->GetRender());
        if (auto* device = dynamic_cast<platform::FakeGraphicsDevice*>(render->GetDevice()))
        {
            device->ClearCalls();
        }
    }
}

void Player::seconds(float seconds)
{
    // Adding a half rounds to the nearest whole frame. With a frame of 0.04 s, a wait of 0.25 s is
    // 6.25 frames and runs 6.
    frames(int(seconds / mFrameTime + 0.5f));
}

bool Player::waitFor(const std::function<bool()>& condition, float limitSeconds)
{
    // The condition is tested before each frame, so one that already holds costs no game time.
    for (float clock = 0.0f; clock <= limitSeconds; clock += mFrameTime)
    {
        if (condition())
        {
            return true;
        }
        frames(1);
    }
    // The last frame of the loop may have met the condition, so it is tested once more. A limit of
    // 0 thus means a test, one frame and another test.
    return condition();
}

// ---------------------------------------------------------------------------
// Input

math::Point3 Player::toWindow(const math::Point3& canvas) const
{
    // Inverts the mapping canvas = (window + offset) * scale. With a scale of 0.8 and an offset of
    // -160, canvas x 512 becomes 512 / 0.8 + 160 = 800.
    const framework::ScreenLayout& layout = mGame->GetLayout();
    return {canvas.x / layout.mScaleX - layout.mOffsetX,
            canvas.y / layout.mScaleY - layout.mOffsetY, 0.0f};
}

void Player::post(platform::MessageType type, const math::Point3& canvas)
{
    const math::Point3 client = toWindow(canvas);
    const int x = int(client.x + 0.5f);
    const int y = int(client.y + 0.5f);
    const platform::WindowHandle window = mGame->GetWindow()->GetHandle();
    int left = 0;
    int top = 0;
    // Converting the screen's origin gives the client area's screen position with its sign turned.
    // For a client area at (100, 50) it gives (-100, -50), so subtracting it below takes client x
    // 20 to screen x 120.
    platform::ScreenToClient(window, left, top);
    if (mDevice == Device::Fake)
    {
        // The simulated pointer is moved along with the message, so code that asks for the
        // pointer's position agrees with the message.
        platform::SetSimulatedPointer(x - left, y - top, window);
    }
    // Only the press reports the button as held; a move and a release carry no button.
    const bool held = type == platform::MessageType::LeftButtonDown;
    platform::PostMessage(window, type, held ? platform::kMouseLeftButton : 0,
                          platform::MakeParam(x, y));
    frames(2); // one message is taken a frame
}

void Player::moveTo(const math::Point3& point)
{
    post(platform::MessageType::MouseMove, point);
}

void Player::press(const math::Point3& point)
{
    post(platform::MessageType::LeftButtonDown, point);
}

void Player::release(const math::Point3& point)
{
    post(platform::MessageType::LeftButtonUp, point);
}

// The move comes first so that the game sees the pointer over the target before the press. Game
// time passes during a click: two frames for each message and a quarter of a second after them.
void Player::click(const math::Point3& point)
{
    moveTo(point);
    press(point);
    release(point);
    seconds(0.25f);
}

void Player::key(unsigned virtualKey, char32_t character)
{
    const platform::WindowHandle window = mGame->GetWindow()->GetHandle();
    // Only the key going down carries the character, so a letter is entered once.
    platform::PostKeyEvent(window, virtualKey, true, false, character);
    platform::PostKeyEvent(window, virtualKey, false, false, 0);
    frames(4);
}

void Player::altEnter()
{
    // Alt goes down first and up last, so Enter arrives while it is held. Four events get eight
    // frames, two for each, as in key().
    const platform::WindowHandle window = mGame->GetWindow()->GetHandle();
    platform::PostKeyEvent(window, platform::vk::kLeftAlt, true, false, 0);
    platform::PostKeyEvent(window, platform::vk::kReturn, true, false, 0);
    platform::PostKeyEvent(window, platform::vk::kReturn, false, false, 0);
    platform::PostKeyEvent(window, platform::vk::kLeftAlt, false, false, 0);
    frames(8);
}

void Player::type(const std::wstring& text)
{
    for (const wchar_t c : text)
    {
        // The key codes of letters are those of the capitals, so "n" is sent with the code of "N"
        // while the character keeps its case.
        const unsigned upper = unsigned(std::towupper(wint_t(c)));
        key(upper, char32_t(c));
    }
}

// ---------------------------------------------------------------------------
// Targets

HUDWindow* Player::topWindow() const
{
    // A modal window lies over the rest and takes the input, so it hides the HUD's own top window
    // from the lookups.
    if (HUDWindow* modal = board().getModalWindow())
    {
        return modal;
    }
    return hud().getTopWindow();
}

std::optional<math::Point3> Player::windowButton(const std::wstring& name) const
{
    HUDWindow* window = topWindow();
    if (window == nullptr)
    {
        return std::nullopt;
    }
    // This kind of window keeps buttons of its own besides the common ones, with another flag for
    // being shown. They are searched first; if none matches, the common list follows.
    if (auto* buttons = dynamic_cast<HUDButtonWindow*>(window))
    {
        for (const auto& button : buttons->mOwnButtons)
        {
            const OstrelFrameEntry* face = button->mNormal.get();
            if (button->mName == name && button->mShown && face != nullptr)
            {
                // The face's rectangle does not include the button's sideways shift, so it is
                // added here.
                return centreOf(face->mRect, button->mShiftX);
            }
        }
    }
    for (const auto& button : window->mButtons)
    {
        if (button->mName == name && button->mVisible)
        {
            return centreOf(button->mRect);
        }
    }
    return std::nullopt;
}

std::optional<math::Point3> Player::textAnchor(const std::wstring& key) const
{
    const HUDWindow* window = topWindow();
    if (window == nullptr)
    {
        return std::nullopt;
    }
    const auto found = window->mTextAnchors.find(key);
    if (found == window->mTextAnchors.end())
    {
        return std::nullopt;
    }
    return centreOf(found->second->mRect);
}

std::optional<math::Point3> Player::hudButton(const std::wstring& name) const
{
    const OstrelButtonFrame* button = hud().findButton(name);
    if (button == nullptr || !button->mVisible)
    {
        return std::nullopt;
    }
    return centreOf(button->mRect);
}

std::optional<math::Point3> Player::levelPlate(int level) const
{
    const auto* select = dynamic_cast<const HUDLevelSelect*>(topWindow());
    if (select == nullptr)
    {
        return std::nullopt;
    }
    for (const auto& plate : select->mPlates)
    {
        // Plates are matched by the level they stand for, not by their place in the list.
        if (plate->mLevel == level)
        {
            return centreOf(plate->mRect);
        }
    }
    return std::nullopt;
}

// Takes map units to the canvas. With a scale of 0.5 and an offset of (10, 20), the map point
// (482, 427) lands at (251, 233.5).
math::Point3 Player::onScreen(float mapX, float mapY) const
{
    const OstrelMap& level = map();
    return {mapX * level.mMapScale + level.mMapOffset.x,
            mapY * level.mMapScale + level.mMapOffset.y, 0.0f};
}

std::optional<math::Point3> Player::spot(int n) const
{
    const OstrelMap& level = map();
    if (level.mScene == nullptr)
    {
        return std::nullopt;
    }
    // Spots are told apart by the names in the level's scene, so spot(2) looks for "#2" whatever
    // the order of the entries.
    const std::wstring name = L"#" + std::to_wstring(n);
    for (const SpotEntry* entry : level.mScene->getClickable())
    {
        if (entry->mName == name)
        {
            const math::Point3 centre = centreOf(entry->mRect);
            return onScreen(centre.x, centre.y);
        }
    }
    return std::nullopt;
}

std::optional<math::Point3> Player::menuItem(int id) const
{
    const TowerContextMenu* menu = map().mContextMenu.get();
    if (menu == nullptr || !menu->mActive)
    {
        return std::nullopt;
    }
    for (const auto& item : menu->mItems)
    {
        // An id of -1 also takes the first item with an id above zero. Item 0 is passed over then,
        // so a sale has to be asked for by its id.
        if (item->mId == id || (id == -1 && item->mId > 0))
        {
            // Drawn at the radius, a little farther out near the screen's
            // edges.
            const float distance = menu->mRadius * (menu->isNearEdge() ? 1.3f : 1.0f);
            // The angle and distance are in map units, as is the menu's centre; the scale to the
            // canvas comes last, so it applies to the radius too.
            const math::Point3 point =
                pointAtAngle(menu->mCentreX, menu->mCentreY, item->mAngle, distance);
            return onScreen(point.x, point.y);
        }
    }
    return std::nullopt;
}

std::optional<math::Point3> Player::shopBuyButton(int upgradeId) const
{
    const auto* shop = dynamic_cast<const HUDShopWindow*>(topWindow());
    if (shop == nullptr)
    {
        return std::nullopt;
    }
    for (const auto& plate : shop->mPlates)
    {
        const render::Image* image = plate->mBuyActive->GetImage();
        if (plate->mUpgradeId != upgradeId || image == nullptr)
        {
            continue;
        }
        // The button's picture, placed in the plate, the plate in the list.
        const layer::Layer* list = plate->mRoot->GetParent();
        // Each layer's position is relative to its parent, so the offsets are summed from the list
        // down to the picture. A plate without a parent counts from zero.
        const float left = (list != nullptr ? list->mX : 0.0f) + plate->mRoot->mX +
                           plate->mBuyButton->mX + plate->mBuyActive->mX;
        const float top = (list != nullptr ? list->mY : 0.0f) + plate->mRoot->mY +
                          plate->mBuyButton->mY + plate->mBuyActive->mY;
        return math::Point3{left + 0.5f * image->GetWidth(), top + 0.5f * image->GetHeight(), 0.0f};
    }
    return std::nullopt;
}

OptionsDialog* Player::optionsDialog() const
{
    // The search runs on each call, so a null result tells that the dialog has closed. A pointer
    // kept from an earlier call does not tell that.
    for (const widget::FrameManager::FrameRecord& record : mGame->GetFrameManager()->GetFrames())
    {
        if (auto* dialog = dynamic_cast<OptionsDialog*>(record.mFrame))
        {
            return dialog;
        }
    }
    return nullptr;
}

std::optional<math::Point3> Player::widgetCentre(const widget::Widget* control) const
{
    layer::Layer* root = control != nullptr ? control->GetLayer() : nullptr;
    if (root == nullptr)
    {
        return std::nullopt;
    }
    // The boxes read below are brought up to date first.
    root->UpdateBounds();
    // The picture that takes the pointer: the control's own, else its first
    // shown child that can be hit.
    const layer::Layer* place = root;
    // A box whose minimum lies beyond its maximum is empty: the control has no picture of its own
    // and a child must stand in for it.
    if (root->mLocalBox.min.x > root->mLocalBox.max.x)
    {
        place = nullptr;
        for (const layer::Layer* child : root->GetChildren())
        {
            if (child->mVisible && child->mHitTestable &&
                child->mLocalBox.min.x <= child->mLocalBox.max.x)
            {
                place = child;
                break;
            }
        }
    }
    if (place == nullptr)
    {
        return std::nullopt;
    }
    const math::AABB& box = place->mLocalBox;
    const math::Point3 local{0.5f * (box.min.x + box.max.x), 0.5f * (box.min.y + box.max.y), 0.0f};
    math::Point3 canvas;
    // The centre is in the layer's own coordinates; the world transform carries it through all
    // parents to the canvas.
    place->mWorldTransform.GetMatrix().TransformPoint(local, canvas);
    return canvas;
}

std::optional<math::Point3> Player::gem() const
{
    if (map().mPickUps == nullptr)
    {
        return std::nullopt;
    }
    for (const auto& special : map().mPickUps->getSpecials())
    {
        // A gem in another state is passed over, so the point belongs to one that lies still and
        // can be collected.
        if (special->mState == OstrelTowerSpecial::kLying)
        {
            return onScreen(special->mCurrent.x, special->mCurrent.y);
        }
    }
    return std::nullopt;
}

std::optional<math::Point3> Player::spellButton(size_t index) const
{
    const auto& buttons = hud().getSpellButtons();
    if (index >= buttons.size())
    {
        return std::nullopt;
    }
    return math::Point3{buttons[index]->mX, buttons[index]->mY, 0.0f};
}

size_t Player::spellButtonCount() const
{
    return hud().getSpellButtons().size();
}

std::optional<math::Point3> Player::skipButton() const
{
    for (const layer::Layer* child : board().getRootLayer()->GetChildren())
    {
        const auto* button = dynamic_cast<const TutorialButton*>(child);
        // A tutorial button that is hidden or has no lower picture is skipped, and the search goes
        // on to the next one.
        if (button == nullptr || !button->mVisible || button->mLower == nullptr ||
            button->mLower->GetImage() == nullptr)
        {
            continue;
        }
        const render::Image* image = button->mLower->GetImage();
        return math::Point3{button->mX + button->mLower->mX + 0.5f * image->GetWidth(),
                            button->mY + button->mLower->mY + 0.5f * image->GetHeight(), 0.0f};
    }
    return std::nullopt;
}

bool Player::pressButton(const std::wstring& name)
{
    std::optional<math::Point3> point = windowButton(name);
    // The HUD's buttons are tried only when no window is on top. While one is open, a HUD name
    // such as "pause_btn" gives false instead of a click that the window would take.
    if (!point && topWindow() == nullptr)
    {
        point = hudButton(name);
    }
    if (!point)
    {
        return false;
    }
    click(*point);
    return true;
}

// ---------------------------------------------------------------------------
// What the player sees

int Player::screen() const
{
    return map().getScreenState();
}

std::wstring Player::hudText(const std::wstring& key) const
{
    const HUDWindow::Text* text = hud().findText(key);
    return text != nullptr ? text->mText : std::wstring();
}

std::wstring Player::windowText(const std::wstring& key) const
{
    const HUDWindow* window = topWindow();
    const HUDWindow::Text* text = window != nullptr ? window->findText(key) : nullptr;
    return text != nullptr ? text->mText : std::wstring();
}

namespace
{

// Reads the digits at the front, so "12/20" gives 12. Empty text, text without a leading number
// and a number too large for an int all give -1, which a real count can be told from.
int leadingNumber(const std::wstring& text)
{
    try
    {
        return text.empty() ? -1 : std::stoi(text);
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

} // namespace

bool Player::windowShows(const std::wstring& text) const
{
    const HUDWindow* window = topWindow();
    if (window == nullptr)
    {
        return false;
    }
    for (const HUDWindow::Text& shown : window->mTexts)
    {
        // A part of a text is enough, so a short name also matches inside a longer one.
        if (shown.mText.find(text) != std::wstring::npos)
        {
            return true;
        }
    }
    return false;
}

int Player::coins() const
{
    return leadingNumber(hudText(L"text/coins"));
}

int Player::gems() const
{
    return leadingNumber(hudText(L"text/crystals"));
}

int Player::lives() const
{
    return leadingNumber(hudText(L"text/mana"));
}

// Exactly one button may be lit. With none or with two the result is empty, so a comparison with a
// button's name fails in both cases.
std::wstring Player::litSpeedButton() const
{
    std::wstring lit;
    for (const wchar_t* name : {L"pause", L"play", L"speed"})
    {
        const OstrelButtonFrame* button = hud().findButton(std::wstring(name) + L"_btn_ac");
        if (button != nullptr && button->mVisible)
        {
            if (!lit.empty())
            {
                return std::wstring();
            }
            lit = name;
        }
    }
    return lit;
}

// Lists hidden buttons too, marked as such, so a failed press shows whether the button was absent
// or just not shown.
std::string Player::describe() const
{
    std::ostringstream out;
    out << "screen state " << screen() << ", speed " << map().mGameSpeed << ", ";
    HUDWindow* window = topWindow();
    if (window == nullptr)
    {
        out << "no window";
        return out.str();
    }
    out << "top window " << typeid(*window).name() << " with buttons";
    if (auto* buttons = dynamic_cast<HUDButtonWindow*>(window))
    {
        for (const auto& button : buttons->mOwnButtons)
        {
            out << " " << narrow(button->mName) << (button->mShown ? "" : "(hidden)");
        }
    }
    for (const auto& button : window->mButtons)
    {
        out << " " << narrow(button->mName) << (button->mVisible ? "" : "(hidden)");
    }
    return out.str();
}

std::string Player::profiles() const
{
    // The file is read from disk on each call, so the text is what the game has really stored. A
    // file that does not exist yet gives an empty string.
    std::ifstream file(profilesPath(mUserData), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Game& Player::game() const
{
    return *mGame;
}

GameWindow& Player::board() const
{
    return *mGame->getBoard();
}

OstrelMap& Player::map() const
{
    return *mGame->getMap();
}

HUD& Player::hud() const
{
    return *dynamic_cast<HUD*>(map().getServices().mHud);
}

OstrelTutorial* Player::tutorial() const
{
    // The controller reaches the tutorial through the board's relay.
    TutorialSink* sink = map().getServices().mTutorial;
    // The relay is unwrapped to reach the tutorial behind it. A sink that is the tutorial itself
    // works as well, and the result is null if neither leads to one.
    if (auto* relay = dynamic_cast<GameServices::TutorialRelay*>(sink))
    {
        sink = relay->mTarget;
    }
    return dynamic_cast<OstrelTutorial*>(sink);
}

} // namespace play
