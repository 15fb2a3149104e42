// libFuzzer entry point for the PSD decoder: any input must either decode or
// fail with an error text, and a decoded document must hold consistent layers.
#include "Libs/psd/Psd.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    psd::Document doc;
    if (!psd::Parse(data, size, doc))
    {
        if (doc.mError.empty() || !doc.mLayers.empty())
        {
            std::abort();
        }
        return 0;
    }
    for (const psd::Layer& layer : doc.mLayers)
    {
        const size_t pixels =
            static_cast<size_t>(layer.mWidth) * static_cast<size_t>(layer.mHeight);
        if (layer.mWidth < 0 || layer.mHeight < 0 || layer.mOpacity < 0 || layer.mOpacity > 255 ||
            (pixels > 0 && layer.mPixels.size() != pixels))
        {
            std::abort();
        }
    }
    return 0;
}
