#pragma once

#include "wording/StepTexts.h"

namespace tavrin {

// What a transition does to a control: shows (or enables) it, hides (or
// disables) it, or leaves it as the previous screen left it.
enum class Change : unsigned char { Keep, On, Off };

// One of the wizard's step screens as data: everything a transition sets.
// What it says is wording's (stepTexts(screen)).
struct StepScreen {
    Screen screen;
    int paso;
    Change fields; // nombre_logo, ruta_foto, Button1, ruta_audio, Button2
    Change checksound;
    Change compilar;
    Change progress;
    Change memo;
    Change nextEnabled;
    Change cancelEnabled;
};

const StepScreen& stepScreen(Screen screen);

} // namespace tavrin
