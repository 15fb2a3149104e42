/*
 * Lets the player browse the episodes on a carousel and choose one. The constructor makes one
 * plate per episode, so a carousel index is also an episode number. Pointer events that do not
 * start on a button go to the carousel, which reports back through three delegates: a new index
 * changes the title, a starting movement fades the play button out and settling fades it in.
 * buttonIndexAt turns a click into an episode number, or into an arrow step that chooses nothing.
 */
#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"

#include "Core/Base/Formatter.h"
#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/EpisodeCarousel.h"
#include "Src/ostrel/Screens/ScreenLayers.h"
#include "Src/ostrel/Tables/SetupTable.h"

namespace
{

// The carousel is drawn inside this band, and the middle plate is chosen
// inside that area.
const math::Rect<float> kClip{40.0f, 0.0f, 940.0f, 768.0f};
const math::Rect<float> kMiddlePlate{323.0f, 201.0f, 378.0f, 368.0f};

bool insideInclusive(const math::Rect<float>& rect, int x, int y)
{
    // Both edges count: the middle plate's area takes x from 323 to 701 and y from 201 to 569.
    return rect.x <= float(x) && float(x) <= rect.x + rect.width && rect.y <= float(y) &&
           float(y) <= rect.y + rect.height;
}

// A layout layer as an entry; null, with one log line, when the layout
// lacks it, so that nothing is drawn for it.
std::unique_ptr<OstrelFrameEntry> entryOf(file::ImageContainer* layout, const std::wstring& name)
{
    // The entry is owned from the start, so the early return below frees it when it has no image.
    std::unique_ptr<OstrelFrameEntry> entry(createFrameEntryFromLayer(layout, name));
    if (entry->mImage == nullptr)
    {
        PV_LOG(L"ostrel/episode_select lacks the picture %s; it is not drawn\n") % name;
        return nullptr;
    }
    return entry;
}

} // namespace

HUDEpisodeSelectIOS::HUDEpisodeSelectIOS(const ScreenContext& context)
    : HUDWindow(context.mHud), mScreens(context)
{
    loadLayout(L"ostrel/episode_select");
    mCarousel = std::make_unique<EpisodeCarousel>(mScreens.mProgress->getLastEpisode());
    // The lock and the badge must be loaded before the plates are added, because each plate stores
    // a plain pointer to them; a missing picture becomes a null pointer that the carousel skips.
    mLock = entryOf(mLayout.get(), L"plates/lock");
    mNew = entryOf(mLayout.get(), L"plates/new");
    for (int episode = 0; episode < mScreens.mSetup->getEpisodeCount(); ++episode)
    {
        addPlate(episode);
    }
    // The last episode played may lie outside the plates, and this can be checked only once they
    // are all added. clampIndex calls no delegate, so the title is set by hand below.
    mCarousel->clampIndex();

    mCarousel->mOnIndexChanged.Reset(
        new base::MemberDelegate1<HUDEpisodeSelectIOS, int, void>(
            this, &HUDEpisodeSelectIOS::onEpisodeChanged));
    mCarousel->mOnDragStarted.Reset(new base::MemberDelegate0<HUDEpisodeSelectIOS, void>(
        this, &HUDEpisodeSelectIOS::onDragStarted));
    mCarousel->mOnSettled.Reset(new base::MemberDelegate0<HUDEpisodeSelectIOS, void>(
        this, &HUDEpisodeSelectIOS::onSettled));

    setEpisodeTitle(mCarousel->mIndex);
    setText(L"caption", localised(L"episodes_caption"));
    // Three stars count for each level, so 20 levels give a text that ends in "/60".
    setText(L"stars", std::to_wstring(mScreens.mProgress->getTotalStars(-1)) + L"/" +
                          std::to_wstring(3 * mScreens.mSetup->getTotalLevelCount()));
}

HUDEpisodeSelectIOS::~HUDEpisodeSelectIOS() = default;

void HUDEpisodeSelectIOS::addPlate(int episode)
{
    const SetupTable& setup = *mScreens.mSetup;
    EpisodePlate plate;
    // Picture names count from 1: episode 0 uses "plates/chapter_01".
    plate.mPicture = entryOf(mLayout.get(), L"plates/chapter_0" + std::to_wstring(episode + 1));
    const int levels = setup.getLevelCount(episode);
    const bool available = setup.isEpisodeAvailable(episode);
    if (!available)
    {
        plate.mOverlay = mLock.get();
        // A level count of -1 announces the episode and a positive one names the stars it needs;
        // with 0 the plate shows the lock without a text.
        if (levels == -1)
        {
            plate.mText = localised(L"comingSoon");
        }
        else if (levels > 0)
        {
            base::Formatter<wchar_t> text = base::Format(localised(L"unlockEpisodeText"));
            text % setup.getEpisodeStarsRequired(episode);
            plate.mText = text.mText;
        }
    }
    PlayerProgress& progress = *mScreens.mProgress;
    // One mode with unseen levels is enough for the badge: 15 of 15 normal levels visited but 3 of
    // 5 hardcore ones still shows it.
    if (available && (progress.getEpisodeVisited(episode, 0) < levels ||
                      progress.getEpisodeVisited(episode, kHardcoreMode) <
                          setup.getHardcoreLevelCount(episode)))
    {
        plate.mBadge = mNew.get();
    }
    // A plate is added even when its picture is missing; leaving one out would shift the later
    // plates away from their episode numbers.
    mCarousel->mPlates.push_back(std::move(plate));
}

void HUDEpisodeSelectIOS::setEpisodeTitle(int index)
{
    setText(L"levelName", episodeTitle(index, mScreens.mGame->getGameMode()));
}

void HUDEpisodeSelectIOS::onEpisodeChanged(int index)
{
    setEpisodeTitle(index);
}

void HUDEpisodeSelectIOS::onDragStarted()
{
    // A button already hidden stays so. One that is still fading in turns around from its present
    // alpha without a jump.
    if (mPlayFade != kHidden)
    {
        mPlayFade = kFadingOut;
    }
}

void HUDEpisodeSelectIOS::onSettled()
{
    mPlayFade = kFadingIn;
}

void HUDEpisodeSelectIOS::update(float dt)
{
    HUDWindow::update(dt);
    // The carousel moves first, so the arrows and the fade below already use the index and the
    // settling of this frame.
    mCarousel->update(dt);
    // Without plates this is -1 while the index is 0, so both arrows are hidden.
    const int last = int(mCarousel->mPlates.size()) - 1;
    if (OstrelButtonFrame* left = findButton(L"arrow_left"))
    {
        left->mVisible = mCarousel->mIndex > 0;
    }
    if (OstrelButtonFrame* right = findButton(L"arrow_right"))
    {
        right->mVisible = mCarousel->mIndex < last;
    }
    fadePlay(dt);
}

void HUDEpisodeSelectIOS::fadePlay(float dt)
{
    switch (mPlayFade)
    {
    case kShown:
        mPlayAlpha = 1.0f;
        break;
    case kFadingOut:
        mPlayAlpha -= kFadeSpeed * dt;
        // The alpha has to pass the limit before the state changes. A fade that lands exactly on 0
        // or 1 therefore ends at the next update, with the same look.
        if (mPlayAlpha < 0.0f)
        {
            mPlayAlpha = 0.0f;
            mPlayFade = kHidden;
        }
        break;
    case kFadingIn:
        mPlayAlpha += kFadeSpeed * dt;
        if (mPlayAlpha > 1.0f)
        {
            mPlayAlpha = 1.0f;
            mPlayFade = kShown;
        }
        break;
    default:
        break;
    }
    if (OstrelButtonFrame* play = findButton(L"play"))
    {
        // The colour and visibility are written on every update, also at rest, so a change made to
        // them elsewhere does not last.
        play->mColor = {1.0f, 1.0f, 1.0f, mPlayAlpha};
        play->mVisible = mPlayAlpha != 0.0f;
    }
}

void HUDEpisodeSelectIOS::draw(render::Graphics* graphics)
{
    drawImages(graphics);
    // The clip covers x from 40 to 980 and must be lifted before the buttons and texts, or they
    // would be cut as well. They come last so that they lie over the plates.
    graphics->SetClipRect(kClip);
    mCarousel->draw(graphics, boardFont(mContext, kFontTitle), localised(L"episodeSelectNew"));
    graphics->ResetClipRect();
    drawButtons(graphics);
    drawTexts(graphics);
}

void HUDEpisodeSelectIOS::onMouseDown(int x, int y)
{
    // Only a press beside the buttons may move the strip; one that starts on an arrow or on play
    // is left to the click.
    mPressed = HUDWindow::buttonNameAt(x, y).empty();
}

void HUDEpisodeSelectIOS::onMouseMove(int x, int y)
{
    HUDWindow::onMouseMove(x, y);
    if (!mPressed)
    {
        return;
    }
    if (mCarousel->mPhase != EpisodeCarousel::kIdle)
    {
        mCarousel->drag(float(x), float(y));
    }
    else if (kDragTop <= y && y <= kDragBottom)
    {
        // The drag begins with the first move, not with the press, so a plain click leaves the
        // carousel idle and can still choose the middle plate. Only the start has to lie between
        // kDragTop and kDragBottom; later moves may leave that band.
        mCarousel->beginDrag(float(x), float(y));
    }
}

void HUDEpisodeSelectIOS::onMouseUp(int, int)
{
    if (mPressed)
    {
        // This also runs when no drag began. With the strip at rest the offset is 0, so release
        // only settles and the play button ends up shown.
        mCarousel->release();
    }
    mPressed = false;
}

int HUDEpisodeSelectIOS::buttonIndexAt(int x, int y)
{
    const int index = mCarousel->mIndex;
    const std::wstring name = HUDWindow::buttonNameAt(x, y);
    const bool idle = mCarousel->mPhase == EpisodeCarousel::kIdle;
    // The play button counts in any phase, but the middle plate only when the strip is idle, as
    // during a slide the area may show parts of two plates. An episode that is not available gives
    // -1, the same answer as a click on nothing.
    if (name == L"play" || (name.empty() && idle && insideInclusive(kMiddlePlate, x, y)))
    {
        return mScreens.mSetup->isEpisodeAvailable(index) ? index : -1;
    }
    // Arrows are ignored during a drag or slide, since a step overwrites the offset and would make
    // the strip jump. The step happens here as a side effect, and the caller gets -1.
    if (idle && name == L"arrow_left")
    {
        mCarousel->step(-1);
    }
    else if (idle && name == L"arrow_right")
    {
        mCarousel->step(1);
    }
    return -1;
}
