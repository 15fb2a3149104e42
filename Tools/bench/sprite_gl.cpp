// The one-draw bound of sprite_bench: a plain OpenGL 3.3 program that writes
// the engine's 32-byte vertices (x, y, z, w, diffuse, specular, u, v; 4 per
// sprite) into one mapped vertex buffer per frame and draws them all with one
// glDrawElements over a static index buffer.

#include "Tools/bench/sprite_scene.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace spritebench
{

namespace
{

// One corner of a sprite as it lies in the mapped buffer. Attributes 0, 1 and 2 read the position,
// diffuse and u, v; specular is written as 0 and no attribute reads it, so it only adds its 4
// bytes to each vertex. The stride and the buffer size both come from sizeof, so a changed field
// also needs the pointers in MakeBuffers looked at.
struct BoundVertex
{
    float x, y, z, w;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(BoundVertex) == 32);

// The three locations must match the attribute numbers in MakeBuffers, because nothing looks them
// up by name.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main()
{
    gl_Position = uProjection * aPosition;
    vColor = aColor;
    vUv = aUv;
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, vUv) * vColor;
}
)";

// Needs a current context. Returns 0 when the source does not compile, which MakeProgram takes as
// failure.
GLuint Compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

class GlProgram
{
public:
    // Also runs after a Start that stopped half way. GL ignores the name 0 in its delete calls, so
    // objects not yet made do no harm. The GL objects go while their context still exists, and the
    // context goes before its window.
    ~GlProgram()
    {
        if (mContext != nullptr)
        {
            glDeleteBuffers(1, &mIndices);
            glDeleteBuffers(1, &mVertices);
            glDeleteVertexArrays(1, &mArray);
            glDeleteTextures(1, &mTexture);
            glDeleteProgram(mProgram);
            SDL_GL_DeleteContext(mContext);
        }
        if (mWindow != nullptr)
        {
            SDL_DestroyWindow(mWindow);
        }
        SDL_Quit();
    }

    // Makes window, context, program, texture and buffers in that order and stops at the first
    // failure. Whatever it binds stays bound, and Run relies on that: it binds nothing itself.
    bool Start(size_t maxSprites)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            return false;
        }
        // SDL picks the window's pixel format from these attributes, so they must be set before
        // the window is created.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mWindow = SDL_CreateWindow("sprite_bench GL", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        if (mWindow == nullptr)
        {
            return false;
        }
        mContext = SDL_GL_CreateContext(mWindow);
        if (mContext == nullptr)
        {
            return false;
        }
        // Without this the display's refresh rate could cap the measured frame rate.
        SDL_GL_SetSwapInterval(0);
        return MakeProgram() && MakeTexture() && MakeBuffers(std::max<size_t>(maxSprites, 1));
    }

    // Needs a Start that succeeded with at least sprites.Count() sprites, since the mapped range
    // must fit the buffer made there.
    bool Run(const Sprites& sprites, double seconds, Measure* out)
    {
        const float size = float(sprites.mSize);
        const GLsizeiptr bytes = GLsizeiptr(sprites.Count()) * 4 * sizeof(BoundVertex);
        *out = Time(seconds,
                    [&](int frame)
                    {
                        glClear(GL_COLOR_BUFFER_BIT);
                        // Mapping a range of length 0 is a GL error, so an empty scene is only
                        // cleared and presented, and still counts as a frame.
                        if (sprites.Count() == 0)
                        {
                            SDL_GL_SwapWindow(mWindow);
                            return;
                        }
                        // Invalidating lets the driver hand out new storage instead of waiting for
                        // the last frame's draw to finish with the old one. The old contents are
                        // lost, so every vertex that is drawn has to be written again.
                        auto* v = static_cast<BoundVertex*>(
                            glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes,
                                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
                        for (size_t i = 0; i < sprites.Count(); ++i, v += 4)
                        {
                            const float l = sprites.X(i, frame);
                            const float t = sprites.Y(i, frame);
                            const float u0 = sprites.mSourceX[i] / kAtlasSize;
                            const float v0 = sprites.mSourceY[i] / kAtlasSize;
                            // A 16 pixel sprite with source x 72 gets u from 72 / 256 = 0.28125 to
                            // 88 / 256 = 0.34375.
                            const float u1 = u0 + size / kAtlasSize;
                            const float v1 = v0 + size / kAtlasSize;
                            // Corners run top left, top right, bottom right, bottom left, the
                            // order the index buffer expects.
                            v[0] = {l, t, 0, 1, 0xFFFFFFFFu, 0, u0, v0};
                            v[1] = {l + size, t, 0, 1, 0xFFFFFFFFu, 0, u1, v0};
                            v[2] = {l + size, t + size, 0, 1, 0xFFFFFFFFu, 0, u1, v1};
                            v[3] = {l, t + size, 0, 1, 0xFFFFFFFFu, 0, u0, v1};
                        }
                        // GL refuses to draw from a buffer that is still mapped this way, so the
                        // unmap comes before the draw.
                        glUnmapBuffer(GL_ARRAY_BUFFER);
                        glDrawElements(GL_TRIANGLES, GLsizei(sprites.Count() * 6), GL_UNSIGNED_INT,
                                       nullptr);
                        SDL_GL_SwapWindow(mWindow);
                    });
        return true;
    }

private:
    bool MakeProgram()
    {
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
        if (vertex == 0 || fragment == 0)
        {
            return false;
        }
        mProgram = glCreateProgram();
        glAttachShader(mProgram, vertex);
        glAttachShader(mProgram, fragment);
        glLinkProgram(mProgram);
        // An attached shader is only marked for deletion here; it goes when the program is
        // deleted.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        // glUniform calls act on the program in use, so this must come before them.
        glUseProgram(mProgram);
        // Design pixels with y down to clip space (column-major).
        const float projection[16] = {
            2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        // x = 0 becomes -1 and x = 1366 becomes 1; y = 0 becomes 1, the top, and y = 768 becomes
        // -1.
        glUniformMatrix4fv(glGetUniformLocation(mProgram, "uProjection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(mProgram, "uTexture"), 0);
        return true;
    }

    bool MakeTexture()
    {
        const std::vector<uint32_t> atlas = MakeAtlas();
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        // This format and type pair reads each 32-bit word as 0xAARRGGBB, the way MakeAtlas packs
        // it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, atlas.data());
        // The default minifying filter wants mipmaps; with level 0 alone the texture would be
        // incomplete and not sample the atlas.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return true;
    }

    bool MakeBuffers(size_t maxSprites)
    {
        glGenVertexArrays(1, &mArray);
        // Bound first because the array object records the attribute pointers and the element
        // buffer set below.
        glBindVertexArray(mArray);
        glGenBuffers(1, &mVertices);
        glBindBuffer(GL_ARRAY_BUFFER, mVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(maxSprites) * 4 * sizeof(BoundVertex), nullptr,
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BoundVertex), nullptr);
        glEnableVertexAttribArray(1);
        // The size GL_BGRA swaps red and blue back, as a little-endian 0xAARRGGBB word lies in
        // memory as B, G, R, A.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BoundVertex),
                              reinterpret_cast<void*>(offsetof(BoundVertex, diffuse)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BoundVertex),
                              reinterpret_cast<void*>(offsetof(BoundVertex, u)));
        std::vector<uint32_t> indices(maxSprites * 6);
        for (uint32_t quad = 0; quad < uint32_t(maxSprites); ++quad)
        {
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 owns vertices 8
            // to 11 and gets 8, 9, 10, 8, 10, 11. Indices are 32 bits wide because 16 bits end at
            // 16384 sprites.
            const uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i)
            {
                indices[quad * 6 + uint32_t(i)] = quad * 4 + corners[i];
            }
        }
        glGenBuffers(1, &mIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        // Nothing reads the error state earlier, so this also reports errors raised in MakeProgram
        // and MakeTexture.
        return glGetError() == GL_NO_ERROR;
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    GLuint mProgram = 0;
    GLuint mTexture = 0;
    GLuint mArray = 0;
    GLuint mVertices = 0;
    GLuint mIndices = 0;
};

} // namespace

bool RunOneDrawGl(const Sprites& sprites, double seconds, Measure* out)
{
    // On a failed start Run is skipped and *out keeps its old value.
    GlProgram program;
    return program.Start(sprites.Count()) && program.Run(sprites, seconds, out);
}

} // namespace spritebench
