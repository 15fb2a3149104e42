#pragma once

// Small data roots for the validator's tests, written into a TempDir: text
// files kept as lines (so that a test edits one line), layer folders kept as
// lists of layers (so that a test adds, removes or resizes one) and the
// pictures, fonts and sounds they need.

#include "Tests/Helpers/TempDir.h"
#include "Tools/datacheck/Report.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace datacheck
{
class DataSet;
}

namespace datacheck_test
{

// A layer of a layers.xml: a picture of its size, or only a rectangle.
struct Layer
{
    std::string mName;
    int mWidth = 4;
    int mHeight = 4;
    bool mPicture = true;
    int mX = 0;
    int mY = 0;
    int mInd = 0;
};

Layer Img(const std::string& name, int width = 4, int height = 4, int x = 0, int y = 0);
Layer Rect(const std::string& name, int width = 10, int height = 10, int x = 0, int y = 0);

// A PNG of that size (cached: tests write many equal pictures).
const std::string& PngBytes(int width, int height);
// A short tone as a WAV file and as an Ogg Vorbis file.
std::string WavBytes();
std::string OggBytes();

using Family = void (*)(datacheck::DataSet&, datacheck::Report&);

class DataRoot
{
public:
    const test::TempDir& Dir() const { return mDir; }

    // A text file of lines, each ended by LF.
    void Lines(const std::string& path, const std::vector<std::string>& lines);
    std::vector<std::string>& LinesOf(const std::string& path) { return mLines[path]; }
    // Writes the lines of path again after a test changed them.
    void Rewrite(const std::string& path);
    // Replaces the first occurrence of from in line (1-based) of path.
    void EditLine(const std::string& path, int line, const std::string& from,
                  const std::string& to);
    void Write(const std::string& path, const std::string& bytes);
    // Replaces the first occurrence of from in a file written as bytes.
    void EditFile(const std::string& path, const std::string& from, const std::string& to);
    void Remove(const std::string& path);
    void Png(const std::string& path, int width, int height);

    // layers.xml (one Layer per line from line 2) and a PNG per picture.
    void Layers(const std::string& folder, const std::vector<Layer>& layers);
    std::vector<Layer>& LayersOf(const std::string& folder) { return mLayers[folder]; }
    // Writes the folder again: layers.xml and the pictures of its layers.
    void RewriteLayers(const std::string& folder);
    void RemoveLayer(const std::string& folder, const std::string& name);
    Layer& FindLayer(const std::string& folder, const std::string& name);
    // The line of the layer in the folder's layers.xml.
    int LineOf(const std::string& folder, const std::string& name);

    // Runs one family of checks on the root.
    datacheck::Report Run(Family family) const;

private:
    test::TempDir mDir;
    std::map<std::string, std::vector<std::string>> mLines;
    std::map<std::string, std::vector<Layer>> mLayers;
};

// "a;b;c" from fields.
std::string Row(const std::vector<std::string>& fields);

} // namespace datacheck_test
