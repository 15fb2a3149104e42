/*
 * Tests how controls build their pictures from a layered image file, where the pictures are
 * placed, and how a button made of them reacts to the mouse. The fixture writes a small layout
 * file into a temporary root and installs an image source that loads through a renderer on the
 * fake device. Controls and helpers open that layout first and then create layers from it by name.
 * The tests share the picture positions, so changing one in SetUp changes the expected numbers
 * below.
 */
#include "Framework/GameControl.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/Button.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/ImageLayerSource.h"
#include "Tests/Core/Render/RenderFixture.h"
#include "Tests/Helpers/PsdWriter.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

// Image layers loaded through a renderer over the fake device.
class DeviceImageSource : public framework::ImageLayerSource
{
public:
    explicit DeviceImageSource(render::Render* render) : mRender(render) {}
    PvResultEnum CreateImageLayer(const std::wstring& path, file::ImageContainer* container,
                                  layer::ImageLayer** layer, bool usePosition,
                                  base::ImageInfo* info) override
    {
        return framework::CreateImageLayer(mRender, path, container, layer, usePosition, info);
    }
    // Not owned. In the fixture mRig is declared before mSource, so the renderer outlives the
    // source.
    render::Render* mRender;
};

// A layout of two opaque pictures: "normal" at (10, 10, 20, 20) and "hover"
// at (0, 0, 20, 20), and a 4 x 4 "badge" at (50, 50).
class GameControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before SetRoot, which moves the current folder to the data root; TearDown needs it
        // to go back.
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        test::PsdWriter writer(64, 64);
        writer.AddLayer("background", 0, 0, 1, 1, {0xFF000000u}); // the bottom record is no layer
        // Position and size come first, then one colour for each pixel, so 20 by 20 needs 400
        // values.
        writer.AddLayer("normal", 10, 10, 20, 20, std::vector<uint32_t>(400, 0xFF102030u));
        writer.AddLayer("hover", 0, 0, 20, 20, std::vector<uint32_t>(400, 0xFF405060u));
        writer.AddLayer("badge", 50, 50, 4, 4, std::vector<uint32_t>(16, 0xFF708090u));
        const std::vector<uint8_t> bytes = writer.Build();
        mDir.WriteFile("ui/button.psd", std::string(bytes.begin(), bytes.end()));
        framework::ImageLayerSource::SetCurrent(&mSource);
    }
    void TearDown() override
    {
        // Cleared while mSource still exists, so the current source does not point at a destroyed
        // fixture.
        framework::ImageLayerSource::SetCurrent(nullptr);
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
    test::RenderRig mRig;
    DeviceImageSource mSource{&mRig.mRender};
};

} // namespace

TEST_F(GameControlTest, StatePicturesStandAroundTheControlsCentre)
{
    // Three states, numbered 0 to 2, so the call with state 7 below is out of range and fails.
    gui::GameControl control(3);
    ASSERT_EQ(control.OpenLayout(L"ui/button", nullptr, nullptr, nullptr, true), PV_OK);
    layer::ImageLayer* normal = nullptr;
    ASSERT_EQ(control.CreateStateLayer(0, L"normal", &normal), PV_OK);
    ASSERT_EQ(control.CreateStateLayer(1, L"hover", nullptr), PV_OK);
    EXPECT_EQ(control.CreateStateLayer(2, L"", nullptr), PV_OK); // no picture for this state
    EXPECT_EQ(control.GetStateLayer(2), nullptr);
    // The failed call leaves the picture that state 1 already has, as the checks on
    // GetStateLayer(1) show.
    EXPECT_EQ(control.CreateStateLayer(1, L"missing", nullptr), PV_FAIL);
    EXPECT_EQ(control.CreateStateLayer(7, L"hover", nullptr), PV_FAIL);

    // The rectangle encloses both pictures: "normal" covers 10 to 30 and "hover" 0 to 20 on each
    // axis, which together give 0 to 30.
    const math::Rect<int> rect = control.GetRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 30);
    EXPECT_EQ(rect.height, 30);
    control.AttachStateLayers();
    // The control moves to the centre of that rectangle, 30 / 2 = 15, and the pictures become
    // relative to it: 10 - 15 = -5 for "normal" and 0 - 15 = -15 for "hover".
    EXPECT_FLOAT_EQ(control.mX, 15.0f);
    EXPECT_FLOAT_EQ(control.mY, 15.0f);
    EXPECT_FLOAT_EQ(normal->mX, -5.0f);
    EXPECT_FLOAT_EQ(normal->mY, -5.0f);
    EXPECT_FLOAT_EQ(control.GetStateLayer(1)->mX, -15.0f);
    EXPECT_FLOAT_EQ(control.GetStateLayer(1)->mY, -15.0f);
    EXPECT_EQ(normal->GetParent(), &control);
    // The state with the empty name adds no child.
    EXPECT_EQ(control.GetChildren().size(), 2u);
}

TEST_F(GameControlTest, MissingLayoutLeavesTheHelperUnbound)
{
    gui::GameControlHelper helper;
    EXPECT_EQ(helper.OpenLayout(L"ui/nothing", nullptr, nullptr, nullptr, true), PV_FAIL);
    EXPECT_EQ(helper.GetLayout(), nullptr);
    layer::ImageLayer* layer = nullptr;
    // Adding a layer without an open layout fails and leaves the caller's pointer null.
    EXPECT_EQ(helper.AddImageLayer(L"normal", 0, nullptr, &layer), PV_FAIL);
    EXPECT_EQ(layer, nullptr);
}

TEST_F(GameControlTest, AddedLayersTakeTheirInputModeAndGoWithTheHelper)
{
    widget::Widget panel;
    auto* root = new layer::Layer;
    root->SetPosition(40.0f, 40.0f, 0.0f);
    panel.SetLayer(root, true, false);
    layer::HitTestListener listener;
    auto helper = std::make_unique<gui::GameControlHelper>();
    ASSERT_EQ(helper->OpenLayout(L"ui/button", &panel, &listener, nullptr, true), PV_OK);
    EXPECT_EQ(helper->GetParentLayer(), root);

    layer::ImageLayer* badge = nullptr;
    layer::ImageLayer* hover = nullptr;
    layer::ImageLayer* normal = nullptr;
    // The three modes differ in who hears the mouse: kInputNormal uses the listener given to
    // OpenLayout, kInputNone takes the layer out of hit testing, and kInputTrap uses the helper's
    // own trap listener.
    ASSERT_EQ(
        helper->AddImageLayer(L"badge", gui::GameControlHelper::kInputNormal, nullptr, &badge),
        PV_OK);
    ASSERT_EQ(
        helper->AddImageLayerBelow(L"hover", gui::GameControlHelper::kInputNone, nullptr, &hover),
        PV_OK);
    ASSERT_EQ(
        helper->AddImageLayer(L"normal", gui::GameControlHelper::kInputTrap, nullptr, &normal),
        PV_OK);
    // Placed relative to the parent layer at (40, 40).
    EXPECT_FLOAT_EQ(badge->mX, 10.0f);
    // The parent's position is subtracted from the place in the layout: 50 - 40 = 10 for "badge"
    // and 0 - 40 = -40 for "hover".
    EXPECT_FLOAT_EQ(hover->mX, -40.0f);
    EXPECT_EQ(badge->mListener, &listener);
    EXPECT_FALSE(hover->mHitTestable);
    EXPECT_EQ(normal->mListener,
              static_cast<layer::HitTestListener*>(helper->GetTrapHitTestListener()));
    ASSERT_EQ(root->GetChildren().size(), 3u);
    // "hover" was added second but stands first, because AddImageLayerBelow puts it under what is
    // already there.
    EXPECT_EQ(root->GetChildren()[0], hover); // below the others

    // Removes the helper's layers from root, so badge, hover and normal must not be used after
    // this.
    helper.reset();
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(GameControlTest, SkinnedButtonIsPressedThroughItsPictures)
{
    widget::FrameManager manager;
    widget::BaseBoard board;
    board.SetHitRect({0.0f, 0.0f, 200.0f, 200.0f});
    // The control is the button's root layer: it must outlive the button.
    gui::GameControl control(2);
    // Declared after the control because locals are destroyed in reverse order, so the button goes
    // first.
    widget::Button button;
    auto* mediator = new widget::ButtonMediator;
    mediator->Attach(&button, true);
    button.SetLayer(&control, false, false);
    // The mediator is passed as the listener of the pictures, which is how mouse events on them
    // reach the button.
    ASSERT_EQ(control.OpenLayout(L"ui/button", &button,
                                 static_cast<widget::WidgetHitTestListener*>(mediator), nullptr,
                                 true),
              PV_OK);
    control.CreateStateLayer(0, L"normal", nullptr);
    control.CreateStateLayer(1, L"hover", nullptr);
    control.AttachStateLayers();
    board.AddWidget(&button);
    manager.AddFrame(&board, false, true, false);

    // The point lies on "normal", which covers 10 to 30, but outside "hover", which covers 0 to
    // 20; the button still goes through hover, pressed and hover again here.
    const float onPicture[2] = {25.0f, 25.0f};
    manager.OnMouseMove(onPicture);
    EXPECT_EQ(button.GetVisualState(), widget::Button::kStateHover);
    manager.OnMouseDown(onPicture, 1);
    EXPECT_EQ(button.GetVisualState(), widget::Button::kStatePressed);
    EXPECT_TRUE(button.IsCaptured());
    manager.OnMouseUp(onPicture, 1);
    EXPECT_EQ(button.GetVisualState(), widget::Button::kStateHover);

    // Still inside the board's 200 by 200 area, so the hover ends because the mouse left the
    // pictures, not the board.
    const float offPicture[2] = {100.0f, 100.0f};
    manager.OnMouseMove(offPicture);
    EXPECT_EQ(button.GetVisualState(), widget::Button::kStateNormal);
}
