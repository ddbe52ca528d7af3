#pragma once

#include "app/StandaloneApp.h"
#include "processor/Processor.h"
#include "tests/support/ErrorStream.h"
#include "tests/support/TemporaryHome.h"
#include "ui/ComponentLookup.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The shell under test: the application object with its quit observed, in a HOME of its own.
namespace shellTest
{
// The shell runs here as in the application: the framework treats the process as a standalone
// application (multi-threaded Xlib, its own X error handling instead of Xlib's exit) when this
// hook is set, which it checks when the windowing system starts, after static initialisation.
inline const bool runsAsApplication = []
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    return true;
}();

// The application with its quit observed instead of ending the test's message loop, and with
// the wrapper's own mute recorded whenever the processor's mute is set.
class TestApp : public StrumvaleMacApp
{
public:
    int quitRequests = 0;
    std::vector<std::pair<bool, bool>> muteCalls; // (muted, wrapper muting at that moment)

    void setInputMuted (bool muted) override
    {
        bool wrapperMuting = false;
        if (auto* w = mainWindow())
            wrapperMuting = (bool) w->getPluginHolder()->getMuteInputValue().getValue();
        muteCalls.emplace_back (muted, wrapperMuting);
        StrumvaleMacApp::setInputMuted (muted);
    }

protected:
    void requestQuit() override { ++quitRequests; }
};

// The editor's status line, found by its component id.
inline juce::Label& statusLabelOf (FretprintEditor& editor)
{
    auto* label = dynamic_cast<juce::Label*> (componentLookup::findById (editor, "statusLabel"));
    if (label == nullptr)
        throw std::runtime_error ("no status label");
    return *label;
}

inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Each test runs with its own empty HOME, so the settings file is the test's own.
class ShellTest : public testing::Test
{
protected:
    testHome::TemporaryHome home;

    void SetUp() override
    {
        // Without a display the shell runs audio only and has no window or processor to test.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "The shell's window tests need a display; run them under xvfb-run.";
        ASSERT_TRUE (home.directory().isDirectory());
    }

    // The application goes before the HOME it ran in.
    void TearDown() override
    {
        if (app != nullptr)
        {
            app->shutdown();
            app.reset();
        }
    }

    juce::File settingsFile() const
    {
        return home.directory().getChildFile (".config").getChildFile ("Strumvale Release.settings");
    }

    // The settings file as it is on disk now.
    std::unique_ptr<juce::PropertiesFile> onDisk() const
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Strumvale Release";
        options.filenameSuffix = ".settings";
        return std::make_unique<juce::PropertiesFile> (settingsFile(), options);
    }

    void writeSettings (std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        auto file = onDisk();
        for (const auto& [key, value] : values)
            file->setValue (key, value);
        ASSERT_TRUE (file->save());
    }

    // Pads the settings file with a "padding" value so that the file takes `bytes` on disk; gives
    // the padding. A first write of a known padding measures the document around it.
    juce::String padSettingsTo (juce::int64 bytes)
    {
        const int measuring = 1000;
        writeSettings ({ { "padding", juce::String::repeatedString ("p", measuring) } });
        const auto around = settingsFile().getSize() - measuring;
        const auto padding = juce::String::repeatedString ("p", (int) (bytes - around));
        writeSettings ({ { "padding", padding } });
        return padding;
    }

    void start (const juce::String& commandLine = {})
    {
        app = std::make_unique<TestApp>();
        app->initialise (commandLine);
    }

    // Quits as the window's close does, shuts the shell down, and returns what it said on the
    // error stream meanwhile (where a failed save at the quit is reported).
    juce::String quitAndCollectErrors()
    {
        return errorStream::capturedWhile (
            [this]
            {
                app->systemRequestedQuit();
                app->shutdown();
                app.reset();
            });
    }

    juce::StandalonePluginHolder& holder() { return *app->mainWindow()->getPluginHolder(); }

    std::unique_ptr<TestApp> app;
};
} // namespace shellTest

using shellTest::pump;
using shellTest::ShellTest;
using shellTest::TestApp;
