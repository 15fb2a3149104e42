/*
 * Builds the data root of a validator test on disk and runs one family of checks on it. Line files
 * and layer folders are also kept in memory: a test changes that copy, and Rewrite() or
 * RewriteLayers() writes the file again from it. Write(), EditFile(), Png() and Remove() touch
 * only the disk, so a later rewrite of the same path undoes what they did.
 */
#include "Tests/Tools/datacheck/DataRoot.h"

#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Platform/Audio/AudioClips.h"
#include "Tools/datacheck/DataSet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace datacheck_test
{

Layer Img(const std::string& name, int width, int height, int x, int y)
{
    return Layer{name, width, height, true, x, y, 0};
}

// No picture: the layer gets its line in layers.xml but no PNG.
Layer Rect(const std::string& name, int width, int height, int x, int y)
{
    return Layer{name, width, height, false, x, y, 0};
}

// The reference stays valid until the program ends, since a std::map does not move its elements
// when others are added.
const std::string& PngBytes(int width, int height)
{
    static std::map<std::pair<int, int>, std::string> cache;
    auto found = cache.find({width, height});
    if (found == cache.end())
    {
        const test::Picture picture{width, height,
                                    std::vector<uint32_t>(size_t(width * height), 0xFF80C0FFu)};
        found = cache.emplace(std::make_pair(width, height), test::DevilFile(picture, L".png"))
                    .first;
    }
    return found->second;
}

std::string WavBytes()
{
    const std::vector<uint8_t> bytes =
        audio_test::WavFile(audio_test::Tone(22050, 1, 2205, 440.0f), 1, 22050, 16);
    return std::string(bytes.begin(), bytes.end());
}

std::string OggBytes()
{
    std::string error;
    const std::vector<uint8_t> bytes =
        audio_test::OggVorbisFile(audio_test::Tone(22050, 1, 4410, 440.0f), 1, 22050, error);
    // A failed encoding fails the test with the encoder's message, but the function still returns
    // an empty string.
    EXPECT_FALSE(bytes.empty()) << error;
    return std::string(bytes.begin(), bytes.end());
}

void DataRoot::Lines(const std::string& path, const std::vector<std::string>& lines)
{
    mLines[path] = lines;
    Rewrite(path);
}

void DataRoot::Rewrite(const std::string& path)
{
    std::string text;
    // A path without stored lines gets an empty entry here, and so an empty file.
    for (const std::string& line : mLines[path])
    {
        text += line + "\n";
    }
    Write(path, text);
}

void DataRoot::EditLine(const std::string& path, int line, const std::string& from,
                        const std::string& to)
{
    std::vector<std::string>& lines = mLines[path];
    // A failed check leaves this function before anything is written, but the calling test goes
    // on.
    ASSERT_GE(line, 1);
    ASSERT_LE(size_t(line), lines.size()) << path;
    std::string& text = lines[size_t(line - 1)];
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << ":" << line << " has no " << from;
    text.replace(at, from.size(), to);
    Rewrite(path);
}

void DataRoot::Write(const std::string& path, const std::string& bytes)
{
    mDir.WriteFile(path, bytes);
}

void DataRoot::EditFile(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = mDir.ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " has no " << from;
    text.replace(at, from.size(), to);
    Write(path, text);
}

void DataRoot::Remove(const std::string& path)
{
    // The overload with an error code does not throw, so removing a file that does not exist
    // passes silently.
    std::error_code error;
    std::filesystem::remove(mDir.Path() / path, error);
}

void DataRoot::Png(const std::string& path, int width, int height)
{
    Write(path, PngBytes(width, height));
}

void DataRoot::Layers(const std::string& folder, const std::vector<Layer>& layers)
{
    mLayers[folder] = layers;
    RewriteLayers(folder);
}

void DataRoot::RewriteLayers(const std::string& folder)
{
    std::string text = "<Layers>\n";
    for (const Layer& layer : mLayers[folder])
    {
        text += "  <Layer name=\"" + layer.mName + "\" x=\"" + std::to_string(layer.mX) +
                "\" y=\"" + std::to_string(layer.mY) + "\" width=\"" +
                std::to_string(layer.mWidth) + "\" height=\"" + std::to_string(layer.mHeight) +
                "\" opacity=\"255\" ind=\"" + std::to_string(layer.mInd) + "\"/>\n";
        // Drawn at the layer's own size, so a changed size stays in step with layers.xml. A layer
        // that stops being a picture keeps its old PNG on disk until Remove() deletes it.
        if (layer.mPicture)
        {
            Png(folder + "/" + layer.mName + ".png", layer.mWidth, layer.mHeight);
        }
    }
    Write(folder + "/layers.xml", text + "</Layers>\n");
}

void DataRoot::RemoveLayer(const std::string& folder, const std::string& name)
{
    std::vector<Layer>& layers = mLayers[folder];
    // The layers after the removed one move up a line in layers.xml.
    std::erase_if(layers, [&](const Layer& layer) { return layer.mName == name; });
    Remove(folder + "/" + name + ".png");
    RewriteLayers(folder);
}

Layer& DataRoot::FindLayer(const std::string& folder, const std::string& name)
{
    for (Layer& layer : mLayers[folder])
    {
        if (layer.mName == name)
        {
            return layer;
        }
    }
    ADD_FAILURE() << folder << " has no layer " << name;
    // Gives the caller something to write to after the failure. A reference to a real layer holds
    // only until the folder's list changes.
    static Layer none;
    return none;
}

int DataRoot::LineOf(const std::string& folder, const std::string& name)
{
    const std::vector<Layer>& layers = mLayers[folder];
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (layers[i].mName == name)
        {
            return int(i) + 2;
        }
    }
    return 0;
}

datacheck::Report DataRoot::Run(Family family) const
{
    datacheck::Report report;
    // A new DataSet for each run, so it reads the files as they are now.
    datacheck::DataSet data(mDir.Path());
    family(data, report);
    return report;
}

std::string Row(const std::vector<std::string>& fields)
{
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        // An empty field keeps its separator: {"a", "", "c"} gives "a;;c".
        row += (i > 0 ? ";" : "") + fields[i];
    }
    return row;
}

} // namespace datacheck_test
