#pragma once

#include "Tools/datacheck/Report.h"

#include <map>
#include <string>
#include <vector>

namespace datacheck
{

class DataSet;

inline const char* const kEffectsFolder = "ostrel/fx/";

// One emitter of the effect file, as the particle library gives it out.
struct EffectEmitter
{
    std::string mName;
    std::string mFolder;
    int mLine = 0;
    bool mLooping = false;
};

struct EffectAtlas
{
    std::string mImage;
    int mWidth = 0;
    int mHeight = 0;
    int mLine = 0;
};

// ostrel/fx/fx2.ptc opened through the particle library, the way the game
// opens it (the name tried bare, then with ".ptc").
struct EffectsFile
{
    // The file found, relative to the root; empty when there is none.
    std::string mFile;
    bool mOpened = false;
    // The library's error lines, with their line numbers.
    std::vector<Problem> mProblems;
    // Every emitter in walk order; a later one of a name wins, as it does for
    // the game.
    std::vector<EffectEmitter> mEmitters;
    std::map<std::string, size_t> mByName;
    std::vector<EffectAtlas> mAtlases;

    bool Has(const std::string& name) const { return mByName.count(name) != 0; }
    const EffectEmitter* Find(const std::string& name) const;
};

EffectsFile ReadEffects(DataSet& data);

} // namespace datacheck
