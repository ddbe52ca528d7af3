#include "engine/amp/ToneStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using cd = std::complex<double>;

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

struct Knobs
{
    float bass, middle, treble;
};

struct Resistances
{
    double trebleUpper, trebleLower, bass, middle;
};

// The tone stack's transfer (wiper / input) at angular frequency w, by nodal analysis of the
// circuit with complex admittances. Unknowns, in this order: wiper, treble top, bass/middle
// junction, bass top, slope node.
cd circuitResponse (const Resistances& r, double w)
{
    enum
    {
        W,
        T,
        M,
        B,
        S,
        N
    };
    const cd s (0.0, w);
    const cd y1 = s * 470e-12, y2 = s * 22e-9, y3 = s * 22e-9;
    cd a[N][N]{};
    cd rhs[N]{};
    auto between = [&] (int p, int q, cd y)
    {
        a[p][p] += y;
        a[q][q] += y;
        a[p][q] -= y;
        a[q][p] -= y;
    };
    // Elements tied to the input (1 V) or ground.
    a[T][T] += y1;
    rhs[T] += y1;
    a[S][S] += 1.0 / 47000.0;
    rhs[S] += 1.0 / 47000.0;
    a[M][M] += 1.0 / r.middle;
    a[W][W] += 1.0e-6;
    between (S, B, y2);
    between (S, M, y3);
    between (T, W, 1.0 / r.trebleUpper);
    between (W, B, 1.0 / r.trebleLower);
    between (B, M, 1.0 / r.bass);

    // Gaussian elimination with back substitution.
    for (int c = 0; c < N; ++c)
    {
        int p = c;
        for (int i = c + 1; i < N; ++i)
            if (std::abs (a[i][c]) > std::abs (a[p][c]))
                p = i;
        for (int j = 0; j < N; ++j)
            std::swap (a[c][j], a[p][j]);
        std::swap (rhs[c], rhs[p]);
        for (int i = c + 1; i < N; ++i)
        {
            const cd f = a[i][c] / a[c][c];
            for (int j = c; j < N; ++j)
                a[i][j] -= f * a[c][j];
            rhs[i] -= f * rhs[c];
        }
    }
    cd v[N];
    for (int i = N - 1; i >= 0; --i)
    {
        cd sum = rhs[i];
        for (int j = i + 1; j < N; ++j)
            sum -= a[i][j] * v[j];
        v[i] = sum / a[i][i];
    }
    return v[W];
}

// The digital response at frequency f: the DTFT of the stack's impulse response (run long
// enough that the tail is below float resolution).
std::vector<cd> measuredResponse (fpAudio::ToneStack& stack, double rate, const std::vector<double>& freqs)
{
    const int length = static_cast<int> (1.0 * rate);
    std::vector<double> h (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        h[static_cast<size_t> (n)] = stack.process (n == 0 ? 1.0f : 0.0f);

    std::vector<cd> out;
    for (double f : freqs)
    {
        const double w = 2.0 * pi * f / rate;
        cd sum = 0.0;
        for (int n = 0; n < length; ++n)
            sum += h[static_cast<size_t> (n)] * std::polar (1.0, -w * n);
        out.push_back (sum);
    }
    return out;
}

const std::vector<double> testFrequencies{
    30.0, 80.0, 200.0, 450.0, 1000.0, 2500.0, 6000.0, 12000.0, 19000.0
};

// The trapezoidal companions make the stack the bilinear transform of the circuit, so the
// digital response at f equals the circuit's at the warped frequency 2 fs tan(pi f / fs).
void expectMatchesCircuit (fpAudio::ToneStack& stack, double rate, const Resistances& r, const char* label)
{
    const auto measured = measuredResponse (stack, rate, testFrequencies);
    for (size_t i = 0; i < testFrequencies.size(); ++i)
    {
        const double f = testFrequencies[i];
        const cd expected = circuitResponse (r, 2.0 * rate * std::tan (pi * f / rate));
        EXPECT_LT (std::abs (measured[i] - expected), 2.0e-5 * std::abs (expected) + 2.0e-7)
            << label << " at " << rate << " Hz, " << f << " Hz: measured " << std::abs (measured[i])
            << " expected " << std::abs (expected);
    }
}
} // namespace

TEST (ToneStack, PreparedStackIsTheCircuitWithEveryKnobCentred)
{
    // Knobs at 0.5: bass 250.75 k, middle 25.05 k, both treble legs 125 k.
    const Resistances centred{ 125000.0, 125000.0, 250750.0, 25050.0 };
    for (double rate : { 48000.0, 192000.0 })
    {
        fpAudio::ToneStack stack;
        stack.prepare (rate);
        expectMatchesCircuit (stack, rate, centred, "prepared");
    }
}

TEST (ToneStack, ResponseMatchesTheCircuitAtWarpedFrequencies)
{
    const Knobs cases[] = {
        { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f }, { 0.2f, 0.8f, 0.3f },
        { 0.9f, 0.1f, 0.7f }, { 0.5f, 0.0f, 1.0f }, { 1.0f, 0.5f, 0.0f },
    };
    for (double rate : { 44100.0, 192000.0 })
        for (const auto& k : cases)
        {
            fpAudio::ToneStack stack;
            stack.prepare (rate);
            stack.configure (k.bass, k.middle, k.treble);
            const double b = k.bass, m = k.middle, t = k.treble;
            const Resistances r{ 100.0 + 249800.0 * (1.0 - t), 100.0 + 249800.0 * t,
                                 1000.0 + 999000.0 * b * b, 100.0 + 49900.0 * m };
            const std::string label = "bass " + std::to_string (b) + " middle " + std::to_string (m)
                                      + " treble " + std::to_string (t);
            expectMatchesCircuit (stack, rate, r, label.c_str());
        }
}

// Knob values outside 0..1 are held at the ends rather than giving negative resistances.
TEST (ToneStack, KnobsOutsideTheirRangeAreClamped)
{
    fpAudio::ToneStack stack;
    stack.prepare (48000.0);
    stack.configure (1.7f, -3.0f, 2.0f);
    expectMatchesCircuit (stack, 48000.0, { 100.0, 249900.0, 1000000.0, 100.0 }, "clamped");
}
