// The HUD on the generated data set, driven through the frame manager by
// scripted pointer events as the game board will drive it.

#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingSpellCatalog.h"
#include "Tests/Src/ostrel/Fakes/RecordingWindowFactory.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

// Stands in for the game board and the controller's click handling: presses
// and moves go to the HUD; a release goes to a stacked window, or casts the
// spell under the pointer, or names the layout button clicked.
class HudBoard : public widget::BaseBoard
{
public:
    explicit HudBoard(HUD& hud) : mHud(hud) { SetHitRect({0.0f, 0.0f, 1366.0f, 768.0f}); }

    PvResultEnum Update(float dt) override
    {
        mHud.update(dt);
        return PV_OK;
    }
    PvResultEnum HandleMouseDown(const math::Point3& point, int) override
    {
        mHud.onMouseDown(int(point.x), int(point.y));
        return PV_OK;
    }
    PvResultEnum HandleMouseMove(const math::Point3& point) override
    {
        mHud.onMouseMove(int(point.x), int(point.y));
        return PV_OK;
    }
    PvResultEnum HandleMouseUp(const math::Point3& point, int) override
    {
        const int x = int(point.x);
        const int y = int(point.y);
        if (mHud.getTopWindow() != nullptr)
        {
            mHud.onMouseUp(x, y);
            return PV_OK;
        }
        if (const int spell = mHud.buttonIndexAt(x, y); spell >= 0)
        {
            mHud.getSpellButtons()[size_t(spell)]->startCooldown();
        }
        else if (const std::wstring name = mHud.buttonNameAt(x, y); !name.empty())
        {
            mClicks.push_back(name);
        }
        return PV_OK;
    }

    HUD& mHud;
    std::vector<std::wstring> mClicks;
};

class HUDScreenTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        if (!test::CopyGeneratedData(mData.Dir()))
        {
            GTEST_SKIP() << "no generated data set";
        }
        render::ParticleSystem::Instance()->SetFolder("ostrel/fx/");
        render::ParticleSystem::Instance()->Load("fx2.ptc", &mRig.mRender);
        mTables.load();
        mController.mSheets = mTables.getSheets();
        mSpells.LoadPictures(5);
        mContext.mController = &mController;
        mContext.mSpells = &mSpells;
        mContext.mWindows = &mFactory;
        // The spell cursor's description, preloaded as the controller does.
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
        mHud = std::make_unique<HUD>(&mContext);
        for (int spell = 0; spell < 5; ++spell)
        {
            mHud->addSpellButton(spell);
        }
        mScreenBoard = std::make_unique<HudBoard>(*mHud);
        ASSERT_EQ(mManager.AddFrame(mScreenBoard.get(), false, true, false), PV_OK);
    }
    void TearDown() override
    {
        if (mScreenBoard != nullptr)
        {
            mManager.RemoveAllFrames(false, true);
        }
        mScreenBoard.reset();
        mHud.reset();
        mSpells.DropPictures();
        test::HudTest::TearDown();
    }

    void Move(float x, float y)
    {
        const float pos[2] = {x, y};
        mManager.OnMouseMove(pos);
    }
    void Click(float x, float y)
    {
        const float pos[2] = {x, y};
        mManager.OnMouseDown(pos, 1);
        mManager.OnMouseUp(pos, 1);
    }
    void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            mManager.Update(1.0f / 60.0f);
        }
    }

    GameTables mTables;
    test::RecordingHudController mController;
    test::RecordingSpellCatalog mSpells;
    test::RecordingWindowFactory mFactory{&mController};
    std::unique_ptr<HUD> mHud;
    std::unique_ptr<HudBoard> mScreenBoard;
    widget::FrameManager mManager;
};

TEST_F(HUDScreenTest, PointerEventsHoverCastClickAndReachAStackedWindow)
{
    // The shipped layout: its pictures, its four counters, five spell slots.
    EXPECT_FALSE(mHud->mImages.empty());
    for (const wchar_t* key : {L"text/mana", L"text/waves", L"text/coins", L"text/crystals"})
    {
        EXPECT_EQ(mHud->mTextAnchors.count(key), 1u) << key;
    }
    ASSERT_EQ(mHud->getSpellButtons().size(), 5u);
    const HUDSpellButton& fire = *mHud->getSpellButtons()[0];
    const HUDSpellButton& frost = *mHud->getSpellButtons()[1];
    const OstrelButtonFrame* pause = mHud->findButton(L"pause_btn");
    ASSERT_NE(pause, nullptr);
    const float pauseX = pause->mRect.x + pause->mRect.width * 0.5f;
    const float pauseY = pause->mRect.y + pause->mRect.height * 0.5f;

    // Hovering shrinks the spell under the pointer only.
    Move(fire.mX, fire.mY);
    Tick(15);
    EXPECT_NEAR(fire.mHoverScale, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(frost.mHoverScale, 1.0f);

    // A click casts it: its cooldown is the sheet's.
    Click(fire.mX, fire.mY);
    EXPECT_TRUE(fire.isCooling());
    EXPECT_FLOAT_EQ(fire.getRemaining(), mTables.findProto(3000)->mCooldown);
    EXPECT_GT(fire.getRemaining(), 0.0f);
    EXPECT_EQ(mHud->buttonIndexAt(int(fire.mX), int(fire.mY)), -2);

    // A layout button's name reaches the click handling, with the click sound.
    const int sounds = ClickSounds();
    Click(pauseX, pauseY);
    EXPECT_EQ(mScreenBoard->mClicks, std::vector<std::wstring>{L"pause_btn"});
    EXPECT_EQ(ClickSounds(), sounds + 1);

    // A window pushed on top takes the next press and release.
    mHud->pushWindow(mFactory.make("menu"));
    Tick(1);
    mFactory.mJournal.clear();
    Click(pauseX, pauseY);
    const std::string at = std::to_string(int(pauseX)) + "," + std::to_string(int(pauseY));
    EXPECT_EQ(mFactory.mJournal, (std::vector<std::string>{"down menu " + at, "up menu " + at}));
    EXPECT_EQ(mScreenBoard->mClicks.size(), 1u);

    // What is shown: the counters' texts and the HUD's pictures and buttons.
    mController.mLives = 20;
    mController.mMaxLives = 25;
    mController.mMoney = 340;
    mController.mMainWaves = 6;
    mController.mFinishedWaves = 2;
    mHud->refreshLivesText();
    mHud->refreshCoinsText();
    mHud->refreshWaveText();
    EXPECT_EQ(mHud->findText(L"text/mana")->mText, L"20/25");
    EXPECT_EQ(mHud->findText(L"text/coins")->mText, L"340");
    EXPECT_EQ(mHud->findText(L"text/waves")->mText, L"Wave 3/6");
    Frame([&](render::Graphics& graphics) { mHud->draw(&graphics); });
    EXPECT_FALSE(DrawCalls().empty());
    EXPECT_EQ(Font(kFontMain32Bold).mDraws.size(), 1u); // the cooling spell's seconds
    EXPECT_EQ(Font(kFontMain42Condensed).mDraws.size(), 3u);

    // While a spell is aimed, its cursor follows the board's pointer.
    const size_t shown = DrawCalls().size();
    mController.mAiming = true;
    mBoard.mPointer = {600.0f, 400.0f, 0.0f};
    Frame([&](render::Graphics& graphics) { mHud->draw(&graphics); });
    EXPECT_GT(DrawCalls().size(), shown);

    // Ready again, with the flash, which goes once it has played.
    Tick(int(fire.getRemaining() * 60.0f) + 2);
    EXPECT_FALSE(fire.isCooling());
    ASSERT_NE(fire.mFlash, nullptr);
    EXPECT_EQ(fire.mFlash->GetState(), render::kParticlePlaying);
    Tick(600);
    EXPECT_EQ(fire.mFlash, nullptr);
}

} // namespace
