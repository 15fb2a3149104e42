/*
 * Holds a shader's variables and carries their values through the command stream.
 * WriteChangedVariables records a count and then index and value pairs; ReadVariables takes them
 * back in the same order and lets each variable pass its value to the back end. The position in
 * mVariables is the key both sides share, so variables are only ever appended.
 */
#include "Core/Render/ShaderImpl.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/Render.h"

namespace render
{

namespace
{

// Variable indices and counts are single bytes in the stream.
constexpr size_t kMaxVariables = 255;

} // namespace

void ShaderVariable::SetChanged(bool changed)
{
    mChanged = changed;
    mOwner->SetDirty();
}

ShaderImpl::ShaderImpl(Render* render) : mRender(render)
{
    if (mRender != nullptr)
    {
        mRender->RegisterShaderImpl(this);
    }
}

ShaderImpl::~ShaderImpl()
{
    if (mRender != nullptr)
    {
        mRender->UnregisterShaderImpl(this);
    }
}

void ShaderImpl::OnResetDevice()
{
    SetAllChanged();
}

void ShaderImpl::OnUnbind()
{
    SetAllChanged();
}

void ShaderImpl::SetAllChanged()
{
    for (auto& variable : mVariables)
    {
        variable->SetChanged(true);
    }
    // Set directly as well, so that a shader without variables also becomes dirty.
    mDirty = true;
}

PvResultEnum ShaderImpl::AddVariable(std::unique_ptr<ShaderVariable> variable)
{
    // With at most 255 variables the count fits its byte and the highest index is 254.
    if (mVariables.size() >= kMaxVariables)
    {
        return PV_FAIL;
    }
    mVariables.push_back(std::move(variable));
    mDirty = true;
    return PV_OK;
}

void ShaderImpl::ReportMissingConstant(const std::string& name)
{
    PV_LOG_BLOCK(L"Shader variable '%s' is not used by its program; its values are ignored\n") %
        base::ToWideString(name, base::StringEncoding::Utf8);
}

PvResultEnum ShaderImpl::WriteChangedVariables(CommandBuffer& stream)
{
    // The count precedes the entries, so it takes a pass of its own; two flagged variables give 2,
    // 0, value, 1, value.
    uint8_t count = 0;
    for (auto& variable : mVariables)
    {
        count += variable->IsChanged() ? 1 : 0;
    }
    mDirty = false;
    if (!stream.WriteValue(count))
    {
        return PV_FAIL;
    }
    for (size_t index = 0; index < mVariables.size(); ++index)
    {
        if (!mVariables[index]->IsChanged())
        {
            continue;
        }
        if (!stream.WriteValue(uint8_t(index)))
        {
            return PV_FAIL;
        }
        if (PvResultEnum result = mVariables[index]->Write(stream); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum ShaderImpl::ReadVariables(CommandBuffer& stream)
{
    uint8_t count = 0;
    if (!stream.ReadValue(&count))
    {
        return PV_FAIL;
    }
    for (uint8_t i = 0; i < count; ++i)
    {
        uint8_t index = 0;
        // Entries carry no length, so each Read must consume exactly what the matching Write
        // recorded; after a failure the start of the next entry is unknown and reading stops.
        if (!stream.ReadValue(&index) || index >= mVariables.size())
        {
            return PV_FAIL;
        }
        if (PvResultEnum result = mVariables[index]->Read(stream); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

} // namespace render
