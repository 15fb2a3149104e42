#pragma once

#include <map>
#include <string>

namespace render
{
class Image;
}

// The pictures of the in-game interface that the context menu and the range
// display draw, loaded once with the game resources. None is owned; any may
// be null, and a null picture is simply not drawn.
struct UiPictures
{
    render::Image* mSell = nullptr;   // "ui/sell"
    render::Image* mBuy = nullptr;    // "ui/buy"
    render::Image* mLvl2 = nullptr;   // "ui/lvl2", an upgrade of one star
    render::Image* mLvl3 = nullptr;   // "ui/lvl3", an upgrade of two stars
    render::Image* mRadius = nullptr; // "ui/radius", 336 units wide
    std::map<int, render::Image*> mTowerIcons;              // by tower prototype id
    std::map<std::wstring, render::Image*> mAbilityIcons;   // by icon name

    render::Image* towerIcon(int id) const
    {
        const auto found = mTowerIcons.find(id);
        return found != mTowerIcons.end() ? found->second : nullptr;
    }
    render::Image* abilityIcon(const std::wstring& name) const
    {
        const auto found = mAbilityIcons.find(name);
        return found != mAbilityIcons.end() ? found->second : nullptr;
    }
};

// The picture of the frame (a full layer name such as "ui/money") of the
// sprites "ostrel/ui"; null when either is missing.
render::Image* findUiPicture(const std::wstring& frame);

// The icon name of a word of a prototype's special list; empty for a word
// that has no icon.
inline std::wstring abilityIconName(const std::string& word)
{
    static const std::map<std::string, std::wstring> kNames = {
        {"dot", L"dot"},         {"aim", L"aimed"},          {"splash", L"splash"},
        {"fsplash", L"firesplash"}, {"stun", L"stun"},       {"boost", L"towerBoost"},
        {"gold", L"goldIncome"}, {"tele", L"teleportEnemy"}, {"air", L"air"},
        {"star1", L"stars1"},    {"star2", L"stars2"}};
    const auto found = kNames.find(word);
    return found != kNames.end() ? found->second : std::wstring();
}
