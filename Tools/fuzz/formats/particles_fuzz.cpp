// Feeds arbitrary bytes to the particle effect reader: a refused file gives
// its reasons; an accepted one can be walked folder by folder, every emitter
// it lists loads, runs for a second of updates and its copies do the same.

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Opens the input as an effect file and walks its folder tree, running the emitters of a folder
// before going down into its subfolders. The current folder is state of the file that all levels
// of the recursion share, so each step down is paired with a step back up. These two limits bound
// the work one input can cause.
constexpr int kDeepest = 8;
constexpr int kMostEmitters = 16;

void RunEmitters(particles::EffectFile& file, int depth, int* emitters)
{
    particles::FindRecord record;
    // Subfolders are only noted during the listing and entered after it, so the current folder
    // does not change between FindNext calls.
    std::vector<std::string> folders;
    for (bool found = file.FindFirst(&record, particles::kFindFolders | particles::kFindEmitters);
         found; found = file.FindNext(&record))
    {
        if (record.IsFolder())
        {
            folders.push_back(record.GetName());
            continue;
        }
        // The count is shared by the whole walk: 16 emitters run, and the 17th ends this folder
        // without entering its noted subfolders.
        if (++*emitters > kMostEmitters)
        {
            return;
        }
        std::unique_ptr<particles::Emitter> emitter = file.LoadEmitter(record.GetName());
        fuzz::Check(emitter != nullptr, "particles_fuzz", "a listed emitter does not load");
        std::unique_ptr<particles::Emitter> copy = emitter->Duplicate();
        // 30 steps of 33 make 990, about a second in milliseconds.
        for (int step = 0; step < 30; ++step)
        {
            emitter->Update(33.0);
            copy->Update(33.0);
        }
        fuzz::Check(emitter->GetParticleCount() >= 0, "particles_fuzz", "a negative count");
    }
    // The top folder has depth 0, so emitters at depth 8 still run but nothing below them does.
    if (depth >= kDeepest)
    {
        return;
    }
    for (const std::string& folder : folders)
    {
        fuzz::Check(file.SetCurrentFolder(folder), "particles_fuzz", "a listed folder is missing");
        RunEmitters(file, depth + 1, emitters);
        fuzz::Check(file.SetCurrentFolder(".."), "particles_fuzz", "cannot go back up");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
    {
        return 0;
    }
    std::vector<std::string> errors;
    std::unique_ptr<particles::EffectFile> file =
        particles::EffectFile::OpenFromMemory(data, size, &errors);
    if (file == nullptr)
    {
        fuzz::Check(!errors.empty(), "particles_fuzz", "refused without a reason");
        return 0;
    }
    int emitters = 0;
    RunEmitters(*file, 0, &emitters);
    return 0;
}
