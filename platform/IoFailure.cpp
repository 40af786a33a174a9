#include "platform/IoFailure.h"

#include <cerrno>

namespace tavrin::platform {

namespace {

std::string operationText(IoFailure::Operation operation) {
    switch (operation) {
    case IoFailure::Operation::Open:
        return "No se pudo abrir el archivo";
    case IoFailure::Operation::Create:
        return "No se pudo crear el archivo";
    case IoFailure::Operation::Read:
        return "No se pudo leer el archivo";
    case IoFailure::Operation::Write:
        return "No se pudo escribir en el archivo";
    case IoFailure::Operation::Close:
        return "No se pudo cerrar el archivo";
    }
    return "Error con el archivo";
}

} // namespace

IoFailure::IoFailure(Operation operation, std::string file, int error)
    : std::runtime_error(operationText(operation) + " " + file), operation_(operation),
      file_(std::move(file)), error_(error) {}

std::string IoFailure::spanishText() const {
    std::string reason = error_ == 0 && operation_ == Operation::Read
                             ? std::string("el archivo es más corto de lo esperado (lectura "
                                           "más allá del final del archivo)")
                             : spanishReason(error_);
    return operationText(operation_) + " \"" + file_ + "\":\n" + reason + ".";
}

std::string spanishReason(int error) {
    switch (error) {
    case ENOENT:
        return "el archivo o la carpeta no existe";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case EISDIR:
        return "es una carpeta, no un archivo";
    case EACCES:
    case EPERM:
        return "no tienes permiso para acceder a él";
    case EROFS:
        return "el disco es de solo lectura";
    case ENOSPC:
        return "no queda espacio en el disco";
#ifdef EDQUOT
    case EDQUOT:
        return "se ha superado la cuota de disco";
#endif
    case EFBIG:
        return "el archivo es demasiado grande";
    case ENAMETOOLONG:
        return "el nombre es demasiado largo";
    case ELOOP:
        return "la ruta contiene demasiados enlaces simbólicos";
    case EMFILE:
    case ENFILE:
        return "hay demasiados archivos abiertos";
    case EBUSY:
        return "el archivo está en uso";
    case EEXIST:
        return "ya existe";
    case EIO:
        return "error de entrada/salida del disco";
    case EINVAL:
        return "el nombre no es válido";
    default:
        return "error del sistema número " + std::to_string(error);
    }
}

} // namespace tavrin::platform
