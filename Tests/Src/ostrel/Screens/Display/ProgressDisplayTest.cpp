// One frame each of the level select with a message over it and of the shop,
// on the OpenGL device in a real window on the X display (Xvfb with llvmpipe
// in CI), read back and kept as artifacts/level_select.png and
// artifacts/shop.png in the build folder. The frames are drawn in the
// board's order: the screen (drawing pass 0), the layers the screens hang on
// the board's root, then the modal windows (pass 1). Skipped without a
// display or without the generated data set.

#include "Core/Base/Log.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDTabStrip.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopItemPlate.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/Display/DisplayRig.h"
#include "Tests/Src/ostrel/Fakes/RecordingAppPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/RecordingGameContext.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingScreenRect.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWorldEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class ProgressDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* missing = mRig.Missing(mData))
        {
            GTEST_SKIP() << missing;
        }
        base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
        ASSERT_NO_FATAL_FAILURE(mRig.Open(L"ProgressDisplayTest"));
        ASSERT_NO_FATAL_FAILURE(mRig.LoadFonts(test::BoardFonts(), mBoard));

        mTables = std::make_unique<GameTables>();
        mTables->load();
        mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
        mProgress = std::make_unique<PlayerProgress>(mGame, *mTables, *mUpgrades, mTutorial, mApp);
        mUnlocks = std::make_unique<UnlockTable>(mGame, *mProgress);
        mWallet = std::make_unique<LevelWallet>(mHudPort, *mProgress);
        mScreen.mRect = {0.0f, 0.0f, float(kWidth), float(kHeight)};
        mContext = {&mBoard, &mScreen, &mController, nullptr, nullptr};
        mScreens = {
            &mContext,       &mHudPort,      &mGame,        mProgress.get(), &mTables->getSetup(),
            mUpgrades.get(), mUnlocks.get(), mWallet.get(), &mTutorial,      &mEffects};
    }
    void TearDown() override
    {
        mWallet.reset();
        mUnlocks.reset();
        mProgress.reset();
        mUpgrades.reset();
        mTables.reset();
        mRig.Close();
    }

    // One frame over black, read back.
    std::vector<uint32_t> DrawFrame(const std::function<void(render::Graphics&)>& draws)
    {
        return mRig.DrawFrame(
            [&](render::Graphics& graphics)
            {
                graphics.SetBlendMode(1);
                draws(graphics);
            });
    }
    // The screen, the board's root layers, then the modal window when given.
    std::vector<uint32_t> DrawScreen(HUDWindow& screen, HUDWindow* modal)
    {
        return DrawFrame(
            [&](render::Graphics& graphics)
            {
                screen.draw(&graphics);
                mBoard.mRoot.Draw(&graphics);
                if (modal != nullptr)
                {
                    modal->draw(&graphics);
                }
            });
    }
    // The screen alone with its tab strip taken off the board.
    std::vector<uint32_t> withoutTabs(HUDLevelSelect& screen)
    {
        mBoard.mRoot.RemoveChild(screen.mTabs->mRoot.get());
        std::vector<uint32_t> pixels = DrawScreen(screen, nullptr);
        mBoard.mRoot.AddChild(screen.mTabs->mRoot.get());
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        return mRig.At(pixels, x, y);
    }

    test::DataRoot mData;
    test::DisplayRig mRig{kWidth, kHeight};
    test::RecordingBoard mBoard;
    test::RecordingScreenRect mScreen;
    test::RecordingHudController mController;
    test::RecordingHud mHudPort;
    test::RecordingGameContext mGame;
    test::RecordingTutorialSink mTutorial;
    test::RecordingAppPort mApp;
    test::RecordingWorldEffects mEffects;
    HudContext mContext;
    ScreenContext mScreens;
    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<PlayerProgress> mProgress;
    std::unique_ptr<UnlockTable> mUnlocks;
    std::unique_ptr<LevelWallet> mWallet;
};

TEST_F(ProgressDisplayTest, TheLevelSelectUnderAMessage)
{
    LevelResult result;
    result.mStars = 3;
    mProgress->saveLevelResult(0, 0, 0, result);
    HUDLevelSelect screen(mScreens);
    ASSERT_GE(screen.mPlates.size(), 2u);
    HUDWindow message(&mContext, L"ostrel/data/message");
    message.mDrawPass = 1;

    const std::vector<uint32_t> alone = DrawScreen(screen, nullptr);
    const std::vector<uint32_t> covered = DrawScreen(screen, &message);
    mRig.Save(covered, "level_select.png");
    const std::vector<uint32_t> messageOnly =
        DrawFrame([&](render::Graphics& graphics) { message.draw(&graphics); });

    // The open second level's plate and a star of the first, outside the
    // message, are drawn.
    const HUDLevelPlate& second = *screen.mPlates[1];
    const HUDLevelPlate& first = *screen.mPlates[0];
    const float plateX = second.mRect.x + second.mRect.width * 0.5f;
    const float plateY = second.mRect.y + 10.0f;
    const layer::ImageLayer& star = *first.mStarLayers[0];
    const float starX = first.mRoot->mX + first.mPlate->mX + first.mStarsPlate->mX + star.mX + 12;
    const float starY = first.mRoot->mY + first.mPlate->mY + first.mStarsPlate->mY + star.mY + 12;
    screen.mPlates.clear();
    const std::vector<uint32_t> withoutPlates = DrawScreen(screen, nullptr);
    EXPECT_NE(At(alone, plateX, plateY), At(withoutPlates, plateX, plateY)) << "a plate";
    EXPECT_NE(At(alone, starX, starY), At(withoutPlates, starX, starY)) << "a star";

    // Inside the message's backdrop nothing of the screen or of its root
    // layers shows through.
    const OstrelFrameEntry& back = *message.mImages[0];
    const float backX = back.mRect.x + back.mRect.width * 0.5f;
    const float backY = back.mRect.y + back.mRect.height * 0.5f;
    EXPECT_EQ(At(covered, backX, backY), At(messageOnly, backX, backY));
    EXPECT_NE(At(alone, backX, backY), At(covered, backX, backY));
    // The tabs hang on the board's root; the message covers them too.
    const layer::Layer& tab = *screen.mTabs->mTabs[1]->mRoot;
    const float tabX = tab.mX;
    const float tabY = tab.mY - 20.0f;
    EXPECT_NE(At(alone, tabX, tabY), At(withoutTabs(screen), tabX, tabY)) << "a tab";
    EXPECT_EQ(At(covered, tabX, tabY), At(messageOnly, tabX, tabY)) << "the covered tab";
}

TEST_F(ProgressDisplayTest, TheShopWithItsPlates)
{
    mWallet->mGems = 100;
    HUDShopWindow shop(mScreens, 0);
    ASSERT_FALSE(shop.mPlates.empty());
    const std::vector<uint32_t> frame = DrawScreen(shop, nullptr);
    mRig.Save(frame, "shop.png");

    const HUDShopItemPlate& plate = *shop.mPlates[0];
    const float buyX = plate.mRoot->mX + plate.mBuyButton->mX;
    const float buyY = plate.mRoot->mY + plate.mBuyButton->mY;
    shop.mPlates.clear();
    const std::vector<uint32_t> empty = DrawScreen(shop, nullptr);
    EXPECT_NE(At(frame, buyX, buyY), At(empty, buyX, buyY)) << "a buy button";
}

} // namespace
