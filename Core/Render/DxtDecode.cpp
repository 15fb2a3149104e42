/*
 * Translates the engine's format number into the platform's block format, then passes the block
 * and the pixel buffer to the platform decoder, which writes the result directly.
 */
#include "Core/Render/DxtDecode.h"

#include "Core/Render/ImageData.h"
#include "Platform/D3D9/DxtDecompress.h"

namespace render
{

void DecodeDxtBlock(int format, const uint8_t* block, uint8_t pixels[64])
{
    platform::TextureFormat blockFormat = platform::TextureFormat::Dxt1;
    if (format == kImageFormatDxt3)
    {
        blockFormat = platform::TextureFormat::Dxt3;
    }
    else if (format == kImageFormatDxt5)
    {
        blockFormat = platform::TextureFormat::Dxt5;
    }
    platform::DecompressDxtBlock(blockFormat, block, pixels);
}

} // namespace render
