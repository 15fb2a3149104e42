/*
 * Checks animations at two levels: parsed straight from bytes, and loaded by path together with
 * their mesh libraries. The parse tests build a file with AnimWriter, often spoil one field of it,
 * and feed it to Parse through a memory stream. The load tests write real files to a temporary
 * data folder and go through the resource manager, with a fake loader that records image requests.
 * Both groups also check that a failure leaves no objects behind.
 */
#include "Core/Animation/AnimData.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Resource/ResourceManager.h"
#include "Tests/Core/Animation/FakeImageLoader.h"
#include "Tests/Core/File/DataFolderFixture.h"
#include "Tests/Helpers/AnimWriter.h"
#include "Tests/Helpers/MeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{

using animation::AnimData;
using animation::AnimObject;
using test::AnimWriter;

// The stream reads from the caller's string, which has to live until Parse returns; a temporary
// passed as the argument does.
PvResultEnum ParseBytes(AnimData& anim, const std::string& bytes)
{
    base::MemoryStream stream(bytes.data(), unsigned(bytes.size()));
    return anim.Parse(stream);
}

// A show effect: one object sliding in from the left while it fades in, with
// colour envelopes, and a second object that names a parent.
AnimWriter ShowEffect()
{
    AnimWriter writer;
    writer.mName = "show";
    writer.mStart = 0.0f;
    writer.mEnd = 0.5f;

    AnimWriter::Object panel = AnimWriter::Still("panel");
    AnimWriter::Envelope& x = panel.mEnvelopes[AnimObject::kPositionX];
    // Each key is value, time, shape and parameters. The 3 makes the span linear, so x is -50
    // halfway, at 0.25 seconds.
    x.mKeys = {{-100.0f, 0.0f, 3, {}}, {0.0f, 0.5f, 3, {}}};
    x.mPost = 2;
    panel.mEnvelopes[AnimObject::kPositionY] = AnimWriter::Constant(20.0f);
    panel.mEnvelopes[AnimObject::kPitch] = AnimWriter::Constant(0.1f);
    panel.mEnvelopes[AnimObject::kHeading] = AnimWriter::Constant(0.2f);
    panel.mEnvelopes[AnimObject::kBank] = AnimWriter::Constant(0.3f);
    panel.mEnvelopes[AnimObject::kScaleY] = AnimWriter::Constant(2.0f);
    // Dissolve runs from 1 down to 0, which makes opacity rise from 0 to 1.
    panel.mEnvelopes[AnimObject::kDissolve].mKeys = {{1.0f, 0.0f, 3, {}}, {0.0f, 0.5f, 3, {}}};
    panel.mFlags[0] = 1;
    // A value other than 0 and 1, to show that a flag is compared with 1 and not just tested for
    // being nonzero.
    panel.mFlags[1] = 2;
    panel.mHasColor = 1;
    // Red lies above 1 and green below 0 on purpose: the pose has to bring them to 1 and 0, while
    // blue and tint pass unchanged.
    panel.mColors[AnimObject::kRed] = AnimWriter::Constant(1.5f);
    panel.mColors[AnimObject::kGreen] = AnimWriter::Constant(-0.5f);
    panel.mColors[AnimObject::kBlue] = AnimWriter::Constant(0.25f);
    panel.mColors[AnimObject::kTint] = AnimWriter::Constant(0.5f);
    writer.mObjects.push_back(panel);

    AnimWriter::Object shadow = AnimWriter::Still("shadow");
    // Parents are stored counting from one, so 1 names the first object, "panel", and reads back
    // as index 0.
    shadow.mParent = 1;
    writer.mObjects.push_back(shadow);
    return writer;
}

// Compares the parsed fields with those set in ShowEffect, including the ones that change on the
// way: the parent index, which drops by one, and the flags, which become true or false.
TEST(AnimDataParseTest, ReadsObjectsAndEnvelopes)
{
    AnimData anim;
    ASSERT_EQ(ParseBytes(anim, ShowEffect().Build().Bytes()), PV_OK);
    EXPECT_EQ(anim.GetAnimName(), "show");
    EXPECT_EQ(anim.GetStartTime(), 0.0f);
    EXPECT_EQ(anim.GetEndTime(), 0.5f);
    ASSERT_EQ(anim.GetObjectCount(), 2);
    // With two objects the valid indices are 0 and 1. Both neighbours of that range give null
    // instead of reading outside the array.
    EXPECT_EQ(anim.GetObject(2), nullptr);
    EXPECT_EQ(anim.GetObject(-1), nullptr);

    const AnimObject* panel = anim.GetObject(0);
    // The object points back at the animation that parsed it, so the two must be the same instance
    // and not a copy.
    EXPECT_EQ(panel->GetOwner(), &anim);
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_EQ(panel->GetLibraryName(), "null");
    EXPECT_FALSE(panel->HasParent());
    EXPECT_TRUE(panel->GetFlag(0));
    EXPECT_FALSE(panel->GetFlag(1)); // only 1 counts as set
    EXPECT_TRUE(panel->HasColor());
    const animation::Envelope& x = panel->GetEnvelope(AnimObject::kPositionX);
    EXPECT_EQ(x.GetPreBehaviour(), 1);
    // The 2 set as mPost comes back as the post behaviour, which would show the two codes being
    // read in swapped order.
    EXPECT_EQ(x.GetPostBehaviour(), 2);
    ASSERT_EQ(x.GetKeys().size(), 2u);
    EXPECT_EQ(x.GetKeys()[0].mValue, -100.0f);
    EXPECT_EQ(x.GetKeys()[1].mTime, 0.5f);

    const AnimObject* shadow = anim.GetObject(1);
    EXPECT_TRUE(shadow->HasParent());
    EXPECT_EQ(shadow->GetParentIndex(), 0);
    EXPECT_FALSE(shadow->HasColor());
}

// Samples the first object halfway through its half second, where the moving envelopes are at
// their midpoints and the constant ones at their single value.
TEST(AnimDataParseTest, PoseFollowsTheEnvelopes)
{
    AnimData anim;
    ASSERT_EQ(ParseBytes(anim, ShowEffect().Build().Bytes()), PV_OK);
    animation::AnimPose pose = anim.GetObject(0)->EvaluatePose(0.25f);
    // Half of the way from -100 to 0.
    EXPECT_FLOAT_EQ(pose.mPosition.x, -50.0f);
    EXPECT_FLOAT_EQ(pose.mPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(pose.mRotation.x, 0.1f); // pitch
    EXPECT_FLOAT_EQ(pose.mRotation.y, 0.2f); // heading
    EXPECT_FLOAT_EQ(pose.mRotation.z, 0.3f); // bank
    EXPECT_FLOAT_EQ(pose.mScale.x, 1.0f);
    EXPECT_FLOAT_EQ(pose.mScale.y, 2.0f);
    // Dissolve is 0.5 here, and opacity is 1 - 0.5.
    EXPECT_FLOAT_EQ(pose.mOpacity, 0.5f);
    EXPECT_TRUE(pose.mHasColor);
    EXPECT_EQ(pose.mRed, 1.0f);
    EXPECT_EQ(pose.mGreen, 0.0f);
    EXPECT_EQ(pose.mBlue, 0.25f);
    EXPECT_EQ(pose.mTint, 0.5f);
    // The second object has no colour envelopes, so its pose says that the colour is not to be
    // used.
    EXPECT_FALSE(anim.GetObject(1)->EvaluatePose(0.25f).mHasColor);
}

TEST(AnimDataParseTest, OpacityIsOneLessDissolveWithinZeroAndOne)
{
    // The last two pairs need the clamp: 1 - (-1) is 2 and is cut to 1, and 1 - 2 is -1 and is
    // raised to 0.
    for (auto [dissolve, opacity] : {std::pair{0.25f, 0.75f}, {-1.0f, 1.0f}, {2.0f, 0.0f}})
    {
        AnimWriter writer;
        writer.mObjects.push_back(AnimWriter::Still("o"));
        writer.mObjects[0].mEnvelopes[AnimObject::kDissolve] = AnimWriter::Constant(dissolve);
        AnimData anim;
        ASSERT_EQ(ParseBytes(anim, writer.Build().Bytes()), PV_OK);
        EXPECT_EQ(anim.GetObject(0)->EvaluatePose(0.0f).mOpacity, opacity) << dissolve;
    }
}

// Finite keys at the ends of the float range make the envelopes overflow
// into infinities and NaN between them; opacity and colour stay in [0, 1].
TEST(AnimDataParseTest, OpacityAndColourStayWithinZeroAndOneForExtremeKeys)
{
    // The difference between -huge and huge does not fit in a float and becomes infinity, and
    // infinity times zero is NaN. That is how finite keys, which the parser accepts, can still
    // evaluate to something that is not finite.
    const float huge = std::numeric_limits<float>::max();
    struct Case
    {
        const char* what;
        std::vector<AnimWriter::Key> keys;
    };
    const Case cases[] = {
        {"linear from the largest to the smallest", {{huge, 0.0f, 3, {}}, {-huge, 1.0f, 3, {}}}},
        {"TCB between extremes", {{-huge, 0.0f, 0, {}}, {huge, 1.0f, 0, {}}, {-huge, 2.0f, 0, {}}}},
        {"Hermite with extreme tangents",
         {{0.0f, 0.0f, 1, {huge, huge}}, {1.0f, 1.0f, 1, {-huge, -huge}}}},
        {"two keys at one time", {{huge, 1.0f, 3, {}}, {-huge, 1.0f, 3, {}}}},
    };
    for (const Case& c : cases)
    {
        AnimWriter writer;
        AnimWriter::Object object = AnimWriter::Still("o");
        // The same keys drive dissolve and every colour channel, so one pose tests the clamp of
        // all five values.
        object.mEnvelopes[AnimObject::kDissolve].mKeys = c.keys;
        object.mHasColor = 1;
        for (AnimWriter::Envelope& colour : object.mColors)
        {
            colour.mKeys = c.keys;
        }
        writer.mObjects.push_back(object);
        AnimData anim;
        ASSERT_EQ(ParseBytes(anim, writer.Build().Bytes()), PV_OK) << c.what;
        // The times reach before the first key and past the last one of each case, and fall both
        // on keys and between them.
        for (float time : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f})
        {
            const animation::AnimPose pose = anim.GetObject(0)->EvaluatePose(time);
            for (float value : {pose.mOpacity, pose.mRed, pose.mGreen, pose.mBlue, pose.mTint})
            {
                // Written as two comparisons that must both be true because any comparison with
                // NaN is false, so NaN fails the check too. A test for being below 0 or above 1
                // would let it through.
                EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << c.what << " at " << time << ": "
                                                             << value;
            }
        }
    }
}

TEST(AnimDataParseTest, ParentOutsideTheObjectsIsDropped)
{
    AnimWriter writer = ShowEffect();
    // With two objects, 3 is the first parent number that names none. The file still parses; the
    // object merely ends up without a parent.
    writer.mObjects[1].mParent = 3;
    AnimData anim;
    ASSERT_EQ(ParseBytes(anim, writer.Build().Bytes()), PV_OK);
    EXPECT_FALSE(anim.GetObject(1)->HasParent());
}

// Cuts the file at the end of each field and one byte earlier, so that each read meets both a
// field that is absent and one that is incomplete. Every cut must fail and leave the animation
// empty, even when whole objects had been read before it.
TEST(AnimDataParseTest, FailsWhenCutAtAnyField)
{
    test::FieldWriter file = ShowEffect().Build();
    const std::string& bytes = file.Bytes();
    for (size_t end : file.FieldEnds())
    {
        for (size_t cut : {end - 1, end})
        {
            // Cutting at the full size would leave the file whole, and that one parses.
            if (cut >= bytes.size())
            {
                continue;
            }
            AnimData anim;
            EXPECT_EQ(ParseBytes(anim, bytes.substr(0, cut)), PV_FAIL) << cut;
            EXPECT_EQ(anim.GetObjectCount(), 0);
        }
    }
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One way to damage a file: a name for the test and a function that changes the writer before it
// builds the bytes.
struct BadAnim
{
    const char* mName;
    std::function<void(AnimWriter&)> mSpoil;
};

// Each entry spoils a single field of ShowEffect, so a refusal can be put down to that field. The
// counts and lengths are changed without adding data, which makes the file promise more than it
// holds. The last entries put NaN or infinity into times, values and parameters, which would
// otherwise spread through every later evaluation.
const BadAnim kBadAnims[] = {
    {"HugeObjectCount", [](AnimWriter& w) { w.mObjectCount = 0xFFFFFFFF; }},
    {"ObjectCountPastTheFile", [](AnimWriter& w) { w.mObjectCount = 3; }},
    {"HugeNameLength", [](AnimWriter& w) { w.mNameLength = 0xFFFFFFFF; }},
    {"NameLengthPastTheFile", [](AnimWriter& w) { w.mNameLength = 5000; }},
    {"HugeKeyCount", [](AnimWriter& w)
     { w.mObjects[0].mEnvelopes[AnimObject::kPositionX].mKeyCount = 0xFFFFFFFF; }},
    // 119304648 keys of 36 bytes are 32 bytes more than 4 GiB.
    {"KeyCountWrappingThirtyTwoBits",
     [](AnimWriter& w) { w.mObjects[0].mEnvelopes[AnimObject::kPositionX].mKeyCount = 119304648; }},
    {"KeyCountOneTooMany",
     [](AnimWriter& w) { w.mObjects[1].mEnvelopes[AnimObject::kDissolve].mKeyCount = 1; }},
    {"StartTimeNotANumber", [](AnimWriter& w) { w.mStart = std::nanf(""); }},
    {"EndTimeInfinite", [](AnimWriter& w) { w.mEnd = kInfinity; }},
    {"KeyValueNotANumber", [](AnimWriter& w)
     { w.mObjects[0].mEnvelopes[AnimObject::kPositionX].mKeys[1].mValue = std::nanf(""); }},
    {"KeyTimeInfinite", [](AnimWriter& w)
     { w.mObjects[0].mEnvelopes[AnimObject::kDissolve].mKeys[0].mTime = -kInfinity; }},
    {"ColourKeyParameterNotANumber", [](AnimWriter& w)
     { w.mObjects[0].mColors[AnimObject::kTint].mKeys[0].mParams[2] = std::nanf(""); }},
};

class AnimDataBadFileTest : public testing::TestWithParam<BadAnim>
{
};

// Starts from a file that parses well, applies one change and expects both the refusal and an
// empty animation.
TEST_P(AnimDataBadFileTest, IsRefused)
{
    AnimWriter writer = ShowEffect();
    GetParam().mSpoil(writer);
    AnimData anim;
    EXPECT_EQ(ParseBytes(anim, writer.Build().Bytes()), PV_FAIL);
    EXPECT_EQ(anim.GetObjectCount(), 0);
}

// The entry's name becomes part of the test name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, AnimDataBadFileTest, testing::ValuesIn(kBadAnims),
                         [](const testing::TestParamInfo<BadAnim>& info)
                         { return std::string(info.param.mName); });

// Loads animations with their mesh libraries from a temporary data folder.
class AnimDataLoadTest : public test::DataFolderTest
{
protected:
    void SetUp() override
    {
        // Runs first because the base class prepares the folder that mDir writes to below.
        DataFolderTest::SetUp();
        test::MeshWriter library;
        library.mVertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}};
        // Indices count from one. Each mesh has its own run of three, at 0 and at 3, while both
        // use the same three vertices.
        library.mIndices = {1, 2, 3, 1, 2, 3};
        library.mMeshes = {{"panel", "panel.png", 0, 3, 0, 3, {}},
                           {"frame", "frame.png", 0, 3, 3, 3, {}}};
        mDir.WriteFile("dlg/box.lib", library.Build().Bytes());
    }

    // An animation in "dlg/" whose objects name (library, mesh) pairs.
    resource::ResourceHandle<AnimData>
    Anim(const std::vector<std::pair<std::string, std::string>>& meshes)
    {
        // Each call overwrites the same file, so a test can change what the path holds by calling
        // again. The animation comes back not yet loaded; the caller decides when to call Load.
        AnimWriter writer;
        for (const auto& [library, mesh] : meshes)
        {
            AnimWriter::Object object = AnimWriter::Still(mesh);
            object.mLibrary = library;
            object.mMesh = mesh;
            writer.mObjects.push_back(object);
        }
        mDir.WriteFile("dlg/show.anim", writer.Build().Bytes());
        auto anim = resource::ResourceManager::Instance()->Get<AnimData>(L"dlg/show.anim");
        // Set before Load, which needs it for the textures of the libraries. The loader is a
        // member of the fixture and so outlives the handles held in the test bodies.
        anim->SetImageLoader(&mLoader);
        return anim;
    }

    // While an animation holds the library, this gives the very same one and adds a handle to its
    // count.
    resource::ResourceHandle<lightwave::MeshLibrary> Library()
    {
        return resource::ResourceManager::Instance()->Get<lightwave::MeshLibrary>(L"dlg/box.lib");
    }

    test::FakeImageLoader mLoader;
};

// Three objects name "box", yet one library is loaded and each texture is requested once. The
// other names show when an object goes without a mesh: the libraries "null" and "screen_res", and
// the mesh "null" inside a real library.
TEST_F(AnimDataLoadTest, ObjectsGetTheirMeshesFromOneSharedLibrary)
{
    auto anim = Anim({{"box", "panel"},
                      {"box", "frame"},
                      {"null", "panel"},
                      {"screen_res", "panel"},
                      {"box", "null"}});
    ASSERT_EQ(anim->Load(), PV_OK);
    ASSERT_EQ(anim->GetLibraries().size(), 1u);
    auto library = Library();
    ASSERT_TRUE(library->IsLoaded());
    EXPECT_EQ(anim->GetLibraries().at("box").Get(), library.Get());
    // In order of name, not in file order, where "panel" comes first.
    EXPECT_EQ(mLoader.mLoaded,
              (std::vector<std::wstring>{L"dlg/images/frame.png", L"dlg/images/panel.png"}));

    EXPECT_EQ(anim->GetObject(0)->GetMesh(), library->FindMesh("panel"));
    EXPECT_EQ(anim->GetObject(1)->GetMesh(), library->FindMesh("frame"));
    for (int i = 2; i < 5; ++i)
    {
        EXPECT_EQ(anim->GetObject(i)->GetMesh(), nullptr) << i;
    }

    // One handle is the local variable and the other is the animation's, however many of its
    // objects use the library. Unloading the animation gives up its own, which leaves 1.
    EXPECT_EQ(library.GetCount(), 2);
    ASSERT_EQ(anim->UnLoad(), PV_OK);
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_EQ(anim->GetObjectCount(), 0);
}

TEST_F(AnimDataLoadTest, LibraryIsUnloadedWithTheLastAnimation)
{
    {
        auto anim = Anim({{"box", "panel"}});
        ASSERT_EQ(anim->Load(), PV_OK);
    }
    // The animation went with its last handle and took the library along: a
    // new request makes a fresh, unloaded one.
    EXPECT_FALSE(Library()->IsLoaded());
}

// The first object finds its mesh and the second fails on the capital letter, so the test also
// shows that a late failure undoes the objects and the library that were already there.
TEST_F(AnimDataLoadTest, MeshNamesCompareExactly)
{
    auto anim = Anim({{"box", "panel"}, {"box", "Panel"}});
    EXPECT_EQ(anim->Load(), PV_FAIL);
    EXPECT_FALSE(anim->IsLoaded());
    EXPECT_EQ(anim->GetObjectCount(), 0);
    EXPECT_TRUE(anim->GetLibraries().empty());
    EXPECT_FALSE(Library()->IsLoaded());
}

TEST_F(AnimDataLoadTest, MissingPiecesFailTheLoad)
{
    // Each line takes away one thing: the animation file, the library, a library path inside the
    // data folder, and finally a texture. Each handle is a temporary that is gone at the end of
    // its statement, so the next line starts with a fresh animation.
    EXPECT_EQ(resource::ResourceManager::Instance()->Get<AnimData>(L"dlg/none.anim")->Load(),
              PV_FAIL);
    EXPECT_EQ(Anim({{"nobox", "panel"}})->Load(), PV_FAIL);
    EXPECT_EQ(Anim({{"../../box", "panel"}})->Load(), PV_FAIL);
    mLoader.mFailing.push_back(L"dlg/images/panel.png");
    EXPECT_EQ(Anim({{"box", "panel"}})->Load(), PV_FAIL);
}

TEST_F(AnimDataLoadTest, LoadsAfterAFailedAttempt)
{
    // One byte is too short for any animation, so the first Load fails in the parser.
    mDir.WriteFile("dlg/show.anim", "\x05");
    auto anim = resource::ResourceManager::Instance()->Get<AnimData>(L"dlg/show.anim");
    EXPECT_EQ(anim->Load(), PV_FAIL);
    // The old handle is still held while Anim asks for the path again, so the request meets the
    // animation that has just failed, now with a good file behind it.
    anim = Anim({{"box", "panel"}, {"box", "frame"}});
    ASSERT_EQ(anim->Load(), PV_OK);
    EXPECT_EQ(anim->GetObjectCount(), 2);
}

} // namespace
