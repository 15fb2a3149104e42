#pragma once

#include "Src/ostrel/Ports/SkipButton.h"
#include "Src/ostrel/Ports/TutorialSink.h"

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

class BoardPort;
class GameContext;
class PlayerProgress;
class TutorialCancelConfirm;
class TutorialCommands;
class TutorialStep;
struct TutorialCommand;

// The data-driven tutorial: the steps of "ostrel/tutorial.xml", each shown
// when its activate event happens and closed on its complete event. A shown
// step lays the pictures and texts of its folder of the layout
// "ostrel/data/tutorial" over the board, with the skip button. Step states
// and the enabled flag live in the player's profile.
class OstrelTutorial : public TutorialSink
{
public:
    // What the tutorial talks to; each outlives it. The skip button and the
    // confirmation may be null: then there is no skipping.
    struct Links
    {
        PlayerProgress* mProgress = nullptr;
        const GameContext* mContext = nullptr;
        TutorialCommands* mCommands = nullptr;
        BoardPort* mBoard = nullptr;
        TutorialCancelConfirm* mConfirm = nullptr;
    };

    static constexpr const wchar_t* kLayout = L"ostrel/data/tutorial";
    static constexpr const wchar_t* kFile = L"ostrel/tutorial.xml";
    static constexpr const wchar_t* kTextFont = L"ostrel/data/fonts/main_42_3";

    // The layout, the flags, the steps of the file, the parent layers, the
    // re-arming of the steps.
    OstrelTutorial(const Links& links, std::unique_ptr<SkipButton> skip);
    // Takes what it shows off the board first.
    ~OstrelTutorial() override;
    OstrelTutorial(const OstrelTutorial&) = delete;
    OstrelTutorial& operator=(const OstrelTutorial&) = delete;

    // TutorialSink
    // While enabled, every step sees the event, in file order.
    void onEvent(const std::wstring& name) override;
    void loadStepStates() override;
    // Steps 0 and 1 new again unless 1 is completed, 3 and 4 unless 4 is;
    // no drop-chance override, no blocks, no highlighted spot.
    void rearmSteps() override;
    // Removes the shown layers and takes the parents and the skip button
    // off the board.
    void hideStep() override;

    // The layers of the step's folder over the board.
    void activateStep(const TutorialStep& step);
    void runCommand(const TutorialCommand& command);
    // Around the in-game menu.
    void hide() override;
    void show() override;
    // Only while visible and enabled.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void update(float dt) override;
    // The player confirmed skipping: the tutorial is off for this profile.
    void cancel() override;
    // The skip question of the HUD's confirmation window: the request the
    // skip button raised, and the step shown again when the player says no.
    void setSkipRequested(bool requested) override { mSkipRequested = requested; }
    void setVisible(bool visible) override { mVisible = visible; }
    bool isSkipRequested() const { return mSkipRequested; }

    bool isEnabled() const { return mEnabled; }
    bool isVisible() const { return mVisible; }
    const std::vector<std::unique_ptr<TutorialStep>>& getSteps() const { return mSteps; }
    const std::vector<std::unique_ptr<layer::ImageLayer>>& getShownImages() const
    {
        return mShownImages;
    }
    const std::vector<std::unique_ptr<layer::TextLayer>>& getShownTexts() const
    {
        return mShownTexts;
    }
    layer::Layer* getImageParent() const { return mImageParent.get(); }
    layer::Layer* getTextParent() const { return mTextParent.get(); }

private:
    void readSteps();
    void setStepState(int id, int state);
    void showLayer(const TutorialStep& step, const std::wstring& name);
    void setLayersVisible(bool visible);
    void attachTo(layer::Layer* root);

    Links mLinks;
    std::vector<std::unique_ptr<TutorialStep>> mSteps;
    bool mSavedVisible = false;
    bool mEnabled = false;
    bool mVisible = false;
    bool mSkipRequested = false;
    std::unique_ptr<file::ImageContainer> mLayout;
    std::vector<std::unique_ptr<layer::ImageLayer>> mShownImages;
    std::vector<std::unique_ptr<layer::TextLayer>> mShownTexts;
    std::unique_ptr<layer::Layer> mImageParent;
    std::unique_ptr<layer::Layer> mTextParent;
    std::unique_ptr<SkipButton> mSkip;
};
