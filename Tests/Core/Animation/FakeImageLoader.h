#pragma once

#include "Core/Animation/MeshImage.h"

#include <string>
#include <vector>

namespace test
{

// Hands out empty images and remembers what was asked for; paths in
// mFailing are refused.
class FakeImageLoader : public lightwave::MeshImageLoader
{
public:
    PvResultEnum LoadImage(const std::wstring& path,
                           std::unique_ptr<lightwave::MeshImage>& image) override
    {
        mLoaded.push_back(path);
        for (const std::wstring& failing : mFailing)
        {
            if (failing == path)
            {
                return PV_FAIL;
            }
        }
        image = std::make_unique<lightwave::MeshImage>();
        return PV_OK;
    }

    std::vector<std::wstring> mLoaded;
    std::vector<std::wstring> mFailing;
};

} // namespace test
