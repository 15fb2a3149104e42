// Feeds arbitrary text to the layer-folder reader as a layers.xml: whatever
// it makes of it, every layer it lists can be found by its name, names a
// file and an atlas inside its layout folder, and asking for its file does
// no harm.

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/ImageInfo.h"
#include "Core/File/Path.h"
#include "Core/File/PsdFolder.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
    {
        return 0;
    }
    static const bool ready = []
    {
        const std::string folder = fuzz::PrivateFolder();
        mkdir((folder + "lay").c_str(), 0700);
        return file::FileManager::Instance()->SetRoot(
                   base::ToWideString(folder, base::StringEncoding::Utf8)) == PV_OK;
    }();
    fuzz::Check(ready, "layers_fuzz", "no data folder");
    fuzz::WriteFile(fuzz::PrivateFolder() + "lay/layers.xml", data, size);

    file::PsdFolder layout(L"lay", file::FileManager::Instance());
    std::vector<std::wstring> names;
    layout.ListLayers(L"", true, names, false);
    for (int i = 0; i < layout.GetLayerCount(); ++i)
    {
        const base::ImageInfo* layer = layout.GetLayer(i);
        fuzz::Check(layer != nullptr, "layers_fuzz", "a counted layer is missing");
        const std::wstring name = layer->mName;
        fuzz::Check(layout.FindLayer(name) != nullptr, "layers_fuzz", "a layer not found by name");
        std::wstring path = name;
        fuzz::Check(file::CheckDataPath(path), "layers_fuzz", "a layer outside its layout");
        layout.HasLayerFile(name);
        std::unique_ptr<file::ImageFileInfo> info(layout.OpenLayerFile(name, nullptr, 0, nullptr));
        if (layer->mInAtlas)
        {
            const std::wstring prefix = layout.GetFullPath();
            fuzz::Check(layer->mAtlasTexture.compare(0, prefix.size(), prefix) == 0,
                        "layers_fuzz", "an atlas outside its layout");
            std::wstring atlas = layer->mAtlasTexture.substr(prefix.size());
            fuzz::Check(file::CheckDataPath(atlas), "layers_fuzz", "an atlas outside its layout");
        }
    }
    return 0;
}
