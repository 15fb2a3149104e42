/*
 * Keeps the placed towers and queues a still image for those whose sprite has a root frame. Towers
 * live in mTowers from placeTower until deleteTower or clearLevel.
 */
#include "Src/ostrel/Board/IdleCombat.h"

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Ports/FrameQueue.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>

int IdleCombat::Tower::getBaseId() const
{
    return mProto != nullptr ? mProto->mId : -1;
}

// The prototype and the spot are kept by address and must outlive the tower. Each tower has its
// own allocation, so the returned pointer stays valid when the vector grows.
TowerView* IdleCombat::placeTower(const ObjectProto& prototype, SpotEntry& entry)
{
    auto tower = std::make_unique<Tower>();
    tower->mProto = &prototype;
    tower->mSpot = &entry;
    mTowers.push_back(std::move(tower));
    return mTowers.back().get();
}

void IdleCombat::queueSprites(render::Graphics&, FrameQueue& ground, FrameQueue&)
{
    for (const auto& tower : mTowers)
    {
        const SpriteDescription* description =
            tower->mProto != nullptr ? tower->mProto->mDescription : nullptr;
        const SpriteDescription::FrameList* root =
            description != nullptr ? description->getAnimation("") : nullptr;
        if (root == nullptr || root->empty() || (*root)[0]->mImage == nullptr)
        {
            continue;
        }
        auto* item = new OstrelFrameEntry(*(*root)[0]);
        // The copied entry shares the sprite's image and must not free it.
        item->mOwnsImage = false;
        item->mTransform.SetIdentity();
        item->mTransform.Translate(tower->mX, tower->mY);
        // A tower at (300, 420) is queued with depth 420.
        item->mDepth = tower->mY;
        ground.queueFrameEntry(item);
    }
}

std::vector<TowerView*> IdleCombat::getTowers() const
{
    std::vector<TowerView*> towers;
    for (const auto& tower : mTowers)
    {
        towers.push_back(tower.get());
    }
    return towers;
}

void IdleCombat::deleteTower(TowerView& tower)
{
    // Compares addresses; the reference is dead afterwards.
    std::erase_if(mTowers, [&](const auto& held) { return held.get() == &tower; });
}
