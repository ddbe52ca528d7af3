#include "bench/Bench.h"

#include <cstdio>
#include <cstring>

// Each group lives in its own file and is listed here. `svbench` runs them all;
// `svbench WORD` runs the groups whose name contains WORD.
namespace bench
{
void groupFilters();
void groupAnalysis();
void groupPitch();
void groupPedals();
void groupNeural();
void groupEngine();
void groupAmp();
void groupCabinet();
void groupProcessor();
void groupCatalogue();
void groupLearn();
void groupEditor();
void groupPrepare();
void groupTone();
void groupPaint();
void groupLibrary();
} // namespace bench

namespace
{
const bench::Group groups[] = {
    { "filters", bench::groupFilters },
    { "analysis", bench::groupAnalysis },
    { "pitch", bench::groupPitch },
    { "pedals", bench::groupPedals },
    { "neural", bench::groupNeural },
    { "engine", bench::groupEngine },
    { "amp", bench::groupAmp },
    { "cabinet", bench::groupCabinet },
    { "processor", bench::groupProcessor },
    { "catalogue", bench::groupCatalogue },
    { "learn", bench::groupLearn },
    { "editor", bench::groupEditor },
    { "prepare", bench::groupPrepare },
    { "tone", bench::groupTone },
    { "paint", bench::groupPaint },
    { "library", bench::groupLibrary },
};
} // namespace

int main (int argc, char** argv)
{
    const char* filter = argc > 1 ? argv[1] : "";
    for (const auto& g : groups)
        if (std::strstr (g.name, filter) != nullptr)
            g.run();
    return 0;
}
