/*
 * Draws one frame of the map. When the screen state shows the world, drawing gathers
 * heap-allocated frame entries from combat, effects and the scene into mGroundList, orders them
 * back to front, draws them in map coordinates and deletes them before the frame ends. Health
 * bars, the selection marker, countdowns and bullets follow as separate passes, and the overlays
 * come last, in all states. The order of calls is the layering, since later draws cover earlier
 * ones. Passes in map coordinates share mMapTransform as storage and take turns with it through
 * short scopes.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/RenderTarget.h"
#include "Src/ostrel/Board/MobShader.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Controller/WaveSchedule.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/UnitView.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>

namespace
{

// The radius picture is this many units wide.
constexpr float kRadiusPictureWidth = 336.0f;
constexpr float kRightHalf = 512.0f;       // markers beyond stand left of their point
constexpr float kBottomEdge = 700.0f;      // markers below stand above their point
constexpr float kCountdownSideX = 600.0f;  // countdowns beyond stand left of their marker
const wchar_t* const kCountdownFont = L"ostrel/data/fonts/main_42_3";
const wchar_t* const kPopupFont = L"ostrel/data/fonts/main_32_2";

// The screen states in which the map world is drawn: playing, won, lost,
// paused in the in-game menu, the unlock message and the gem exchange offer.
bool drawsWorld(int state)
{
    return state == 0 || state == 1 || state == 2 || state == 4 || state == 11 || state == 21;
}

// Names that begin with '$', and the exact name "##", take part in the depth sort with units and
// effects; other scene entries get a fixed place below or above that group.
bool isDepthSorted(const std::wstring& name)
{
    return (!name.empty() && name[0] == L'$') || name == L"##";
}

// Entries that begin with '^' are drawn over the depth-sorted group. An unsorted entry without
// this mark goes to the ground below it.
bool isAboveGround(const std::wstring& name)
{
    return !name.empty() && name[0] == L'^';
}

// A full copy of a scene entry that does not own its picture, placed at its
// rectangle's centre; its depth key stays the entry's.
OstrelFrameEntry* copyAtCentre(const OstrelFrameEntry& entry)
{
    auto* copy = new OstrelFrameEntry(entry);
    copy->mOwnsImage = false;
    copy->mTransform.SetIdentity();
    // drawItem anchors pictures at their centre, so the translation has to be the middle of the
    // rectangle: x 100 and width 40 give 120.
    copy->mTransform.Translate(entry.mRect.x + entry.mRect.width / 2.0f,
                               entry.mRect.y + entry.mRect.height / 2.0f);
    return copy;
}

// Sets the mob shader's extra colour to the tint, marking it changed only
// when it differs, so that an unchanged shader records nothing new.
void applyTint(render::ShaderTextured* shader, const render::Color& tint)
{
    // A null shader or one of another class gives null here, so the tint is silently ignored for
    // it.
    auto* mob = dynamic_cast<TMobShader*>(shader);
    if (mob == nullptr || mob->getColor2() == nullptr)
    {
        return;
    }
    const math::Point4& current = mob->getColor2()->GetValue();
    if (current.x != tint.r || current.y != tint.g || current.z != tint.b || current.w != tint.a)
    {
        mob->getColor2()->SetValue({tint.r, tint.g, tint.b, tint.a});
        mob->getColor2()->SetChanged(true);
    }
}

// An emitter takes precedence over a picture, and an item with neither draws nothing. Items may
// change the shader and blend mode, so each path has to leave alpha blending set for the next
// item.
void drawItem(render::Graphics& graphics, const OstrelFrameEntry& item)
{
    if (item.mEmitter != nullptr)
    {
        graphics.DrawParticles(item.mEmitter);
        graphics.SetBlendMode(render::kBlendAlpha);
        return;
    }
    if (item.mImage == nullptr)
    {
        return;
    }
    graphics.mColor = item.mColor;
    if (item.mShader != nullptr)
    {
        graphics.SetShader(item.mShader);
        applyTint(item.mShader, item.mTint);
    }
    else
    {
        // The shader of the item before may still be active, so a plain item has to select the
        // default one itself.
        graphics.SetDefaultShader(render::kShaderTextured);
    }
    if (item.mAdditive)
    {
        graphics.SetBlendMode(render::kBlendAdditive);
    }
    graphics.DrawImage(item.mImage)
        .Anchor(render::kAnchorCentre, render::kAnchorCentre)
        .Flip(item.mMirror, false)
        .Transform(item.mTransform);
    if (item.mAdditive)
    {
        graphics.SetBlendMode(render::kBlendAlpha);
    }
}

} // namespace

// Smaller depth is drawn first and therefore lies further back. Both pointers must be non-null.
// Entries of equal depth have no guaranteed order, because std::sort is not stable.
bool compareDrawDepth(const OstrelFrameEntry* a, const OstrelFrameEntry* b)
{
    return a->mDepth < b->mDepth;
}

// The list takes ownership: the entry must come from new and must not be deleted by the caller,
// since deleteDrawItems does that at the end of the world pass. It is called before the sort in
// collectGroundItems if the entry's depth is to count.
void OstrelMap::queueFrameEntry(OstrelFrameEntry* entry)
{
    mGroundList.push_back(entry);
}

namespace
{

// The map transform as the context's world transform while it lives; the
// previous one comes back at the end.
class MapTransformScope
{
public:
    // The context keeps a pointer to the storage, so the storage must outlive the scope. Scopes
    // that share one storage must not nest: the inner one would reset the very transform the outer
    // one has installed and then append it to itself.
    MapTransformScope(render::Graphics& graphics, float scale, const math::Point3& offset,
                      math::Transform3D& storage)
        : mGraphics(graphics), mPrevious(graphics.mWorldTransform)
    {
        storage.Reset();
        storage.Scale(scale, scale, 1.0f);
        storage.Translate(offset.x, offset.y, 0.0f);
        if (mPrevious != nullptr)
        {
            // The transform that was active before is applied on top, so the map still follows any
            // outer placement.
            storage.Append(*mPrevious);
        }
        graphics.mWorldTransform = &storage;
    }
    ~MapTransformScope() { mGraphics.mWorldTransform = mPrevious; }
    // A copy would put the previous transform back a second time, at the end of its own life.
    MapTransformScope(const MapTransformScope&) = delete;
    MapTransformScope& operator=(const MapTransformScope&) = delete;

private:
    render::Graphics& mGraphics;
    const math::Transform3D* mPrevious;
};

} // namespace

void OstrelMap::draw(render::Graphics& graphics)
{
    // Before the resources are loaded neither the world nor the overlays are drawn.
    if (!mResourcesLoaded)
    {
        return;
    }
    if (drawsWorld(mScreenState))
    {
        drawWorld(graphics);
    }
    drawOverlays(graphics);
}

// Runs the world passes from back to front. The item list is filled, drawn and emptied within this
// one call, so no entry outlives the frame.
void OstrelMap::drawWorld(render::Graphics& graphics)
{
    graphics.SetBlendMode(render::kBlendAlpha);
    collectGroundItems(graphics);
    drawGroundItems(graphics);

    if (mServices.mCombat != nullptr)
    {
        mServices.mCombat->drawHealthBars(graphics,
                                          {mBar, mMapScale, mMapOffset, mDebugDisplay1});
        // The bars may leave another colour behind, so white is set again before the tower
        // overlays.
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        mServices.mCombat->drawTowerOverlays(graphics);
    }
    if (mSelectedUnit != nullptr && mSpotIndicator != nullptr)
    {
        // The marker stands at the top of the unit's first root frame; a
        // unit without one has it at its feet.
        float top = 0.0f;
        const ObjectProto* proto = mSelectedUnit->getProto();
        const SpriteDescription* description = proto != nullptr ? proto->mDescription : nullptr;
        const SpriteDescription::FrameList* root =
            description != nullptr ? description->getAnimation("") : nullptr;
        if (root != nullptr && !root->empty() && (*root)[0] != nullptr)
        {
            // The rectangle's y is subtracted from the unit's position below: a unit at y 300 with
            // a top of 30 gets its marker at 270.
            top = (*root)[0]->mRect.y;
        }
        const math::Point3 position = mSelectedUnit->getDrawPosition();
        // The scope ends with this block. It must be gone before drawCountdowns, which applies the
        // map scale and offset by hand and would otherwise have them applied twice.
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        mSpotIndicator->draw(&graphics, position.x, position.y - top, 0.0f);
    }
    drawCountdowns(graphics);
    if (mDebugDisplay2)
    {
        drawRangeDebug(graphics);
    }
    // The bullets below are drawn by combat directly and do not use the item lists, so the entries
    // can go now.
    deleteDrawItems();

    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    if (mServices.mCombat != nullptr)
    {
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        mServices.mCombat->drawBullets(graphics);
    }
}

// Builds the final drawing order: unsorted ground entries, the road glow, the depth-sorted group,
// the '^' entries, the wave markers, then the upper list. Only the middle group and the upper list
// are sorted; the rest is placed around them afterwards.
void OstrelMap::collectGroundItems(render::Graphics& graphics)
{
    if (mServices.mCombat != nullptr)
    {
        // Combat receives the map itself and can add sprites through queueFrameEntry, so this has
        // to come before the sort.
        mServices.mCombat->queueSprites(graphics, *this, mUpperQueue);
    }
    for (const auto& effect : mWorldEffects)
    {
        if (effect == nullptr || effect->mEmitter == nullptr)
        {
            continue;
        }
        auto* item = new OstrelFrameEntry;
        // The emitter is only borrowed; the effect keeps it.
        item->mEmitter = effect->mEmitter.get();
        const math::Point3 position = item->mEmitter->GetPosition();
        item->mTransform.Translate(position.x, position.y);
        // The ground position serves as depth, so an effect with a larger y is drawn over things
        // with a smaller one.
        item->mDepth = position.y;
        mGroundList.push_back(item);
    }
    const auto* scene = mScene.get();
    if (scene != nullptr)
    {
        for (const auto& entry : scene->getDrawList())
        {
            if (entry->mVisible && isDepthSorted(entry->mName))
            {
                mGroundList.push_back(copyAtCentre(*entry));
            }
        }
    }
    // The sort has to come before the insertions below. Run after them, it would mix ground
    // pictures and markers in with the units by their depth keys.
    std::sort(mGroundList.begin(), mGroundList.end(), compareDrawDepth);
    std::sort(mUpperList.begin(), mUpperList.end(), compareDrawDepth);

    // A negative mAimedSpell means that no spell is being aimed, and then the road does not glow.
    if (mRoadMask != nullptr && mAimedSpell >= 0)
    {
        auto* glow = new OstrelFrameEntry;
        glow->mImage = mRoadMask.get();
        glow->mTransform.Translate(512.0f, 384.0f - mScreenRect.y);
        glow->mAdditive = true;
        // The alpha swings between 0.2 and 0.4: a sine of -1 gives 0.2, 0 gives 0.3 and 1 gives
        // 0.4. One full pulse takes about 1.26 units of the game clock.
        const float alpha = 0.2f + 0.2f * (std::sin(5.0f * mGameClock) + 1.0f) * 0.5f;
        glow->mColor = mEpisodeIndex == 0 ? render::Color(0.804f, 0.75f, 0.171f, alpha)
                                          : render::Color(0.0f, 0.98f, 1.0f, alpha);
        mGroundList.insert(mGroundList.begin(), glow);
    }
    if (scene != nullptr)
    {
        for (const auto& entry : scene->getDrawList())
        {
            if (!entry->mVisible || isDepthSorted(entry->mName))
            {
                continue;
            }
            OstrelFrameEntry* copy = copyAtCentre(*entry);
            if (isAboveGround(entry->mName))
            {
                mGroundList.push_back(copy);
            }
            else
            {
                // Inserting at the front puts the ground below the glow and the units. It also
                // reverses the scene's order: of two ground entries, the later one in the scene
                // list is drawn first.
                mGroundList.insert(mGroundList.begin(), copy);
            }
        }
    }
    appendWaveMarkers();
    mGroundList.insert(mGroundList.end(), mUpperList.begin(), mUpperList.end());
    // The pointers now belong to mGroundList. Leaving them here as well would make deleteDrawItems
    // delete them twice.
    mUpperList.clear();
}

void OstrelMap::appendWaveMarkers()
{
    if (mWaveHint == nullptr)
    {
        return;
    }
    for (const auto& marker : mWaveHint->getMarkers())
    {
        // The markers stay with the wave hint. Copies are queued because the list deletes what it
        // holds, and the cleared ownership flag keeps the picture with the original.
        auto* copy = new OstrelFrameEntry(*marker);
        copy->mOwnsImage = false;
        const math::Rect<float>& box = marker->mRect;
        // The box's x is the point the marker belongs to, and the picture stands to one side of
        // it. With a width of 64, x 500 gives a centre of 532, while x 900 gives 868 and keeps the
        // picture inside the right edge.
        const float x = box.x <= kRightHalf ? box.x + box.width / 2.0f : box.x - box.width / 2.0f;
        const float y = box.y > kBottomEdge ? box.y - box.width / 2.0f : box.y;
        copy->mTransform.SetIdentity();
        copy->mTransform.Translate(x, y);
        mGroundList.push_back(copy);
    }
}

// Writes the time to the next wave beside its markers. It runs without a map scope, so positions
// are scaled and shifted here while the text keeps its own size.
void OstrelMap::drawCountdowns(render::Graphics& graphics)
{
    if (mWaveHint == nullptr || mServices.mCombat == nullptr)
    {
        return;
    }
    // Truncation goes toward zero: 3.9 seconds show as 3, and anything between -1 and 1 gives 0
    // and so the "incoming" text.
    const int seconds = int(std::trunc(mWaveHint->getTime() - mServices.mCombat->getClock()));
    const std::wstring text = seconds == 0
                                  ? LocalStrings::Instance()->get(L"game_incoming")
                                  : LocalStrings::Instance()->get(L"game_nextwave") +
                                        std::to_wstring(seconds);
    // The font is remembered and put back at the end. If the board has no such font, the text is
    // drawn with the current one.
    render::Font* previous = graphics.mFont;
    if (render::Font* font = boardFont(kCountdownFont))
    {
        graphics.mFont = font;
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    int index = 0;
    for (const auto& marker : mWaveHint->getMarkers())
    {
        const math::Rect<float>& box = marker->mRect;
        // Text of a low marker is lifted above it, and 25 units more per index so that lines do
        // not overlap. With y 720, height 64 and index 1 the shift is -104, which gives 616.
        const float dy = box.y > kBottomEdge ? -box.height - 15.0f - 25.0f * float(index) : 0.0f;
        // The same mapping as the map transform: y 200 at scale 1.5 with an offset of 10 lands at
        // 310.
        const float y = (box.y + dy) * mMapScale + mMapOffset.y;
        if (box.x <= kCountdownSideX)
        {
            // The text starts here and runs to the right: x 100 and width 64 give 164 before
            // scaling.
            const float x = mMapOffset.x + mMapScale * (box.x + box.width / 2.0f + 32.0f);
            graphics.DrawText(text)
                .Align(render::kAlignStart, render::kAlignCentre)
                .Translate({x, y, 0.0f});
        }
        else
        {
            // The mirrored case: the text ends here, so it grows away from the right edge. With x
            // 900 and width 64 that is 836 before scaling.
            const float x = (box.x - box.width / 2.0f - 32.0f) * mMapScale + mMapOffset.x;
            graphics.DrawText(text)
                .Align(render::kAlignEnd, render::kAlignCentre)
                .Translate({x, y, 0.0f});
        }
        ++index;
    }
    graphics.mFont = previous;
}

// Returns null without a board, so callers have to allow for a missing font.
render::Font* OstrelMap::boardFont(const wchar_t* name) const
{
    return mServices.mBoard != nullptr ? mServices.mBoard->font(name) : nullptr;
}

void OstrelMap::drawGroundItems(render::Graphics& graphics)
{
    {
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        for (const OstrelFrameEntry* item : mGroundList)
        {
            drawItem(graphics, *item);
        }
    }
    // The last item may have left its own shader active; the passes that follow start from the
    // default one.
    graphics.SetDefaultShader(render::kShaderTextured);
}

void OstrelMap::drawRangeDebug(render::Graphics& graphics)
{
    if (mServices.mCombat == nullptr || mUiPictures.mRadius == nullptr)
    {
        return;
    }
    for (const RangeMark& mark : mServices.mCombat->getRangeMarks())
    {
        graphics.SetColorRGBA(mark.mColor[0], mark.mColor[1], mark.mColor[2], mark.mColor[3]);
        graphics.DrawImage(mUiPictures.mRadius)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate({mark.mX, mark.mY, 0.0f})
            .Scale(mark.mDiameter / kRadiusPictureWidth);
    }
}

// Both lists own their entries. The upper one is normally empty by now, because collectGroundItems
// has merged it.
void OstrelMap::deleteDrawItems()
{
    for (OstrelFrameEntry* item : mGroundList)
    {
        delete item;
    }
    mGroundList.clear();
    for (OstrelFrameEntry* item : mUpperList)
    {
        delete item;
    }
    mUpperList.clear();
}

// Draws what lies over the world, in fixed layers: popups and sprite effects, pick-ups, the HUD
// with window layer 0, the context menu, free particles, and window layer 1 above those. Map-bound
// parts get their own short scopes so that the HUD is not scaled with the map.
void OstrelMap::drawOverlays(render::Graphics& graphics)
{
    {
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        if (mPopups != nullptr)
        {
            mPopups->draw(&graphics, boardFont(kPopupFont));
        }
        if (mSpriteEffects != nullptr)
        {
            mSpriteEffects->draw(&graphics);
        }
    }
    if (mServices.mCombat != nullptr)
    {
        mServices.mCombat->drawPickUps(graphics);
        mServices.mCombat->drawParticles(graphics);
    }
    // The particle passes above may have changed the blend mode, which the HUD would otherwise
    // inherit.
    graphics.SetBlendMode(render::kBlendAlpha);
    if (mServices.mHud != nullptr)
    {
        mServices.mHud->draw(&graphics);
        mServices.mHud->drawWindows(&graphics, 0);
    }
    if (mContextMenu != nullptr && !mContextMenu->mActive)
    {
        // The menu is destroyed during drawing, so a raw pointer to it must not be kept across
        // frames.
        mContextMenu.reset(); // closed: it has faded out
    }
    else if (mContextMenu != nullptr)
    {
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        mContextMenu->draw(&graphics);
    }
    {
        MapTransformScope scope(graphics, mMapScale, mMapOffset, mMapTransform);
        for (const auto& emitter : mFreeEmitters)
        {
            if (emitter != nullptr)
            {
                graphics.DrawParticles(emitter.get());
            }
        }
        for (const auto& effect : mDecorationEffects)
        {
            if (effect != nullptr && effect->mEmitter != nullptr)
            {
                graphics.DrawParticles(effect->mEmitter.get());
            }
        }
    }
    if (mAimIndicator != nullptr && mAimedSpell >= 0)
    {
        graphics.DrawParticles(mAimIndicator.get());
    }
    // The highlight follows the same states as the world, so it does not show over other screens.
    if (mSpeedHighlight != nullptr && drawsWorld(mScreenState))
    {
        graphics.DrawParticles(mSpeedHighlight.get());
    }
    if (mServices.mHud != nullptr)
    {
        mServices.mHud->drawWindows(&graphics, 1);
    }
    if (mDebugDisplay1 && mServices.mCombat != nullptr)
    {
        drawWaveSchedule(&graphics, mServices.mCombat->getWaveSchedule());
    }
}
