/*
 * Passes the command line unchanged to RunOffscreenBenchmarks and returns its exit code.
 */
#include "OffscreenBench.h"

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
