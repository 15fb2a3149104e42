#pragma once

#include "Core/Base/MathTypes.h"

#include <memory>
#include <string>

namespace file
{
class ImageContainer;
}

namespace render
{
class Font;
class Graphics;
} // namespace render

class OstrelFrameEntry;
struct HudContext;

// A small clickable item that a window draws and feeds with input itself.
// It does not act on a click: windows report the name of the button under
// the pointer and the controller decides.
class HUDButton
{
public:
    // With the board's font main_32_1 for the label.
    explicit HUDButton(const HudContext* context = nullptr);
    HUDButton(const HUDButton&) = delete;
    HUDButton& operator=(const HUDButton&) = delete;

    virtual void draw(render::Graphics* graphics);
    // Elapsed time += dt.
    virtual void update(float dt);
    virtual ~HUDButton();
    // Whether a click at the point would act; false here.
    virtual bool canActivateAt(int x, int y);
    virtual bool hitTest(int x, int y);
    virtual void onMouseDown(int x, int y);
    virtual void onMouseUp(int x, int y);
    virtual void onMouseMove(int x, int y);

    render::Font* mFont = nullptr;
    bool mShown = false;
    float mElapsed = 0.0f; // a spell button's remaining cooldown
    float mShiftX = 0.0f;  // moves images, label and hit box to the right
    int mHovered = 0;
    float mHoverScale = 1.0f;
    int mPressed = 0; // held; for a spell button, cooling down
    int mIndex = 0;
    std::wstring mName;
    float mX = 0.0f; // a spell button's centre
    float mY = 0.0f;
    std::wstring mLabel;
    math::Rect<float> mLabelRect;

protected:
    // One step of the hover pulse: down to 0.9 at 0.5 per second while
    // hovered, back to 1 at 1 per second.
    void animateHover(float dt);

    const HudContext* mContext;
};

// A labelled button cut from a group of a UI layout: the group
// "<prefix>_<name>" holds its place "pos" and, optionally, its label
// rectangle "label"; its pictures "<prefix>_normal" and "<prefix>_over" lie
// directly inside "button" and are shared by every group of that prefix.
// Drawn and hit in canvas units: a window's scale and offset do not apply.
class HUDButtonOver : public HUDButton
{
public:
    // A group that lacks its place or one of its pictures gives a button
    // that is never drawn or hit, with one log line.
    HUDButtonOver(const HudContext* context, file::ImageContainer* layout,
                  const std::wstring& group);
    ~HUDButtonOver() override;

    void draw(render::Graphics* graphics) override;
    void update(float dt) override;
    // Shown and inside the current picture's rectangle moved by the x
    // shift, edges included.
    bool hitTest(int x, int y) override;
    void onMouseDown(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseMove(int x, int y) override;

    // Whether the layout had everything the button needs.
    bool isComplete() const { return mNormal != nullptr && mOver != nullptr; }

    std::unique_ptr<OstrelFrameEntry> mNormal;
    std::unique_ptr<OstrelFrameEntry> mOver; // shown while pressed
    bool mHasLabel = false;

private:
    const OstrelFrameEntry* current() const;
};
