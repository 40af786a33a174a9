#include "wording/RedirectText.h"

#include "wording/FailureText.h"
#include "wording/RecoveryText.h"
#include "wording/RunningGameText.h"

namespace tavrin {

std::string redirectOfferCaption() {
    return "Crear .uz para redirección";
}

std::string redirectOutcomeText(const build::RedirectOutcome& outcome, const std::string& name,
                                const std::string& file, Retry retry) {
    using Result = build::RedirectOutcome::Result;
    const std::string uz = name + ".u.uz";
    switch (outcome.result) {
    case Result::Made:
        return uz + " está en " + file +
               ".\nSúbelo a tu servidor de redirección, junto a los demás archivos .uz.";
    case Result::NoPackage:
        return "No se ha creado " + uz + ": no existe " + name + ".u en la carpeta System.";
    case Result::AlreadyThere:
        return "Ya existe " + file +
               ". No se ha tocado: bórralo o renómbralo tú y vuelve a "
               "intentarlo.";
    case Result::Stopped:
        return "No se ha creado " + uz + ": se ha detenido la herramienta del juego.";
    case Result::Busy:
        return busyText(outcome.lockFolder, retry);
    case Result::GameRunning:
        return runningGameText(outcome.runningGame);
    case Result::Blocked:
        return recoveryText(outcome.recovery, outcome.lockFolder, retry);
    case Result::IoFailed:
        return {};
    case Result::NotMade:
        break;
    }
    std::string text = "No se ha podido crear " + uz + ".";
    if (outcome.startFailure)
        return text + "\n" + startFailureText(*outcome.startFailure);
    if (!outcome.toolErrors.empty())
        return text + "\n" + toolErrorsText(outcome.toolErrors);
    text += "\nLa herramienta del juego no lo ha creado";
    if (outcome.toolExitCode)
        text += " (código de salida " + std::to_string(*outcome.toolExitCode) + ")";
    return text + ".";
}

} // namespace tavrin
