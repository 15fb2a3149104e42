/*
 * Runs the tutorial steps read from XML: events go to each step, and a step is shown through
 * activateStep, which builds image and text layers from the layout and hangs them under two parent
 * layers on the board. The tutorial owns all these layers and the board only gets raw pointers, so
 * hideStep has to detach them before they die. Step states are held both in the steps and in the
 * player's progress, and setStepState writes the two together. Commands from steps change speed,
 * blocks, wallet and drop chance through TutorialCommands, and cancel undoes the lasting ones.
 */
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileUtils.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DrawRecords.h"
#include "Core/Render/TextFormat.h"
#include "Framework/GameApplication.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/SkipButton.h"
#include "Src/ostrel/Ports/TutorialCancelConfirm.h"
#include "Src/ostrel/Ports/TutorialCommands.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tutorial/TutorialStep.h"

#include <tinyxml2.h>

namespace
{

constexpr const wchar_t* kDropChanceOverride = L"dropChanceOverride";

// The steps a level restart makes new again while the later one of each
// pair is not completed.
struct RearmPair
{
    int mGuard;
    int mFirst;
    int mSecond;
};
// The guard is one of the two steps it resets. If step 0 is completed but step 1 is not, both
// start over, so the pair is played again from its beginning.
constexpr RearmPair kRearmed[] = {{1, 0, 1}, {4, 4, 3}};

} // namespace

OstrelTutorial::OstrelTutorial(const Links& links, std::unique_ptr<SkipButton> skip)
    : mLinks(links), mImageParent(std::make_unique<layer::Layer>()),
      mTextParent(std::make_unique<layer::Layer>()), mSkip(std::move(skip))
{
    mLayout.reset(file::FileManager::Instance()->OpenImageContainer(kLayout));
    if (mLayout == nullptr)
    {
        PV_LOG(L"The tutorial layout %s does not open; its steps show no pictures\n") % kLayout;
    }
    mEnabled = mLinks.mProgress->isTutorialEnabled();
    readSteps();
    rearmSteps();
}

OstrelTutorial::~OstrelTutorial()
{
    // The parent layers and the skip button are members here, so they must leave the board's root
    // layer before they are destroyed.
    hideStep();
}

void OstrelTutorial::readSteps()
{
    const std::string text = file::ReadTextFile(kFile);
    tinyxml2::XMLDocument document;
    if (text.empty() || document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"%s cannot be read; the tutorial has no steps\n") % kFile;
        return;
    }
    // A file that parses but has no "tutorial" root simply yields no steps, without a log line.
    const tinyxml2::XMLElement* root = document.FirstChildElement("tutorial");
    for (const tinyxml2::XMLElement* step = root != nullptr ? root->FirstChildElement("step")
                                                            : nullptr;
         step != nullptr; step = step->NextSiblingElement("step"))
    {
        auto read = std::make_unique<TutorialStep>(step);
        // The state comes from the player's progress, not from the file.
        read->mState = mLinks.mProgress->getTutorialStepState(read->mId);
        mSteps.push_back(std::move(read));
    }
}

void OstrelTutorial::onEvent(const std::wstring& name)
{
    if (!mEnabled)
    {
        return;
    }
    // The enabled flag is tested once per event, so the remaining steps still see this event if
    // one of them turns the tutorial off. The list is filled only during construction, so
    // callbacks into the tutorial do not disturb the loop.
    for (const auto& step : mSteps)
    {
        step->onEvent(name, *this, *mLinks.mProgress, *mLinks.mContext);
    }
}

void OstrelTutorial::loadStepStates()
{
    // Takes the flag and the states from the progress store again; a step already on the board is
    // not hidden or shown by this.
    mEnabled = mLinks.mProgress->isTutorialEnabled();
    for (const auto& step : mSteps)
    {
        step->mState = mLinks.mProgress->getTutorialStepState(step->mId);
    }
}

void OstrelTutorial::setStepState(int id, int state)
{
    // The progress is written even when no loaded step has the id, and every loaded step with the
    // id is updated.
    mLinks.mProgress->setTutorialStepState(id, state);
    for (const auto& step : mSteps)
    {
        if (step->mId == id)
        {
            step->mState = state;
        }
    }
}

void OstrelTutorial::rearmSteps()
{
    for (const RearmPair& pair : kRearmed)
    {
        if (mLinks.mProgress->getTutorialStepState(pair.mGuard) != TutorialStep::kCompleted)
        {
            setStepState(pair.mFirst, TutorialStep::kNew);
            setStepState(pair.mSecond, TutorialStep::kNew);
        }
    }
    // Reset whatever the states of the pairs, so nothing a step set earlier carries over into the
    // restarted level.
    mLinks.mCommands->setDropChanceOverride(0.0f);
    mLinks.mCommands->setShopBlock(0);
    mLinks.mCommands->setUiBlock(0);
    mLinks.mCommands->setTutorialSpot(-1);
}

// A parameter name that matches no branch is ignored.
void OstrelTutorial::runCommand(const TutorialCommand& command)
{
    TutorialCommands& commands = *mLinks.mCommands;
    const std::wstring& param = command.mParam;
    const int value = command.mValue;
    if (param == L"pause")
    {
        // 1 stops the game with speed 0 and 0 runs it at speed 1. Other values leave the speed
        // alone and only refresh the buttons.
        if (value == 0 || value == 1)
        {
            commands.setGameSpeed(value == 0 ? 1.0f : 0.0f);
        }
        commands.refreshSpeedButtons();
    }
    else if (param == L"dropChanceOverride")
    {
        // Stored in the progress as well as applied at once; cancel clears both.
        mLinks.mProgress->setTutorialParam(kDropChanceOverride, value);
        commands.setDropChanceOverride(float(value));
    }
    else if (param == L"blockShop")
    {
        commands.setShopBlock(value);
    }
    else if (param == L"blockUI")
    {
        commands.setUiBlock(value);
    }
    else if (param == L"addGems")
    {
        commands.addWalletGems(value);
    }
    else if (param == L"addMoney")
    {
        commands.addWalletMoney(value);
    }
    else if (param == L"spot")
    {
        commands.setTutorialSpot(value);
    }
    else if (param == L"resetSpell")
    {
        commands.resetSpellCooldowns();
    }
    else if (param == L"completeStep")
    {
        // Going through setStepState keeps the loaded step and the progress in agreement.
        setStepState(value, TutorialStep::kCompleted);
    }
}

void OstrelTutorial::attachTo(layer::Layer* root)
{
    if (root == nullptr)
    {
        return;
    }
    root->AddChild(mImageParent.get());
    root->AddChild(mTextParent.get());
    if (mSkip != nullptr && mSkip->getLayer() != nullptr)
    {
        root->AddChild(mSkip->getLayer());
    }
}

void OstrelTutorial::setLayersVisible(bool visible)
{
    mImageParent->mVisible = visible;
    mTextParent->mVisible = visible;
    if (mSkip != nullptr && mSkip->getLayer() != nullptr)
    {
        mSkip->getLayer()->mVisible = visible;
    }
}

void OstrelTutorial::activateStep(const TutorialStep& step)
{
    // Clears the previous step first: only one is shown at a time, and the parents are off the
    // board before attachTo adds them again.
    hideStep();
    mLinks.mCommands->resetMapView();
    attachTo(mLinks.mBoard->getRootLayer());
    // The parents are reused from step to step, so an earlier hide may have left them invisible.
    setLayersVisible(true);
    mVisible = true;

    if (mLayout == nullptr || step.mFolder.empty())
    {
        // A step without a folder of its own shows nothing but the skip
        // button; an empty folder would list every layer of the layout.
        return;
    }
    std::vector<std::wstring> names;
    mLayout->ListLayers(step.mFolder, true, names, false);
    for (const std::wstring& name : names)
    {
        showLayer(step, name);
    }
}

void OstrelTutorial::showLayer(const TutorialStep& step, const std::wstring& name)
{
    const base::ImageInfo* info = mLayout->FindLayer(name);
    if (info == nullptr)
    {
        return;
    }
    const math::Rect<float>& rect = info->mRect;
    framework::GameApplication* app = framework::GameApplication::Get();
    // A layer that is no image, or whose image does not load, falls through to a text label under
    // the same name.
    render::Image* image =
        info->mIsImage && app != nullptr ? app->LoadImage(name, mLayout.get()) : nullptr;
    if (image != nullptr)
    {
        auto picture = std::make_unique<layer::ImageLayer>();
        picture->SetImage(image, true);
        picture->SetPosition(rect.x, rect.y, 0.0f);
        mImageParent->AddChild(picture.get());
        // Moving the unique_ptr does not move the layer, so the pointer given to the parent stays
        // good.
        mShownImages.push_back(std::move(picture));
        return;
    }
    const auto found = step.mTexts.find(name);
    // A name without a text in the step gives an empty label.
    const std::wstring text = found != step.mTexts.end() ? found->second : std::wstring();
    // The board keeps its fonts longer than any step is shown.
    const resource::ResourceHandle<render::Font> font(mLinks.mBoard->font(kTextFont), nullptr);
    auto label = std::make_unique<layer::TextLayer>(font, text, rect.width, 0.0f,
                                                    render::kLineCentre, false);
    label->mHorizontalAlignment = render::kAlignCentre;
    label->mVerticalAlignment = render::kAlignCentre;
    // Pictures are placed by the rectangle's origin, labels by its centre to suit their centred
    // alignment: x 100, y 50, width 200 and height 40 put the label at (200, 70).
    label->SetPosition(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f, 0.0f);
    mTextParent->AddChild(label.get());
    mShownTexts.push_back(std::move(label));
}

// Also runs when nothing is attached, as before the first step. The two parents and the skip
// button are kept for the next step; only the pictures and labels are destroyed.
void OstrelTutorial::hideStep()
{
    mShownTexts.clear();
    mShownImages.clear();
    detachFromParent(mImageParent.get());
    detachFromParent(mTextParent.get());
    if (mSkip != nullptr && mSkip->getLayer() != nullptr)
    {
        detachFromParent(mSkip->getLayer());
    }
    mVisible = false;
}

void OstrelTutorial::hide()
{
    // The layers stay attached and are only made invisible. Calls to hide and show must alternate:
    // a second hide in a row would save false, and show could not bring the state back.
    mSavedVisible = mVisible;
    mVisible = false;
    setLayersVisible(false);
}

void OstrelTutorial::show()
{
    mVisible = mSavedVisible;
    setLayersVisible(true);
}

void OstrelTutorial::onMouseMove(int x, int y)
{
    if (mVisible && mEnabled && mSkip != nullptr)
    {
        mSkip->updateHover(x, y);
    }
}

void OstrelTutorial::onMouseUp(int x, int y)
{
    if (!mVisible || !mEnabled || mSkip == nullptr || !mSkip->hitTest(x, y))
    {
        return;
    }
    // Cleared before asking, so the skip button takes no hover or click while the question is
    // open. The step's layers stay on the board meanwhile.
    mVisible = false;
    if (mLinks.mConfirm == nullptr)
    {
        return;
    }
    // The first callback skips the tutorial, the second makes the button respond again. Both
    // capture this, so the tutorial must still exist when the player answers.
    mLinks.mConfirm->ask(
        [this]
        {
            cancel();
            hideStep();
        },
        [this] { mVisible = true; });
}

void OstrelTutorial::update(float dt)
{
    if (mVisible && mEnabled && mSkip != nullptr)
    {
        mSkip->animateHover(dt);
    }
}

void OstrelTutorial::cancel()
{
    mEnabled = false;
    hideStep();
    // With the tutorial disabled, onEvent no longer reaches the steps, so no later command could
    // lift these settings.
    mLinks.mCommands->setDropChanceOverride(0.0f);
    mLinks.mProgress->setTutorialParam(kDropChanceOverride, 0);
    mLinks.mCommands->setShopBlock(0);
    mLinks.mCommands->setUiBlock(0);
    mLinks.mCommands->setTutorialSpot(-1);
    // Stored so that loadStepStates finds the tutorial off as well. The step states are left as
    // they were.
    mLinks.mProgress->setTutorialEnabled(false);
}
