/*
 * Builds a message dialog from a layout and closes it when its button is pressed. Init opens the
 * layout first, since the caption and the button take their parts from it, and stops at the first
 * part that fails. The dialog listens to its own button, so a press arrives in OnButtonClick.
 */
#include "Src/ostrel/Screens/TMessageBox.h"

#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Screens/CorvaneButton.h"

TMessageBox::TMessageBox(BoardPort& board) : mBoard(board) {}

TMessageBox::~TMessageBox()
{
    RemoveAll(true, true);
}

PvResultEnum TMessageBox::Init()
{
    if (PvResultEnum result = openLayout(L"ostrel/data/mm", L"back"); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result =
            checkPart(addCaption(L"text/message", L"IllegalResolutionMessage",
                                 boardFontHandle(&mBoard, kFontMain32Bold), nullptr),
                      L"text/message");
        result != PV_OK)
    {
        return result;
    }
    mOk = new CorvaneButton;
    // The result is kept and checked only after AddWidget, so a button whose init failed already
    // belongs to the dialog when Init returns, and RemoveAll in the destructor reaches it.
    const PvResultEnum built =
        mOk->init(GetLayout(), L"button/b1_normal", L"button/b1_over", L"button/b1_ok/label");
    mOk->SetButtonListener(this);
    mOk->SetPosition(kButtonX, kButtonY, 0.0f);
    AddWidget(mOk);
    if (PvResultEnum result =
            checkPart(built, L"button/b1_normal, button/b1_over or button/b1_ok/label");
        result != PV_OK)
    {
        return result;
    }
    layer::TextLayer* label = nullptr;
    if (PvResultEnum result = checkPart(addCaption(L"button/b1_ok/label", L"b1_ok",
                                                   boardFontHandle(&mBoard, kFontTitle), &label),
                                        L"button/b1_ok/label");
        result != PV_OK)
    {
        return result;
    }
    // The label is a separate layer from the button, so it is given the same position; the pointer
    // is used only after addCaption has succeeded.
    label->SetPosition(kButtonX, kButtonY, 0.0f);
    return PV_OK;
}

PvResultEnum TMessageBox::OnButtonClick(widget::Button* button)
{
    w7::SoundTags::Instance()->play(L"simple");
    if (button != nullptr && button == mOk)
    {
        // Hiding with true deletes the dialog, so no member may be touched after this call.
        return Hide(true);
    }
    return PV_OK;
}
