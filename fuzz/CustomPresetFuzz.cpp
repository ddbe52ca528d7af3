// Custom amp preset loading on a real processor in amp mode, from a preset file holding the
// input: a refused preset changes no parameter and the voice; an accepted one leaves every
// parameter legal and the voice in 0..4.
#include "fuzz/FuzzInput.h"
#include "fuzz/ProgramFixture.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static svfuzz::ProgramFixture fixture;
    static const bool ampMode = fixture.processor->setAmpMode (true);
    if (!ampMode)
        svfuzz::broken ("the processor would not enter amp mode");
    auto& p = *fixture.processor;
    const auto file = fixture.folder().getChildFile ("input.svamp");
    if (!file.replaceWithData (data, size))
        return 0;

    const double before = fixture.parameterPrint();
    const int voiceBefore = p.ampVoice.load();
    const auto result = p.loadCustomPreset (file);
    if (result.failed())
    {
        if (result.getErrorMessage().isEmpty())
            svfuzz::broken ("a refusal without a reason");
        if (fixture.parameterPrint() != before || p.ampVoice.load() != voiceBefore)
            svfuzz::broken ("a refused preset changed the processor");
        return 0;
    }
    if (p.ampVoice.load() < 0 || p.ampVoice.load() > 4)
        svfuzz::broken ("a preset left an amp voice outside 0..4");
    if (!fixture.parametersLegal())
        svfuzz::broken ("a preset left a parameter outside its range");
    return 0;
}
