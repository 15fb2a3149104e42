/*
 * Runs a program to its end while capturing what it prints, and reads a clock whose values can be
 * compared between processes. RunChild spawns the child with its standard output on the write end
 * of a pipe, reads the other end until end of file, then collects the exit status. Standard error
 * is not redirected, so the child's messages go where the parent's go.
 */
#include "Tools/bench/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace bench
{

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool RunChild(const std::vector<std::string>& arguments, std::string* output, long long* spawnedNs)
{
    if (arguments.empty())
    {
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The array borrows the strings' storage, and posix_spawn needs the null pointer to find its
    // end.
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    if (spawnedNs != nullptr)
    {
        *spawnedNs = NowNs();
    }
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end still open, the read loop would never see end of file.
    close(pipeEnds[1]);
    if (error != 0)
    {
        close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(error));
        return false;
    }
    output->clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    {
        output->append(buffer, size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after reading, since a child blocked on a full pipe could not exit.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
