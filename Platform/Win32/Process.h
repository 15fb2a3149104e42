#pragma once

#include <string>
#include <vector>

namespace platform
{

// Process start-up services: the argument list, COM stand-ins, the module
// handle and the well-known folders.

// Keeps argv for GetCommandLineArguments; called once from main.
void SetCommandLine(int argc, const char* const* argv);
// The whole command line, program name first, as UTF-8 texts.
std::vector<std::string> GetCommandLineArguments();

// Lets the heap keep the memory a frame frees for the next frame: a frame
// allocates and frees the same large blocks (the OpenGL driver's buffer
// storage, decoded pictures, caches), and handing them back to the system at
// once makes the next frame fault every page in again. Called once at start,
// before anything allocates much.
void KeepFreedHeapMemory();

// Nothing to initialise on this system; kept so start-up reads as one sequence.
inline void InitializeCom() {}
inline void UninitializeCom() {}

// An opaque non-null identity of the running program.
void* GetModuleHandle();

// The operating system's number of this process.
unsigned GetCurrentProcessId();
// True while a process with that number exists (it may be another program
// that got the number of one that ended).
bool IsProcessRunning(unsigned id);

// Full path of the running executable. False when it cannot be read.
bool GetExecutablePath(std::string& path);

enum class FolderResult
{
    Ok,
    Unavailable, // the folder is not defined for this user; try another one
    Error,
};

// Per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share.
FolderResult GetUserAppDataFolder(std::string& folder);
// Personal documents folder: $HOME.
FolderResult GetPersonalFolder(std::string& folder);

} // namespace platform
