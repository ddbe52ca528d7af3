#pragma once

#include <cstdint>

namespace digen
{

// A small, fully specified generator (xoshiro256**, seeded through splitmix64), so that a seed
// gives the same choices on every platform and standard library (unlike the standard
// distributions, whose output is left to the library).
class Random
{
public:
    explicit Random (std::uint64_t seed) noexcept
    {
        for (auto& word : state)
        {
            seed += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() noexcept
    {
        const std::uint64_t result = rotl (state[1] * 5, 7) * 9;
        const std::uint64_t t = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = rotl (state[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() noexcept { return static_cast<double> (next() >> 11) * 0x1.0p-53; }

    // Uniform in [lo, hi).
    double uniform (double lo, double hi) noexcept { return lo + (hi - lo) * uniform(); }

    // Uniform integer in [0, n) for n > 0.
    int below (int n) noexcept { return static_cast<int> (uniform() * n); }

    // True with probability p.
    bool chance (double p) noexcept { return uniform() < p; }

    // A bell-shaped value of mean 0 and standard deviation about 1 (sum of four uniforms).
    double bell() noexcept { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

    // A new generator for an independent stream, derived from this one.
    Random fork() noexcept { return Random (next()); }

private:
    static std::uint64_t rotl (std::uint64_t x, int k) noexcept { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state[4]{};
};

} // namespace digen
