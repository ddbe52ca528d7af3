#include "engine/amp/ToneStack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fpAudio
{
namespace
{
constexpr int nodes = 5;
// Inner nodes of the circuit.
constexpr int slopeNode = 0;  // slope resistor, C2 and C3 meet here
constexpr int bassTop = 1;    // treble pot bottom = bass pot top
constexpr int bassMiddle = 2; // bass pot / middle pot junction
constexpr int trebleTop = 3;  // C1 / treble pot top
constexpr int wiper = 4;      // output

using Matrix = std::array<std::array<double, nodes>, nodes>;

void stampConductance (Matrix& m, int a, int b, double conductance) noexcept
{
    m[a][a] += conductance;
    m[b][b] += conductance;
    m[a][b] -= conductance;
    m[b][a] -= conductance;
}

// Gauss-Jordan inversion with partial pivoting. A nodal matrix of a connected network tied to
// ground (here through the input, the middle pot and the load) is symmetric positive definite,
// so no pivot is ever zero.
Matrix invert (Matrix a) noexcept
{
    Matrix inv{};
    for (int i = 0; i < nodes; ++i)
        inv[i][i] = 1.0;

    for (int col = 0; col < nodes; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < nodes; ++r)
            if (std::abs (a[r][col]) > std::abs (a[pivot][col]))
                pivot = r;
        std::swap (a[col], a[pivot]);
        std::swap (inv[col], inv[pivot]);

        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < nodes; ++c)
        {
            a[col][c] *= scale;
            inv[col][c] *= scale;
        }
        for (int r = 0; r < nodes; ++r)
        {
            if (r == col)
                continue;
            const double f = a[r][col];
            if (f == 0.0)
                continue;
            for (int c = 0; c < nodes; ++c)
            {
                a[r][c] -= f * a[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    return inv;
}
} // namespace

void ToneStack::prepare (double rate)
{
    sampleRate = rate;
    reset();
    configure (0.5f, 0.5f, 0.5f);
}

void ToneStack::configure (float bass, float middle, float treble) noexcept
{
    const double b = std::clamp (static_cast<double> (bass), 0.0, 1.0);
    const double m = std::clamp (static_cast<double> (middle), 0.0, 1.0);
    const double t = std::clamp (static_cast<double> (treble), 0.0, 1.0);

    g = { 2.0 * sampleRate * c1, 2.0 * sampleRate * c2, 2.0 * sampleRate * c3 };

    Matrix a{};
    a[slopeNode][slopeNode] += 1.0 / slope;            // slope resistor from the input
    a[trebleTop][trebleTop] += g[0];                   // C1 from the input
    stampConductance (a, slopeNode, bassTop, g[1]);    // C2
    stampConductance (a, slopeNode, bassMiddle, g[2]); // C3
    stampConductance (a, trebleTop, wiper, 1.0 / trebleUpper (t));
    stampConductance (a, wiper, bassTop, 1.0 / trebleLower (t));
    stampConductance (a, bassTop, bassMiddle, 1.0 / bassResistance (b));
    a[bassMiddle][bassMiddle] += 1.0 / middleResistance (m);
    a[wiper][wiper] += load;

    // Right-hand side as columns over (input, h1, h2, h3). A capacitor from node p to node n
    // carries G * (vp - vn) - h, so its history current enters p and leaves n.
    std::array<std::array<double, 4>, nodes> rhs{};
    rhs[slopeNode][0] = 1.0 / slope;
    rhs[trebleTop][0] = g[0];
    rhs[trebleTop][1] = -1.0; // C1: input -> treble top
    rhs[slopeNode][2] = 1.0;  // C2: slope node -> bass top
    rhs[bassTop][2] = -1.0;
    rhs[slopeNode][3] = 1.0; // C3: slope node -> bass/middle junction
    rhs[bassMiddle][3] = -1.0;

    const Matrix inv = invert (a);
    std::array<Row, nodes> v{};
    for (int node = 0; node < nodes; ++node)
        for (int k = 0; k < 4; ++k)
        {
            double sum = 0.0;
            for (int j = 0; j < nodes; ++j)
                sum += inv[node][j] * rhs[j][k];
            v[node][k] = sum;
        }

    outputRow = v[wiper];
    for (int k = 0; k < 4; ++k)
    {
        capacitorRows[0][k] = (k == 0 ? 1.0 : 0.0) - v[trebleTop][k];
        capacitorRows[1][k] = v[slopeNode][k] - v[bassTop][k];
        capacitorRows[2][k] = v[slopeNode][k] - v[bassMiddle][k];
    }
}

} // namespace fpAudio
