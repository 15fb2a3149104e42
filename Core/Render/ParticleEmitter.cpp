/*
 * Plays one particle effect and draws it through the quad batches. SetState and Update move it
 * between stopped, playing and finishing, and Draw shows particles only while it is not stopped
 * and the emitter is inside its interval. For each list the emitter builds, DrawList picks the
 * atlas and blend mode, fills vertices in runs, transforms them and sends them off. The graphics
 * context's colour tints every particle, and its blend mode is put back at the end.
 */
#include "Core/Render/ParticleEmitter.h"

#include "Core/Render/Color.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/QuadBatch.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/Particles/Emitter.h"

#include <algorithm>

namespace render
{

namespace
{

// Multiplies a packed 0xAARRGGBB colour by the context colour, channel by
// channel. A white context keeps the particle's colour exactly.
class ColorModulator
{
public:
    // The comparison with white is made once here, not for each particle.
    explicit ColorModulator(const Color& color)
        : mColor(color), mWhite(color == Color(1.0f, 1.0f, 1.0f, 1.0f))
    {
    }

    uint32_t operator()(uint32_t argb) const
    {
        if (mWhite)
        {
            return argb;
        }
        // A context colour of (1, 1, 1, 0.5) leaves red, green and blue alone and halves the
        // alpha.
        const Color particle(argb);
        return Color(particle.r * mColor.r, particle.g * mColor.g, particle.b * mColor.b,
                     particle.a * mColor.a)
            .ToARGB();
    }

private:
    Color mColor;
    bool mWhite;
};

// A null box means the caller does not want these bounds.
void ExtendBox(math::AABB* box, const SVertex2D* vertices, int count)
{
    if (box == nullptr)
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        box->Extend({vertices[i].x, vertices[i].y, vertices[i].z});
    }
}

} // namespace

// Without an emitter the count is set to 0 but the two boxes are left untouched;
// ParticleEmitter::Draw resets them itself.
PvResultEnum DrawParticlesParam::Draw(DrawParam* transform)
{
    if (mEmitter == nullptr)
    {
        if (mCountOut != nullptr)
        {
            *mCountOut = 0;
        }
        return PV_FAIL;
    }
    return mEmitter->Draw(mGraphics, transform, mCountOut, mBoundsBefore, mBoundsAfter);
}

ParticleEmitter::ParticleEmitter(std::unique_ptr<particles::Emitter> emitter,
                                 const std::string& textureFolder, bool hasStaticAtlases,
                                 int atlasBase)
    : mEmitter(std::move(emitter)), mTextureFolder(textureFolder),
      mHasStaticAtlases(hasStaticAtlases), mAtlasBase(atlasBase)
{
}

// Defined here, where particles::Emitter is a complete type, as the unique_ptr needs in order to
// delete it.
ParticleEmitter::~ParticleEmitter() = default;

// The play state is not handed over, so a copy of a playing emitter does not start out playing on
// that account. The atlas base is shared, and with it the atlases drawn from.
std::unique_ptr<ParticleEmitter> ParticleEmitter::Duplicate() const
{
    return std::make_unique<ParticleEmitter>(mEmitter->Duplicate(), mTextureFolder,
                                             mHasStaticAtlases, mAtlasBase);
}

// Rewinds only from the stopped state or from outside the interval, so going from playing to
// finishing carries on where the effect was. It relies on mState still holding the old state,
// which is why SetState assigns the new one last.
void ParticleEmitter::EnterInterval()
{
    if (mState == kParticleStopped || !mEmitter->InInterval())
    {
        mEmitter->JumpToIntervalStart();
    }
}

void ParticleEmitter::SetState(int state)
{
    // Asking for the current state again does nothing; in particular it does not restart a playing
    // effect.
    if (state == mState)
    {
        return;
    }
    switch (state)
    {
    case kParticleStopped:
        // A finishing effect keeps its particles: it only stops being updated
        // and drawn.
        if (mState != kParticleFinishing)
        {
            mEmitter->Stop();
        }
        break;
    case kParticlePlaying:
        // Left set by an earlier finishing state; it is cleared before the effect plays again.
        if (mEmitter->IsInterrupt())
        {
            mEmitter->SetInterrupt(false);
        }
        EnterInterval();
        break;
    case kParticleFinishing:
        EnterInterval();
        mEmitter->SetInterrupt(true);
        break;
    default:
        break;
    }
    mState = state;
}

// Returns 1 while the effect goes on and 0 in the call that ends it. An emitter neither playing
// nor finishing is not advanced, and its state is returned.
int ParticleEmitter::Update(double seconds)
{
    if (mState != kParticlePlaying && mState != kParticleFinishing)
    {
        return mState;
    }
    // In interpolation mode the elapsed time counts, 0.016 s becoming 16 ms. Otherwise each call
    // advances by the emitter's own step, whatever seconds says.
    const double milliseconds =
        mEmitter->IsInterpolationMode() ? seconds * 1000.0 : mEmitter->GetUpdateStep();
    if (mEmitter->Update(milliseconds))
    {
        return 1;
    }
    // The same rule as in SetState: an effect that was finishing is not stopped, so it keeps its
    // particles.
    if (mState == kParticlePlaying)
    {
        mEmitter->Stop();
    }
    mState = kParticleStopped;
    return 0;
}

// The emitter is flat: z is dropped here, and GetPosition returns it as 0.
void ParticleEmitter::SetPosition(const math::Point3& position, int mode)
{
    mEmitter->SetPositionMode(mode);
    mEmitter->SetPosition({position.x, position.y});
}

math::Point3 ParticleEmitter::GetPosition() const
{
    const particles::Point position = mEmitter->GetPosition();
    return {position.x, position.y, 0.0f};
}

void ParticleEmitter::SetDirection(float degrees)
{
    mEmitter->SetDirection(degrees);
}

// Any value other than the two explicit loop modes falls back to the effect's own setting.
void ParticleEmitter::SetLoopMode(int mode)
{
    mEmitter->SetLoopMode(mode == particles::kLoopForever || mode == particles::kLoopOnce
                              ? mode
                              : particles::kLoopAsAuthored);
}

PvResultEnum ParticleEmitter::Draw(Graphics* graphics, const DrawParam* transform, int* count,
                                   math::AABB* before, math::AABB* after)
{
    Attach(graphics);
    // The outputs are reset before the first return, so a failed draw does not leave values from
    // an earlier call in them.
    if (before != nullptr)
    {
        before->Reset();
    }
    if (after != nullptr)
    {
        after->Reset();
    }
    if (count != nullptr)
    {
        *count = 0;
    }
    if (mGraphics == nullptr)
    {
        return PV_FAIL;
    }
    ShaderTextured* shader = mGraphics->GetImageShader();
    if (shader == nullptr || shader->GetImpl() == nullptr)
    {
        return PV_FAIL;
    }
    SetShaderImpl(shader->GetImpl());
    SetShaderProjection(shader);
    // Remembered because DrawList changes the blend mode for each list.
    const int blendMode = mGraphics->GetState().mBlendMode;

    PvResultEnum result = PV_OK;
    int drawn = 0;
    if (mState != kParticleStopped && mEmitter->InInterval())
    {
        for (const particles::RenderedList& list : mEmitter->BuildRenderedLists())
        {
            // The first failure ends the loop, but drawn keeps the quads sent before it, and the
            // caller still gets that count.
            result = DrawList(shader, list, transform, before, after, &drawn);
            if (result != PV_OK)
            {
                break;
            }
        }
    }
    // Also after a failed draw, so that the context's next draws blend as set.
    mGraphics->SetBlendMode(blendMode);
    if (count != nullptr)
    {
        *count = drawn;
    }
    return result;
}

PvResultEnum ParticleEmitter::DrawList(ShaderTextured* shader, const particles::RenderedList& list,
                                       const DrawParam* transform, math::AABB* before,
                                       math::AABB* after, int* drawn)
{
    ParticleSystem* system = ParticleSystem::Peek();
    // List indices count from 0 within this effect: with a base of 10, index 2 is atlas 12 of the
    // particle system.
    const Image* atlas =
        system != nullptr ? system->GetAtlas(mAtlasBase + list.atlasIndex) : nullptr;
    if (atlas == nullptr || atlas->GetTexture() == nullptr)
    {
        // Logged by the particle system; the other lists still draw.
        return PV_OK;
    }
    mGraphics->SetBlendMode(list.intense ? kBlendAdditive : kBlendAlpha);
    shader->SetTexture(atlas->GetTexture());

    const VertexFormat* format = &SVertex2D::GetFormat();
    const ColorModulator modulate(mGraphics->mColor);
    constexpr uint32_t kSpecular = 0xFFFFFFFFu;
    const particles::ParticleQuad* quads = list.quads.data();
    const int total = int(list.quads.size());
    // Runs of quads small enough to fit any cache buffer; runs that follow
    // each other in the buffers merge into one draw call.
    for (int first = 0; first < total; first += QuadBatch::kMaxQuads)
    {
        // The last run takes what is left: a total of 2 * kMaxQuads + 5 gives two full runs and
        // one of 5.
        const int runLength = std::min(QuadBatch::kMaxQuads, total - first);
        QuadBatch batch;
        if (PvResultEnum result = batch.Reserve(*mRender, runLength); result != PV_OK)
        {
            return result;
        }
        SVertex2D* vertices = batch.GetVertices();
        for (int i = 0; i < runLength; ++i)
        {
            const particles::ParticleQuad& quad = quads[first + i];
            const uint32_t diffuse = modulate(quad.color);
            SVertex2D* corner = vertices + i * 4;
            for (int c = 0; c < 4; ++c)
            {
                const particles::ParticleCorner& from = quad.corners[c];
                // The texture coordinates are still the emitter's own here; MapTexCoords below
                // converts them for the atlas texture.
                corner[c] = {from.x, from.y, 0.0f, 1.0f, diffuse, kSpecular, from.u, from.v};
            }
        }

        const int vertexCount = batch.GetVertexCount();
        if (PvResultEnum result = atlas->MapTexCoords(vertices, vertexCount, 0, format);
            result != PV_OK)
        {
            return result;
        }
        // The order of the steps defines the boxes: before holds the emitter's own coordinates,
        // after those with transform applied. Neither includes the world transform or the pixel
        // offset that follow. Without a transform, both are extended by the same points.
        ExtendBox(before, vertices, vertexCount);
        if (transform != nullptr)
        {
            if (PvResultEnum result = transform->Apply(vertices, format, vertexCount);
                result != PV_OK)
            {
                return result;
            }
        }
        ExtendBox(after, vertices, vertexCount);
        if (PvResultEnum result = ApplyWorldTransform(vertices, format, vertexCount);
            result != PV_OK)
        {
            return result;
        }
        // Comes after both transforms, which would otherwise scale or rotate the offset along with
        // the vertices.
        OffsetToPixelCenters(vertices, format, vertexCount);
        // The vertices must be final by now, as the batch's buffers are applied and drawn from
        // here on.
        if (PvResultEnum result = batch.ApplyBuffers(*this); result != PV_OK)
        {
            return result;
        }
        if (PvResultEnum result = batch.Draw(*mRender); result != PV_OK)
        {
            return result;
        }
        *drawn += runLength;
    }
    return PV_OK;
}

} // namespace render
