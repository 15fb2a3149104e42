/*
 * Checks the step from a layout file to things that can be drawn: finding a layer by name, loading
 * its picture, making a frame entry and placing an image layer. The fixture writes a layout with
 * one picture and one mark and holds it open while these functions read from it. The later tests
 * need no file and cover detaching layers, measuring and sorting entries, and copying them.
 */
#include "Src/ostrel/Content/LayoutEntries.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

class LayoutEntriesTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        test::LayoutWriter()
            .AddPicture("button/play", 10, 20, 8, 4, 3)
            .AddMark("text/title", 5, 6, 100, 20)
            .Write(mData.Dir(), "ostrel/ui");
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ostrel/ui"));
        ASSERT_NE(mLayout, nullptr);
    }
    void TearDown() override
    {
        // The layout is closed by hand, because the member would otherwise keep it open until
        // after the base fixture's teardown.
        mLayout.reset();
        test::GameDataTest::TearDown();
    }

    std::unique_ptr<file::ImageContainer> mLayout;
};

TEST_F(LayoutEntriesTest, EntriesAndPicturesComeFromTheLayersOfTheLayout)
{
    ASSERT_NE(findPsdLayer(mLayout.get(), L"button/play"), nullptr);
    EXPECT_EQ(findPsdLayer(mLayout.get(), L"button/none"), nullptr);
    EXPECT_EQ(findPsdLayer(nullptr, L"button/play"), nullptr);

    // The returned picture belongs to the caller, so it goes straight into a unique_ptr, as do the
    // entries below.
    std::unique_ptr<render::Image> picture(loadLayerImage(mLayout.get(), L"button/play"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 8.0f);
    EXPECT_EQ(loadLayerImage(mLayout.get(), L"button/none"), nullptr);

    std::unique_ptr<OstrelFrameEntry> entry(
        createFrameEntryFromLayer(mLayout.get(), L"button/play"));
    EXPECT_EQ(entry->mName, L"button/play");
    EXPECT_EQ(entry->mRect.x, 10.0f);
    EXPECT_EQ(entry->mRect.y, 20.0f);
    EXPECT_EQ(entry->mRect.width, 8.0f);
    EXPECT_EQ(entry->mRect.height, 4.0f);
    EXPECT_EQ(entry->mLayerIndex, 3);
    ASSERT_NE(entry->mImage, nullptr);
    EXPECT_TRUE(entry->mOwnsImage);
    EXPECT_TRUE(entry->mVisible);

    std::unique_ptr<OstrelFrameEntry> missing(createFrameEntryFromLayer(mLayout.get(), L"none"));
    // A missing layer still yields an entry, with no picture and no width, whereas loadLayerImage
    // returns null for one.
    EXPECT_EQ(missing->mImage, nullptr);
    EXPECT_EQ(missing->mRect.width, 0.0f);
}

TEST_F(LayoutEntriesTest, PlacingAnImageLayerWritesOnlyAChangedPosition)
{
    const math::Point3 origin{2, 5, 0};
    layer::ImageLayer moved;
    placeImageLayer(&moved, mLayout.get(), L"button/play", origin);
    ASSERT_NE(moved.GetImage(), nullptr);
    EXPECT_TRUE(moved.OwnsImage());
    // The place is the layer's position less the origin: 10 - 2 = 8 and 20 - 5 = 15.
    EXPECT_EQ(moved.mX, 8.0f);
    EXPECT_EQ(moved.mY, 15.0f);
    EXPECT_TRUE(moved.mTransformed);

    layer::ImageLayer inPlace;
    inPlace.mX = 8.0f;
    inPlace.mY = 15.0f;
    placeImageLayer(&inPlace, mLayout.get(), L"button/play", origin);
    EXPECT_NE(inPlace.GetImage(), nullptr);
    // The layer already stood at (8, 15), so it gets its picture without being marked as
    // transformed.
    EXPECT_FALSE(inPlace.mTransformed);

    layer::ImageLayer untouched;
    // A name that is not in the layout leaves the layer as it was.
    placeImageLayer(&untouched, mLayout.get(), L"button/none", origin);
    EXPECT_EQ(untouched.GetImage(), nullptr);
    EXPECT_FALSE(untouched.mTransformed);
}

TEST(LayoutFunctionsTest, DetachingLeavesTheParentWithoutTheLayer)
{
    layer::Layer parent;
    layer::Layer child;
    parent.AddChild(&child);
    EXPECT_EQ(detachFromParent(&child), &child);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(parent.GetChildren().empty());
    // A layer without a parent is returned unchanged, so detaching twice does no harm.
    EXPECT_EQ(detachFromParent(&child), &child);
    EXPECT_EQ(detachFromParent(nullptr), nullptr);
}

TEST(LayoutFunctionsTest, ExtentAndDrawingOrderOfEntries)
{
    OstrelFrameEntry a;
    OstrelFrameEntry b;
    OstrelFrameEntry c;
    a.mRect = {10, 0, 20, 5};   // right 30
    b.mRect = {-50, 40, 10, 8}; // bottom 48
    c.mRect = {-9, -9, 1, 1};
    a.mLayerIndex = 2;
    b.mLayerIndex = 0;
    c.mLayerIndex = 1;
    std::vector<OstrelFrameEntry*> entries = {&a, &b, &c};
    const math::Point3 extent = framesExtent(entries);
    EXPECT_EQ(extent.x, 30.0f);
    EXPECT_EQ(extent.y, 48.0f);
    // The extent starts from zero: the right edge of c is -9 + 1 = -8, which does not pull it
    // below 0.
    EXPECT_EQ(framesExtent({&c}).x, 0.0f);

    // The lowest layer index comes first, so the order is b (0), c (1), a (2).
    std::sort(entries.begin(), entries.end(), compareFrameEntryIndex);
    EXPECT_EQ(entries, (std::vector<OstrelFrameEntry*>{&b, &c, &a}));
}

TEST(LayoutFunctionsTest, AssigningAnEntryCopiesEveryField)
{
    render::Image picture;
    OstrelFrameEntry source;
    // All eight colour components differ, so a tint and a colour that changed places would show.
    source.mTint = render::Color(0.1f, 0.2f, 0.3f, 0.4f);
    source.mColor = render::Color(0.5f, 0.6f, 0.7f, 0.8f);
    source.mImage = &picture;
    source.mName = L"ui/money";
    source.mAdditive = true;
    source.mMirror = true;
    source.mRect = {1, 2, 3, 4};
    source.mLayerIndex = 7;
    source.mTransform.Translate(5, 6);
    source.mDepth = 9.5f;
    source.mText = "12";
    source.mVisible = false;

    OstrelFrameEntry copy;
    copy = source;
    EXPECT_EQ(copy.mTint.b, 0.3f);
    EXPECT_EQ(copy.mColor.a, 0.8f);
    EXPECT_EQ(copy.mImage, &picture);
    // The copy points at the same picture but does not own it. The picture here is a local
    // variable, which an entry must not delete.
    EXPECT_FALSE(copy.mOwnsImage);
    EXPECT_EQ(copy.mName, L"ui/money");
    EXPECT_TRUE(copy.mAdditive);
    EXPECT_TRUE(copy.mMirror);
    EXPECT_EQ(copy.mRect.height, 4.0f);
    EXPECT_EQ(copy.mLayerIndex, 7);
    EXPECT_EQ(copy.mTransform.GetTranslation()[1], 6.0f);
    EXPECT_EQ(copy.mDepth, 9.5f);
    EXPECT_EQ(copy.mText, "12");
    EXPECT_FALSE(copy.mVisible);
}

} // namespace
