/*
 * Checks how an animated object's pose is carried over to a layer. A one-object animation is built
 * in memory and parsed by the fixture, and LayerAnim then applies it to a plain layer at chosen
 * times. The tests cover the copied values and also when the layer's cached box is dropped and
 * when its colour is left alone.
 */
#include "Core/Animation/LayerAnim.h"
#include "Core/Animation/AnimData.h"
#include "Core/Animation/AnimObject.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Layer/Layer.h"
#include "Tests/Helpers/AnimWriter.h"

#include <gtest/gtest.h>

namespace
{

using animation::AnimObject;
using test::AnimWriter;

// One object sliding from x = -100 to 0 over half a second while it fades
// in, turned, scaled and coloured.
AnimWriter SlideIn(bool withColor)
{
    AnimWriter writer;
    writer.mEnd = 0.5f;
    AnimWriter::Object panel = AnimWriter::Still("panel");
    // Linear keys, so at 0.25 seconds x is -50 and dissolve, set below, is 0.5.
    panel.mEnvelopes[AnimObject::kPositionX].mKeys = {{-100.0f, 0.0f, 3, {}}, {0.0f, 0.5f, 3, {}}};
    panel.mEnvelopes[AnimObject::kPositionY] = AnimWriter::Constant(20.0f);
    panel.mEnvelopes[AnimObject::kPitch] = AnimWriter::Constant(0.1f);
    panel.mEnvelopes[AnimObject::kHeading] = AnimWriter::Constant(0.2f);
    panel.mEnvelopes[AnimObject::kBank] = AnimWriter::Constant(0.3f);
    panel.mEnvelopes[AnimObject::kScaleY] = AnimWriter::Constant(2.0f);
    panel.mEnvelopes[AnimObject::kDissolve].mKeys = {{1.0f, 0.0f, 3, {}}, {0.0f, 0.5f, 3, {}}};
    if (withColor)
    {
        panel.mHasColor = 1;
        // Outside 0 to 1 at both ends, so the layer must receive 1 for red and 0 for green.
        panel.mColors[AnimObject::kRed] = AnimWriter::Constant(1.5f);
        panel.mColors[AnimObject::kGreen] = AnimWriter::Constant(-0.5f);
        panel.mColors[AnimObject::kBlue] = AnimWriter::Constant(0.25f);
        panel.mColors[AnimObject::kTint] = AnimWriter::Constant(0.75f);
    }
    writer.mObjects.push_back(panel);
    return writer;
}

class LayerAnimTest : public testing::Test
{
protected:
    // The result points into mData, so it is valid only as long as the fixture keeps that parse. A
    // failed parse is only noted here, since the fatal checks of the test library cannot be used
    // in a function that returns a value.
    const AnimObject* Load(bool withColor)
    {
        const std::string bytes = SlideIn(withColor).Build().Bytes();
        base::MemoryStream stream(bytes.data(), unsigned(bytes.size()));
        EXPECT_EQ(mData.Parse(stream), PV_OK);
        return mData.GetObject(0);
    }

    animation::AnimData mData;
    layer::Layer mLayer;
};

} // namespace

// Applies the pose at the middle of the slide to an untouched layer and follows each value to its
// own member.
TEST_F(LayerAnimTest, PosesTheLayer)
{
    animation::LayerAnim anim(&mLayer, Load(true));
    EXPECT_EQ(anim.Apply(0.25f), PV_OK);
    EXPECT_FLOAT_EQ(mLayer.mX, -50.0f);
    EXPECT_FLOAT_EQ(mLayer.mY, 20.0f);
    EXPECT_FLOAT_EQ(mLayer.mRotationX, 0.1f); // pitch
    EXPECT_FLOAT_EQ(mLayer.mRotationY, 0.2f); // heading
    EXPECT_FLOAT_EQ(mLayer.mRotationZ, 0.3f); // bank
    EXPECT_FLOAT_EQ(mLayer.mScaleX, 1.0f);
    EXPECT_FLOAT_EQ(mLayer.mScaleY, 2.0f);
    EXPECT_FLOAT_EQ(mLayer.mOpacity, 0.5f);
    EXPECT_FLOAT_EQ(mLayer.mColor.r, 1.0f); // clamped
    EXPECT_FLOAT_EQ(mLayer.mColor.g, 0.0f);
    EXPECT_FLOAT_EQ(mLayer.mColor.b, 0.25f);
    EXPECT_FLOAT_EQ(mLayer.mTint, 0.75f);
    EXPECT_TRUE(mLayer.mTransformed);
    // The layer has moved, so a box computed earlier would no longer fit.
    EXPECT_FALSE(mLayer.mOuterBoxValid);
}

// Shows that applying an unchanged pose costs no new box, and that an object without colour
// envelopes does not touch the layer's colour.
TEST_F(LayerAnimTest, StillPoseLeavesBoxesAndColourAlone)
{
    animation::LayerAnim anim(&mLayer, Load(false));
    // A grey that the animation could not produce itself, so any write to the colour would show.
    mLayer.mColor = {0.5f, 0.5f, 0.5f, 1.0f};
    anim.Apply(0.5f);
    // Makes the box valid after the first pose; without this, the check below would have nothing
    // to lose.
    mLayer.UpdateBounds();
    ASSERT_TRUE(mLayer.mOuterBoxValid);

    anim.Apply(0.75f); // past the end: the same pose again
    EXPECT_TRUE(mLayer.mOuterBoxValid);
    EXPECT_FLOAT_EQ(mLayer.mX, 0.0f);
    EXPECT_FLOAT_EQ(mLayer.mOpacity, 1.0f);
    EXPECT_FLOAT_EQ(mLayer.mColor.r, 0.5f); // no colour envelopes
}
