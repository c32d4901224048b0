// Google Benchmark's entry, after the same restart as the program's, so the frames are
// measured with the memory the program really runs with.
#include "shell/common/huge_pages.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    mogu::restartWithHugePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
