#pragma once

// Runs a program of a benchmark in a process of its own and reads what it
// prints.

#include <string>
#include <vector>

namespace bench
{

// Monotonic clock in nanoseconds.
long long NowNs();

// Starts arguments[0] with the arguments, collects its standard output into
// output and waits for it. spawnedNs (optional) receives NowNs() taken just
// before the start. True when it started and exited with status 0.
bool RunChild(const std::vector<std::string>& arguments, std::string* output,
              long long* spawnedNs = nullptr);

} // namespace bench
