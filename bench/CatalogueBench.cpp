#include "bench/Bench.h"
#include "processor/Processor.h"
#include "processor/ToneRecord.h"

#include <cstdio>

namespace bench
{
// The catalogue's identity scans over the embedded resources: a reference id (with its string)
// as the message thread asks for it, and the allocation-free DI-fit test the audio thread's
// snapshot makes every block, each over all 231 tones.
void groupCatalogue()
{
    const int tones = FretprintProcessor::toneCount();
    int sink = 0;
    const double idSeconds = medianCpuSeconds (7,
                                               [&]
                                               {
                                                   for (int i = 0; i < tones; ++i)
                                                       sink +=
                                                           FretprintProcessor::toneReferenceId (i).length();
                                               });
    printMilliseconds ("catalogue reference id x1000", idSeconds / tones * 1000.0 * 1000.0);

    const double diFitSeconds = medianCpuSeconds (7,
                                                  [&]
                                                  {
                                                      for (int i = 0; i < tones; ++i)
                                                          sink += toneLibrary::referenceIdBeginsWith (
                                                              toneLibrary::toneRecord (i), "DIFit_");
                                                  });
    printMilliseconds ("catalogue DI-fit test x1000 blocks", diFitSeconds / tones * 1000.0 * 1000.0);
    if (sink < 0)
        std::printf ("%d\n", sink);
}
} // namespace bench
