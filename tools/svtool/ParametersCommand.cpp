#include "processor/ParameterLayout.h"
#include "tools/svtool/Commands.h"

#include <iostream>

namespace svtool
{
namespace
{
const char* kindName (fpAudio::ParameterKind kind)
{
    switch (kind)
    {
        case fpAudio::ParameterKind::real:
            return "real";
        case fpAudio::ParameterKind::toggle:
            return "toggle";
        case fpAudio::ParameterKind::choice:
            return "choice";
        case fpAudio::ParameterKind::integer:
            return "integer";
    }
    return "real";
}
} // namespace

// svtool parameters: prints the parameter layout, in creation order, as one JSON array of
// {"id", "kind", "minimum", "maximum", "default"}, so generators can keep values on their ranges.
int parametersCommand (const juce::StringArray& args)
{
    if (!args.isEmpty())
        return fail ("usage: svtool parameters");
    juce::Array<juce::var> list;
    for (const auto& spec : fpAudio::parameterSpecs())
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("id", spec.id);
        o->setProperty ("kind", kindName (spec.kind));
        o->setProperty ("minimum", spec.minimum);
        o->setProperty ("maximum", spec.maximum);
        o->setProperty ("default", spec.defaultValue);
        list.add (juce::var (o));
    }
    std::cout << juce::JSON::toString (list).toStdString() << std::endl;
    return 0;
}
} // namespace svtool
