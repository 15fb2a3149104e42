#pragma once

#include "Core/Base/MathTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace render
{
class Font;
class Graphics;
} // namespace render

class OstrelButtonFrame;
class OstrelFrameEntry;
struct HudContext;

// The base of every game screen and modal window that the HUD stacks: a flat
// set of positioned images, buttons and text anchors cut from one layout,
// with (key, text) pairs drawn at the anchor of the same key.
//
// Layers of a UI layout (names in lower case, '/' between folders):
// - root layers become image entries, drawn by their "ind";
// - every layer below "button" (sub-folders too) becomes a button named by
//   its base name;
// - the layers directly inside "text" become text anchors keyed by their
//   base name ("text/caption" is "caption");
// - groups directly inside "button" are the labelled buttons of the modal
//   windows and menus (HUDButtonOver).
class HUDWindow
{
public:
    // One text and the anchor it is drawn at; a text with its own font
    // draws in it whatever its key.
    struct Text
    {
        std::wstring mKey;
        std::wstring mText;
        render::Font* mFont = nullptr;
    };

    // Empty, with the board's font main_42_3. The context may be null.
    explicit HUDWindow(const HudContext* context = nullptr);
    // Reads the layout, then lets it go: the window keeps what it read.
    HUDWindow(const HudContext* context, const std::wstring& layout);
    HUDWindow(const HUDWindow&) = delete;
    HUDWindow& operator=(const HUDWindow&) = delete;

    // Image entries, then buttons, then texts.
    virtual void draw(render::Graphics* graphics);
    // Age and every button's hover animation.
    virtual void update(float dt);
    // Rebuilds texts and lists from current data; nothing here.
    virtual void refresh();
    // Nothing in any window.
    virtual void onIdle();
    // Called by the HUD right before it deletes a window that closed itself.
    virtual void onClose();
    virtual void onMouseMove(int x, int y);
    virtual void onMouseUp(int x, int y);
    virtual void onMouseDown(int x, int y);
    virtual void onWheel(int delta);
    virtual void onChar(int character);
    virtual void onKeyDown(int key);
    // The index of the first button whose rectangle holds the point, edges
    // included, shown or not; -1 when none.
    virtual int buttonIndexAt(int x, int y);
    // The name of the first shown button whose rectangle holds the point,
    // edges included, with the click sound "simple"; "" (and silence) when
    // none.
    virtual std::wstring buttonNameAt(int x, int y);
    virtual ~HUDWindow();

    // Reads the layout's images, buttons and text anchors and keeps the
    // layout open in mLayout. A layout that cannot be opened leaves the
    // window empty, with one log line.
    void loadLayout(const std::wstring& layout);

    // Replaces the text of the key in place, or appends it. A font given
    // wins over the key's font; null keeps the key's rule.
    void setText(const std::wstring& key, const std::wstring& text,
                 render::Font* font = nullptr);
    void setFont(render::Font* font) { mFont = font; }
    // Every image entry of exactly that name.
    void setLayerVisible(const std::wstring& name, bool visible);
    // The first button of exactly that name; null when none.
    OstrelButtonFrame* findButton(const std::wstring& name) const;
    // The text of the key; null when the window has none.
    const Text* findText(const std::wstring& key) const;

    // The three parts of draw, for subclasses that draw in their own order.
    void drawImages(render::Graphics* graphics);
    // One entry's picture as drawImages draws it, shown or not.
    void drawImage(render::Graphics* graphics, const OstrelFrameEntry& entry);
    void drawButtons(render::Graphics* graphics);
    void drawTexts(render::Graphics* graphics);
    void drawText(render::Graphics* graphics, const std::wstring& key, const std::wstring& text,
                  render::Font* font = nullptr);

    // The centre of the controller's screen rectangle, about which the
    // window scale works; the origin without a screen.
    math::Point3 getPivot() const;
    const HudContext* getContext() const { return mContext; }

    int mDrawPass = 0; // the HUD's drawing pass that draws this window
    std::unique_ptr<file::ImageContainer> mLayout;
    std::vector<std::unique_ptr<OstrelButtonFrame>> mButtons;
    std::map<std::wstring, std::unique_ptr<OstrelFrameEntry>> mTextAnchors;
    std::vector<std::unique_ptr<OstrelFrameEntry>> mImages;
    std::vector<Text> mTexts; // in the order of first insertion
    render::Font* mFont = nullptr;
    float mElapsed = 0.0f;
    float mOffsetX = 0.0f; // moves images and texts, not buttons
    float mOffsetY = 0.0f;
    float mScale = 1.0f;
    float mPointerX = 0.0f;
    float mPointerY = 0.0f;
    bool mAlive = true; // a window closes itself by clearing it
    int mState = 0;     // free for subclasses

protected:
    // The parts of reading a layout, also used by the HUD with its own rules.
    // The root layers as image entries, in listing order.
    void readImages(file::ImageContainer& layout);
    // The layers below "button" (only its direct members unless nested).
    void readButtons(file::ImageContainer& layout, bool nested);
    // The layers directly inside "text", keyed by base name or full name.
    void readTextAnchors(file::ImageContainer& layout, bool fullNames);
    void sortImages();
    // An entry without picture at the layer's rectangle, with its full name.
    static std::unique_ptr<OstrelFrameEntry> makePlaceEntry(file::ImageContainer& layout,
                                                            const std::wstring& name);

    const HudContext* mContext;
};

// The click name of a labelled button's group: the text after its first
// "_" ("b2_play" is "play"); "" when the group has no "_".
std::wstring buttonClickName(const std::wstring& group);
// The skin prefix of a group: the text before its first "_" (the whole
// group when it has none).
std::wstring buttonSkinPrefix(const std::wstring& group);

// Opens a UI layout; null, with one log line, when it cannot be opened.
std::unique_ptr<file::ImageContainer> openUiLayout(const std::wstring& layout);
