/*
 * Checks the shipped particle effect file against what the game needs from it: it opens without
 * errors, its emitter names are unique, the effects the game asks for stop or loop as listed, and
 * each emitter shows particles within its first second. Every test opens the file afresh through
 * Open, whose walk over the folder tree records where each emitter lies. Load then uses that
 * record to enter the right folder before it loads by name. The current folder is state inside the
 * effect file, shared by the walk and the loads, so both have to leave or set it with care.
 */
#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Data/ShippedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Once and Loop are checked both on the emitter's looping flag and by running it; for Either the
// test just asks that the emitter loads.
enum class Ending
{
    Once,  // must end by itself: its list deletes it only when it stops
    Loop,  // must go on: the code never sets it looping
    Either // the code sets it looping
};

struct Required
{
    std::string name;
    Ending ending;
};

// Every effect the game creates by name, and how it must end.
const Required kRequired[] = {
    {"active", Ending::Loop},       {"active_btn", Ending::Loop},    {"build", Ending::Once},
    {"damage_h", Ending::Once},     {"btfly", Ending::Either},       {"sh_snow", Ending::Either},
    {"tr1", Ending::Once},          {"bird", Ending::Once},          {"lava_3", Ending::Once},
    {"fire_fly_2", Ending::Either}, {"mg_00", Ending::Once},         {"upgrade", Ending::Once},
    {"t_line", Ending::Either},     {"hammer", Ending::Either},      {"portal_1", Ending::Either},
    {"blow_bub", Ending::Once},     {"blik_1", Ending::Either},      {"blik_2", Ending::Either},
    {"blik_4", Ending::Either},     {"fog_01", Ending::Either},      {"blik_6", Ending::Once},
    {"active_lvl", Ending::Loop},   {"summon_portal", Ending::Loop}, {"cast_3000", Ending::Once},
    {"cast_3001", Ending::Once},    {"cast_3002", Ending::Once},     {"cast_3003", Ending::Once},
    {"cast_3004", Ending::Once},
};

// Ammunition whose rows name shot_<id> (once), trail_<id> (loop), hit_<id> (once).
const char* const kAmmo[] = {"2001", "2002", "2003", "2101", "2102", "2103", "2104"};

// The parsed file with the messages from parsing it. A file that did not open is null and leaves
// folders empty, so tests assert on it before use.
struct Shipped
{
    std::unique_ptr<particles::EffectFile> file;
    std::vector<std::string> errors;
    // Emitter name -> its folder path, for every emitter of the file.
    std::multimap<std::string, std::string> folders;
};

// Walks the current folder depth first. Each level has its own record, so a nested walk does not
// overwrite the place the outer loop goes on from.
void Collect(particles::EffectFile& file, std::multimap<std::string, std::string>* folders)
{
    particles::FindRecord record;
    for (bool found = file.FindFirst(&record, particles::kFindAll); found;
         found = file.FindNext(&record))
    {
        if (record.IsFolder())
        {
            // ASSERT_TRUE returns from this call alone, which is why Collect returns void; the
            // outer levels carry on with their own entries.
            ASSERT_TRUE(file.SetCurrentFolder(record.GetName()));
            Collect(file, folders);
            // Without the step back up, the outer loop would go on inside the subfolder and record
            // wrong paths for the entries that follow.
            file.SetCurrentFolder("..");
        }
        else
        {
            folders->emplace(record.GetName(), file.GetCurrentFolderPath());
        }
    }
}

Shipped Open()
{
    Shipped shipped;
    const std::string text = testdata::ReadShippedFile("ostrel/fx/fx2.ptc");
    shipped.file = particles::EffectFile::OpenFromMemory(text.data(), text.size(), &shipped.errors);
    if (shipped.file != nullptr)
    {
        Collect(*shipped.file, &shipped.folders);
    }
    return shipped;
}

// Gives null when the name was not recorded or its folder cannot be entered.
std::unique_ptr<particles::Emitter> Load(Shipped& shipped, const std::string& name)
{
    auto found = shipped.folders.find(name);
    if (found == shipped.folders.end())
    {
        return nullptr;
    }
    // An earlier load leaves the file in that effect's folder, so each one starts again from the
    // empty path before it applies the recorded one.
    shipped.file->SetCurrentFolder("");
    if (!found->second.empty() && !shipped.file->SetCurrentFolder(found->second))
    {
        return nullptr;
    }
    return shipped.file->LoadEmitter(name);
}

// True while the emitter still runs after seconds of 20 ms updates.
bool RunsAfter(particles::Emitter& emitter, double seconds)
{
    // Thirty seconds make 30000 / 20 = 1500 updates; the first update that reports the end stops
    // the run.
    for (double t = 0; t < seconds * 1000.0; t += 20.0)
    {
        if (!emitter.Update(20.0))
        {
            return false;
        }
    }
    return true;
}

// The 28 fixed names plus three for each of the 7 ammunition ids, 49 in all; id 2001 adds
// shot_2001, trail_2001 and hit_2001.
std::vector<Required> AllRequired()
{
    std::vector<Required> all(std::begin(kRequired), std::end(kRequired));
    for (const char* id : kAmmo)
    {
        all.push_back({std::string("shot_") + id, Ending::Once});
        all.push_back({std::string("trail_") + id, Ending::Loop});
        all.push_back({std::string("hit_") + id, Ending::Once});
    }
    return all;
}

TEST(ShippedEffects, TheFileOpensWithoutAFault)
{
    const Shipped shipped = Open();
    ASSERT_NE(shipped.file, nullptr);
    for (const std::string& error : shipped.errors)
    {
        ADD_FAILURE() << error;
    }
    // Asserted rather than expected, because the next line reads atlas 0.
    ASSERT_EQ(shipped.file->GetStaticAtlasCount(), 1);
    EXPECT_EQ(shipped.file->GetStaticAtlas(0)->image, "fx.png");
}

TEST(ShippedEffects, EveryNameIsUniqueAcrossFolders)
{
    const Shipped shipped = Open();
    ASSERT_NE(shipped.file, nullptr);
    // Stepping with upper_bound visits each distinct name once, so a name found in two folders
    // gives one failure with a count of 2, not two failures.
    for (auto it = shipped.folders.begin(); it != shipped.folders.end();
         it = shipped.folders.upper_bound(it->first))
    {
        EXPECT_EQ(shipped.folders.count(it->first), 1u) << it->first;
    }
}

TEST(ShippedEffects, EveryEffectTheGameNamesEndsAsItMust)
{
    Shipped shipped = Open();
    ASSERT_NE(shipped.file, nullptr);
    for (const Required& required : AllRequired())
    {
        SCOPED_TRACE(required.name);
        std::unique_ptr<particles::Emitter> emitter = Load(shipped, required.name);
        ASSERT_NE(emitter, nullptr) << "missing";
        // Once effects end by themselves within half a minute; looping ones
        // are still going then.
        if (required.ending == Ending::Once)
        {
            EXPECT_FALSE(emitter->IsLooping());
            EXPECT_FALSE(RunsAfter(*emitter, 30.0));
        }
        else if (required.ending == Ending::Loop)
        {
            EXPECT_TRUE(emitter->IsLooping());
            EXPECT_TRUE(RunsAfter(*emitter, 30.0));
        }
    }
}

TEST(ShippedEffects, EveryEffectShowsParticlesSoonAfterItStarts)
{
    Shipped shipped = Open();
    ASSERT_NE(shipped.file, nullptr);
    for (const auto& [name, folder] : shipped.folders)
    {
        SCOPED_TRACE(name);
        std::unique_ptr<particles::Emitter> emitter = Load(shipped, name);
        ASSERT_NE(emitter, nullptr);
        int most = 0;
        // 50 steps of 20 ms make one second. The peak is kept rather than the last count, since a
        // short effect may have no particles left by the final step.
        for (int step = 0; step < 50; ++step)
        {
            emitter->Update(20.0);
            most = std::max(most, emitter->GetParticleCount());
        }
        EXPECT_GT(most, 0);
    }
}

} // namespace
