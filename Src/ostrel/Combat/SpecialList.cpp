/*
 * Owns pick-ups and passes update, draw and state changes on to them in creation order, so the
 * lookup at a point returns the oldest one lying there. An update first runs each pick-up and only
 * then erases those whose alive flag is zero.
 */
#include "Src/ostrel/Combat/SpecialList.h"

#include "Src/ostrel/Combat/OstrelTowerSpecial.h"

SpecialList::SpecialList() = default;

SpecialList::~SpecialList() = default;

void SpecialList::add(std::unique_ptr<OstrelTowerSpecial> special)
{
    if (special != nullptr)
        mSpecials.push_back(std::move(special));
}

void SpecialList::update(float dt)
{
    for (auto& special : mSpecials)
        special->update(dt);
    std::erase_if(mSpecials, [](const auto& special) { return special->mAlive == 0; });
}

void SpecialList::draw(render::Graphics* graphics)
{
    for (auto& special : mSpecials)
        special->draw(graphics);
}

void SpecialList::setStateAll(int state)
{
    for (auto& special : mSpecials)
        special->setState(state);
}

OstrelTowerSpecial* SpecialList::findSpecialAt(int x, int y) const
{
    for (const auto& special : mSpecials)
    {
        if (special->mState != OstrelTowerSpecial::kLying)
            continue;
        // Comparing squares saves the root: an offset of (20, 28) gives 1184 and hits, (20, 29)
        // gives 1241 and misses.
        const float dx = special->mCurrent.x - float(x);
        const float dy = special->mCurrent.y - float(y);
        if (dx * dx + dy * dy < 1200.0f)
            return special.get();
    }
    return nullptr;
}

void SpecialList::clear()
{
    mSpecials.clear();
}

int SpecialList::takeUncollected()
{
    return int(std::erase_if(mSpecials, [](const auto& special)
                             { return special->mState != OstrelTowerSpecial::kCollected; }));
}
