// sveditorsnap OUT_DIR: builds the real editor on a real processor (no audio device, no window)
// and writes a PNG at scale 1.0 of each workspace in song mode and in the amp studio.
#include "processor/Processor.h"
#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

const char* const workspaceNames[] = { "match", "eq", "effects", "amp", "cabinet", "pedals" };
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: sveditorsnap OUT_DIR\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (!out.createDirectory())
    {
        std::cerr << "sveditorsnap: cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    int written = 0;
    {
        FretprintProcessor processor;
        FretprintEditor editor (processor);
        for (const bool amp : { false, true })
        {
            processor.ampMode.store (amp);
            const std::vector<int> workspaces =
                amp ? std::vector<int>{ 3, 1, 2, 4, 5 } : std::vector<int>{ 0, 3 };
            for (int w : workspaces)
            {
                editor.showWorkspace (w);
                editor.timerCallback();
                const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
                const auto name = juce::String (amp ? "amp-studio-" : "song-") + workspaceNames[w] + ".png";
                if (!writePng (image, out.getChildFile (name)))
                {
                    std::cerr << "sveditorsnap: cannot write " << name << "\n";
                    return 1;
                }
                ++written;
            }
        }
    }
    std::cout << "sveditorsnap: " << written << " snapshots in " << out.getFullPathName() << "\n";
    return 0;
}
