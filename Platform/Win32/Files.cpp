/*
 * Carries out file and folder operations with POSIX calls and reduces each outcome to a result
 * value, without passing on errno. A FileId is the descriptor itself: OpenFile hands it to the
 * caller, who owns it until CloseFile. Opening, reading and writing resume after an interrupting
 * signal, so a signal does not look like a failure. Path queries go through GetPathInfo, which
 * folder listing and deletion also use.
 */
#include "Platform/Win32/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

int CreationFlags(FileCreation creation)
{
    switch (creation)
    {
    case FileCreation::CreateAlways:
        return O_CREAT | O_TRUNC;
    case FileCreation::CreateNew:
        return O_CREAT | O_EXCL;
    case FileCreation::OpenExisting:
        break;
    }
    return 0;
}

int AccessFlags(FileAccess access)
{
    switch (access)
    {
    case FileAccess::Read:
        return O_RDONLY;
    case FileAccess::Write:
        return O_WRONLY;
    case FileAccess::ReadWrite:
        return O_RDWR;
    case FileAccess::None:
        break;
    }
    // An O_PATH descriptor can be passed to fstat but not to read or write, and opening it needs
    // no read permission on the file itself.
    return O_PATH;
}

PathInfo InfoFromStat(const struct stat& status)
{
    PathInfo info;
    if (S_ISREG(status.st_mode))
    {
        info.mKind = PathKind::File;
    }
    else if (S_ISDIR(status.st_mode))
    {
        info.mKind = PathKind::Directory;
    }
    else
    {
        info.mKind = PathKind::Other;
    }
    info.mDevice = uint64_t(status.st_dev);
    info.mNode = uint64_t(status.st_ino);
    info.mSize = int64_t(status.st_size);
    // The seconds are widened to 64 bits before the multiplication. A time of 2 s and 5 ns becomes
    // 2000000005.
    info.mModified = int64_t(status.st_mtim.tv_sec) * 1000000000 + int64_t(status.st_mtim.tv_nsec);
    return info;
}

int OpenRetrying(const char* path, int flags)
{
    int fd;
    do
    {
        // O_CLOEXEC keeps the descriptor from leaking into programs started later. The mode
        // matters only when a file is created, and the process's umask narrows it.
        fd = ::open(path, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileId OpenFile(const std::string& path, FileAccess access, FileCreation creation)
{
    int creationFlags = CreationFlags(creation);
    if (access == FileAccess::None && creationFlags != 0)
    {
        // A descriptor without access cannot create a file, so the file is
        // created (or truncated) first and then opened for queries only.
        int created = OpenRetrying(path.c_str(), O_RDONLY | creationFlags);
        if (created < 0)
        {
            return kNoFile;
        }
        ::close(created);
        creationFlags = 0;
    }
    int fd = OpenRetrying(path.c_str(), AccessFlags(access) | creationFlags);
    if (fd < 0)
    {
        return kNoFile;
    }
    struct stat status;
    // Opening a folder for reading or with O_PATH succeeds, so the kind has to be checked
    // afterwards. Asking the descriptor rather than the path makes sure the answer concerns the
    // object that was opened.
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))
    {
        ::close(fd);
        return kNoFile;
    }
    return fd;
}

bool CloseFile(FileId file)
{
    // The close is not repeated after a signal: Linux has already released the number, and a
    // second close could hit a file another thread has just opened.
    return file != kNoFile && ::close(file) == 0;
}

bool ReadFile(FileId file, void* buffer, size_t count, size_t& done)
{
    done = 0;
    char* bytes = static_cast<char*>(buffer);
    while (done < count)
    {
        // One read may deliver less than requested, so the loop continues behind the bytes already
        // stored. With 10 requested and 6 left, the first pass gives 6, the next gives 0, and the
        // result is true with done at 6.
        ssize_t got = ::read(file, bytes + done, count - done);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        if (got == 0)
        {
            break;
        }
        done += size_t(got);
    }
    return true;
}

bool WriteFile(FileId file, const void* buffer, size_t count, size_t& done)
{
    done = 0;
    const char* bytes = static_cast<const char*>(buffer);
    while (done < count)
    {
        ssize_t put = ::write(file, bytes + done, count - done);
        if (put < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        // A write that moves nothing is treated as a failure, because repeating it could loop for
        // ever. Here done still tells how much was written before.
        if (put == 0)
        {
            return false;
        }
        done += size_t(put);
    }
    return true;
}

bool SeekFile(FileId file, int64_t offset, SeekOrigin origin, int64_t& position)
{
    int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                 : origin == SeekOrigin::Current ? SEEK_CUR
                                                 : SEEK_END;
    off_t result = ::lseek(file, off_t(offset), whence);
    // On failure the caller's position keeps its old value.
    if (result < 0)
    {
        return false;
    }
    position = int64_t(result);
    return true;
}

bool GetFileSize(FileId file, int64_t& size)
{
    struct stat status;
    if (file == kNoFile || ::fstat(file, &status) != 0)
    {
        return false;
    }
    size = int64_t(status.st_size);
    return true;
}

bool FlushFile(FileId file)
{
    return file != kNoFile && ::fsync(file) == 0;
}

PathInfo GetPathInfo(const std::string& path)
{
    struct stat status;
    // Any failure of stat, such as a folder that may not be searched, is reported as Missing, just
    // like a path that does not exist.
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
    {
        return PathInfo{};
    }
    return InfoFromStat(status);
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries)
{
    std::string folder = path.empty() ? std::string(".") : path;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        return false;
    }
    // A separator is added only where needed, so "/" stays "/" and "data" becomes "data/". The
    // string cannot be empty here, which back() requires.
    if (folder.back() != '/')
    {
        folder += '/';
    }
    // The entries are gathered apart, so sorting leaves alone what the caller's vector already
    // holds.
    std::vector<FolderEntry> found;
    while (struct dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name.empty() || name == "." || name == "..")
        {
            continue;
        }
        FolderEntry item;
        item.mInfo = GetPathInfo(folder + name);
        if (item.mInfo.mKind == PathKind::Missing)
        {
            item.mInfo.mKind = PathKind::Other; // a link whose target is gone
        }
        item.mName = std::move(name);
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.mName < b.mName; });
    entries.insert(entries.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    return true;
}

bool CreateFolder(const std::string& path)
{
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool DeleteFile(const std::string& path)
{
    // A link to a folder counts as a folder, since links are followed, and is not removed. A
    // missing path passes the first test and fails in unlink.
    return GetPathInfo(path).mKind != PathKind::Directory && ::unlink(path.c_str()) == 0;
}

bool RenamePath(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FlushFolder(const std::string& path)
{
    // O_DIRECTORY makes the call fail when the path names a file. Read access is enough for fsync.
    const int fd = OpenRetrying(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
    {
        return false;
    }
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

bool GetCurrentFolder(std::string& path)
{
    std::string buffer(PATH_MAX, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        return false;
    }
    // Cuts the buffer at the terminator; otherwise the path would keep its padding of zero bytes.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    path = buffer;
    return true;
}

bool SetCurrentFolder(const std::string& path)
{
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // in every thread.
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

} // namespace platform
