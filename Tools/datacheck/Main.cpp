// datacheck --data_path <folder> [--quiet]
//
// Checks a data root and prints one line per problem,
// "<file>:<line>: <element or row>: <what is wrong>", then (unless --quiet)
// the notes and a summary of what it looked at. Exits 0 when there is no
// problem and 1 otherwise (a wrong command line included).

#include "Tools/datacheck/Datacheck.h"

#include <cstdio>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: datacheck --data_path <folder> [--quiet]\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root;
    bool quiet = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--data_path" && i + 1 < argc)
        {
            root = argv[++i];
        }
        else if (argument == "--quiet")
        {
            quiet = true;
        }
        else
        {
            return Usage();
        }
    }
    if (root.empty())
    {
        return Usage();
    }
    const datacheck::Report report = datacheck::CheckDataRoot(root);
    for (const datacheck::Problem& problem : report.GetProblems())
    {
        if (!problem.mNote || !quiet)
        {
            std::printf("%s\n", datacheck::FormatProblem(problem).c_str());
        }
    }
    if (!quiet)
    {
        for (const std::string& line : datacheck::SummaryLines(report))
        {
            std::printf("%s\n", line.c_str());
        }
    }
    std::fflush(stdout);
    return report.GetErrorCount() == 0 ? 0 : 1;
}
