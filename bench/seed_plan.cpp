// Writes a benchmark plan into a stand-in database before the stand-in starts, for the start-up
// benchmark that runs the whole program: seed_plan DATABASE PROJECT CREATOR TASKS.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/plan_seed.h"

int main(int argc, char** argv)
{
    if (argc != 5 || std::atoi(argv[4]) <= 0) {
        std::fprintf(stderr, "usage: seed_plan DATABASE PROJECT CREATOR TASKS\n");
        return 2;
    }
    try {
        benchseed::writePlan(argv[1], { argv[2], argv[3], std::atoi(argv[4]), 9 });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seed_plan: %s\n", e.what());
        return 1;
    }
    return 0;
}
