#include "wording/ConversionText.h"

namespace tavrin {

std::string conversionQuestionText() {
    return "La imagen no es un pcx de 256 colores de 64, 128 o 256 pixels. ¿Quieres convertirla?";
}

std::string conversionSaveTitleText() {
    return "Guardar imagen convertida";
}

std::string conversionFailedText() {
    return "No se ha podido convertir la imagen.";
}

} // namespace tavrin
