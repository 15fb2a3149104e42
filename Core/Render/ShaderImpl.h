#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Matrix.h"
#include "Core/Base/Result.h"
#include "Core/Render/CommandBuffer.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace render
{

class Render;
class ShaderImpl;
class Texture;

// Which program of a pair a constant belongs to.
enum ShaderProgram
{
    kProgramVertex = 0,
    kProgramPixel = 1,
};

// A back-end constant of a program.
class ShaderScalarVariableImpl
{
public:
    virtual ~ShaderScalarVariableImpl() = default;
    virtual PvResultEnum SetMatrix(const math::Matrix4& value) = 0;
    virtual PvResultEnum SetVector4(const math::Point4& value) = 0;
    // Sent as (x, y, z, 1).
    virtual PvResultEnum SetVector3(const math::Point3& value) = 0;
    // Sent as (x, y, 0, 1).
    virtual PvResultEnum SetVector2(float x, float y) = 0;
    virtual PvResultEnum SetFloat(float value) = 0;
    // False when the program has no such constant (never declared, or dropped
    // by the compiler as unused); its values are then not sent at all.
    virtual bool HasConstant() const = 0;
};

// A back-end sampler of the pixel program.
class ShaderTextureVariableImpl
{
public:
    virtual ~ShaderTextureVariableImpl() = default;
    virtual PvResultEnum SetTexture(const Texture* texture) = 0;
};

// A named shader parameter. Changing it only flags it and its shader; the
// renderer records its value into the command stream with the next draw and
// the value reaches the device during playback.
class ShaderVariable
{
public:
    explicit ShaderVariable(ShaderImpl* owner) : mOwner(owner) {}
    virtual ~ShaderVariable() = default;
    ShaderVariable(const ShaderVariable&) = delete;
    ShaderVariable& operator=(const ShaderVariable&) = delete;

    // Records the value; 1 on a short write.
    virtual PvResultEnum Write(CommandBuffer& stream) = 0;
    // Reads a recorded value and sets it on the back-end variable.
    virtual PvResultEnum Read(CommandBuffer& stream) = 0;

    // Sets the changed flag and flags the owner dirty.
    void SetChanged(bool changed);
    bool IsChanged() const { return mChanged; }

protected:
    ShaderImpl* mOwner;
    // Set at creation and by SetChanged; nothing clears it, so every variable
    // of a shader is recorded each time the shader is dirty.
    bool mChanged = true;
};

// Sends one scalar value through the setter of its type.
inline PvResultEnum SetScalarValue(ShaderScalarVariableImpl& impl, const math::Matrix4& value)
{
    return impl.SetMatrix(value);
}
inline PvResultEnum SetScalarValue(ShaderScalarVariableImpl& impl, const math::Point4& value)
{
    return impl.SetVector4(value);
}
inline PvResultEnum SetScalarValue(ShaderScalarVariableImpl& impl, const math::Point3& value)
{
    return impl.SetVector3(value);
}
inline PvResultEnum SetScalarValue(ShaderScalarVariableImpl& impl, float value)
{
    return impl.SetFloat(value);
}

// A value held by pointer (a projection matrix): the pointer is recorded, so
// the value must stay valid until playback.
template <class T, int N>
class ShaderScalarPointer : public ShaderVariable
{
public:
    using Impl = ShaderScalarVariableImpl;
    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& owner, const std::string& name,
                                            int program);

    ShaderScalarPointer(ShaderImpl* owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }

    void SetValue(const T* value) { mValue = value; }
    const T* GetValue() const { return mValue; }
    Impl* GetImpl() const { return mImpl.get(); }

    PvResultEnum Write(CommandBuffer& stream) override
    {
        return stream.WritePointer(mValue) ? PV_OK : PV_FAIL;
    }
    PvResultEnum Read(CommandBuffer& stream) override
    {
        const T* value = nullptr;
        if (!stream.ReadPointer(&value))
        {
            return PV_FAIL;
        }
        // No value yet, or no constant to receive it: nothing to send.
        if (value == nullptr || !mImpl->HasConstant())
        {
            return PV_OK;
        }
        return SetScalarValue(*mImpl, *value);
    }

private:
    std::unique_ptr<Impl> mImpl;
    const T* mValue = nullptr;
};

// A value held by copy (a 4-float vector): recorded in full.
template <class T, int N>
class ShaderScalarVariable : public ShaderVariable
{
public:
    using Impl = ShaderScalarVariableImpl;
    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& owner, const std::string& name,
                                            int program);

    ShaderScalarVariable(ShaderImpl* owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }

    void SetValue(const T& value) { mValue = value; }
    const T& GetValue() const { return mValue; }
    Impl* GetImpl() const { return mImpl.get(); }

    PvResultEnum Write(CommandBuffer& stream) override
    {
        return stream.WriteValue(mValue) ? PV_OK : PV_FAIL;
    }
    PvResultEnum Read(CommandBuffer& stream) override
    {
        T value{};
        if (!stream.ReadValue(&value))
        {
            return PV_FAIL;
        }
        if (!mImpl->HasConstant())
        {
            return PV_OK;
        }
        return SetScalarValue(*mImpl, value);
    }

private:
    std::unique_ptr<Impl> mImpl;
    T mValue{};
};

// A texture bound to a sampler of the pixel program: the pointer is recorded.
template <int N>
class ShaderTextureVariable : public ShaderVariable
{
public:
    using Impl = ShaderTextureVariableImpl;
    static std::unique_ptr<Impl> CreateImpl(ShaderImpl& owner, const std::string& name,
                                            int program);

    ShaderTextureVariable(ShaderImpl* owner, std::unique_ptr<Impl> impl)
        : ShaderVariable(owner), mImpl(std::move(impl))
    {
    }

    void SetValue(const Texture* value) { mValue = value; }
    const Texture* GetValue() const { return mValue; }

    PvResultEnum Write(CommandBuffer& stream) override
    {
        return stream.WritePointer(mValue) ? PV_OK : PV_FAIL;
    }
    PvResultEnum Read(CommandBuffer& stream) override
    {
        const Texture* value = nullptr;
        if (!stream.ReadPointer(&value))
        {
            return PV_FAIL;
        }
        return mImpl->SetTexture(value);
    }

private:
    std::unique_ptr<Impl> mImpl;
    const Texture* mValue = nullptr;
};

using ShaderMatrixPointer = ShaderScalarPointer<math::Matrix4, 1>;
using ShaderVector4Variable = ShaderScalarVariable<math::Point4, 1>;
using ShaderTexture = ShaderTextureVariable<1>;

// A back-end shader pair with its variables. The creation index of a variable
// is its index in the command stream. Registers with its Render.
class ShaderImpl
{
public:
    explicit ShaderImpl(Render* render);
    // Leaves the Render's registry and deletes the variables.
    virtual ~ShaderImpl();
    ShaderImpl(const ShaderImpl&) = delete;
    ShaderImpl& operator=(const ShaderImpl&) = delete;

    // Flags every variable, so that the next draw sends them all again.
    virtual void OnResetDevice();
    virtual void OnLostDevice() {}
    virtual void OnBind() {}
    // Flags every variable: another shader may have overwritten the constant
    // registers the two share.
    virtual void OnUnbind();
    // The back-end constant of one program (kProgramVertex or kProgramPixel)
    // or null; a constant the program lacks may still be returned, reporting
    // HasConstant false.
    virtual std::unique_ptr<ShaderScalarVariableImpl>
    CreateScalarVariableImpl(const std::string& name, int program) = 0;
    // The back-end sampler of the pixel program, or null.
    virtual std::unique_ptr<ShaderTextureVariableImpl>
    CreateTextureVariableImpl(const std::string& name) = 0;

    // Creates a variable of kind V over the back-end variable of that name.
    template <class V>
    PvResultEnum CreateVariable(const std::string& name, int program, V** out);

    // Count (byte), then per changed variable its index (byte) and value;
    // clears the dirty flag. 1 on a short write.
    PvResultEnum WriteChangedVariables(CommandBuffer& stream);
    // Reads what WriteChangedVariables wrote and sets each value; the first
    // failure ends it.
    PvResultEnum ReadVariables(CommandBuffer& stream);
    void SetAllChanged();

    bool IsDirty() const { return mDirty; }
    void SetDirty() { mDirty = true; }
    Render* GetRender() const { return mRender; }
    const std::vector<std::unique_ptr<ShaderVariable>>& GetVariables() const { return mVariables; }

private:
    PvResultEnum AddVariable(std::unique_ptr<ShaderVariable> variable);
    // Logs once per variable that its program does not use it.
    static void ReportMissingConstant(const std::string& name);

    std::vector<std::unique_ptr<ShaderVariable>> mVariables;
    Render* mRender;
    bool mDirty = true;
};

template <class T, int N>
std::unique_ptr<ShaderScalarVariableImpl>
ShaderScalarPointer<T, N>::CreateImpl(ShaderImpl& owner, const std::string& name, int program)
{
    return owner.CreateScalarVariableImpl(name, program);
}

template <class T, int N>
std::unique_ptr<ShaderScalarVariableImpl>
ShaderScalarVariable<T, N>::CreateImpl(ShaderImpl& owner, const std::string& name, int program)
{
    return owner.CreateScalarVariableImpl(name, program);
}

template <int N>
std::unique_ptr<ShaderTextureVariableImpl>
ShaderTextureVariable<N>::CreateImpl(ShaderImpl& owner, const std::string& name, int program)
{
    return owner.CreateTextureVariableImpl(name);
}

template <class V>
PvResultEnum ShaderImpl::CreateVariable(const std::string& name, int program, V** out)
{
    std::unique_ptr<typename V::Impl> impl = V::CreateImpl(*this, name, program);
    if (!impl)
    {
        return PV_FAIL;
    }
    if constexpr (std::is_same_v<typename V::Impl, ShaderScalarVariableImpl>)
    {
        if (!impl->HasConstant())
        {
            ReportMissingConstant(name);
        }
    }
    auto variable = std::make_unique<V>(this, std::move(impl));
    V* created = variable.get();
    if (PvResultEnum result = AddVariable(std::move(variable)); result != PV_OK)
    {
        return result;
    }
    *out = created;
    return PV_OK;
}

} // namespace render
