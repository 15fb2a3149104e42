/*
 * Adds one colour variable to the textured shader's own set; the plain pointer to it is dropped
 * before the base class forgets its variables.
 */
#include "Src/ostrel/Board/MobShader.h"

void TMobShader::Release()
{
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum TMobShader::InitVariables()
{
    if (PvResultEnum result = mImpl->CreateVariable("color2", render::kProgramPixel, &mColor2);
        result != PV_OK)
    {
        return result;
    }
    return render::ShaderTextured::InitVariables();
}

void TMobShader::ForgetVariables()
{
    mColor2 = nullptr;
    render::ShaderTextured::ForgetVariables();
}
