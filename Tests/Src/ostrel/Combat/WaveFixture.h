#pragma once

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveHint.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveWorld.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace test
{

// A wave manager over recording fakes: spawn point 0 at (10, 20), a plain
// point 5 at (30, 40), unit prototypes 1 and 2; the test loads a "waves"
// element and steps it at a fixed dt.
class WaveFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(1234);
        mWorld.mManager = &mManager;
        mWorld.addPoint(5, 30.0f, 40.0f, false);
        mWorld.addPoint(0, 10.0f, 20.0f, true);
        mWorld.addProto(1);
        mWorld.addProto(2);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    bool load(const std::string& xml)
    {
        mDocument.Clear();
        EXPECT_EQ(mDocument.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        return mManager.loadWaves(mDocument.RootElement());
    }
    void step(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
            mManager.update(dt);
    }
    // Every live unit leaves play, killed or at the goal.
    void removeAll(bool reachedGoal)
    {
        for (WaveFakeUnit* unit : mWorld.units())
        {
            unit->mInPlay = 0;
            unit->mReachedGoal = reachedGoal;
            unit->mState = reachedGoal ? UnitView::kWalking : UnitView::kDead;
        }
    }
    int events(const std::wstring& name) const
    {
        int n = 0;
        for (const auto& call : mTutorial.mCalls)
            n += call == name ? 1 : 0;
        return n;
    }

    std::wstring mLog; // first, so that it outlives the log
    tinyxml2::XMLDocument mDocument;
    RecordingWaveWorld mWorld;
    RecordingHudPort mHud;
    RecordingWaveHint mHint;
    RecordingTutorialSink mTutorial;
    WaveManager mManager{mWorld, mHud, mHint, mTutorial};
};

} // namespace test
