#pragma once

#include <memory>
#include <vector>

namespace render
{
class Graphics;
}

class OstrelTowerSpecial;

// The pick-ups of the map (or of a tower), owned, in creation order.
class SpecialList
{
public:
    SpecialList();
    ~SpecialList();
    SpecialList(const SpecialList&) = delete;
    SpecialList& operator=(const SpecialList&) = delete;

    void add(std::unique_ptr<OstrelTowerSpecial> special);
    // Updates each in order; the ones no longer alive are deleted.
    void update(float dt);
    void draw(render::Graphics* graphics);
    void setStateAll(int state);
    // The first lying pick-up whose last drawn position is closer than
    // sqrt(1200) (about 34.6) to the point; null when none.
    OstrelTowerSpecial* findSpecialAt(int x, int y) const;
    bool hasSpecialAt(int x, int y) const { return findSpecialAt(x, y) != nullptr; }
    void clear();
    // Deletes the pick-ups not collected yet (flying in or lying) and
    // returns their number.
    int takeUncollected();

    const std::vector<std::unique_ptr<OstrelTowerSpecial>>& getSpecials() const
    {
        return mSpecials;
    }

private:
    std::vector<std::unique_ptr<OstrelTowerSpecial>> mSpecials;
};
