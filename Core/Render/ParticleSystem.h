#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Render/ParticleEmitter.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace particles
{
class EffectFile;
}

namespace render
{

class Image;
class Render;

// The particle effects of the program: one prototype emitter per effect name,
// loaded from an effect file, and the static atlas images the effects are
// drawn from. Effects are created as stopped copies of their prototype.
class ParticleSystem : public base::Singletone<ParticleSystem>
{
public:
    ParticleSystem();
    ~ParticleSystem() override;

    std::vector<base::SingletoneBase*> GetDependencies() override;

    // Prefixed to the effect file and to the atlas image names; set before
    // Load (for example "fx/").
    void SetFolder(const std::string& folder) { mFolder = folder; }
    const std::string& GetFolder() const { return mFolder; }

    // Applied to every emitter loaded afterwards: 0 keeps the file's setting,
    // 1 turns interpolation on, any other value off.
    void SetInterpolationMode(int mode) { mInterpolationMode = mode; }
    int GetInterpolationMode() const { return mInterpolationMode; }
    // Applied to every emitter loaded afterwards (see ParticleEmitter::SetLoopMode).
    void SetLoopMode(int mode) { mLoopMode = mode; }
    int GetLoopMode() const { return mLoopMode; }

    // Loads the effect file folder + fileName (UTF-8; ".ptc" is appended when
    // the bare name does not exist): every emitter of its folder tree becomes
    // the prototype of its name, replacing an earlier one of that name (so of
    // two emitters with one name the one found last wins), and its atlas
    // images are loaded with render and appended to the atlas list. A missing
    // or invalid file is logged and loads nothing (PV_FAIL).
    PvResultEnum Load(const std::string& fileName, Render* render);

    // A new, stopped copy of the named prototype; null when there is none.
    std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;
    bool HasPrototype(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<ParticleEmitter>>& GetPrototypes() const
    {
        return mPrototypes;
    }

    // Deletes the atlas images and empties the list; call while the renderer
    // still exists.
    void ReleaseAtlases();
    int GetAtlasCount() const { return int(mAtlases.size()); }
    // The atlas image of that index; null when it failed to load or the index
    // is out of range. A missing index is logged once.
    Image* GetAtlas(int index);

private:
    void LoadFolder(particles::EffectFile& file, const std::string& folder, int atlasBase);
    void LoadPrototype(particles::EffectFile& file, const std::string& name, int atlasBase);
    void LoadAtlases(const particles::EffectFile& file, Render* render);

    std::string mFolder;
    std::map<std::string, std::unique_ptr<ParticleEmitter>> mPrototypes;
    std::vector<std::unique_ptr<Image>> mAtlases;
    int mInterpolationMode = 1;
    int mLoopMode = 0;
    // Atlas indices already reported as missing.
    std::set<int> mReportedAtlases;
};

} // namespace render
