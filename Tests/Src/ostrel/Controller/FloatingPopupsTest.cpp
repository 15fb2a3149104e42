#include "Src/ostrel/Controller/FloatingPopups.h"

#include "Src/ostrel/Content/OstrelResources.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>

namespace
{

// A 10 x 10 coin and a 12 x 12 immunity sign in the "ostrel/ui" sprites.
class FloatingPopupsTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        test::LayoutWriter()
            .AddPicture("ui/money", 0, 0, 10, 10)
            .AddPicture("ui/immune", 0, 0, 12, 12)
            .Write(mData.Dir(), "ostrel/data/ui_parts");
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
    }

    // The alpha of the first vertex drawn for the popups.
    uint32_t DrawnAlpha(const FloatingPopups& popups)
    {
        Frame([&](render::Graphics& graphics) { popups.draw(&graphics, nullptr); });
        return Vertices2D(1)[0].diffuse >> 24;
    }
};

TEST_F(FloatingPopupsTest, OnlyTheImmunityAndMoneyKindsHaveIcons)
{
    FloatingPopups popups;
    for (int kind : {0, 1, 3, 5, -1})
    {
        EXPECT_EQ(popups.add(0.0f, 0.0f, kind)->mIcon, nullptr) << kind;
    }
    EXPECT_NE(popups.add(0.0f, 0.0f, 2)->mIcon, nullptr);
    EXPECT_NE(popups.add(0.0f, 0.0f, 4)->mIcon, nullptr);
    EXPECT_NE(popups.mIcons[2], popups.mIcons[4]);
}

TEST_F(FloatingPopupsTest, APopupRisesFadesAndEndsAfterThreeQuartersOfASecond)
{
    FloatingPopups popups;
    FloatingPopup* popup = popups.add(100.0f, 200.0f, FloatingPopups::kMoney);
    popups.update(0.5f);
    EXPECT_FLOAT_EQ(popup->mY, 200.0f - 7.5f);
    EXPECT_FLOAT_EQ(popup->mX, 100.0f);
    EXPECT_EQ(DrawnAlpha(popups), 255u); // not yet fading at 0.5 s

    popups.update(0.1f);
    EXPECT_NEAR(float(DrawnAlpha(popups)), 0.6f * 255.0f, 1.0f); // (0.75 - 0.6) x 4

    popups.add(0.0f, 0.0f, 0); // a younger one stays
    popups.update(0.2f);
    ASSERT_EQ(popups.getPopups().size(), 1u);
    EXPECT_EQ(popups.getPopups()[0]->mAge, 0.2f);
}

TEST_F(FloatingPopupsTest, TheIconIsCentredAndTheTextSitsToItsRight)
{
    FloatingPopups popups;
    FloatingPopup* popup = popups.add(100.0f, 200.0f, FloatingPopups::kMoney);
    popup->mText = L"+ 24";
    Frame([&](render::Graphics& graphics) { popups.draw(&graphics, nullptr); });
    const auto vertices = Vertices2D(4);
    EXPECT_FLOAT_EQ(vertices[0].x, 95.0f - 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].y, 195.0f - 0.5f);
    // No font: the text draws nothing, and only the icon reaches the device.
    EXPECT_EQ(DrawCalls().size(), 1u);
}

} // namespace
