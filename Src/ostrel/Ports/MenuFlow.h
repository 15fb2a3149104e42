#pragma once

#include <string>

// What the controller keeps for the menus and the name entry besides its
// screen state: the name being typed, where a cancelled name entry returns,
// where the shop returns, and the language of the menus.
class MenuFlow
{
public:
    virtual ~MenuFlow() = default;

    virtual void setTypedProfileName(const std::wstring& name) = 0;
    // "mmenu", "shop" or empty.
    virtual std::wstring getReturnScreen() const = 0;
    // "game", "episodes", "levels" or "mmenu".
    virtual void setShopReturnScreen(const std::wstring& name) = 0;
    // "en".
    virtual std::wstring getLanguage() const = 0;
};
