#include <benchmark/benchmark.h>

// Stand-in: filled by the dialog it measures.
