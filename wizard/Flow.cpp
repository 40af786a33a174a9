#include "wizard/Flow.h"

#include <algorithm>
#include <iterator>

namespace tavrin {

namespace {

// clang-format off
constexpr Transition kFlow[] = {
    {1, Action::Next,    Effect::None,           Screen::Step2},
    {2, Action::Next,    Effect::PreparePackage, Screen::Step3},
    {2, Action::Cancel,  Effect::CleanUp,        Screen::Step1AfterCancelInStep2},
    // Back to the fields the package is made from: the folder made from them
    // goes, and Next makes it again from what they then say.
    {3, Action::Cancel,  Effect::CleanUp,        Screen::Step2},
    {3, Action::Compile, Effect::Build,          Screen::Step4},
    {4, Action::Next,    Effect::ShowAbout,      std::nullopt},
    {4, Action::Cancel,  Effect::CleanUp,        Screen::Step1AfterCancelInStep4},
};
// clang-format on

} // namespace

std::optional<Transition> transition(int paso, Action action) {
    const auto found = std::find_if(std::begin(kFlow), std::end(kFlow), [&](const Transition& row) {
        return row.paso == paso && row.action == action;
    });
    if (found == std::end(kFlow))
        return std::nullopt;
    return *found;
}

} // namespace tavrin
