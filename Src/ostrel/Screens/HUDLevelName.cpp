/*
 * Runs a short timed card from one countdown and a phase number. The constructor fixes both lines
 * of text, update() counts the phase down and sets the next one's length, and alpha() turns the
 * time left into the opacity that draw() uses. After the last phase the window clears mAlive.
 */
#include "Src/ostrel/Screens/HUDLevelName.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/TextFormat.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Screens/ScreenLayers.h"

namespace
{

// The two lines stand this far above and below the screen's centre.
constexpr float kLineOffset = 25.0f;

void drawCentred(render::Graphics* graphics, render::Font* font, const std::wstring& text,
                 float x, float y)
{
    if (font == nullptr)
    {
        return;
    }
    graphics->mFont = font;
    graphics->DrawText(text)
        .Align(render::kAlignCentre, render::kAlignCentre)
        .Translate({x, y, 0.0f});
}

} // namespace

HUDLevelName::HUDLevelName(const HudContext* context, const GameContext& game)
    : HUDWindow(context)
{
    mTitle = episodeTitle(game.getEpisodeIndex(), game.getGameMode());
    // Levels are counted from 0, so index 4 reads as 5.
    mSubtitle = localised(L"level_d") + L" " + std::to_wstring(game.getLevelIndex() + 1);
}

void HUDLevelName::update(float dt)
{
    mTimer -= dt;
    if (mTimer >= 0.0f)
    {
        return;
    }
    // The next phase starts with its full time; what a long step ran over is dropped, so one
    // update passes at most one phase.
    if (mPhase == 0)
    {
        mPhase = 1;
        mTimer = kHoldTime;
    }
    else if (mPhase == 1)
    {
        mPhase = 2;
        mTimer = kFadeTime;
    }
    else
    {
        mAlive = false;
    }
}

float HUDLevelName::alpha() const
{
    switch (mPhase)
    {
    case 0:
        // With 0.5 s left this is 0, with 0.25 s left 0.5, and at the end 1; the last phase runs
        // the same slope backwards.
        return 1.0f - 2.0f * mTimer;
    case 1:
        return 1.0f;
    default:
        return 2.0f * mTimer;
    }
}

void HUDLevelName::draw(render::Graphics* graphics)
{
    // Only the finished card keeps a negative timer, and its opacity would come out below zero.
    if (mTimer < 0.0f)
    {
        return;
    }
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, alpha());
    const math::Point3 centre = getPivot();
    drawCentred(graphics, boardFont(mContext, kFontTitle), mTitle, centre.x,
                centre.y - kLineOffset);
    drawCentred(graphics, boardFont(mContext, kFontMain42Condensed), mSubtitle, centre.x,
                centre.y + kLineOffset);
}
