/*
 * Gives a window labelled buttons built from the button groups of its layout. A loader opens the
 * layout and fills mOwnButtons; from then on drawing, updates and pointer events run through that
 * list in order. The move, draw and update handlers call HUDWindow first, while presses, releases
 * and clicks go to the own buttons alone.
 */
#include "Src/ostrel/Screens/HUDButtonWindow.h"

#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/BoardPort.h"

namespace
{

const wchar_t* const kModalLayout = L"ostrel/data/mm";

} // namespace

HUDButtonWindow::HUDButtonWindow(const HudContext* context) : HUDWindow(context) {}

// The buttons go before the layout their pictures came from.
HUDButtonWindow::~HUDButtonWindow()
{
    mOwnButtons.clear();
    mLayout.reset();
}

void HUDButtonWindow::loadMenuLayout(const std::wstring& layout, bool largeLabels)
{
    // The layout is stored in the member first because readGroupButtons takes it from there, and
    // it stays open for the buttons made from it.
    mLayout = openUiLayout(layout);
    if (mLayout == nullptr)
    {
        return;
    }
    readImages(*mLayout);
    readGroupButtons(largeLabels);
    readTextAnchors(*mLayout, false);
    sortImages();
}

void HUDButtonWindow::loadModalLayout()
{
    loadLayout(kModalLayout);
    // loadLayout may have filled the plain buttons; they are dropped so that a group is not
    // present both as a plain and as a labelled button.
    mButtons.clear();
    readGroupButtons(false);
    // A layout that did not open is kept out of this message, which is about missing groups only.
    // Code that asks for ownButton(0) or ownButton(1) must expect null after it.
    if (mLayout != nullptr && mOwnButtons.size() < 2)
    {
        PV_LOG(L"The layout %s has %d button groups where a dialog needs two (cancel, then "
               L"ok); the missing buttons are left out\n") %
            kModalLayout % int(mOwnButtons.size());
    }
}

void HUDButtonWindow::readGroupButtons(bool largeLabels)
{
    if (mLayout == nullptr)
    {
        return;
    }
    std::vector<std::wstring> groups;
    mLayout->ListFolders(L"button", groups, true);
    for (const std::wstring& group : groups)
    {
        auto button = std::make_unique<HUDButtonOver>(mContext, mLayout.get(), group);
        button->mLabel = LocalStrings::Instance()->get(group);
        const bool large = largeLabels || group == L"b2_play";
        button->mFont = boardFont(mContext, large ? kFontTitle : kFontMain42Condensed);
        // Buttons are added to the list without clearing it, so a second load would put its
        // buttons after those already there. The group name serves as the key of the label and the
        // choice of the font.
        mOwnButtons.push_back(std::move(button));
    }
}

HUDButtonOver* HUDButtonWindow::findOwnButton(const std::wstring& name) const
{
    for (const auto& button : mOwnButtons)
    {
        if (button->mName == name)
        {
            // The window keeps ownership. The pointer stays valid when the list grows, since the
            // list holds pointers to the buttons, but not once the button is removed or the window
            // is gone.
            return button.get();
        }
    }
    return nullptr;
}

HUDButtonOver* HUDButtonWindow::ownButton(size_t index) const
{
    return index < mOwnButtons.size() ? mOwnButtons[index].get() : nullptr;
}

void HUDButtonWindow::draw(render::Graphics* graphics)
{
    HUDWindow::draw(graphics);
    drawOwnButtons(graphics);
}

void HUDButtonWindow::drawOwnButtons(render::Graphics* graphics)
{
    for (const auto& button : mOwnButtons)
    {
        button->draw(graphics);
    }
}

void HUDButtonWindow::update(float dt)
{
    HUDWindow::update(dt);
    copyBoardPointer();
    updateOwnButtons(dt);
}

void HUDButtonWindow::updateOwnButtons(float dt)
{
    for (const auto& button : mOwnButtons)
    {
        button->update(dt);
    }
}

void HUDButtonWindow::copyBoardPointer()
{
    // Without a context or a board the window keeps its last pointer position.
    if (mContext != nullptr && mContext->mBoard != nullptr)
    {
        const math::Point3 pointer = mContext->mBoard->getPointerPosition();
        mPointerX = pointer.x;
        mPointerY = pointer.y;
    }
}

void HUDButtonWindow::onMouseMove(int x, int y)
{
    HUDWindow::onMouseMove(x, y);
    moveOwnButtons(x, y);
}

void HUDButtonWindow::moveOwnButtons(int x, int y)
{
    for (const auto& button : mOwnButtons)
    {
        button->onMouseMove(x, y);
    }
}

void HUDButtonWindow::onMouseUp(int x, int y)
{
    // HUDWindow is not called for releases and presses, unlike for moves, so a subclass that needs
    // its handling must call it itself.
    for (const auto& button : mOwnButtons)
    {
        button->onMouseUp(x, y);
    }
}

void HUDButtonWindow::onMouseDown(int x, int y)
{
    for (const auto& button : mOwnButtons)
    {
        button->onMouseDown(x, y);
    }
}

std::wstring HUDButtonWindow::buttonNameAt(int x, int y)
{
    for (const auto& button : mOwnButtons)
    {
        // Where buttons overlap, the first in the list wins. The sound makes this call an answer
        // to a click; using it to ask what lies under the pointer would play the sound each time.
        if (button->hitTest(x, y))
        {
            w7::SoundTags::Instance()->play(L"simple");
            return button->mName;
        }
    }
    return std::wstring();
}
