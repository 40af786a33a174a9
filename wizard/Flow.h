#pragma once

#include "wording/StepTexts.h"

#include <optional>

// The wizard's flow as data: for each step and button, what happens and the
// screen that follows. Next, Cancel and "Compilar" all read it; a new step
// screen is one more row here and, when it does something, one more effect.
namespace tavrin {

enum class Action { Next, Cancel, Compile };

enum class Effect {
    None,
    // Makes the package folder from step 2's fields and asks for the size;
    // the step stays when the package cannot be made.
    PreparePackage,
    // Takes away the package folder made for this run, if any.
    CleanUp,
    // Builds the package; the step stays when the build fails.
    Build,
    // Ends the run with the About window.
    ShowAbout,
};

struct Transition {
    int paso;
    Action action;
    Effect effect;
    // The screen shown once the effect has worked; none: the window stays.
    std::optional<Screen> next;
};

// What `action` does in step `paso`; nothing when the button does nothing
// there.
std::optional<Transition> transition(int paso, Action action);

} // namespace tavrin
