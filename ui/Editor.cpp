#include "ui/Editor.h"

#include "processor/Processor.h"

FretprintEditor::FretprintEditor (FretprintProcessor& p)
    : processor (p)
{
    // The editor's construction (every control bound to the parameter tree, the artwork and
    // its poll timer) plugs in here.
    juce::ignoreUnused (processor);
    setSize (designWidth, designHeight);
}

FretprintEditor::~FretprintEditor() = default;
