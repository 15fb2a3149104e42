// One frame of the HUD on the OpenGL device in a real window on the X display
// (Xvfb with llvmpipe in CI), read back from the back buffer and kept as
// artifacts/hud.png in the build folder. Skipped without a display or
// without the generated data set.

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/Display/DisplayRig.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingScreenRect.h"
#include "Tests/Src/ostrel/Fakes/RecordingSpellCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
// The design area's left edge on the canvas.
constexpr int kDesignLeft = 171;

int Brightness(uint32_t pixel)
{
    return int((pixel >> 16) & 255) + int((pixel >> 8) & 255) + int(pixel & 255);
}

class HUDDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* missing = mRig.Missing(mData))
        {
            GTEST_SKIP() << missing;
        }
        base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
        ASSERT_NO_FATAL_FAILURE(mRig.Open(L"HUDDisplayTest"));
        ASSERT_NO_FATAL_FAILURE(mRig.LoadFonts(test::BoardFonts(), mBoard));
        mTables.load();
        mController.mSheets = mTables.getSheets();
        mSpells.LoadPictures(5);
        mScreen.mRect = {-float(kDesignLeft), 0.0f, float(kWidth), float(kHeight)};
        mContext = {&mBoard, &mScreen, &mController, &mSpells, nullptr};
    }
    void TearDown() override
    {
        mSpells.DropPictures();
        mRig.Close();
    }

    // Draws one frame of the HUD over black and reads it back.
    std::vector<uint32_t> DrawFrame(HUD& hud)
    {
        return mRig.DrawFrame(
            [&](render::Graphics& graphics)
            {
                graphics.SetBlendMode(1);
                hud.draw(&graphics);
            });
    }
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        return mRig.At(pixels, x, y);
    }

    test::DataRoot mData;
    test::DisplayRig mRig{kWidth, kHeight, kDesignLeft};
    GameTables mTables;
    test::RecordingBoard mBoard;
    test::RecordingScreenRect mScreen;
    test::RecordingHudController mController;
    test::RecordingSpellCatalog mSpells;
    HudContext mContext;
};

TEST_F(HUDDisplayTest, CountersAndACoolingSpellOverABlackMap)
{
    HUD hud(&mContext);
    for (int spell = 0; spell < 5; ++spell)
    {
        hud.addSpellButton(spell);
    }
    ASSERT_EQ(hud.getSpellButtons().size(), 5u);
    mController.mLives = 18;
    mController.mMaxLives = 20;
    mController.mMoney = 1250;
    mController.mGems = 42;
    mController.mMainWaves = 8;
    mController.mFinishedWaves = 3;
    mController.mTowers = 2;
    hud.refreshLivesText();
    hud.refreshWaveText();
    hud.refreshCoinsText();
    hud.refreshGemsText();

    const HUDSpellButton& fire = *hud.getSpellButtons()[0];
    const HUDSpellButton& frost = *hud.getSpellButtons()[1];
    // A point in the upper part of the icon, away from the seconds.
    const float coverX = fire.mX;
    const float coverY = fire.mY - 25.0f;
    const std::vector<uint32_t> ready = DrawFrame(hud);

    hud.getSpellButtons()[0]->startCooldown();
    // 60 % of the cooldown left: the cover spans the icon's upper 60 %.
    hud.update(fire.getRemaining() * 0.4f);
    ASSERT_TRUE(fire.isCooling());
    const std::vector<uint32_t> cooling = DrawFrame(hud);

    // Kept for a look at the frame.
    mRig.Save(cooling, "hud.png");

    EXPECT_GT(Brightness(At(ready, frost.mX, frost.mY)), 60) << "a spell icon's centre";
    EXPECT_LT(Brightness(At(cooling, coverX, coverY)), Brightness(At(ready, coverX, coverY)))
        << "the cover darkens the cooling icon";
    EXPECT_EQ(At(cooling, frost.mX, frost.mY), At(ready, frost.mX, frost.mY));

    // Something bright inside the coins' text box.
    const math::Rect<float>& coins = hud.mTextAnchors.at(L"text/coins")->mRect;
    int brightest = 0;
    for (float y = coins.y; y < coins.y + coins.height; y += 1.0f)
    {
        for (float x = coins.x; x < coins.x + coins.width; x += 1.0f)
        {
            brightest = std::max(brightest, Brightness(At(cooling, x, y)));
        }
    }
    EXPECT_GT(brightest, 300) << "the coins' text";

    // The strips beside the design area stay black.
    for (const int x : {0, 100, kDesignLeft - 1, kDesignLeft + 1024, kWidth - 1})
    {
        for (const int y : {5, 380, 760})
        {
            EXPECT_EQ(cooling[size_t(y * kWidth + x)] & 0x00FFFFFFu, 0u) << x << ", " << y;
        }
    }
}

} // namespace
