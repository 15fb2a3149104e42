#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform
{

// One running instance per window class and caption, across processes. The
// instance that owns a window holds a lock file and listens on a UNIX domain
// socket, both in the instance folder (see InstanceFolder) and named after
// the class and a hash of the caption; a later start finds the lock taken and
// asks over the socket for the window to be restored and raised. Releasing
// the claim removes both files.
class InstanceClaim
{
public:
    // Null when another process holds the claim or the folder cannot be used.
    static std::unique_ptr<InstanceClaim>
    Acquire(const std::string& folder, const std::wstring& className, const std::wstring& caption);
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    // The restore requests that arrived since the last call; never blocks.
    int TakeRestoreRequests();

private:
    InstanceClaim() = default;

    int mLockFile = -1;
    int mListener = -1;
    std::string mSocketPath;
    std::string mLockPath;
    struct PendingConnection
    {
        int mFd;
        int mPolls;
    };
    std::vector<PendingConnection> mConnections; // accepted, request not read yet
};

enum class InstanceSearch
{
    NotRunning,
    Running,     // found and asked to restore its window
    Unavailable, // the folder or the socket name cannot be used
};

// Asks the process that holds the claim, if any, to restore its window.
InstanceSearch AskRunningInstanceToRestore(const std::string& folder, const std::wstring& className,
                                           const std::wstring& caption);

// The socket's path: folder/<class>-<16 hex digits of the caption's hash>.sock,
// and the lock file's, the same with ".lock".
std::string InstanceSocketPath(const std::string& folder, const std::wstring& className,
                               const std::wstring& caption);
std::string InstanceLockPath(const std::string& folder, const std::wstring& className,
                             const std::wstring& caption);

// The program's own per-user folder, once it is known (the folder its user
// files live in); the claims live there.
void SetInstanceUserFolder(const std::string& folder);

// Removes the files of every claim this process holds, without closing
// anything: for a process about to end at once. Any thread may call it.
void RemoveInstanceClaimFiles();

// The folder the claims live in: $XDG_RUNTIME_DIR when it is set (an
// absolute path), else the program's per-user folder, else the per-user data
// folder, else the home folder. Empty when none is known.
std::string InstanceFolder();

} // namespace platform
