#include "app/StandaloneApp.h"

// The application with the wrapper's Options button left visible: the GUI checks run its
// window self-check to see the check fail when the window is wrong.
class OptionsVisibleApp : public StrumvaleMacApp
{
public:
    OptionsVisibleApp()
        : StrumvaleMacApp (false)
    {
    }
};

JUCE_CREATE_APPLICATION_DEFINE (OptionsVisibleApp)
JUCE_MAIN_FUNCTION_DEFINITION
