/*
 * Turns an animation described in memory into the bytes of an animation file. Build writes the
 * header and then each object with its envelopes. The order of the writes is the file's layout, so
 * it must not change on its own.
 */
#include "Tests/Helpers/AnimWriter.h"

namespace test
{

namespace
{
// An overridden key count changes only the number written, while the keys that follow are still
// the real ones.
void WriteEnvelope(FieldWriter& out, const AnimWriter::Envelope& envelope)
{
    out.U32(envelope.mKeyCount.value_or(uint32_t(envelope.mKeys.size())));
    out.I32(envelope.mPre);
    out.I32(envelope.mPost);
    for (const AnimWriter::Key& key : envelope.mKeys)
    {
        out.F32(key.mValue);
        out.F32(key.mTime);
        out.U32(key.mShape);
        for (float param : key.mParams)
        {
            out.F32(param);
        }
        out.F32(0.0f);
        out.F32(0.0f);
    }
}
} // namespace

AnimWriter::Envelope AnimWriter::Constant(float value)
{
    Envelope envelope;
    envelope.mKeys.push_back(Key{value, 0.0f, 3, {}});
    return envelope;
}

AnimWriter::Object AnimWriter::Still(const std::string& name)
{
    Object object;
    object.mName = name;
    // Envelopes 6 to 8 are the scale; the others stay without keys and are written with a count of
    // 0.
    for (int scale = 6; scale < 9; ++scale)
    {
        object.mEnvelopes[scale] = Constant(1.0f);
    }
    return object;
}

FieldWriter AnimWriter::Build() const
{
    FieldWriter out;
    out.String(mName, mNameLength.value_or(uint32_t(mName.size())));
    out.F32(mStart);
    out.F32(mEnd);
    out.U32(mObjectCount.value_or(uint32_t(mObjects.size())));
    for (const Object& object : mObjects)
    {
        out.String(object.mName);
        out.String(object.mLibrary);
        out.String(object.mMesh);
        out.U32(object.mParent);
        out.U32(object.mFlags[0]);
        out.U32(object.mFlags[1]);
        out.U32(object.mHasColor);
        // Any value other than 1 is written as it stands, but no colour envelopes follow it.
        if (object.mHasColor == 1)
        {
            for (const Envelope& envelope : object.mColors)
            {
                WriteEnvelope(out, envelope);
            }
        }
        for (const Envelope& envelope : object.mEnvelopes)
        {
            WriteEnvelope(out, envelope);
        }
    }
    return out;
}

} // namespace test
