#pragma once

#include "Core/Base/Singletone.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"

namespace test
{

// Game content read from a temporary data root, with pictures loaded and
// frames drawn through a renderer over the fake graphics device.
class GameDataTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // Owned by the singleton registry from here on.
        new FakeGameApplication(&mRig.mRender);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    DataRoot mData;
};

} // namespace test
