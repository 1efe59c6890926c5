// Writes a benchmark plan into a stand-in database before the stand-in starts, for the start-up
// benchmark that runs the whole program: seed_plan DATABASE PROJECT CREATOR TASKS [chain|outline].
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "bench/plan_seed.h"

int main(int argc, char** argv)
{
    const bool shaped = argc == 6
        && (std::strcmp(argv[5], benchseed::shapeName(benchseed::ShapeKind::Chain)) == 0
            || std::strcmp(argv[5], benchseed::shapeName(benchseed::ShapeKind::Outline)) == 0);
    if ((argc != 5 && !shaped) || std::atoi(argv[4]) <= 0) {
        std::fprintf(stderr, "usage: seed_plan DATABASE PROJECT CREATOR TASKS [chain|outline]\n");
        return 2;
    }
    const benchseed::ShapeKind kind
        = shaped && std::strcmp(argv[5], "outline") == 0 ? benchseed::ShapeKind::Outline : benchseed::ShapeKind::Chain;
    try {
        benchseed::writePlan(argv[1], { argv[2], argv[3], std::atoi(argv[4]), 9, kind });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seed_plan: %s\n", e.what());
        return 1;
    }
    return 0;
}
