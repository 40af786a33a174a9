#include "wizard/StepScreens.h"

#include <iterator>

namespace tavrin {

namespace {

constexpr Change Keep = Change::Keep;
constexpr Change On = Change::On;
constexpr Change Off = Change::Off;

// In the order of Screen.
// clang-format off
constexpr StepScreen kScreens[] = {
    {Screen::Step1AtCreation,         1, Off, Off, Off, Off,  Off,  On,  Off},
    {Screen::Step1AfterCancelInStep2, 1, Off, Off, Off, Off,  Off,  On,  Keep},
    {Screen::Step1AfterCancelInStep4, 1, Off, Off, Off, Off,  Off,  On,  Off},
    {Screen::Step2,                   2, On,  On,  Off, Off,  Off,  On,  On},
    {Screen::Step3,                   3, Off, Off, On,  Keep, Keep, Off, Keep},
    {Screen::Step4,                   4, Off, Keep, Off, Off, On,   On,  On},
};
// clang-format on

constexpr bool inOrderOfScreen() {
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i)
        if (static_cast<int>(kScreens[i].screen) != i)
            return false;
    return true;
}
static_assert(inOrderOfScreen());

} // namespace

const StepScreen& stepScreen(Screen screen) {
    return kScreens[static_cast<int>(screen)];
}

} // namespace tavrin
