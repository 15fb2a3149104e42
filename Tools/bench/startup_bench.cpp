// Start-up time of the integration program (Tests/Framework/Integration):
// from the moment the process is spawned to its first presented frame, and
// the engine's share of it (from the engine's entry, once the program wrote
// its data set). Runs the program the given number of times on the X display
// of the environment (run it under xvfb-run) and prints every run and the
// medians in milliseconds.
//
//   startup_bench <path to zenth_integration_app> [runs, default 10]

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace
{

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One run: the readings the program printed, relative to its spawn.
bool Run(const char* program, double* total, double* engine)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* arguments[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    const long long spawned = Now();
    const int error = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (error != 0)
    {
        close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(error));
        return false;
    }
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    {
        output.append(buffer, size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t first = output.find("first-frame-ns ");
    const size_t start = output.find("engine-start-ns ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || first == std::string::npos ||
        start == std::string::npos)
    {
        std::fprintf(stderr, "the run failed:\n%s\n", output.c_str());
        return false;
    }
    const long long firstFrame = std::atoll(output.c_str() + first + 15);
    const long long engineStart = std::atoll(output.c_str() + start + 16);
    *total = double(firstFrame - spawned) / 1e6;
    *engine = double(firstFrame - engineStart) / 1e6;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <zenth_integration_app> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    std::vector<double> totals;
    std::vector<double> engines;
    for (int i = 0; i < runs; ++i)
    {
        double total = 0.0;
        double engine = 0.0;
        if (!Run(argv[1], &total, &engine))
        {
            return 1;
        }
        std::printf("run %2d: %8.1f ms to the first frame (%.1f ms from the engine's entry)\n",
                    i + 1, total, engine);
        totals.push_back(total);
        engines.push_back(engine);
    }
    std::printf("median of %d runs: %.1f ms from process start to the first presented frame, "
                "%.1f ms of it from the engine's entry\n",
                runs, Median(totals), Median(engines));
    return 0;
}
