/*
 * Builds the main menu and the pause menu from small written layouts and checks their texts,
 * buttons, effects and draw order. What a menu depends on, such as the progress, the language or
 * the effect library, is set up before its constructor runs. Clicks go in through buttonNameAt,
 * whose answer is compared with a name and often with the number of click sounds. Drawing is
 * checked by running a frame and measuring the vertices it leaves.
 */
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Screens/HUDIngameMenu.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace
{

// Three of the menu's four effects: "blik_4" is left out.
const char* const kEffects = R"(<effects version="1" textures="fx">
  <atlas image="sparks.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="fog_01" duration="500"><particles frames="dot" rate="10" life="100" speed="10"/></emitter>
  <emitter name="blik_1" duration="500"><particles frames="dot" rate="10" life="100" speed="10"/></emitter>
  <emitter name="blik_2" duration="500"><particles frames="dot" rate="10" life="100" speed="10"/></emitter>
</effects>)";

class MenusTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        test::ScreensTest::SetUp();
        WriteMainMenuLayout();
        // The pause menu's layout: each button is a group with a pos and a label mark, and both
        // share the b1 pictures. The normal picture is 220 wide and the over picture 210, so a
        // drawn width tells which one was used.
        test::LayoutWriter()
            .AddPicture("back", 200, 100, 624, 560, 0)
            .AddPicture("main_menu_ico", 470, 120, 84, 84, 9)
            .AddPicture("shine", 0, 0, 12, 12, 5)
            .AddPicture("button/b1_normal", 0, 0, 220, 70)
            .AddPicture("button/b1_over", 0, 0, 210, 60)
            .AddMark("button/b1_resume/pos", 402, 250, 220, 70)
            .AddMark("button/b1_resume/label", 402, 250, 220, 70)
            .AddMark("button/b1_mmenu/pos", 402, 350, 220, 70)
            .AddMark("button/b1_mmenu/label", 402, 350, 220, 70)
            .AddMark("text/caption", 312, 130, 400, 60)
            .Write(mData.Dir(), "ostrel/data/ingame");
    }
};

TEST_F(MenusTest, TheMainMenuGreetsThePlayerOrAStranger)
{
    const struct
    {
        std::string mCurrent;
        std::vector<std::string> mPlayers;
        const wchar_t* mGreeting;
    } cases[] = {
        {"Alice", {"Alice", "Bob"}, L"Hi <Alice>"},
        {kDefaultProfile, {}, L"Hi <stranger>"},
    };
    for (const auto& entry : cases)
    {
        // Each case needs its own progress before the menu is built, since the greeting depends on
        // the current profile. The default profile with no players gives the stranger's greeting.
        StartProgress(entry.mCurrent, entry.mPlayers);
        HUDMainMenu menu(&mContext);
        ASSERT_NE(menu.findText(L"greet"), nullptr);
        EXPECT_EQ(menu.findText(L"greet")->mText, entry.mGreeting);
        if (!entry.mPlayers.empty())
        {
            mProgress->selectProfile(L"Bob");
            // After the switch to Bob, refresh has to change the greeting inside the same menu
            // object.
            menu.refresh();
            EXPECT_EQ(menu.findText(L"greet")->mText, L"Hi <Bob>");
        }
    }
}

TEST_F(MenusTest, TheStripAtTheBottomAnswersProfileSilently)
{
    StartProgress(kDefaultProfile, {});
    HUDMainMenu menu(&mContext);
    // At x 500 the profile strip covers y 721 to 1023, while 720 still belongs to cloze and 1024
    // to shop. These pairs pin both edges, so a limit moved by one pixel fails. The point at y 400
    // lies on no button and gives an empty name without a sound.
    const struct
    {
        int mY;
        const wchar_t* mName;
        int mSounds;
    } releases[] = {
        {720, L"cloze", 1}, {721, L"profile", 0}, {1023, L"profile", 0},
        {1024, L"shop", 1}, {400, L"", 0},
    };
    for (const auto& release : releases)
    {
        // The recorded calls are dropped before each release, so the count is that release's own
        // and not a running total.
        mAudio.ClearCalls();
        EXPECT_EQ(menu.buttonNameAt(500, release.mY), release.mName) << release.mY;
        EXPECT_EQ(ClickSounds(), release.mSounds) << release.mY;
    }
    EXPECT_EQ(menu.buttonNameAt(500, 260), L"play");
    EXPECT_TRUE(menu.mButtons.empty()); // the plain layout buttons are not read
}

TEST_F(MenusTest, TheMainMenuLabelsFontsLanguageAndReturnScreen)
{
    StartProgress(kDefaultProfile, {});
    // Images with two-letter names mark the language, and the one that equals it is visible. For
    // fr the expected name is empty, which no two-letter name equals, so each of them must be
    // hidden.
    const struct
    {
        const wchar_t* mLanguage;
        const wchar_t* mShown;
    } languages[] = {{L"en", L"en"}, {L"de", L"de"}, {L"fr", L""}};
    for (const auto& language : languages)
    {
        mFlow.mLanguage = language.mLanguage;
        // Cleared so that the mmenu checked below has to come from the constructor in every round.
        mController.mReturnScreen = L"";
        HUDMainMenu menu(&mContext);
        EXPECT_EQ(mController.mReturnScreen, L"mmenu");
        for (const auto& entry : menu.mImages)
        {
            if (entry->mName.size() == 2)
            {
                EXPECT_EQ(entry->mVisible, entry->mName == language.mShown) << entry->mName;
            }
        }
        ASSERT_EQ(menu.mOwnButtons.size(), 4u); // in group name order
        const struct
        {
            const wchar_t* mName;
            const wchar_t* mLabel;
            const wchar_t* mFont;
        } buttons[] = {{L"cloze", L"Quit", kFontMain42Condensed},
                       {L"options", L"Options", kFontMain42Condensed},
                       {L"shop", L"Shop", kFontMain42Condensed},
                       {L"play", L"Play", kFontTitle}};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(menu.mOwnButtons[i]->mName, buttons[i].mName);
            EXPECT_EQ(menu.mOwnButtons[i]->mLabel, buttons[i].mLabel);
            // Fonts are compared by address: the button must point at the very font object that
            // Font returns.
            EXPECT_EQ(menu.mOwnButtons[i]->mFont, &Font(buttons[i].mFont)) << buttons[i].mName;
        }
    }
}

TEST_F(MenusTest, TheMenuEffectsLoopAtTheirPointsAndAMissingOneIsLeftOut)
{
    StartProgress(kDefaultProfile, {});
    {
        HUDMainMenu bare(&mContext); // no effect library loaded
        EXPECT_TRUE(bare.mEffects.empty());
        bare.update(0.1f);
        Frame([&](render::Graphics& graphics) { bare.draw(&graphics); });
    }
    // The library has to be loaded before the second menu is built, as the first one shows that a
    // menu built without it holds no effects. The three effects found keep their own points and
    // their order, so the missing one leaves no gap in the list.
    mData.Write("fx/effects.ptc", kEffects);
    render::ParticleSystem::Instance()->SetFolder("fx/");
    ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    HUDMainMenu menu(&mContext);
    ASSERT_EQ(menu.mEffects.size(), 3u);
    const float points[][2] = {{401, 263}, {335, 28}, {509, 100}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(menu.mEffects[i]->GetPosition().x, points[i][0]);
        EXPECT_FLOAT_EQ(menu.mEffects[i]->GetPosition().y, points[i][1]);
        EXPECT_EQ(menu.mEffects[i]->GetState(), render::kParticlePlaying);
    }
    for (int frame = 0; frame < 20; ++frame)
    {
        menu.update(0.1f); // two seconds: past the effects' own half second
    }
    for (const auto& effect : menu.mEffects)
    {
        EXPECT_EQ(effect->GetState(), render::kParticlePlaying) << "they loop";
    }
}

TEST_F(MenusTest, TheMainMenuTakesTheBoardPointerAndHoversItsButtons)
{
    StartProgress(kDefaultProfile, {});
    HUDMainMenu menu(&mContext);
    // The board pointer and the mouse position differ, so the two can be told apart. After update
    // the menu's pointer holds the board's 123, 456, while hovering follows the move to 500, 260,
    // a point where play answers.
    mBoard.mPointer = {123.0f, 456.0f, 0.0f};
    menu.onMouseMove(500, 260);
    EXPECT_EQ(menu.mPointerX, 0.0f); // the move does not reach the base
    menu.update(0.1f);
    EXPECT_EQ(menu.mPointerX, 123.0f);
    EXPECT_EQ(menu.mPointerY, 456.0f);
    EXPECT_EQ(menu.findOwnButton(L"play")->mHovered, 1);
    EXPECT_LT(menu.findOwnButton(L"play")->mHoverScale, 1.0f);
}

TEST_F(MenusTest, ThePauseMenuDrawsItsIconAboveItsButtonsInTheTitleFont)
{
    HUDIngameMenu menu(&mContext);
    EXPECT_EQ(menu.findText(L"caption")->mText, L"Paused");
    EXPECT_EQ(menu.mFont, &Font(kFontTitle));
    ASSERT_EQ(menu.mOwnButtons.size(), 2u);
    for (const auto& button : menu.mOwnButtons)
    {
        EXPECT_EQ(button->mFont, &Font(kFontTitle)) << button->mName;
    }
    // The resume button spans y 250 to 320 and mmenu 350 to 420, both from x 402 to 622, so these
    // points hit one button each and give one click sound apiece.
    EXPECT_EQ(menu.buttonNameAt(500, 280), L"resume");
    EXPECT_EQ(menu.buttonNameAt(500, 380), L"mmenu");
    EXPECT_EQ(ClickSounds(), 2);

    // Only the base pass: the backdrop and the shine, no icon.
    Frame([&](render::Graphics& graphics) { menu.drawImages(&graphics); });
    std::vector<float> widths;
    // A picture takes four vertices, so eight make the two pictures of this pass. Vertices 0 and 2
    // of a quad are opposite corners, and their x difference is the drawn width, which identifies
    // the picture: 624 is back and 12 is shine.
    auto quads = Vertices2D(8);
    for (size_t q = 0; q < 2; ++q)
    {
        widths.push_back(quads[q * 4 + 2].x - quads[q * 4].x);
    }
    EXPECT_EQ(widths, (std::vector<float>{624, 12}));

    // The whole menu: backdrop, shine, the two buttons, then the icon.
    Frame([&](render::Graphics& graphics) { menu.draw(&graphics); });
    // Five quads make 20 vertices. The two widths of 220 are the buttons' normal picture, as the
    // over picture would give 210, and the icon's 84 has to come last to lie on top of them.
    quads = Vertices2D(20);
    widths.clear();
    for (size_t q = 0; q < 5; ++q)
    {
        widths.push_back(quads[q * 4 + 2].x - quads[q * 4].x);
    }
    EXPECT_EQ(widths, (std::vector<float>{624, 12, 220, 220, 84}));
}

TEST_F(MenusTest, AMenuWithoutItsLayoutIsEmptyWithOneLogLine)
{
    StartProgress(kDefaultProfile, {});
    // The layout goes before the menu is built, and the log is emptied after that, so the single
    // line counted at the end covers this menu's construction, clicks and drawing.
    RemoveLayout("ostrel/main_menu");
    mLog.clear();
    HUDMainMenu menu(&mContext);
    EXPECT_TRUE(menu.mOwnButtons.empty());
    EXPECT_TRUE(menu.mImages.empty());
    EXPECT_EQ(menu.buttonNameAt(500, 260), L"");
    // The strip still answers here while play at y 260 does not, because its range does not depend
    // on the layout.
    EXPECT_EQ(menu.buttonNameAt(500, 800), L"profile");
    Frame([&](render::Graphics& graphics) { menu.draw(&graphics); });
    EXPECT_EQ(LogLinesWith(L"ostrel/main_menu cannot be opened"), 1);
}

} // namespace
