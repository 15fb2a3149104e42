/*
 * Turns the renderer's state changes and draws into opcodes and operands in the command stream.
 * ApplyRenderState and SetTarget only edit the pending state and mark it dirty. A draw that cannot
 * extend the held one first writes that one out, then lets FlushState record how pending differs
 * from applied, and is then held itself so that later draws can still join it. Clear writes the
 * held draw before itself, which keeps the stream in call order. After a failure,
 * ForgetDeviceState makes the next flush send the state again.
 */
#include "Core/Render/Render.h"

#include "Core/Render/Buffer.h"
#include "Core/Render/ShaderImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace render
{

namespace
{

// Truncates toward zero; values outside int and NaN are clamped.
int TruncateToInt(float value)
{
    // std::clamp would hand a NaN straight through, because every comparison with it is false, and
    // converting NaN to int is undefined.
    if (std::isnan(value))
    {
        return 0;
    }
    // Clamped as double because float cannot hold 2147483647: it rounds up to 2147483648, which no
    // longer fits an int.
    const double clamped = std::clamp(double(value), double(std::numeric_limits<int>::min()),
                                      double(std::numeric_limits<int>::max()));
    return int(clamped);
}

bool SameRect(const float a[4], const float b[4])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// A size that comes out negative (a rectangle given right to left, or a
// mirroring target) is an empty clip: devices refuse a rectangle whose right
// edge lies left of its left edge. The size is also kept so that x + width
// and y + height stay within int.
int ClipSize(int origin, int size)
{
    // 64-bit because a negative origin makes the room larger than an int: origin -10 gives
    // 2147483657. The room is never negative, so the clamp bounds stay in order. A size of -20
    // becomes 0.
    const int64_t room = int64_t(std::numeric_limits<int>::max()) - origin;
    return int(std::clamp<int64_t>(size, 0, room));
}

} // namespace

PvResultEnum Render::TransformRect(const float rect[4], int out[4])
{
    // The offset moves only the corner, never the size. With scale 2 and offset 10, the rectangle
    // 5, 5, 20, 20 becomes 20, 20, 40, 40. The corner comes first because ClipSize needs it.
    const TargetRecord& target = mPending.mTarget;
    out[0] = TruncateToInt(rect[0] * target.mScaleX + target.mOffsetX);
    out[1] = TruncateToInt(rect[1] * target.mScaleY + target.mOffsetY);
    out[2] = ClipSize(out[0], TruncateToInt(rect[2] * target.mScaleX));
    out[3] = ClipSize(out[1], TruncateToInt(rect[3] * target.mScaleY));
    return PV_OK;
}

void Render::ResetStateCache()
{
    // Applied and pending get the same values, so a later flush finds only what was changed after
    // this point.
    RenderState reset;
    reset.mTarget = GetBackBufferTarget();
    mApplied = reset;
    mPending = reset;
    // The device's rectangle is whatever its target left there.
    mAppliedScissorRectKnown = false;
}

// A drawing context that sets a target of its own (to clear it) leaves the
// last applied record out of date: the next draw of any record compares it
// again, so that it goes to its own target.
void Render::SetTarget(const TargetRecord& target)
{
    // Targets are told apart by texture alone; scale and offset are taken over only together with
    // a different texture.
    if (target.mTexture != mPending.mTarget.mTexture)
    {
        mPending.mTarget = target;
        mDirty = true;
        mLastAppliedState = nullptr;
    }
}

void Render::ForgetDeviceState()
{
    // mApplied keeps its old values, which no longer count: mDeviceStateUnknown makes FlushState
    // record items even where they compare equal. mDirty is needed as well, since FlushState skips
    // its state block without it.
    for (ShaderImpl* impl : mShaderImpls)
    {
        impl->SetAllChanged();
    }
    mLastAppliedState = nullptr;
    mRecordedTargetKnown = false;
    mDeviceStateUnknown = true;
    mDirty = true;
}

void Render::AbandonFrame()
{
    if (mInFrame)
    {
        EndFrame();
    }
    // Dropped after EndFrame, so that anything still held or recorded by then goes too.
    mPendingDraw = PendingDraw();
    mCommandBuffer.Seek(0, 0);
    ForgetDeviceState();
}

PvResultEnum Render::ApplyRenderState(const RenderState* state, bool force)
{
    if (state == nullptr)
    {
        return PV_FAIL;
    }
    // Records are compared by address. A caller that changed a record in place since it was last
    // applied must pass force, or the change goes unnoticed.
    if (state == mLastAppliedState && !force)
    {
        return PV_OK;
    }
    mLastAppliedState = state;
    // Marks the state dirty only on a real difference, so two records with equal contents still
    // let their draws merge.
    auto take = [this](auto& pending, const auto& wanted)
    {
        if (pending != wanted)
        {
            pending = wanted;
            mDirty = true;
        }
    };
    if (state->mTarget.mTexture != mPending.mTarget.mTexture)
    {
        mPending.mTarget = state->mTarget;
        mDirty = true;
    }
    take(mPending.mShaderImpl, state->mShaderImpl);
    take(mPending.mVertexBuffer, state->mVertexBuffer);
    take(mPending.mIndexBuffer, state->mIndexBuffer);
    take(mPending.mBlendMode, state->mBlendMode);
    take(mPending.mScissorOn, state->mScissorOn);
    // The rectangle counts only while clipping is on. A record with clipping off may hold another
    // rectangle without breaking a run of merged draws.
    if (state->mScissorOn && !SameRect(mPending.mScissorRect, state->mScissorRect))
    {
        std::memcpy(mPending.mScissorRect, state->mScissorRect, sizeof(mPending.mScissorRect));
        mDirty = true;
    }
    take(mPending.mDepthTestOn, state->mDepthTestOn);
    if (state->mDepthTestOn)
    {
        take(mPending.mDepthWriteOn, state->mDepthWriteOn);
    }
    return PV_OK;
}

bool Render::TargetNeedsRecording() const
{
    // Compared with the target last written to the stream, not with mApplied, because Clear
    // records a target without touching mApplied.
    return !mRecordedTargetKnown || mPending.mTarget.mTexture != mRecordedTarget;
}

PvResultEnum Render::RecordTarget(Texture* target)
{
    const bool written = target != nullptr ? mCommandBuffer.WriteValue(uint32_t(kOpSetTarget)) &&
                                                 mCommandBuffer.WritePointer(target)
                                           : mCommandBuffer.WriteValue(uint32_t(kOpSetBackBuffer));
    mRecordedTarget = target;
    mRecordedTargetKnown = true;
    return written ? PV_OK : PV_FAIL;
}

PvResultEnum Render::Clear(unsigned flags, const Color& color, float z, uint32_t stencil)
{
    if (!mRecording)
    {
        return DoClear(flags, color, z, stencil);
    }
    // The held draw was issued before the clear, so it has to precede it in the stream.
    if (PvResultEnum result = FlushDraw(); result != PV_OK)
    {
        return result;
    }
    if (TargetNeedsRecording())
    {
        if (PvResultEnum result = RecordTarget(mPending.mTarget.mTexture); result != PV_OK)
        {
            return result;
        }
        // Only the target was recorded. The next draw must still run FlushState, which sees the
        // change against mApplied and resends what depends on the target.
        mDirty = true;
    }
    CommandBuffer& out = mCommandBuffer;
    const float values[5] = {color.r, color.g, color.b, color.a, z};
    const bool written = out.WriteValue(uint32_t(kOpClear)) && out.WriteValue(uint32_t(flags)) &&
                         out.WriteValue(values) && out.WriteValue(stencil);
    return written ? PV_OK : PV_FAIL;
}

PvResultEnum Render::FlushState()
{
    CommandBuffer& out = mCommandBuffer;
    bool written = true;
    if (mDirty)
    {
        if (TargetNeedsRecording())
        {
            written = RecordTarget(mPending.mTarget.mTexture) == PV_OK;
        }
        // Read before mApplied.mTarget is overwritten below. It can be true although nothing was
        // recorded just above, namely when Clear already recorded the new target.
        const bool targetChanged = mApplied.mTarget.mTexture != mPending.mTarget.mTexture;
        const bool unknown = mDeviceStateUnknown;
        const bool forced = (targetChanged && mTargetChangeResetsState) || unknown;
        const bool forcedScissor = targetChanged && mTargetChangeResetsScissor;
        if (forced || forcedScissor)
        {
            // The device sets its rectangle to the whole new target; the
            // next clip sends its own even when scissoring is off now.
            mAppliedScissorRectKnown = false;
        }
        mApplied.mTarget = mPending.mTarget;

        if (mPending.mShaderImpl != mApplied.mShaderImpl || forced)
        {
            written = written && out.WriteValue(uint32_t(kOpSetShader)) &&
                      out.WritePointer(mPending.mShaderImpl);
            // The old shader is unbound before the new one is bound. A forced flush with an
            // unchanged shader calls both on the same object.
            if (mApplied.mShaderImpl != nullptr)
            {
                mApplied.mShaderImpl->OnUnbind();
            }
            if (mPending.mShaderImpl != nullptr)
            {
                mPending.mShaderImpl->OnBind();
            }
            mApplied.mShaderImpl = mPending.mShaderImpl;
        }
        if (mPending.mVertexBuffer != mApplied.mVertexBuffer || forced)
        {
            VertexBufferImpl* buffer = mPending.mVertexBuffer;
            // The format goes out ahead of its buffer, and only when it differs: switching between
            // two buffers of one format records just the buffer. With no buffer applied before, or
            // the device state unknown, it is always sent.
            if (buffer != nullptr &&
                (unknown || mApplied.mVertexBuffer == nullptr ||
                 mApplied.mVertexBuffer->GetFormatId() != buffer->GetFormatId()))
            {
                written = written && out.WriteValue(uint32_t(kOpSetVertexFormat)) &&
                          out.WriteValue(int32_t(buffer->GetFormatId()));
            }
            written =
                written && out.WriteValue(uint32_t(kOpSetVertexBuffer)) && out.WritePointer(buffer);
            mApplied.mVertexBuffer = buffer;
        }
        if (mPending.mIndexBuffer != mApplied.mIndexBuffer || forced)
        {
            written = written && out.WriteValue(uint32_t(kOpSetIndexBuffer)) &&
                      out.WritePointer(mPending.mIndexBuffer);
            mApplied.mIndexBuffer = mPending.mIndexBuffer;
        }
        if (mPending.mBlendMode != mApplied.mBlendMode || forced)
        {
            written = written && out.WriteValue(uint32_t(kOpSetBlendMode)) &&
                      out.WriteValue(int32_t(mPending.mBlendMode));
            mApplied.mBlendMode = mPending.mBlendMode;
        }
        if (mPending.mScissorOn != mApplied.mScissorOn || forced || forcedScissor)
        {
            written = written && out.WriteValue(uint32_t(kOpEnableScissor)) &&
                      out.WriteValue(uint8_t(mPending.mScissorOn ? 1 : 0));
            mApplied.mScissorOn = mPending.mScissorOn;
        }
        // Compared and remembered in design units; only the recorded copy is converted to target
        // pixels. While clipping is off nothing is sent, and the rectangle waits until clipping is
        // turned on.
        if (mPending.mScissorOn && (!mAppliedScissorRectKnown ||
                                    !SameRect(mPending.mScissorRect, mApplied.mScissorRect)))
        {
            int32_t rect[4] = {};
            TransformRect(mPending.mScissorRect, rect);
            written =
                written && out.WriteValue(uint32_t(kOpSetScissorRect)) && out.WriteValue(rect);
            std::memcpy(mApplied.mScissorRect, mPending.mScissorRect,
                        sizeof(mApplied.mScissorRect));
            mAppliedScissorRectKnown = true;
        }
        if (mPending.mDepthTestOn != mApplied.mDepthTestOn || forced ||
            (mPending.mDepthTestOn && mPending.mDepthWriteOn != mApplied.mDepthWriteOn))
        {
            written = written && out.WriteValue(uint32_t(kOpSetDepthState)) &&
                      out.WriteValue(uint8_t(mPending.mDepthTestOn ? 1 : 0));
            // The write flag follows only when the test is on, so this opcode has one or two
            // operand bytes and playback must look at the first to know which.
            if (mPending.mDepthTestOn)
            {
                written = written && out.WriteValue(uint8_t(mPending.mDepthWriteOn ? 1 : 0));
                mApplied.mDepthWriteOn = mPending.mDepthWriteOn;
            }
            mApplied.mDepthTestOn = mPending.mDepthTestOn;
        }
        mDirty = false;
        mDeviceStateUnknown = false;
    }
    // Stands outside the dirty block because changed variables do not set mDirty. It comes last so
    // that the shader they belong to is already set in the stream.
    if (ShaderVariablesDirty())
    {
        written = written && out.WriteValue(uint32_t(kOpShaderVariables)) &&
                  out.WritePointer(mPending.mShaderImpl) &&
                  mPending.mShaderImpl->WriteChangedVariables(out) == PV_OK;
    }
    return written ? PV_OK : PV_FAIL;
}

PvResultEnum Render::Draw(int primitive, int firstVertex, int primitiveCount)
{
    if (!mRecording)
    {
        return DoDraw(primitive, firstVertex, primitiveCount);
    }
    // A triangle list with first vertex 0 and 2 primitives ends at vertex 6, so a draw starting at
    // 6 with 3 primitives makes the held draw 5 primitives long.
    if (ExtendPendingDraw(false, primitive, firstVertex, primitiveCount, 0, 0))
    {
        return PV_OK;
    }
    return RecordDraw(false, primitive, firstVertex, primitiveCount, 0, 0);
}

PvResultEnum Render::RecordDraw(bool indexed, int primitive, int first, int count, int lowest,
                                int range)
{
    if (count < 0)
    {
        return PV_FAIL;
    }
    const bool stateChanged = mDirty || ShaderVariablesDirty();
    // The held draw must be written before the new state, or it would play back with state set
    // after it was issued.
    if (PvResultEnum result = FlushDraw(); result != PV_OK)
    {
        return result;
    }
    if (stateChanged)
    {
        if (PvResultEnum result = FlushState(); result != PV_OK)
        {
            return result;
        }
    }
    // Held rather than written, so the next draw can extend it. A count of 0 is accepted here, but
    // it is never extended and FlushDraw drops it.
    mPendingDraw = PendingDraw{indexed, primitive, first, count, lowest, range};
    return PV_OK;
}

PvResultEnum Render::FlushDraw()
{
    // Cleared before writing, so a failed write does not leave the draw to be recorded a second
    // time.
    const PendingDraw draw = mPendingDraw;
    mPendingDraw = PendingDraw();
    if (draw.mCount == 0)
    {
        return PV_OK;
    }
    CommandBuffer& out = mCommandBuffer;
    bool written = false;
    if (draw.mIndexed)
    {
        // Taken from the applied buffer, because the pending state may already name the buffer of
        // the next draw.
        const int indexSize =
            mApplied.mIndexBuffer != nullptr ? mApplied.mIndexBuffer->GetIndexSize() : 0;
        const int32_t operands[6] = {draw.mPrimitive, indexSize,    draw.mFirst,
                                     draw.mCount,     draw.mLowest, draw.mRange};
        written = out.WriteValue(uint32_t(kOpDrawIndexed)) && out.WriteValue(operands);
    }
    else
    {
        const int32_t operands[3] = {draw.mPrimitive, draw.mFirst, draw.mCount};
        written = out.WriteValue(uint32_t(kOpDraw)) && out.WriteValue(operands);
    }
    return written ? PV_OK : PV_FAIL;
}

} // namespace render
