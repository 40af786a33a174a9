#include "wording/FailureText.h"

#include "platform/FileSystem.h"
#include "wording/IoFailureText.h"

namespace tavrin {

std::string configurationText(const build::ConfigurationCheck& check, const std::string& live,
                              Retry retry) {
    using Problem = build::ConfigurationCheck::Problem;
    const std::string anchor = "\"" + std::string(build::kAnchorLine) + "\"";
    const std::string again = retryText(retry) + ".";
    switch (check.problem) {
    case Problem::None:
        return {};
    case Problem::Utf16:
        return "La configuración " + live +
               " está guardada en UTF-16, y el juego necesita que la línea se añada a un texto "
               "de 8 bits. Guárdala como ANSI o UTF-8 con un editor y " +
               again;
    case Problem::ByteOrderMark:
        return "La configuración " + live +
               " empieza con una marca de orden de bytes de UTF-8 (BOM) pegada a la línea " +
               anchor +
               ", así que esa línea no se reconoce. Guárdala sin BOM (como ANSI o UTF-8 sin BOM) "
               "con un editor y " +
               again;
    case Problem::AnchorAfterEnd:
        return "En " + live + " hay un carácter de fin de archivo (byte 26) antes de la línea " +
               anchor + ", y lo que sigue no se lee. Quita ese carácter y " + again;
    case Problem::NearMatch:
        return "En " + live + " no está exactamente la línea " + anchor + ". Se ha visto \"" +
               check.seen +
               "\", que se le parece: escríbela igual, sin espacios y con esas mayúsculas, y " +
               again;
    case Problem::NoAnchor:
        return "En " + live + " no está la línea " + anchor +
               " de la sección [Editor.EditorEngine], detrás de la cual se añade el paquete. "
               "Añádela y " +
               again;
    }
    return {};
}

std::string startFailureText(const build::StartFailure& failure, Retry retry) {
    using Why = build::StartFailure::Why;
    switch (failure.why) {
    case Why::Missing:
        return "No se encuentra la herramienta del juego " + failure.program + ".";
    case Why::NoWine:
        return "La herramienta del juego " + failure.program +
               " es un programa de Windows y para ejecutarla hace falta Wine (wine o wine64 en "
               "el PATH). Instálalo y " +
               retryText(retry) + ".";
    case Why::Refused:
        break;
    }
    return "El sistema no ha podido ejecutar la herramienta del juego " + failure.program +
           ". Comprueba que tienes permiso para ejecutarla.";
}

std::string copyFailureText(const package::CopyFailure& failure) {
    return "No se ha podido copiar " + platform::shownPath(failure.file) +
           " en la carpeta del paquete: " + reasonText(failure.kind, 0) + ".";
}

std::string noPackageText(const std::string& name, std::optional<int> exitCode) {
    std::string text = "La herramienta del juego terminó sin crear " + name + ".u";
    if (exitCode)
        text += " (código de salida " + std::to_string(*exitCode) + ")";
    return text + ".";
}

std::string toolErrorsText(const std::vector<std::string>& lines) {
    std::string text = "La herramienta del juego ha dicho:";
    for (const std::string& line : lines) {
        // The log's announcement of the message that follows says nothing.
        if (line != "Critical: appError called:")
            text += "\n" + line;
    }
    return text;
}

std::string renameFailureText(platform::ErrorKind kind) {
    return "No se ha podido apartar la configuración del juego para compilar: " +
           reasonText(kind, 0) + ". No se ha tocado nada.";
}

} // namespace tavrin
