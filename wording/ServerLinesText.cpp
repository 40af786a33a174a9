#include "wording/ServerLinesText.h"

#include "wording/Listing.h"
#include "wording/RecoveryText.h"
#include "wording/RunningGameText.h"
#include "wording/WizardText.h"

namespace tavrin {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " y " : ", ";
        text += names[i];
    }
    return text;
}

// Why a UTF-16 configuration is left as it is, and what to do.
std::string encodingText(const std::string& file, build::StoredEncoding encoding, Retry retry) {
    using Encoding = build::StoredEncoding;
    std::string why;
    switch (encoding) {
    case Encoding::EightBit:
    case Encoding::Utf16LittleEndian:
        return {};
    case Encoding::Utf16BigEndian:
        why = " está guardada en UTF-16 big-endian (empieza con la marca FE FF)";
        break;
    case Encoding::Utf16WithoutMark:
        why = " parece guardada en UTF-16 sin marca de orden de bytes (BOM) al principio";
        break;
    case Encoding::Utf16CutShort:
        why = " empieza con la marca de UTF-16LE (FF FE) pero tiene un número impar de bytes, "
              "como si estuviera cortada a medio carácter";
        break;
    }
    return file + why +
           ", y tavrin solo sabe escribir de nuevo en UTF-16 un archivo UTF-16LE con su marca. "
           "No se ha cambiado nada: guárdala con un editor como ANSI, UTF-8 o UTF-16LE con BOM "
           "y " +
           retryText(retry) + ", o añade las dos líneas a mano.";
}

} // namespace

std::string nameTakenText(const std::string& freeName) {
    package::PrepareOutcome taken;
    taken.problem = package::PrepareProblem::NameTaken;
    std::string text = prepareProblemText(taken) +
                       "\n\nLos jugadores que ya descargaron el paquete anterior no podrían "
                       "entrar en tu servidor con uno nuevo del mismo nombre: cada versión "
                       "necesita un nombre nuevo.";
    if (!freeName.empty())
        text += "\nPrueba con " + freeName + ".";
    return text;
}

std::string prepareProblemText(const package::PrepareOutcome& outcome,
                               const std::optional<std::string>& newVersion) {
    if (outcome.problem == package::PrepareProblem::NameTaken && newVersion)
        return nameTakenText(*newVersion);
    return prepareProblemText(outcome);
}

std::string addServerLinesCaption() {
    return "Añadir líneas";
}

std::string addServerLinesQuestion(const std::string& file) {
    return "¿Añadir las dos líneas a la sección [Engine.GameEngine] de " + file +
           "?\n\nAntes se guarda una copia del archivo, con la fecha, en la misma carpeta. "
           "Cierra el servidor primero: al salir vuelve a escribir su configuración.";
}

std::string replaceLogosQuestion(const std::vector<std::string>& others, const std::string& name) {
    const bool one = others.size() == 1;
    return std::string("Tu servidor ya carga ") + (one ? "el logo " : "los logos ") +
           joined(others) + ".\n¿Sustituir sus líneas ServerPackages y ServerActors por las de " +
           name + ", para que los jugadores vean un solo logo?\n\n" +
           (one ? "Su paquete se queda" : "Sus paquetes se quedan") +
           " en la carpeta System. Con «No» se añaden las líneas de " + name +
           " y se conservan las otras.";
}

std::string noServerConfigurationText() {
    return "No se ha encontrado la configuración del servidor en la carpeta del juego. "
           "Añade las dos líneas a mano al ini que use tu servidor.";
}

std::string serverLinesText(const build::ServerLinesOutcome& outcome, const std::string& name,
                            Retry retry) {
    using Result = build::ServerLinesOutcome::Result;
    switch (outcome.result) {
    case Result::Added: {
        std::string text =
            "Se han añadido las líneas de " + name + " a " + outcome.configuration + ".";
        if (!outcome.replaced.empty())
            text +=
                "\nSe han quitado las de " + joined(outcome.replaced) +
                (outcome.replaced.size() == 1 ? "; su paquete sigue" : "; sus paquetes siguen") +
                " en la carpeta System.";
        text += "\nLa configuración anterior está guardada como " + outcome.backup + ".";
        return text;
    }
    case Result::AlreadyThere:
        return outcome.configuration + " ya tiene las dos líneas de " + name +
               ". No se ha cambiado nada.";
    case Result::NoSection:
        return outcome.configuration +
               " no tiene la sección [Engine.GameEngine], así que no se sabe dónde van las "
               "líneas. No se ha cambiado nada: comprueba que es la configuración de tu "
               "servidor.";
    case Result::UnknownEncoding:
        return encodingText(outcome.configuration, outcome.encoding, retry);
    case Result::NoConfiguration:
        return "No existe " + outcome.configuration + ". No se ha cambiado nada.";
    case Result::Busy:
        return busyText(outcome.lockFolder, retry);
    case Result::Blocked:
        return recoveryText(outcome.recovery, outcome.lockFolder, retry);
    case Result::IoFailed:
        return {};
    case Result::GameRunning:
        return runningGameText(outcome.runningGame);
    case Result::OwnerNotKept:
        return "El archivo " + outcome.configuration +
               " es de otro usuario y tavrin no puede dejar la copia nueva a su nombre: sería "
               "tuya. No se ha tocado nada. Añade las líneas como ese usuario (o como "
               "administrador) o a mano.";
    case Result::Stopped:
        return "Detenido antes de añadir las líneas de " + name + ": " + outcome.configuration +
               " está como estaba.";
    }
    return {};
}

std::string chooseServerConfigurationText(const std::vector<std::string>& files) {
    return "Tu servidor puede leer más de una configuración:" + listed(files) +
           "\nIndica en cuál van las líneas con --configuracion ARCHIVO.";
}

std::string otherLogosKeptText(const std::vector<std::string>& others) {
    return "Tu servidor sigue cargando también " + joined(others) +
           "; con --reemplazar-logo sus líneas se sustituyen por las nuevas.";
}

} // namespace tavrin
