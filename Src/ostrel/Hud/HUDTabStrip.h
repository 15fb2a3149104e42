#pragma once

#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
class Layer;
class TextLayer;
} // namespace layer

struct HudContext;

// One tab of a tab strip: an active and an inactive picture with a label,
// standing on its anchor (the root's position: horizontal centre, bottom
// edge).
class HUDTab
{
public:
    static constexpr float kSelectedScale = 1.2f;

    // The pictures "tabs/up_button_ac" and "tabs/up_button_in" of the layout
    // and the localised text of the name.
    HUDTab(const HudContext* context, file::ImageContainer* layout, const std::wstring& name);
    ~HUDTab();
    HUDTab(const HUDTab&) = delete;
    HUDTab& operator=(const HUDTab&) = delete;

    // Larger, in the active picture and the regular font.
    void select();
    void deselect();
    // Enabled and strictly inside the active picture standing on the anchor.
    bool hitTest(int x, int y) const;
    void onMouseMove(int x, int y);
    // The hover pulse of a tab that is not selected: down to 0.9 at 0.5 per
    // second in the active picture while hovered, back to 1 at 1 per second.
    void update(float dt);

    bool mEnabled = false;
    bool mHovered = false;
    bool mSelected = false;
    float mScale = 1.0f;
    std::unique_ptr<layer::TextLayer> mLabel;
    std::unique_ptr<layer::Layer> mRoot;
    std::unique_ptr<layer::Layer> mInner;
    std::unique_ptr<layer::ImageLayer> mActive;
    std::unique_ptr<layer::ImageLayer> mInactive;

private:
    const HudContext* mContext;
};

// A row of labelled tabs cut from a screen's layout and hung on the board's
// root layer. Exactly one tab is selected; it is drawn larger and in front.
// Enabled tabs stand 190 units apart from x = 336 on the bottom edge of
// "tabs/up_button_ac"; disabled ones take no room and are hidden.
class HUDTabStrip
{
public:
    static constexpr float kFirstX = 336.0f;
    static constexpr float kSpacing = 190.0f;

    // Selects the first enabled tab. A layout without "tabs/up_button_ac"
    // gives no tabs, with one log line. A missing flag counts as disabled.
    HUDTabStrip(const HudContext* context, file::ImageContainer* layout,
                const std::vector<std::wstring>& names, const std::vector<bool>& enabled);
    ~HUDTabStrip();
    HUDTabStrip(const HUDTabStrip&) = delete;
    HUDTabStrip& operator=(const HUDTabStrip&) = delete;

    // Brings the tab to the front and selects it alone; an index beyond the
    // tabs does nothing.
    void select(int index);
    void update(float dt);
    void onMouseMove(int x, int y);
    // Selects the first tab hit and returns its index; -1 when none is.
    int click(int x, int y);
    // The selected tab's index; -1 when none is (no enabled tab).
    int getSelected() const;

    std::vector<std::unique_ptr<HUDTab>> mTabs;
    std::unique_ptr<layer::Layer> mRoot;
};
