#pragma once

#include "Core/Render/Font.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Framework/GameControl.h"

#include <string>

class BoardPort;

namespace layer
{
class Layer;
class TextLayer;
} // namespace layer

// The board's font of that path as a text layer holds it: borrowed, since
// the board keeps its fonts for as long as it lives; empty without a board or
// such a font.
resource::ResourceHandle<render::Font> boardFontHandle(BoardPort* board, const std::wstring& name);

// A new text layer of the binding, centred on its origin (both alignments and
// the line alignment centred), attached with the input mode under parent
// (default: the binding's parent layer) and snapped to whole pixels.
PvResultEnum addTextLayer(gui::GameControlHelper& binding,
                          const resource::ResourceHandle<render::Font>& font,
                          const std::wstring& text, int inputMode, layer::Layer* parent,
                          layer::TextLayer** out);

// A modal engine dialog bound to a layout. It takes no input while its show
// effect plays and from the moment it starts hiding; a dialog without
// effects is unlocked as soon as it enters the frame stack.
class CorvaneDialog : public widget::Dialog, public gui::GameControlHelper
{
public:
    CorvaneDialog();

    PvResultEnum OnShown() override;
    PvResultEnum Hide(bool destroy) override;

    // The localised text of key, centred on the layout layer of that name;
    // 1 when the layout has no such layer.
    PvResultEnum addCaption(const std::wstring& layerName, const std::wstring& key,
                            const resource::ResourceHandle<render::Font>& font,
                            layer::TextLayer** out);

    // The first part of the layout the build could not make, empty while
    // every step worked.
    const std::wstring& getMissingPart() const { return mMissingPart; }

protected:
    // The dialog's own layout (owned), with the dialog's hit-test part on its
    // layers, and its backdrop picture, which takes no input.
    PvResultEnum openLayout(const std::wstring& layout, const std::wstring& backdrop);
    // Notes the part when the step failed; returns the step's result.
    PvResultEnum checkPart(PvResultEnum result, const std::wstring& part);

private:
    std::wstring mMissingPart;
};

// Builds a dialog and queues it as a modal frame on the manager. A dialog
// whose build failed is never shown, since it may lack the very button that
// closes it: it is deleted with one log line naming what was missing.
// Returns whether it was queued.
bool openModalDialog(CorvaneDialog* dialog, widget::FrameManager* manager);
