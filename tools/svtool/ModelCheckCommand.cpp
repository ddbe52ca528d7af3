/*
 * Checks that a model file can be loaded, in two stages that report separately: a size-limited
 * read into memory, then the engine's own parsing of those bytes. The topology is printed only
 * after both succeed.
 */
#include "engine/core/BoundedFile.h"
#include "engine/neural/Model.h"
#include "tools/svtool/Commands.h"

#include <iostream>
#include <string>

namespace svtool
{
// svtool model-check FILE.svmodel: loads the file with the engine's loader and prints "ok" and
// the topology, or the loader's message (exit 1).
int modelCheckCommand (const juce::StringArray& args)
{
    if (args.size() != 1)
        return fail ("usage: svtool model-check FILE.svmodel");
    // A relative path is resolved against the working directory; an absolute one is used as it
    // stands.
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    juce::MemoryBlock bytes;
    juce::String why;
    if (!fpAudio::readBoundedFile (file, svmodel::maxModelFileBytes, bytes, why))
        return fail ("Cannot read " + args[0] + ": " + why);

    svmodel::Model model;
    std::string error;
    if (!model.load (bytes.getData(), bytes.getSize(), &error))
        return fail (juce::String (error));

    // The network is dereferenced without a null test, so this must stay after the successful
    // load.
    const svmodel::Network& net = *model.network();
    std::cout << "ok\n"
              << "sample rate " << net.sampleRate << ", " << svmodel::networkChannels << " channels, "
              << net.layers.size() << " layers, head " << svmodel::headTaps << ", " << net.weightCount
              << " weights, " << bytes.getSize() << " bytes, receptive field " << net.receptiveField
              << " samples\n";
    // Layers are printed from 1 though they are indexed from 0.
    for (size_t l = 0; l < net.layers.size(); ++l)
        std::cout << "layer " << (l + 1) << ": dilation " << net.layers[l].dilation << ", kernel "
                  << net.layers[l].kernelSize << "\n";
    return 0;
}
} // namespace svtool
