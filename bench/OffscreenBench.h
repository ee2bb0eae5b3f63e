#pragma once

#include <functional>

// The main of a benchmark program that needs widgets: Qt's offscreen platform unless the
// environment names another, the application, then the benchmarks the arguments select.
// `prepare` runs once the application exists.
int RunOffscreenBenchmarks(int argc, char* argv[], const std::function<void()>& prepare = {});
