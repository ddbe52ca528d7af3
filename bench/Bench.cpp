/*
 * Reads the calling thread's CPU clock around each run of the work and prints the resulting
 * figures.
 */
#include "bench/Bench.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace bench
{
double threadCpuSeconds()
{
    // Time spent sleeping, or in work handed to other threads, does not count.
    timespec ts{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double> (ts.tv_sec) + 1.0e-9 * static_cast<double> (ts.tv_nsec);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

double medianCpuSeconds (int repeats, const std::function<void()>& work)
{
    std::vector<double> times;
    // At least one run is made even for zero repeats, since `median` cannot take an empty list.
    for (int i = 0; i < std::max (1, repeats); ++i)
    {
        const double start = threadCpuSeconds();
        work();
        times.push_back (threadCpuSeconds() - start);
    }
    return median (std::move (times));
}

void printRealTime (const std::string& name, double audioSeconds, double cpuSeconds)
{
    // The floor avoids dividing by a CPU time of zero.
    std::printf ("bench %s: %.1fx real time\n", name.c_str(), audioSeconds / std::max (cpuSeconds, 1.0e-12));
    std::fflush (stdout);
}

void printMilliseconds (const std::string& name, double milliseconds)
{
    std::printf ("bench %s: %.1f ms\n", name.c_str(), milliseconds);
    std::fflush (stdout);
}
} // namespace bench
