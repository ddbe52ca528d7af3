#pragma once

#include <functional>
#include <string>
#include <vector>

// The benchmark binary's helpers. Figures are printed one per line as
//   bench NAME: N.Nx real time   (seconds of audio per second of this thread's CPU)
//   bench NAME: N.N ms
// and are medians over repeated runs, because the machines are shared and noisy.
namespace bench
{
// CPU seconds used by the calling thread so far.
double threadCpuSeconds();

// The median of `values` (the upper middle one of an even count); `values` must not be empty.
double median (std::vector<double> values);

// Runs `work` `repeats` times and returns the median CPU seconds of one run.
double medianCpuSeconds (int repeats, const std::function<void()>& work);

// Prints "bench NAME: N.Nx real time" for `audioSeconds` of audio processed in `cpuSeconds`.
void printRealTime (const std::string& name, double audioSeconds, double cpuSeconds);

// Prints "bench NAME: N.N ms".
void printMilliseconds (const std::string& name, double milliseconds);

// One benchmark group; `filter` is empty or a substring the caller asked for.
struct Group
{
    const char* name;
    void (*run)();
};
} // namespace bench
