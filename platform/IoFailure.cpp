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

// The Windows error codes of file and folder work, by their documented values,
// so that the table reads the same on every system it is built on.
enum WindowsError : unsigned long {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kInvalidDrive = 15,
    kCurrentDirectory = 16,
    kWriteProtect = 19,
    kNotReady = 21,
    kCrc = 23,
    kWriteFault = 29,
    kReadFault = 30,
    kGenFailure = 31,
    kSharingViolation = 32,
    kLockViolation = 33,
    kHandleEof = 38,
    kHandleDiskFull = 39,
    kBadNetPath = 53,
    kNetworkAccessDenied = 65,
    kBadNetName = 67,
    kFileExists = 80,
    kCannotMake = 82,
    kInvalidParameter = 87,
    kDiskFull = 112,
    kInvalidName = 123,
    kDirNotEmpty = 145,
    kBadPathname = 161,
    kBusy = 170,
    kAlreadyExists = 183,
    kFilenameExcedRange = 206,
    kFileTooLarge = 223,
    kDirectory = 267,
    kIoDevice = 1117,
    kCantResolveFilename = 1921,
};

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

int errnoFromWindowsError(unsigned long code) {
    switch (code) {
    case 0:
        return 0;
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidDrive:
    case kBadNetPath:
    case kBadNetName:
    case kBadPathname:
        return ENOENT;
    case kTooManyOpenFiles:
        return EMFILE;
    case kAccessDenied:
    case kCurrentDirectory:
    case kNetworkAccessDenied:
    case kCannotMake:
        return EACCES;
    case kWriteProtect:
        return EROFS;
    // Another program holds the file: "in use" says more than "no permission".
    case kSharingViolation:
    case kLockViolation:
    case kBusy:
        return EBUSY;
    case kHandleDiskFull:
    case kDiskFull:
        return ENOSPC;
    case kFileExists:
    case kAlreadyExists:
        return EEXIST;
    case kInvalidName:
    case kInvalidParameter:
        return EINVAL;
    case kFilenameExcedRange:
        return ENAMETOOLONG;
    case kDirectory:
        return ENOTDIR;
    case kDirNotEmpty:
        return ENOTEMPTY;
    case kFileTooLarge:
        return EFBIG;
    case kCantResolveFilename:
        return ELOOP;
    case kInvalidHandle:
        return EBADF;
    case kNotReady:
    case kCrc:
    case kWriteFault:
    case kReadFault:
    case kGenFailure:
    case kHandleEof:
    case kIoDevice:
        return EIO;
    default:
        // Whatever else stops a file's work is the device's.
        return EIO;
    }
}

} // namespace tavrin::platform
