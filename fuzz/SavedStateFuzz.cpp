// The saved state on its way from the settings file into a real processor: the stored value's
// check and decode (the framework's decoder, which threw on a damaged size, only ever sees what
// the check accepted), then setStateInformation. The first byte picks the way in: odd, the rest
// is the stored text as the settings file holds it; even, the rest is the state's bytes as a
// state file holds them. Bytes the processor cannot read change nothing; what it restores is
// always a listed tone index, a legal voice and legal parameter values.
#include "app/StoredStateCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ProgramFixture.h"
#include "platform/StoredState.h"
#include "processor/StateDocument.h"
#include "processor/ToneRecord.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static svfuzz::ProgramFixture fixture;
    if (size == 0)
        return 0;
    auto& p = *fixture.processor;
    juce::MemoryBlock state (data + 1, size - 1);

    if ((data[0] & 1) != 0)
    {
        juce::String text;
        if (!svfuzz::asText (data + 1, size - 1, text))
            return 0;
        juce::MemoryBlock decoded;
        juce::String error;
        const bool accepted =
            strumvalePlatform::decodeStoredState (text, toneLibrary::maxStateBytes, decoded, error);
        if (accepted != error.isEmpty())
            svfuzz::broken ("a decode verdict without or with a reason");
        if (accepted
            && (decoded.getSize() > toneLibrary::maxStateBytes
                || juce::String (decoded.getSize())
                       != text.upToFirstOccurrenceOf (".", false, false)
                              .trimCharactersAtStart ("0")
                              .paddedLeft ('0', 1)))
            svfuzz::broken ("a stored state decoded to another size than it claims");
        const auto problem = strumvaleShell::problemWithStoredState (text);
        if (!accepted && problem.isEmpty() && text.isNotEmpty())
            svfuzz::broken ("an undecodable stored state passed the shell's check");
        if (!accepted)
            return 0;
        state.swapWith (decoded); // copying an empty block passes memcpy a null pointer
    }

    juce::String error;
    const bool readable =
        toneLibrary::readStateDocument (state.getData(), state.getSize(), error).getDynamicObject()
        != nullptr;
    const double before = fixture.parameterPrint();
    const int toneBefore = p.currentTone.load();
    p.setStateInformation (state.getData(), (int) state.getSize());
    if (!readable)
    {
        if (fixture.parameterPrint() != before || p.currentTone.load() != toneBefore)
            svfuzz::broken ("bytes that are not a state changed the processor");
        return 0;
    }
    if (p.currentTone.load() < 0 || p.currentTone.load() >= toneLibrary::catalogueSize)
        svfuzz::broken ("a restore left a tone outside the catalogue");
    if (p.ampVoice.load() < 0 || p.ampVoice.load() > 4)
        svfuzz::broken ("a restore left an amp voice outside 0..4");
    if (!fixture.parametersLegal())
        svfuzz::broken ("a restore left a parameter outside its range");
    return 0;
}
