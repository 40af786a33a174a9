#include "wording/ChooserText.h"

namespace tavrin {

std::string chooserTitle() {
    return "Tamaño del logo";
}

std::string sizeCaption(int size) {
    const std::string side = std::to_string(size);
    return side + "x" + side;
}

std::string chooserPictureFailureText(const std::string& detail) {
    return "No se ha podido mostrar la imagen de los tamaños del logo (" + detail +
           "). Puedes elegir el tamaño con los botones igualmente.";
}

} // namespace tavrin
