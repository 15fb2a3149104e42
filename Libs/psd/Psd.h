#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A small decoder for layered Photoshop documents (.psd, version 1).
//
// It reads what a layout needs from a document: its size and, for every layer
// record in file order, the record's kind, name, rectangle, opacity and pixels.
// Supported: 8 bits per channel RGB documents whose layer channels are raw or
// RLE (PackBits) compressed. Anything else is refused with an error text.
//
// Every length, count and rectangle read from the data is checked against the
// bytes left and against the limits below before anything is allocated, so a
// damaged or hostile file fails with an error and never reads out of bounds.
namespace psd
{

// What a layer record stands for. Photoshop stores a layer group as a
// "bounding section divider" record below the group's layers (GroupEnd) and a
// folder record above them that carries the group's name (GroupStart).
enum class LayerKind
{
    Normal,
    GroupStart,
    GroupEnd,
};

struct Layer
{
    LayerKind mKind = LayerKind::Normal;
    // The layer's name as UTF-8 bytes, cut at the first NUL. The Unicode name
    // ('luni') is used when the record has a valid one, else the record's
    // Pascal string, whose bytes are passed on unchanged.
    std::string mName;
    // Rectangle in document pixels; left and top may be negative or lie
    // outside the document.
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mOpacity = 255; // 0 (transparent) to 255 (opaque)
    // mWidth * mHeight values 0xAARRGGBB, row by row from the top. A layer
    // without a transparency channel is opaque (alpha 255).
    std::vector<uint32_t> mPixels;
};

struct Document
{
    int mWidth = 0;
    int mHeight = 0;
    // Every layer record in file order: the bottom-most layer first.
    std::vector<Layer> mLayers;
    // Why the last Open or Parse failed; empty after success.
    std::string mError;
};

// Limits beyond which a document is refused.
constexpr int kMaxDocumentSide = 30000;      // the format's own limit
constexpr int kMaxLayerSide = 300000;        // layers may reach outside the document
constexpr int64_t kMaxLayerPixels = 1 << 28; // 1 GiB of decoded pixels per layer
constexpr int kMaxChannels = 56;

// Decodes a document held in memory. On failure out holds no layers, a zero
// size and the reason in mError.
bool Parse(const uint8_t* data, size_t size, Document& out);

// Reads the file at path (UTF-8) whole and decodes it like Parse.
bool Open(const std::string& path, Document& out);

} // namespace psd
