#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Render/Shader.h"

// The textured shader the enemy units are drawn with: the texel times the
// vertex colour times one extra colour, "color2", which the unit drawing
// sets to the unit's tint before it draws.
class TMobShader : public render::ShaderTextured
{
public:
    // The last handle gives it back to the resource manager's map of mob
    // shaders, where it was made, so that it goes while the renderer lives.
    void Release() override;
    // "color2" first; a failure to make it is returned before the textured
    // shader's own variables are made.
    PvResultEnum InitVariables() override;

    render::ShaderScalarVariable<math::Point4, 1>* getColor2() const { return mColor2; }

protected:
    void ForgetVariables() override;

private:
    render::ShaderScalarVariable<math::Point4, 1>* mColor2 = nullptr;
};
