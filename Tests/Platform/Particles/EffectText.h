#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"

namespace test
{

// One atlas with three frames, shared by the effect files of the tests.
inline const char* const kTestAtlas = R"(
  <atlas image="fx/sparks.png" width="64" height="32">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
    <frame name="tall" x="16" y="0" width="16" height="32"/>
    <frame name="wide" x="32" y="16" width="32" height="16"/>
  </atlas>
)";

// An effect file around the given emitters and folders.
inline std::string EffectText(const std::string& body)
{
    return std::string("<effects version=\"1\" textures=\"fx\">") + kTestAtlas + body +
           "</effects>";
}

inline std::unique_ptr<particles::EffectFile> OpenEffect(const std::string& text)
{
    std::vector<std::string> errors;
    auto file = particles::EffectFile::OpenFromMemory(text.data(), text.size(), &errors);
    for (const std::string& error : errors)
    {
        ADD_FAILURE() << error;
    }
    return file;
}

// The emitter of that name at the root of a file made of body.
inline std::unique_ptr<particles::Emitter> LoadRootEmitter(const std::string& body,
                                                           const std::string& name)
{
    auto file = OpenEffect(EffectText(body));
    if (!file)
    {
        return nullptr;
    }
    return file->LoadEmitter(name);
}

} // namespace test
