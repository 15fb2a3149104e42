#pragma once

// The board drawing on the OpenGL device in a real window on the X display
// (Xvfb with llvmpipe in CI): the window, the renderer, the fake game
// application over it and the board's fonts, frames read back from the back
// buffer and kept as PNG pictures in the build folder's artifacts directory.

#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tests/Helpers/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test
{

class DataRoot;
class RecordingBoard;

// The fonts of the board that the game's windows draw their texts in.
std::vector<const wchar_t*> BoardFonts();

class DisplayRig
{
public:
    // A canvas of width x height pixels whose design area starts at pixel
    // designLeft; frames draw in design coordinates.
    DisplayRig(int width, int height, int designLeft = 0)
        : mWidth(width), mHeight(height), mDesignLeft(designLeft)
    {
    }

    // What the test lacks here, so that it skips: the X display or, when it
    // runs on a data root, the generated data set copied into it. Null when
    // it can run.
    const char* Missing() const;
    const char* Missing(const DataRoot& data) const;
    // Opens the window named name, starts the renderer on it and makes the
    // fake game application over it. Fails the test when either fails.
    void Open(const wchar_t* name);
    // Loads the fonts on the renderer into the board. Fails the test when
    // one is missing or does not load.
    void LoadFonts(const std::vector<const wchar_t*>& names, RecordingBoard& board);
    // Drops the fonts, the engine's singletons and the renderer.
    void Close();

    // One frame over black of what draws does, read back (rows from the top).
    std::vector<uint32_t> DrawFrame(const std::function<void(render::Graphics&)>& draws);
    // The pixel at a point of the design area.
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        return pixels[size_t(int(y) * mWidth + int(x) + mDesignLeft)];
    }
    // Keeps a frame as artifacts/name.
    void Save(const std::vector<uint32_t>& pixels, const std::string& name) const;

    render::RenderDX9& Render() { return *mRender; }

private:
    int mWidth;
    int mHeight;
    int mDesignLeft;
    TempDir mUser;
    DisplayWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
    std::vector<resource::ResourceHandle<render::BMFont>> mFonts;
};

} // namespace test
