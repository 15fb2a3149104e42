#pragma once

#include "Src/ostrel/Ports/MenuFlow.h"

#include <string>
#include <vector>

namespace test
{

// Keeps what the menus tell the controller: every typed name in order, the
// shop's return screen; answers the return-to screen and language the test
// sets.
class RecordingMenuFlow : public MenuFlow
{
public:
    void setTypedProfileName(const std::wstring& name) override
    {
        mTypedName = name;
        mTypedNames.push_back(name);
    }
    std::wstring getReturnScreen() const override { return mReturnScreen; }
    void setShopReturnScreen(const std::wstring& name) override { mShopReturnScreen = name; }
    std::wstring getLanguage() const override { return mLanguage; }

    std::wstring mTypedName;
    std::vector<std::wstring> mTypedNames;
    std::wstring mReturnScreen;
    std::wstring mShopReturnScreen = L"unset";
    std::wstring mLanguage = L"en";
};

} // namespace test
