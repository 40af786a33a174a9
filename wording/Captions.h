#pragma once

// The captions of the wizard's buttons: the window gives them their first,
// and the step screens change some as the steps go.
namespace tavrin {

enum class WizardButton { Next, Cancel, Finish, New, Browse, Compile, Yes, No };

constexpr const char* buttonCaption(WizardButton button) {
    switch (button) {
    case WizardButton::Next:
        return "Siguiente ->";
    case WizardButton::Cancel:
        return "Cancelar";
    case WizardButton::Finish:
        return "Terminar";
    case WizardButton::New:
        return "Nuevo";
    case WizardButton::Browse:
        return "Buscar";
    case WizardButton::Compile:
        return "Compilar";
    // A question's answers.
    case WizardButton::Yes:
        return "Sí";
    case WizardButton::No:
        return "No";
    }
    return "";
}

} // namespace tavrin
