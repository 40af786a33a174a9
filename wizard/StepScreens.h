#pragma once

#include <array>

namespace tavrin {

// What a transition does to a control: shows (or enables) it, hides (or
// disables) it, or leaves it as the previous screen left it.
enum class Change : unsigned char { Keep, On, Off };

// One of the wizard's step screens as data: everything a transition sets.
struct StepScreen {
    int paso;
    const char* caption; // GroupBox1
    // Label1 to Label6 in UTF-8; nullptr leaves a label's text as it was, and
    // "%1" stands for the package name.
    std::array<const char*, 6> labels;
    Change fields; // nombre_logo, ruta_foto, Button1, ruta_audio, Button2
    Change checksound;
    Change compilar;
    Change progress;
    Change memo;
    const char* next; // botonsig's caption; nullptr keeps it
    Change nextEnabled;
    const char* cancel; // botoncancel's caption; nullptr keeps it
    Change cancelEnabled;
};

enum class Screen {
    Step1AtCreation,
    Step1AfterCancelInStep2,
    Step1AfterCancelInStep4,
    Step2,
    Step3,
    Step4,
};

const StepScreen& stepScreen(Screen screen);

} // namespace tavrin
