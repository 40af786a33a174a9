#pragma once

#include <string>

namespace tavrin {

// What the user does to try again once the fault a message tells of is
// mended: in the wizard, press the button of the step that said so again; a
// command line has no button, and is run again.
enum class Retry {
    CompileButton,  // the wizard's "Compilar"
    AddLinesButton, // the wizard's "Añadir líneas", in step 4
    RedirectButton, // the wizard's "Crear .uz para redirección", in step 4
    CommandLine,    // tavrin-cli
};

// The words for it, to end a sentence: "pulsa Compilar de nuevo".
inline std::string retryText(Retry retry) {
    switch (retry) {
    case Retry::CompileButton:
        break;
    case Retry::AddLinesButton:
        return "pulsa Añadir líneas de nuevo";
    case Retry::RedirectButton:
        return "pulsa Crear .uz para redirección de nuevo";
    case Retry::CommandLine:
        return "vuelve a ejecutar tavrin-cli";
    }
    return "pulsa Compilar de nuevo";
}

} // namespace tavrin
