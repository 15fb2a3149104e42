// SDL2's own renderer as sprite_bench runs it: the opengl driver with
// batching on, one SDL_RenderCopyF per sprite, no vertical synchronisation.

#include "Tools/bench/sprite_scene.h"

#include <SDL.h>

namespace spritebench
{

namespace
{

// Owns the window, renderer and texture. Run needs a Start that returned true; the destructor
// copes with a Start that stopped at any step, as it tests each pointer.
class SdlProgram
{
public:
    ~SdlProgram()
    {
        // Destroying a renderer also frees its textures, so the texture has to go first.
        if (mTexture != nullptr)
        {
            SDL_DestroyTexture(mTexture);
        }
        if (mRenderer != nullptr)
        {
            SDL_DestroyRenderer(mRenderer);
        }
        if (mWindow != nullptr)
        {
            SDL_DestroyWindow(mWindow);
        }
        SDL_Quit();
    }

    bool Start()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            return false;
        }
        // SDL reads these hints when it creates the renderer, so they are set before that.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        mWindow = SDL_CreateWindow("sprite_bench SDL", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
        if (mWindow == nullptr)
        {
            return false;
        }
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        if (mRenderer == nullptr)
        {
            return false;
        }
        SDL_RendererInfo info;
        // The driver hint is only a wish, and SDL may fall back to another driver. Refusing to run
        // then keeps figures of a different driver out of the comparison.
        if (SDL_GetRendererInfo(mRenderer, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0)
        {
            return false;
        }
        const std::vector<uint32_t> atlas = MakeAtlas();
        // ARGB8888 names a packed 32-bit word, so the atlas words fit unchanged; a row is 256 * 4
        // = 1024 bytes.
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kAtlasSize, kAtlasSize);
        return mTexture != nullptr &&
               SDL_UpdateTexture(mTexture, nullptr, atlas.data(), kAtlasSize * 4) == 0 &&
               SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND) == 0;
    }

    bool Run(const Sprites& sprites, double seconds, Measure* out)
    {
        const int size = sprites.mSize;
        *out = Time(seconds,
                    [&](int frame)
                    {
                        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
                        SDL_RenderClear(mRenderer);
                        for (size_t i = 0; i < sprites.Count(); ++i)
                        {
                            // The source positions are whole numbers held as floats, so the casts
                            // lose nothing. The destination stays fractional, as in the GL
                            // program.
                            const SDL_Rect source{int(sprites.mSourceX[i]),
                                                  int(sprites.mSourceY[i]), size, size};
                            const SDL_FRect dest{sprites.X(i, frame), sprites.Y(i, frame),
                                                 float(size), float(size)};
                            // With batching on this mostly queues the copy; SDL_RenderPresent
                            // flushes the queue, so the present belongs inside the timed frame.
                            SDL_RenderCopyF(mRenderer, mTexture, &source, &dest);
                        }
                        SDL_RenderPresent(mRenderer);
                    });
        return true;
    }

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
};

} // namespace

bool RunSdlRenderer(const Sprites& sprites, double seconds, Measure* out)
{
    // The short circuit leaves *out untouched when Start fails.
    SdlProgram program;
    return program.Start() && program.Run(sprites, seconds, out);
}

} // namespace spritebench
