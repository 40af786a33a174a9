#pragma once

#include <array>

namespace tavrin {

// The wizard's step screens: the same step looks different depending on
// where the user comes from.
enum class Screen {
    Step1AtCreation,
    Step1AfterCancelInStep2,
    Step1AfterCancelInStep4,
    Step2,
    Step3,
    Step4,
};

// What a step screen says, in UTF-8. nullptr leaves a text as the previous
// screen left it, and "%1" stands for the package name.
struct StepTexts {
    Screen screen;       // the screen these are, so that the table's order is checked
    const char* caption; // the group box's
    std::array<const char*, 6> labels;
    const char* next;
    const char* cancel;
};

const StepTexts& stepTexts(Screen screen);

} // namespace tavrin
