/*
 * Keeps one running copy per window class and caption: a lock file decides who owns the claim, and
 * a UNIX domain socket lets later starts reach the owner. The paths of both come from BasePath, so
 * a later start has to use the same folder, class and caption to find the owner. Acquire takes the
 * lock before it touches the socket file, and the destructor gives the lock up last, so one owner
 * does not delete the next one's socket. Requests wait until the owner polls TakeRestoreRequests.
 * A list shared by the process, under a mutex, records the files to remove at a sudden end.
 */
#include "Platform/Win32/Instance.h"

#include "Platform/Win32/Counter.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

namespace
{

const char kRestoreRequest[] = "restore\n";

// Connection attempts while the owner has the lock but is not listening yet.
constexpr int kConnectAttempts = 100;
constexpr unsigned kConnectRetryMilliseconds = 10;
// Polls an accepted connection may stay silent before it is dropped.
constexpr int kSilentPollLimit = 100;

// FNV-1a, 64 bits.
std::uint64_t Hash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text)
    {
        // FNV-1a mixes the byte in before the multiply. The cast keeps bytes above 127 from being
        // sign-extended into the upper bits of the hash.
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Each UTF-8 byte of the class outside A-Z, a-z and 0-9 becomes an underscore, so "My App" in
// "/run/x" gives "/run/x/My_App-" and 16 hex digits. Hashing the caption gives it a fixed length,
// which helps the path fit into a socket address.
std::string BasePath(const std::string& folder, const std::wstring& className,
                     const std::wstring& caption)
{
    std::string name;
    for (char c : WideToUtf8(className))
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    // Room for 16 digits and the terminating null; zero padding keeps small hashes at full width.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx",
                  static_cast<unsigned long long>(Hash(WideToUtf8(caption))));
    std::string path = folder;
    if (path.empty() || path.back() != '/')
    {
        path += '/';
    }
    return path + name + "-" + hex;
}

// Creates the missing parents first, one longer prefix per pass: "/a/b" tries "/a", then the whole
// path once find returns npos, which also ends the loop. A prefix that already exists counts as
// success.
bool MakeFolders(const std::string& folder)
{
    for (std::size_t slash = 1; slash != std::string::npos;)
    {
        slash = folder.find('/', slash + 1);
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            return false;
        }
    }
    return true;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The terminating null has to fit too. With the 108 bytes Linux gives sun_path, the longest
    // path accepted has 107 characters.
    if (path.size() >= sizeof(address.sun_path))
    {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void CloseQuietly(int fd)
{
    if (fd >= 0)
    {
        close(fd);
    }
}

// True when some process holds the lock file.
bool LockIsHeld(const std::string& lockPath)
{
    // Opened without O_CREAT, so asking does not leave a lock file behind; a file that cannot be
    // opened counts as not held.
    int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd); // also drops the lock if this call took it
    return held;
}

// Empty until SetInstanceUserFolder is called. The string is never freed, so it stays usable while
// other statics are destroyed at exit.
std::string& UserFolder()
{
    static std::string* folder = new std::string;
    return *folder;
}

// Takes the lock on the file at lockPath, made when missing. A file another
// instance removed between our open and our lock is not the claim any more:
// the lock is taken again on the file the path names now.
int LockClaimFile(const std::string& lockPath)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt)
    {
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            close(fd);
            return -1;
        }
        struct stat held;
        struct stat named;
        // Compares device and inode of the locked file with what the path names now. If we locked
        // inode 12 but the path has since become inode 15, or is gone, the lock guards nothing and
        // the next attempt opens the path afresh.
        if (fstat(fd, &held) == 0 && stat(lockPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        {
            return fd;
        }
        close(fd);
    }
    return -1;
}

// Retries for about a second (100 attempts, 10 ms apart), because the owner holds its lock a
// little before it binds and listens. Each attempt uses a new socket.
bool SendRestoreRequest(const sockaddr_un& address)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt)
    {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            return false;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        {
            // Sends the 8 characters without the terminating null. MSG_NOSIGNAL turns a peer that
            // has already closed into a failed send instead of a SIGPIPE that would end this
            // process.
            bool sent = send(fd, kRestoreRequest, sizeof(kRestoreRequest) - 1, MSG_NOSIGNAL) ==
                        ssize_t(sizeof(kRestoreRequest) - 1);
            close(fd);
            return sent;
        }
        // Saved before close, which may overwrite errno.
        int error = errno;
        close(fd);
        if (error != ECONNREFUSED && error != ENOENT && error != EAGAIN)
        {
            return false;
        }
        SleepMilliseconds(kConnectRetryMilliseconds);
    }
    return false;
}

// The files of the claims this process holds, for RemoveInstanceClaimFiles.
// Never freed: a thread may remove them while the statics go at exit.
struct ClaimFiles
{
    std::mutex mMutex;
    std::vector<std::string> mPaths;
};

ClaimFiles& HeldClaimFiles()
{
    static auto* files = new ClaimFiles;
    return *files;
}

void NoteClaimFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(HeldClaimFiles().mMutex);
    HeldClaimFiles().mPaths.push_back(path);
}

// A path that is not listed is ignored, as happens once RemoveInstanceClaimFiles has cleared the
// list.
void ForgetClaimFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(HeldClaimFiles().mMutex);
    std::vector<std::string>& paths = HeldClaimFiles().mPaths;
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end())
    {
        paths.erase(it);
    }
}

} // namespace

void RemoveInstanceClaimFiles()
{
    std::lock_guard<std::mutex> lock(HeldClaimFiles().mMutex);
    for (const std::string& path : HeldClaimFiles().mPaths)
    {
        unlink(path.c_str());
    }
    HeldClaimFiles().mPaths.clear();
}

std::string InstanceSocketPath(const std::string& folder, const std::wstring& className,
                               const std::wstring& caption)
{
    return BasePath(folder, className, caption) + ".sock";
}

std::string InstanceLockPath(const std::string& folder, const std::wstring& className,
                             const std::wstring& caption)
{
    return BasePath(folder, className, caption) + ".lock";
}

void SetInstanceUserFolder(const std::string& folder)
{
    UserFolder() = folder;
}

std::string InstanceFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value is passed over, and the next choice is tried.
    if (runtime != nullptr && runtime[0] == '/')
    {
        return runtime;
    }
    if (!UserFolder().empty())
    {
        return UserFolder();
    }
    std::string folder;
    if (GetUserAppDataFolder(folder) == FolderResult::Ok ||
        GetPersonalFolder(folder) == FolderResult::Ok)
    {
        return folder;
    }
    return std::string();
}

std::unique_ptr<InstanceClaim> InstanceClaim::Acquire(const std::string& folder,
                                                      const std::wstring& className,
                                                      const std::wstring& caption)
{
    std::string base = BasePath(folder, className, caption);
    // Made first so that each early return runs the destructor, which skips descriptors still at
    // -1 and releases what was already taken.
    std::unique_ptr<InstanceClaim> claim(new InstanceClaim);
    claim->mSocketPath = base + ".sock";
    sockaddr_un address;
    // Checked before anything is created: an empty folder or a socket path that is too long fails
    // without leaving files.
    if (folder.empty() || !FillAddress(claim->mSocketPath, address) || !MakeFolders(folder))
    {
        return nullptr;
    }
    claim->mLockPath = base + ".lock";
    claim->mLockFile = LockClaimFile(claim->mLockPath);
    if (claim->mLockFile < 0)
    {
        return nullptr;
    }
    NoteClaimFile(claim->mLockPath);
    // Holding the lock, any socket file left behind belongs to an instance
    // that ended without removing it.
    unlink(claim->mSocketPath.c_str());
    // Non-blocking, so that accept4 in TakeRestoreRequests returns once no connection is waiting.
    claim->mListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (claim->mListener < 0 ||
        bind(claim->mListener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(claim->mListener, 8) != 0)
    {
        // Still the owner by the lock: later starts find it and end, they just
        // cannot reach this window.
        CloseQuietly(claim->mListener);
        // With -1 here, the destructor and TakeRestoreRequests both skip the socket.
        claim->mListener = -1;
    }
    else
    {
        NoteClaimFile(claim->mSocketPath);
    }
    return claim;
}

InstanceClaim::~InstanceClaim()
{
    for (const PendingConnection& pending : mConnections)
    {
        close(pending.mFd);
    }
    // The socket file goes while the lock is still held. After the lock is released, the same path
    // could already belong to a new owner.
    if (mListener >= 0)
    {
        close(mListener);
        ForgetClaimFile(mSocketPath);
        unlink(mSocketPath.c_str());
    }
    if (mLockFile >= 0)
    {
        // Removed while still held, so that no other start can take a lock
        // on this file after ours goes.
        ForgetClaimFile(mLockPath);
        unlink(mLockPath.c_str());
        close(mLockFile);
    }
}

int InstanceClaim::TakeRestoreRequests()
{
    if (mListener < 0)
    {
        return 0;
    }
    for (;;)
    {
        int fd = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
        {
            break;
        }
        mConnections.push_back(PendingConnection{fd, 0});
    }
    int requests = 0;
    std::vector<PendingConnection> waiting;
    for (PendingConnection& pending : mConnections)
    {
        char buffer[64];
        ssize_t got = recv(pending.mFd, buffer, sizeof(buffer), 0);
        bool silent = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // Only silent polls are counted: a connection survives 99 of them and is dropped at the
        // 100th, so a peer that sends nothing cannot hold its descriptor forever.
        if (silent && ++pending.mPolls < kSilentPollLimit)
        {
            waiting.push_back(pending);
            continue;
        }
        // The array has 9 bytes with its null, so 7 are compared: "restore".
        std::size_t length = sizeof(kRestoreRequest) - 2; // without the line feed
        // The signed comparison comes first, so after an error (-1) or a closed peer (0) the
        // buffer is not read.
        if (got >= ssize_t(length) && std::memcmp(buffer, kRestoreRequest, length) == 0)
        {
            ++requests;
        }
        close(pending.mFd);
    }
    mConnections.swap(waiting);
    return requests;
}

InstanceSearch AskRunningInstanceToRestore(const std::string& folder, const std::wstring& className,
                                           const std::wstring& caption)
{
    std::string base = BasePath(folder, className, caption);
    sockaddr_un address;
    if (folder.empty() || !FillAddress(base + ".sock", address))
    {
        return InstanceSearch::Unavailable;
    }
    // The lock decides, not the socket file, which can outlast an owner that ended abruptly.
    if (!LockIsHeld(base + ".lock"))
    {
        return InstanceSearch::NotRunning;
    }
    // The owner exists even when the request cannot be delivered.
    SendRestoreRequest(address);
    return InstanceSearch::Running;
}

} // namespace platform
