/*
 * Runs the command named by the first argument and returns its result as the exit code. The name
 * is looked up in a table whose rows also supply the usage text, so adding a row makes a command
 * both callable and listed. Errors go to stderr, leaving stdout for results.
 */
#include "tools/svtool/Commands.h"

#include <iostream>

namespace svtool
{
// Returns 1 so that a command can report an error and stop in one statement, as in "return fail
// (error)".
int fail (const juce::String& message)
{
    std::cerr << message.toStdString() << std::endl;
    return 1;
}
} // namespace svtool

namespace
{
// The command table: one row per command, kept in the order the usage lists them.
const svtool::CommandEntry commands[] = {
    { "profile", "profile IN.wav   prints the measured spectral profile as profile JSON",
      svtool::profileCommand },
    { "fit",
      "fit REFERENCE.json TAKE.json --style gentle|full [--rate HZ]   prints the fitted correction curves",
      svtool::fitCommand },
    { "shift", "shift SEMITONES IN.wav OUT.wav   transpose by whole semitones (-12..12)",
      svtool::shiftCommand },
    { "tune", "tune IN.wav   note and cents per 4096-sample window, or \"-\"", svtool::tuneCommand },
    { "model-check", "model-check FILE.svmodel   loads a model file: \"ok\" and its topology, or the reason",
      svtool::modelCheckCommand },
    { "render",
      "render [--analog] --settings SETTINGS.json | --tone INDEX IN.wav OUT.wav   renders a file through the "
      "rig "
      "(captured, or analog with --analog or where no capture is embedded) and the effects",
      svtool::renderCommand },
    { "load-tone",
      "load-tone INDEX OUT.json   the parameter values after loading tone INDEX (OUT \"-\" prints)",
      svtool::loadToneCommand },
    { "levels",
      "levels OUT_DIR   measures every tone's output level trims and writes the level calibration files",
      svtool::levelsCommand },
    { "parameters", "parameters   prints the parameter layout (id, kind, range, default) as JSON",
      svtool::parametersCommand },
};

// The exit code 2 tells a wrong call of the tool apart from a command that failed with 1.
int usage()
{
    std::cerr << "usage: svtool COMMAND [ARGS...]\ncommands:\n";
    for (const auto& c : commands)
        std::cerr << "  " << c.usage << "\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

    // Arguments start after the command name: "svtool shift 2 in.wav out.wav" passes "2",
    // "in.wav", "out.wav". Decoding as UTF-8 keeps accented file names intact.
    juce::StringArray args;
    for (int i = 2; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const juce::String name (argv[1]);
    for (const auto& c : commands)
        if (name == c.name)
            return c.run (args);

    // An unknown name ends here; the match is exact, including case.
    return usage();
}
