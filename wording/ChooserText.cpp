#include "wording/ChooserText.h"

namespace tavrin {

std::string chooserTitle() {
    return "Tamaño del logo";
}

std::string sizeCaption(int size) {
    const std::string side = std::to_string(size);
    return side + "x" + side;
}

namespace {

// Why, as the end of a sentence about the picture.
std::string jpegFailureReason(media::JpegFailure failure, const std::string& library) {
    switch (failure) {
    case media::JpegFailure::LibraryMissing:
        return "no se ha podido cargar la biblioteca que lee JPEG: " + library;
    case media::JpegFailure::NotAJpeg:
        return "sus datos no son una imagen JPEG";
    case media::JpegFailure::CutShort:
        return "sus datos se acaban antes que la imagen";
    case media::JpegFailure::Unsupported:
        return "es un JPEG de un tipo que este programa no sabe leer";
    case media::JpegFailure::TooLarge:
        return "es demasiado grande";
    case media::JpegFailure::Damaged:
    case media::JpegFailure::None:
        break;
    }
    return "sus datos están dañados";
}

} // namespace

std::string chooserPictureFailureText(media::JpegFailure failure, const std::string& library) {
    return "No se ha podido mostrar la imagen de los tamaños del logo (" +
           jpegFailureReason(failure, library) +
           "). Puedes elegir el tamaño con los botones igualmente.";
}

} // namespace tavrin
