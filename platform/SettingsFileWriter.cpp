#include "platform/SettingsFileWriter.h"

#include "platform/CheckedFileWriter.h"
#include "platform/SettingsFile.h"

namespace strumvalePlatform
{

SettingsSaveResult saveSettingsFile (juce::PropertiesFile& file)
{
    // The framework's own document: <PROPERTIES> with one <VALUE name=...> per key, a value that
    // is XML kept as a child element, any other as the "val" attribute.
    juce::XmlElement document ("PROPERTIES");
    {
        const juce::ScopedLock sl (file.getLock());
        const auto& properties = file.getAllProperties();
        for (int i = 0; i < properties.size(); ++i)
        {
            auto* value = document.createNewChildElement ("VALUE");
            value->setAttribute ("name", properties.getAllKeys()[i]);
            if (auto child = juce::parseXML (properties.getAllValues()[i]))
                value->addChildElement (child.release());
            else
                value->setAttribute ("val", properties.getAllValues()[i]);
        }
    }

    const auto target = file.getFile();
    // `reason` is a sentence for the detail; `clause` says it inside the short line.
    const auto failure = [&target] (const juce::String& reason, const juce::String& clause)
    {
        return SettingsSaveResult{ { "Could not save the settings (" + clause
                                         + "). The settings file was left as it was.",
                                     "Could not save the settings to \"" + target.getFullPathName()
                                         + "\": " + reason + ". The file was left as it was." } };
    };
    const auto failureFor = [&failure] (const juce::String& reason)
    { return failure (reason, asClause (reason)); };
    // A document the next start would set aside (over the size cap, say) is not written: the old
    // file, which that start does read, stays. The check is the start's own.
    const auto text = document.toString();
    juce::String refused;
    if (parseCheckedSettings (text, refused) == nullptr)
        return failure ("The next start could not read them back. " + refused.trimCharactersAtEnd ("."),
                        "the next start could not read them back: " + asClause (refused));
    // The folder is made first, as the framework's own save does.
    if (const auto folder = target.getParentDirectory().createDirectory(); folder.failed())
        return failureFor (folder.getErrorMessage());
    const auto written = writeFileChecked (target, text);
    if (!written.succeeded())
        return failureFor (written.reason);
    file.setNeedsToBeSaved (false);
    return {};
}

SettingsFileSaver::SettingsFileSaver (juce::PropertiesFile& f,
                                      std::function<void (const UserNotice&)> failureCallback, int delay)
    : onFailure (std::move (failureCallback))
    , file (f)
    , delayMs (delay)
{
    file.addChangeListener (this);
}

SettingsFileSaver::~SettingsFileSaver()
{
    file.removeChangeListener (this);
    saveIfNeeded();
}

SettingsSaveResult SettingsFileSaver::saveIfNeeded()
{
    stopTimer();
    if (!file.needsToBeSaved() && !unsaved)
        return {};
    auto saved = saveSettingsFile (file);
    // Never left to the framework's unchecked save: a failed save is tried again at the next
    // change or at the end.
    file.setNeedsToBeSaved (false);
    unsaved = saved.failed();
    if (unsaved && onFailure)
        onFailure (saved.failure);
    return saved;
}

void SettingsFileSaver::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (delayMs <= 0)
        saveIfNeeded();
    else
        startTimer (delayMs);
}

void SettingsFileSaver::timerCallback()
{
    saveIfNeeded();
}

} // namespace strumvalePlatform
