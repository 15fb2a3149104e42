/*
 * Fills the shop from its layout and shows one section of upgrades at a time as a vertical list of
 * plates. The wheel, the two scroll buttons and dragging all end in scrollTo, which moves the
 * scroll bar and the list together; a held bar moves the list directly. The plates belong to the
 * section on show and are built anew by showSection on a tab change. Layers attached to the
 * board's root are owned here, so the destructor has to detach them. The gem count is read from
 * the wallet on each update, so it follows purchases without being told.
 */
#include "Src/ostrel/Screens/HUDShopWindow.h"

#include "Core/Base/Delegate.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HUDTabStrip.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Screens/HUDScrollBar.h"
#include "Src/ostrel/Screens/HUDShopItemPlate.h"
#include "Src/ostrel/Screens/ScreenLayers.h"

#include <algorithm>

namespace
{

constexpr int kShopState = 8;
constexpr int kSections = 3;
constexpr float kCaptionWidth = 429.0f;
constexpr float kGemsWidth = 200.0f;
constexpr float kGemsScale = 0.6f;

void setButtonVisible(const HUDWindow& window, const wchar_t* name, bool visible)
{
    if (OstrelButtonFrame* button = window.findButton(name))
    {
        button->mVisible = visible;
    }
}

} // namespace

HUDShopWindow::HUDShopWindow(const ScreenContext& context, int afterLevel)
    : HUDWindow(context.mHud), mAfterLevel(afterLevel), mScreens(context)
{
    loadLayout(L"ostrel/shop");
    setButtonVisible(*this, L"return_ac", afterLevel != 0);
    setButtonVisible(*this, L"back_ac", afterLevel == 0);

    mContext->mController->setScreenState(kShopState);
    mFont = boardFont(mContext, kFontTitle);
    setText(L"caption", localised(L"shop"));
    mList = std::make_unique<layer::Layer>();

    std::vector<std::wstring> names;
    std::vector<bool> enabled;
    // Index n in names and in enabled is section n, the same number that the tab strip answers and
    // showSection takes. A section with nothing unlocked gets a disabled tab.
    for (int section = 0; section < kSections; ++section)
    {
        names.push_back(L"shop_tab_" + std::to_wstring(section));
        enabled.push_back(!offered(section).empty());
    }

    layer::Layer* root = mContext->mBoard->getRootLayer();
    mScrollBar = std::make_unique<HUDScrollBar>(mLayout.get(), root);
    mHeader = std::make_unique<layer::ImageLayer>();
    mFooter = std::make_unique<layer::ImageLayer>();
    placeImageLayer(mHeader.get(), mLayout.get(), L"back_header", {0.0f, 0.0f, 0.0f});
    placeImageLayer(mFooter.get(), mLayout.get(), L"back_footer", {0.0f, 0.0f, 0.0f});

    const math::Rect<float> caption = layerRect(mLayout.get(), L"text/caption");
    // One line centred over the caption's width, its top 10 above the anchor:
    // a title wider than the anchor overflows it rather than wrapping.
    mCaption = makeCentredText(mContext, kFontTitle, localised(L"shop"), 0.0f);
    mCaption->mVerticalAlignment = render::kAlignStart;
    mCaption->SetPosition(caption.x + kCaptionWidth * 0.5f, caption.y - 10.0f, 0.0f);
    const math::Rect<float> gems = layerRect(mLayout.get(), L"text/gems");
    // The width is given before scaling: 200 / 0.6 is about 333, which the 0.6 scale brings back
    // to 200 on the screen.
    mGemsText = makeCentredText(mContext, kFontTitle, L"", kGemsWidth / kGemsScale);
    // Drawn smaller than the title font, so that the number stays inside
    // the gems panel beside its icon.
    mGemsText->SetScale(kGemsScale, kGemsScale, 1.0f);
    mGemsText->SetPosition(gems.x + gems.width * 0.5f, gems.y + gems.height * 0.5f, 0.0f);

    if (root != nullptr)
    {
        root->AddChild(mHeader.get());
        root->AddChild(mFooter.get());
    }
    // The delegate holds a plain pointer to this window, so it must be cleared before the window
    // goes.
    mFooter->mAfterDraw.Reset(
        new base::MemberDelegate2<HUDShopWindow, render::Graphics*, layer::Layer*, PvResultEnum>(
            this, &HUDShopWindow::drawButtonsAboveFooter));
    mTabs = std::make_unique<HUDTabStrip>(mContext, mLayout.get(), names, enabled);
    if (root != nullptr)
    {
        root->AddChild(mCaption.get());
        root->AddChild(mGemsText.get());
    }
    mScreens.mTutorial->onEvent(L"shop_open");

    // The section of the tab the strip selected: its first enabled one.
    mTab = std::max(mTabs->getSelected(), 0);
    // The selection is passed on as it is, because a negative value stands for no enabled tab and
    // must give an empty list; mTab alone is held at 0 or more.
    showSection(mTabs->getSelected());
    mGemsText->SetText(std::to_wstring(mScreens.mWallet->mGems));
}

HUDShopWindow::~HUDShopWindow()
{
    // The hook goes first: it points at this window while the footer is still attached to the
    // board.
    mFooter->mAfterDraw.Reset(nullptr);
    // mPlates is declared before mList, so left to the members' own order the list would be
    // destroyed first. Clearing here ends the plates while the list that holds their root layers
    // still exists.
    mPlates.clear();
    detachLayer(mHeader.get());
    detachLayer(mFooter.get());
    detachLayer(mCaption.get());
    detachLayer(mGemsText.get());
}

bool HUDShopWindow::blocked() const
{
    return mScreens.mHudPort->isShopBlocked();
}

// Keeps the order in which the upgrade table gives the section. The pointers are borrowed and each
// plate keeps a reference to its upgrade, so the upgrades must outlive the plates.
std::vector<const Upgrade*> HUDShopWindow::offered(int section) const
{
    std::vector<const Upgrade*> all;
    mScreens.mUpgrades->collectSection(section, all);
    std::vector<const Upgrade*> unlocked;
    for (const Upgrade* upgrade : all)
    {
        if (upgrade->isUnlocked(*mScreens.mUnlocks, true))
        {
            unlocked.push_back(upgrade);
        }
    }
    return unlocked;
}

// Replaces all plates and puts the list back at its top. mTab is left alone here; whoever changes
// the section sets it.
void HUDShopWindow::showSection(int section)
{
    mPlates.clear();
    mScrollBar->reset();
    mList->SetPosition(0.0f, 0.0f, 0.0f);

    // No section (no tab enabled) shows an empty list.
    const std::vector<const Upgrade*> upgrades =
        section >= 0 ? offered(section) : std::vector<const Upgrade*>();
    const math::Rect<float> corner = layerRect(mLayout.get(), L"item_plate/Layer_1");
    for (const Upgrade* upgrade : upgrades)
    {
        auto plate = std::make_unique<HUDShopItemPlate>(mScreens, mLayout.get(), *upgrade);
        // The size is read before the plate is added, so it is this plate's index: plates sit 0,
        // 99, 198 and so on below the corner.
        plate->mRoot->SetPosition(corner.x, corner.y + kPlatePitch * float(mPlates.size()), 0.0f);
        mList->AddChild(plate->mRoot.get());
        mPlates.push_back(std::move(plate));
    }
    // onWheel tests the same limit, so a short list that shows no bar or scroll buttons does not
    // move by wheel or drag either.
    const bool scrolling = int(mPlates.size()) >= kScrollingPlates;
    mScrollBar->setEnabled(scrolling);
    setButtonVisible(*this, L"down_in", scrolling);
    setButtonVisible(*this, L"up_in", scrolling);
}

// Takes a position from 0 (top) to 1 (end). With five plates the overflow is 99 * 2 = 198, so
// position 0.5 lifts the list by 99, one plate.
void HUDShopWindow::placeList(float position)
{
    const float overflow = kPlatePitch * float(int(mPlates.size()) - 3);
    mList->SetPosition(0.0f, -(position * overflow), 0.0f);
}

void HUDShopWindow::scrollTo(float position)
{
    // The clamp makes steps end at the limits: 0.9 plus a button step of 0.25 gives 1. The list
    // and the slider are both set from the stored, clamped value, so they agree.
    mScrollBar->mPosition = std::clamp(position, 0.0f, 1.0f);
    placeList(mScrollBar->mPosition);
    mScrollBar->syncSlider();
}

PvResultEnum HUDShopWindow::drawButtonsAboveFooter(render::Graphics* graphics, layer::Layer*)
{
    for (const auto& button : mButtons)
    {
        if (button->mVisible)
        {
            button->draw(graphics, 1.0f);
        }
    }
    // Leaves the colour at opaque white for whatever is drawn after the footer.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    return PV_OK;
}

void HUDShopWindow::draw(render::Graphics* graphics)
{
    HUDWindow::draw(graphics);
    mList->Draw(graphics);
}

void HUDShopWindow::update(float dt)
{
    for (const auto& button : mButtons)
    {
        button->update(dt);
    }
    mTabs->update(dt);
    for (const auto& plate : mPlates)
    {
        plate->animate(dt);
    }
    mGemsText->SetText(std::to_wstring(mScreens.mWallet->mGems));
}

// Every plate is asked, not just the one bought from, since spending gems can change what the
// others' buttons should show.
void HUDShopWindow::refresh()
{
    for (const auto& plate : mPlates)
    {
        plate->refresh();
    }
}

void HUDShopWindow::onMouseMove(int x, int y)
{
    if (mDrag > 0)
    {
        // The first move after a press only records y and turns the press into a drag; scrolling
        // starts with the second. Pulling down by 64 pixels passes 128 to onWheel, which lowers
        // the position by 0.125 and so moves the list down with the pointer.
        if (mDrag == 2)
        {
            // The list follows the pointer: 1/512 of the range per pixel.
            onWheel(2 * (y - mLastY));
        }
        mDrag = 2;
        mLastY = y;
    }
    for (const auto& plate : mPlates)
    {
        plate->onMouseMove(x, y);
    }
    for (const auto& button : mButtons)
    {
        button->onMouseMove(x, y);
    }
    mTabs->onMouseMove(x, y);
    mScrollBar->move(x, y);
    // Runs after the drag above, so while the bar is held the list ends where the bar's position
    // puts it.
    if (mScrollBar->isHeld())
    {
        placeList(mScrollBar->mPosition);
    }
}

void HUDShopWindow::onMouseUp(int x, int y)
{
    // A press outside the list band leaves mDrag at 0 and still reaches the plates; their own hit
    // test decides whether a buy button was meant.
    if (mDrag != 2)
    {
        for (const auto& plate : mPlates)
        {
            plate->click(x, y);
        }
    }
    mScrollBar->release();
    mDrag = 0;
}

void HUDShopWindow::onMouseDown(int x, int y)
{
    if (kListTop <= y && y <= kListBottom)
    {
        mDrag = 1;
        mLastY = y;
    }
    if (!blocked())
    {
        mScrollBar->press(x, y);
        const int tab = mTabs->click(x, y);
        // An answer of -1 means there is no tab to change to, so the plates and the scroll
        // position stay.
        if (tab != -1)
        {
            mTab = tab;
            w7::SoundTags::Instance()->play(L"simple");
            showSection(tab);
            mScreens.mTutorial->onEvent(L"shop_state_changed");
        }
    }
    refresh();
}

// A positive delta scrolls towards the top: 128 moves by 128 / 1024, an eighth of the range.
// Dragging comes through here too, with twice its pixel distance.
void HUDShopWindow::onWheel(int delta)
{
    if (int(mPlates.size()) < kScrollingPlates)
    {
        return;
    }
    scrollTo(mScrollBar->mPosition - float(delta) / 1024.0f);
}

// More than a lookup: asking for the name at a scroll button moves the list by a step. Call it
// once for a press, not to test what lies under the pointer.
std::wstring HUDShopWindow::buttonNameAt(int x, int y)
{
    if (blocked())
    {
        return L"";
    }
    const std::wstring name = HUDWindow::buttonNameAt(x, y);
    if (name == L"down_in")
    {
        scrollTo(mScrollBar->mPosition + kButtonStep);
        return L"";
    }
    if (name == L"up_in")
    {
        scrollTo(mScrollBar->mPosition - kButtonStep);
        return L"";
    }
    return name;
}
