// svjackprobe: a JACK client that plays a test signal into another client's inputs and measures
// what comes back from its outputs, while counting the server's xruns from the moment the probe
// is running (start the probe before the program under test to count its start-up too).
//
//   svjackprobe CLIENT SECONDS
//
// Waits up to 30 s for CLIENT's ports "in_1", "in_2", "out_1", "out_2", connects them, measures
// for SECONDS and prints one line per figure. Exit 0 when the returned signal is finite and not
// silent and no xrun happened; 1 otherwise; 2 for a usage or server error.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
jack_port_t* signalPort = nullptr;
jack_port_t* returnPorts[2] = { nullptr, nullptr };
std::atomic<bool> measuring{ false };
std::atomic<int> xruns{ 0 };
// When the first xruns happened, in seconds since the probe started (for the report).
constexpr int recordedXruns = 8;
std::atomic<double> xrunTimes[recordedXruns];
std::chrono::steady_clock::time_point probeStart;
double phase = 0.0, sampleRate = 48000.0;

// Written by the process callback only; read after it has stopped measuring.
double sumSquares = 0.0;
double peak = 0.0;
long long frames = 0, nonFinite = 0;

int process (jack_nframes_t count, void*)
{
    auto* out = static_cast<float*> (jack_port_get_buffer (signalPort, count));
    const double step = 2.0 * M_PI * 110.0 / sampleRate;
    for (jack_nframes_t i = 0; i < count; ++i)
    {
        // A low A with a few harmonics at about -20 dBFS: something a guitar input would carry.
        out[i] = static_cast<float> (0.06 * std::sin (phase) + 0.03 * std::sin (2.0 * phase)
                                     + 0.015 * std::sin (3.0 * phase));
        phase += step;
        if (phase > 2.0 * M_PI)
            phase -= 2.0 * M_PI;
    }
    if (measuring.load (std::memory_order_acquire))
    {
        for (auto* port : returnPorts)
        {
            const auto* in = static_cast<const float*> (jack_port_get_buffer (port, count));
            for (jack_nframes_t i = 0; i < count; ++i)
            {
                const double v = in[i];
                if (!std::isfinite (v))
                {
                    ++nonFinite;
                    continue;
                }
                sumSquares += v * v;
                peak = std::fmax (peak, std::fabs (v));
            }
        }
        frames += count;
    }
    return 0;
}

int onXrun (void*)
{
    const int index = xruns.fetch_add (1);
    if (index < recordedXruns)
        xrunTimes[index] =
            std::chrono::duration<double> (std::chrono::steady_clock::now() - probeStart).count();
    return 0;
}

bool connect (jack_client_t* client, const std::string& from, const std::string& to)
{
    const int error = jack_connect (client, from.c_str(), to.c_str());
    return error == 0 || error == EEXIST;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: svjackprobe CLIENT SECONDS\n");
        return 2;
    }
    const std::string target = argv[1];
    const double seconds = std::atof (argv[2]);
    if (!(seconds > 0.0 && seconds < 3600.0))
    {
        std::fprintf (stderr, "svjackprobe: SECONDS must be a number of seconds\n");
        return 2;
    }

    jack_status_t status{};
    auto* client = jack_client_open ("svjackprobe", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "svjackprobe: no JACK server is running\n");
        return 2;
    }
    sampleRate = jack_get_sample_rate (client);
    signalPort = jack_port_register (client, "signal", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    returnPorts[0] = jack_port_register (client, "return_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    returnPorts[1] = jack_port_register (client, "return_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    probeStart = std::chrono::steady_clock::now();
    jack_set_process_callback (client, process, nullptr);
    jack_set_xrun_callback (client, onXrun, nullptr);
    if (signalPort == nullptr || returnPorts[0] == nullptr || returnPorts[1] == nullptr
        || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "svjackprobe: cannot start the probe client\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();

    // Wait for the program under test to register its ports.
    bool found = false;
    for (int attempt = 0; attempt < 300 && !found; ++attempt)
    {
        found = jack_port_by_name (client, (target + ":in_1").c_str()) != nullptr
                && jack_port_by_name (client, (target + ":out_2").c_str()) != nullptr;
        if (!found)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    if (!found)
    {
        std::printf ("probe: client %s never appeared\n", target.c_str());
        jack_client_close (client);
        return 1;
    }
    const std::string self = "svjackprobe:";
    const bool wired = connect (client, self + "signal", target + ":in_1")
                       && connect (client, self + "signal", target + ":in_2")
                       && connect (client, target + ":out_1", self + "return_1")
                       && connect (client, target + ":out_2", self + "return_2");
    if (!wired)
    {
        std::printf ("probe: cannot connect to %s\n", target.c_str());
        jack_client_close (client);
        return 1;
    }

    // Let the program's start-up settle into its first blocks, then measure.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    measuring.store (true, std::memory_order_release);
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
    measuring.store (false, std::memory_order_release);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    const int xrunCount = xruns.load();
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    jack_client_close (client);

    const double samples = static_cast<double> (frames) * 2.0;
    const double rmsDb =
        samples > 0.0 && sumSquares > 0.0 ? 10.0 * std::log10 (sumSquares / samples) : -200.0;
    const double peakDb = peak > 0.0 ? 20.0 * std::log10 (peak) : -200.0;
    std::printf ("probe: frames %lld\n", frames);
    std::printf ("probe: output rms %.1f dBFS, peak %.1f dBFS\n", rmsDb, peakDb);
    std::printf ("probe: non-finite samples %lld\n", nonFinite);
    std::printf ("probe: xruns %d in %.1f s\n", xrunCount, elapsed);
    if (xrunCount > 0)
    {
        std::printf ("probe: first xruns at");
        for (int i = 0; i < std::min (xrunCount, recordedXruns); ++i)
            std::printf (" %.2f s", xrunTimes[i].load());
        std::printf ("\n");
    }
    const bool ok = frames > 0 && nonFinite == 0 && rmsDb > -60.0 && xrunCount == 0;
    return ok ? 0 : 1;
}
