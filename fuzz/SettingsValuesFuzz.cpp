// The settings file's values once its XML has passed the check: read as the framework reads
// them, then everything the program takes from them: the numbers the shell and the wrapper read
// (after the shell drops those it would misread), the account service's address and client id,
// and the stored state, which is decoded only when the shell's check accepts it.
#include "app/SettingsNumbers.h"
#include "app/StoredStateCheck.h"
#include "cloud/CloudConfig.h"
#include "fuzz/FuzzInput.h"
#include "platform/SettingsFile.h"
#include "platform/StoredState.h"
#include "processor/CloudSettings.h"
#include "processor/StateDocument.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String text, error;
    if (!svfuzz::asText (data, size, text))
        return 0;
    const auto root = strumvalePlatform::parseCheckedSettings (text, error);
    if (root == nullptr)
        return 0;
    juce::PropertySet values;
    strumvalePlatform::readSettingsValues (*root, values);

    const auto removed = strumvaleShell::dropUnreadableNumbers (values);
    for (const auto& key : removed)
        if (values.containsKey (key))
            svfuzz::broken ("a dropped number is still there");
    // What the shell and the wrapper then read: each must be defined for whatever is left.
    [[maybe_unused]] volatile bool muted =
        values.getBoolValue ("strumValeInputMuted", true) || values.getBoolValue ("shouldMuteInput", true);
    [[maybe_unused]] volatile int x =
        values.getIntValue ("windowX", -100) + values.getIntValue ("windowY", -100);

    const auto config = strumvaleCloud::configFrom (values);
    [[maybe_unused]] volatile bool usable =
        strumvaleCloud::isPermittedServiceAddress (config.serviceAddress)
        && strumvaleCloud::isPermittedAuthorizationEndpoint (config.authorizationEndpoint)
        && strumvaleCloud::isWellFormedClientId (config.clientId);
    [[maybe_unused]] const auto address = strumvaleCloud::normalisedServiceAddress (config.serviceAddress);

    const auto stored = values.getValue (strumvaleShell::storedStateKey);
    const auto problem = strumvaleShell::problemWithStoredState (stored);
    if (problem.isEmpty() && stored.isNotEmpty())
    {
        juce::MemoryBlock bytes;
        if (!strumvalePlatform::decodeStoredState (stored, toneLibrary::maxStateBytes, bytes, error))
            svfuzz::broken ("a stored state the check accepted does not decode");
        if (bytes.getSize() > 0
            && toneLibrary::readStateDocument (bytes.getData(), bytes.getSize(), error).getDynamicObject()
                   == nullptr)
            svfuzz::broken ("a stored state the check accepted is not a state document");
    }
    return 0;
}
