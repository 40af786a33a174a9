#include "wording/SoundText.h"

#include <cmath>
#include <string>

namespace tavrin {

namespace {

// "12,5": one decimal, with the comma Spanish writes.
std::string oneDecimal(double value) {
    const long tenths = std::lround(value * 10.0);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// The kind of sound, as the user knows it by its name's extension.
std::string kindName(media::SoundKind kind) {
    using media::SoundKind;
    switch (kind) {
    case SoundKind::Flac:
        return "FLAC";
    case SoundKind::Ogg:
        return "Ogg";
    case SoundKind::Mp3:
        return "MP3";
    case SoundKind::Aiff:
        return "AIFF";
    case SoundKind::Wav:
    case SoundKind::Other:
    case SoundKind::None:
        break;
    }
    return {};
}

// "45,0 segundos", "180,0 minutos", "6925,5 horas": the unit that keeps the
// figure short.
std::string duration(double seconds) {
    if (seconds < 120.0)
        return oneDecimal(seconds) + " segundos";
    if (seconds < 7200.0)
        return oneDecimal(seconds / 60.0) + " minutos";
    return oneDecimal(seconds / 3600.0) + " horas";
}

} // namespace

std::string otherSoundQuestionText(media::SoundKind kind) {
    const std::string name = kindName(kind);
    return (name.empty() ? std::string("El audio no es un wav") : "El audio es un " + name) +
           ", y el juego solo acepta wavs de 22khz, 8 bits y mono. ¿Quieres convertirlo?";
}

std::string otherSoundText(media::SoundKind kind) {
    const std::string name = kindName(kind);
    return name.empty() ? std::string("Error: el audio no es un wav!")
                        : "Error: el audio es un " + name + ", no un wav!";
}

std::string soundConvertingText() {
    return "Convirtiendo el audio...";
}

std::string greetingRefusalText(const media::GreetingSound& greeting) {
    using media::SoundProblem;
    const std::string limit = std::to_string(static_cast<int>(media::kMaxGreetingSeconds));
    switch (greeting.problem) {
    case SoundProblem::TooLong:
        if (greeting.claimedSeconds)
            return "Error: el audio dura " + duration(*greeting.claimedSeconds) +
                   ", y el saludo no puede pasar de " + limit + " segundos.";
        return "Error: el audio dura más de " + limit +
               " segundos, y el saludo no puede pasar de ahí.";
    case SoundProblem::FileTooLarge:
        return "Error: el archivo del audio es demasiado grande, no puede pasar de " +
               std::to_string(media::kMaxSoundFileMegabytes) + " MB.";
    case SoundProblem::OutOfMemory:
        return "Error: no hay memoria suficiente para convertir el audio.";
    case SoundProblem::None:
    case SoundProblem::Unreadable:
    case SoundProblem::NotASound:
    case SoundProblem::LibraryMissing:
    case SoundProblem::Cancelled:
        break;
    }
    return {};
}

std::string soundConversionQuestionText() {
    return "El audio no es un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?";
}

std::string soundConversionSaveTitleText() {
    return "Guardar audio convertido";
}

std::string soundConversionFailedText() {
    return "No se ha podido convertir el audio.";
}

std::string soundLibraryMissingText(const std::string& reason) {
    return "No se puede convertir el audio: falta una biblioteca que el programa necesita "
           "para ello (" +
           reason + ").";
}

std::string greetingWeightText(double seconds, std::size_t bytes) {
    // Kilobytes rounded up: a greeting is never said to weigh less than it does.
    const std::size_t kilobytes = (bytes + 1023) / 1024;
    return "El audio convertido dura " + oneDecimal(seconds) + " segundos y añade " +
           std::to_string(kilobytes) + " KB al paquete, que cada jugador descarga al entrar.";
}

std::string longGreetingQuestionText(double seconds, std::size_t bytes) {
    return greetingWeightText(seconds, bytes) + " ¿Quieres usarlo?";
}

std::string needsSoundConversionText(const std::string& sound) {
    return "El audio " + sound +
           " no es un wav que el juego acepte: añade --convertir para convertirlo.";
}

std::string soundTargetExistsText(const std::string& target) {
    return "Ya existe " + target + ": muévelo o bórralo para convertir el audio.";
}

std::string soundConvertedText(const std::string& target) {
    return "Audio convertido: " + target;
}

} // namespace tavrin
