// Start-up time of the integration program (Tests/Framework/Integration):
// from the moment the process is spawned to its first presented frame, and
// the engine's share of it (from the engine's entry, once the program wrote
// its data set). Runs the program the given number of times on the X display
// of the environment (run it under xvfb-run) and prints every run and the
// medians in milliseconds.
//
//   startup_bench <path to zenth_integration_app> [runs, default 10]

#include "Tools/bench/child_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One run: the readings the program printed, relative to its spawn.
bool Run(const char* program, double* total, double* engine)
{
    std::string output;
    long long spawned = 0;
    const bool finished = bench::RunChild({program}, &output, &spawned);
    const size_t first = output.find("first-frame-ns ");
    const size_t start = output.find("engine-start-ns ");
    if (!finished || first == std::string::npos || start == std::string::npos)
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
