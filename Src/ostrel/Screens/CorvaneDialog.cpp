/*
 * Provides the common base of layout-bound dialogs, their text layers and the way they enter the
 * frame manager. Input is locked from construction until OnShown and again from Hide. While a
 * dialog builds itself, checkPart remembers the first part that failed; openModalDialog runs that
 * build and names the part in the log if it has to delete the dialog.
 */
#include "Src/ostrel/Screens/CorvaneDialog.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/ImageInfo.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Widget/FrameManager.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Ports/BoardPort.h"

resource::ResourceHandle<render::Font> boardFontHandle(BoardPort* board, const std::wstring& name)
{
    render::Font* font = board != nullptr ? board->font(name) : nullptr;
    return resource::ResourceHandle<render::Font>(font, nullptr);
}

PvResultEnum addTextLayer(gui::GameControlHelper& binding,
                          const resource::ResourceHandle<render::Font>& font,
                          const std::wstring& text, int inputMode, layer::Layer* parent,
                          layer::TextLayer** out)
{
    auto* textLayer = new layer::TextLayer(font, text);
    textLayer->mHorizontalAlignment = 2;
    textLayer->mVerticalAlignment = 2;
    textLayer->mFormat.mLineAlignment = 2;
    // A failed attach leaves the new layer with this function, which must delete it; out is then
    // left unwritten.
    if (PvResultEnum result = binding.AttachLayer(textLayer, inputMode, parent); result != PV_OK)
    {
        delete textLayer;
        return result;
    }
    textLayer->SnapToPixel();
    if (out != nullptr)
    {
        *out = textLayer;
    }
    return PV_OK;
}

CorvaneDialog::CorvaneDialog()
{
    SetInputLocked(true);
}

PvResultEnum CorvaneDialog::OnShown()
{
    SetInputLocked(false);
    if (PvResultEnum result = widget::Dialog::OnShown(); result != PV_OK)
    {
        return result;
    }
    // The pointer may already rest on a button that ignored it while input was locked, so hover is
    // worked out again. Without a manager there is nothing to refresh.
    return GetManager() != nullptr ? GetManager()->RefreshHover() : PV_OK;
}

PvResultEnum CorvaneDialog::Hide(bool destroy)
{
    // Locked before the base starts hiding, so that a second click during the effect cannot
    // trigger a button again.
    SetInputLocked(true);
    return widget::Dialog::Hide(destroy);
}

PvResultEnum CorvaneDialog::addCaption(const std::wstring& layerName, const std::wstring& key,
                                       const resource::ResourceHandle<render::Font>& font,
                                       layer::TextLayer** out)
{
    const base::ImageInfo* place =
        GetLayout() != nullptr ? GetLayout()->FindLayer(layerName) : nullptr;
    // Checked before any layer is made, so a missing place creates nothing. It is logged but not
    // noted in mMissingPart; a caller that wants that passes the result through checkPart.
    if (place == nullptr)
    {
        PV_LOG(L"Caption place %s is missing from the layout\n") % layerName;
        return PV_FAIL;
    }
    const std::wstring text = LocalStrings::Instance()->get(key);
    layer::TextLayer* caption = nullptr;
    if (PvResultEnum result = addTextLayer(*this, font, text, kInputNone, nullptr, &caption);
        result != PV_OK)
    {
        return result;
    }
    caption->mFormat.mLineAlignment = 2;
    caption->mHorizontalAlignment = 2;
    caption->mVerticalAlignment = 2;
    caption->mFormat.mLetterSpacing = 2.0f;
    const math::Rect<float>& rect = place->mRect;
    // The text is centred on its origin, so the origin goes to the middle of the rectangle: x 100
    // and width 61 give 130.5. That may fall between pixels, hence the second snap.
    caption->SetPosition(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f, 0.0f);
    caption->SnapToPixel();
    if (out != nullptr)
    {
        *out = caption;
    }
    return PV_OK;
}

PvResultEnum CorvaneDialog::openLayout(const std::wstring& layout, const std::wstring& backdrop)
{
    auto* hitPart = static_cast<widget::WidgetHitTestListener*>(this);
    // The layout comes first because the backdrop is loaded from it; if it fails, the backdrop is
    // not tried.
    if (PvResultEnum result = checkPart(OpenLayout(layout, this, hitPart, nullptr, true), layout);
        result != PV_OK)
    {
        return result;
    }
    return checkPart(AddImageLayer(backdrop, kInputNone, nullptr, nullptr), backdrop);
}

PvResultEnum CorvaneDialog::checkPart(PvResultEnum result, const std::wstring& part)
{
    // Only the first failure is kept, so later ones cannot hide where the build went wrong.
    if (result != PV_OK && mMissingPart.empty())
    {
        mMissingPart = part;
    }
    return result;
}

// Takes over the dialog: if its build fails or there is no manager, it is deleted here and the
// caller's pointer is dead. False also covers a null dialog and a refused frame.
bool openModalDialog(CorvaneDialog* dialog, widget::FrameManager* manager)
{
    if (dialog == nullptr)
    {
        return false;
    }
    // The cast selects the dialog's Init, since the layout helper it also inherits from has an
    // Init of its own.
    const PvResultEnum built = static_cast<widget::Dialog*>(dialog)->Init();
    if (built != PV_OK || manager == nullptr)
    {
        // A build can fail without noting a part, so a general text stands in. The log line must
        // precede the delete, as it reads the dialog's name.
        const std::wstring part =
            dialog->getMissingPart().empty() ? L"its layout" : dialog->getMissingPart();
        PV_LOG(L"Dialog \"%s\" is not shown: %s\n") % base::ToWideString(dialog->GetName()) %
            (built != PV_OK ? L"it lacks " + part : std::wstring(L"there is no frame manager"));
        delete dialog;
        return false;
    }
    return manager->AddModalFrame(dialog, true) == PV_OK;
}
