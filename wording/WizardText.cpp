#include "wording/WizardText.h"

#include "platform/ThisSystem.h"
#include "wording/FailureText.h"
#include "wording/ToolRequirement.h"

namespace tavrin {

std::string wizardTitle() {
    return "tavrin";
}

std::string defaultPackageName() {
    return "milogo";
}

std::string toolFoundText() {
    return "Todo parece correcto, pulsa Siguiente para continuar.";
}

std::string chooseGameFolderCaption() {
    return "Elegir carpeta del juego...";
}

std::string gameFolderDialogTitle() {
    return "Elegir carpeta del juego";
}

std::string gameFolderText(const GameFolderFacts& facts) {
    const std::string requirement = std::string(kToolRequirement) + " " + kNativeToolsShown + ".";
    if (!facts.refused.empty())
        return kNoToolIn + facts.refused + ": " + requirement +
               " Se sigue usando la carpeta del juego " + facts.folder + ".";
    if (!facts.hasTool && facts.chosen)
        return kNoToolIn + facts.folder + ": " + requirement;
    if (!facts.hasTool)
        return kNoToolIn + facts.folder +
               ", ni junto a este programa ni donde se suele instalar el juego. La carpeta del "
               "juego " +
               requirement;
    std::string text = "Se usa la carpeta del juego " + facts.folder + ".";
    if (facts.others == 1)
        text += " Hay otra instalación del juego: puedes elegir su carpeta.";
    else if (facts.others > 1)
        text += " Hay otras " + std::to_string(facts.others) +
                " instalaciones del juego: puedes elegir otra carpeta.";
    return text;
}

std::string prepareProblemText(const package::PrepareOutcome& outcome) {
    using package::PrepareProblem;
    switch (outcome.problem) {
    case PrepareProblem::None:
        return {};
    case PrepareProblem::NoName:
        return "Pon un nombre para el logo.";
    case PrepareProblem::NoPicture:
        return "El archivo pcx indicado no existe";
    case PrepareProblem::NoSound:
        return "El archivo wav indicado no existe";
    case PrepareProblem::NameTaken:
        return "El nombre que has indicado para el logo no es válido, o ya existe un paquete con "
               "ese nombre.";
    case PrepareProblem::ReservedName:
        return "El nombre que has indicado para el logo no es válido, o ya existe un paquete con "
               "ese nombre.\n\nEse nombre es el de una carpeta del juego o el de un dispositivo "
               "de Windows. Elige otro nombre.";
    case PrepareProblem::FolderExists:
        return "El nombre que has indicado para el logo no es válido, o ya existe un paquete con "
               "ese nombre.\n\nYa hay una carpeta con ese nombre en la carpeta del juego; no se "
               "ha tocado nada de ella. Elige otro nombre o mueve esa carpeta.";
    case PrepareProblem::CopyFailed:
        return copyFailureText(outcome.copyFailure.value_or(package::CopyFailure{}));
    }
    return {};
}

std::string buildFailedText(const std::string& reason) {
    return "Hubo algún error al compilar.\n\n" + reason;
}

std::string swapRefusedText(platform::ErrorKind kind) {
    return "w0ot. Algo ha petao...\n\n" + renameFailureText(kind);
}

std::string stopBuildQuestion() {
    return "¿Detener la compilación?";
}

std::string newLogoQuestion(const std::string& name) {
    return "¿Empezar un logo nuevo? Las líneas de " + name + " dejarán de verse aquí; " + name +
           ".u se queda en la carpeta System.";
}

std::string serverPackagesLine(const std::string& name) {
    return "ServerPackages=" + name;
}

std::string serverActorsLine(const std::string& name) {
    return "ServerActors=" + name + ".SplashNotify";
}

FileDialogTexts pictureDialogTexts() {
    return {.title = "Seleccionar imagen",
            .filter = "*.pcx;;Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.pcx)",
            .offeredName = "*.pcx"};
}

FileDialogTexts soundDialogTexts() {
    // Any sound libsndfile reads is offered for conversion, and only those.
    const char* const sounds =
        platform::kSoundLibraryReadsCompressed
            ? "Sonidos (*.wav *.aif *.aiff *.au *.snd *.caf *.flac *.ogg *.oga *.mp3)"
            : "Sonidos (*.wav *.aif *.aiff *.au *.snd *.caf)";
    return {.title = "Seleccionar audio",
            .filter = std::string("*.wav;;") + sounds,
            .offeredName = "*.wav"};
}

std::vector<std::string> serverConfigurationLines(const game::ServerConfigurations& found) {
    std::vector<std::string> lines;
    if (!found.toolsOwn.empty())
        lines.push_back("Tu servidor Linux lee " + found.toolsOwn + ".");
    if (!found.perUser.empty())
        lines.push_back("Sin -nohomedir lee ~/" + found.perUser + ".");
    return lines;
}

std::string iniCommentLine(const std::string& note) {
    return "; " + note;
}

} // namespace tavrin
