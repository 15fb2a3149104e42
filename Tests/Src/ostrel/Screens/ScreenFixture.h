#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Widget/FrameManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Src/ostrel/Screens/OptionsDialog.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/RecordingCheatKeys.h"

#include <memory>
#include <string>

namespace test
{

// The audio library over a fake device for as long as it lives.
struct AudioRig
{
    AudioRig() { audio::UseDevice(&mFake); }
    ~AudioRig()
    {
        audio::Free();
        audio::UseDevice(nullptr);
    }
    audio::FakeDevice mFake;
};

// The options layout of the tests: every control at a place of its own, the
// sliders' bars 242 wide under 40-wide thumbs, so each thumb travels 200
// units, from bar x + 20 to bar x + 220.
inline LayoutWriter OptionsLayout()
{
    LayoutWriter layout;
    layout.AddPicture("title", 100, 40, 820, 680, 0, 0xFF203040u)
        .AddMark("main_options/options_title", 400, 60, 200, 40)
        .AddMark("main_options/sounds_and_music", 400, 110, 200, 20)
        .AddMark("main_options/game_type", 400, 500, 200, 20)
        .AddMark("main_options/window_type", 400, 300, 200, 20);
    for (const char* name : {"menu/menu_in", "menu/menu_ac"})
    {
        layout.AddPicture(std::string("buttons/") + name, 100, 650, 80, 40);
    }
    layout.AddPicture("buttons/menu/menu_sh", 100, 690, 80, 6, 0, 0x80000000u);
    for (const char* name : {"close/ok_in", "close/ok_ac"})
    {
        layout.AddPicture(std::string("buttons/") + name, 300, 650, 80, 40);
    }
    layout.AddMark("buttons/close/close_caption", 300, 650, 80, 40);
    for (const char* name : {"cheat/cheat_in", "cheat/cheat_ac"})
    {
        layout.AddPicture(std::string("buttons/") + name, 500, 650, 40, 40);
    }
    for (const auto& [name, y] : {std::pair{"sound", 200}, std::pair{"music", 260}})
    {
        const std::string folder = std::string("main_options/") + name + "/" + name;
        layout.AddPicture(folder + "_back", 200, y, 242, 20, 0, 0xFF101010u)
            .AddPicture(folder + "_bar", 200, y, 242, 20, 0, 0xFF00C000u)
            .AddPicture(folder + "_begunok", 200, y - 10, 40, 40, 0, 0xFFE0C000u);
        layout.AddPicture(std::string("buttons/") + name + "_dec/b_in", 100, y, 30, 20)
            .AddPicture(std::string("buttons/") + name + "_dec/b_ac", 100, y, 30, 20)
            .AddPicture(std::string("buttons/") + name + "_inc/b_in", 520, y, 30, 20)
            .AddPicture(std::string("buttons/") + name + "_inc/b_ac", 520, y, 30, 20);
    }
    for (const char* name : {"window/window_nonselected", "window/window_ac", "window/window_in"})
    {
        layout.AddPicture(std::string("main_options/") + name, 300, 350, 100, 40);
    }
    layout.AddPicture("main_options/window/window_sh", 300, 390, 100, 5);
    for (const char* name : {"fullscreen/fullscreen_nonselected", "fullscreen/fullscreen_ac",
                             "fullscreen/main_menu_in"})
    {
        layout.AddPicture(std::string("main_options/") + name, 500, 350, 100, 40);
    }
    layout.AddPicture("main_options/fullscreen/main_menu_sh", 500, 390, 100, 5);
    return layout;
}

// The message box layout; the OK button's pictures sit elsewhere than where
// the box puts the button.
inline LayoutWriter MessageLayout(bool withLabel = true)
{
    LayoutWriter layout;
    layout.AddPicture("back", 200, 200, 600, 400, 0, 0xFF303030u)
        .AddMark("text/message", 250, 250, 500, 100)
        .AddPicture("button/b1_normal", 100, 100, 100, 50)
        .AddPicture("button/b1_over", 100, 100, 100, 50);
    if (withLabel)
    {
        layout.AddPicture("button/b1_ok/label", 110, 110, 80, 30);
    }
    return layout;
}

// The game's screens over a fresh data root and profile, pictures loaded
// through the fake graphics device, sound through a fake audio device, and a
// frame manager of the test's own fed in canvas units.
class ScreenTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        OptionsLayout().Write(mWorld.mData.Dir(), "ostrel/options");
        MessageLayout().Write(mWorld.mData.Dir(), "ostrel/data/mm");
    }
    void TearDown() override
    {
        if (mManager != nullptr)
        {
            mManager->RemoveAllFrames(true, true);
            mManager.reset();
        }
        base::SingletoneBase::DestroyAll();
    }

    // The progress store on the profile, the application and the manager.
    PlayerProgress& Start(const std::string& profileElements = "")
    {
        if (!profileElements.empty())
        {
            mWorld.mUser.WriteProfiles(
                "<Profiles currentProfile=\"Player\"><Profile name=\"Player\">" + profileElements +
                "</Profile></Profiles>");
        }
        PlayerProgress& progress = mWorld.Start();
        // Owned by the singleton registry from here on.
        new FakeGameApplication(&mRig.mRender);
        mManager = std::make_unique<widget::FrameManager>();
        return progress;
    }
    OptionsServices Services() { return {&mWorld.mApp, &mBoard, &mWorld.Progress(), &mCheats}; }
    // A new options dialog, built and on the stack, shown.
    OptionsDialog* OpenOptions()
    {
        auto* dialog = new OptionsDialog(Services());
        if (!openModalDialog(dialog, mManager.get()))
        {
            return nullptr;
        }
        mManager->Update(0.0f);
        return dialog;
    }

    void Press(float x, float y) { mManager->OnMouseDown(Point(x, y), 1); }
    void Release(float x, float y) { mManager->OnMouseUp(Point(x, y), 1); }
    void Move(float x, float y) { mManager->OnMouseMove(Point(x, y)); }
    void Drag(float x, float y) { mManager->OnMouseDrag(Point(x, y)); }
    void Click(float x, float y)
    {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    void Tick(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            mManager->Update(dt);
        }
    }
    bool Saved(const std::string& text) const
    {
        return mWorld.mUser.ReadProfiles().find(text) != std::string::npos;
    }

    AudioRig mAudio; // outlives the sound system, which goes with the world
    ProgressWorld mWorld;
    RecordingBoard mBoard;
    RecordingCheatKeys mCheats;
    std::unique_ptr<widget::FrameManager> mManager;

private:
    const float* Point(float x, float y)
    {
        mPoint[0] = x;
        mPoint[1] = y;
        return mPoint;
    }
    float mPoint[2] = {0.0f, 0.0f};
};

} // namespace test
