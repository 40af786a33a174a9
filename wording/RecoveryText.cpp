#include "wording/RecoveryText.h"

#include "platform/FileSystem.h"
#include "wording/Listing.h"
#include "wording/RunningGameText.h"

namespace tavrin {

std::string recoveryText(const build::Recovery& recovery, const std::string& folder, Retry retry) {
    using Kind = build::Recovery::Kind;
    const std::string again = retryText(retry) + ".";
    switch (recovery.kind) {
    case Kind::Nothing:
    case Kind::PutBack:
    // A journal another build holds is that build's own, not one an
    // interrupted build left: the build that follows says the folder is busy.
    case Kind::Busy:
        return {};
    case Kind::KeptChanges:
        return "Una compilación anterior se interrumpió y el juego cambió su configuración "
               "después.\nSe han conservado esos cambios en " +
               platform::shownPath(platform::joinPath(folder, recovery.live)) +
               " y se ha quitado la línea EditPackages=" + recovery.package +
               " que había añadido tavrin.\nLa configuración de antes está guardada en " + folder +
               " como " + recovery.backup + ".";
    case Kind::ToolsFileKept:
        return "Una compilación anterior se interrumpió mientras la herramienta del juego "
               "escribía la configuración, pero en su lugar había un archivo que no es el que "
               "escribe la herramienta.\nNo se ha borrado: está guardado en " +
               folder + " como " + recovery.backup +
               ". Si era tu configuración, revísalo y ponlo de nuevo como " + recovery.live +
               ", en lugar del que escriba la herramienta.";
    case Kind::UnknownSetAside:
        return "En la carpeta " + folder +
               " hay dos configuraciones y no se puede saber cuál es la tuya:" +
               listed(recovery.files) +
               "\nNo se ha tocado nada. Revisa las dos, deja la buena como " + recovery.live +
               " y borra o cambia de nombre utaux2.ini; después " + again;
    case Kind::UnknownCopy:
        return "En la carpeta " + folder +
               " hay un archivo que tavrin no ha creado:" + listed(recovery.files) +
               "\ntavrin usa ese nombre para compilar y no va a sobrescribirlo. No se ha tocado "
               "nada: cámbialo de nombre o bórralo y " +
               again;
    case Kind::ManySpellings:
        return "En la carpeta " + folder +
               " hay más de un archivo de configuración del juego:" + listed(recovery.files) +
               "\nNo se puede saber cuál usa el juego, así que no se ha tocado nada. Deja solo "
               "uno y " +
               again;
    case Kind::LeftAlone:
        return "En la carpeta " + folder +
               " hay un diario de tavrin (tavrin.journal) que nombra archivos que tavrin no "
               "puede tocar: no son suyos, están fuera de la carpeta, pasan por un enlace o ya no "
               "guardan lo que se anotó:" +
               listed(recovery.files) +
               "\nNo se ha tocado nada. Revisa esos archivos y la configuración del juego; "
               "después borra tavrin.journal y " +
               again;
    case Kind::GameRunning:
        return "Una compilación anterior dejó a medias la configuración de la carpeta " + folder +
               ", pero no se ha arreglado ahora.\n" + runningGameText(recovery.runningGame) +
               "\nSe arreglará la próxima vez que abras tavrin o compiles con el juego cerrado.";
    }
    return {};
}

std::string busyText(const std::string& folder, Retry retry) {
    return "Otra compilación está en marcha en la carpeta del juego " + folder +
           ".\nNo se ha tocado nada. Espera a que termine y " + retryText(retry) + ".";
}

} // namespace tavrin
