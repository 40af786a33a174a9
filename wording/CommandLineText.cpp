#include "wording/CommandLineText.h"

#include "wording/ToolRequirement.h"
#include "wording/Version.h"

namespace tavrin {

namespace {

const std::string kName = kCommandName;

} // namespace

std::string commandHelpText() {
    return "Uso: " + kName +
           " [OPCIÓN]... --nombre NOMBRE --imagen IMAGEN\n"
           "Crea el paquete de logo NOMBRE.u de Unreal Tournament con la herramienta del juego,\n"
           "como el asistente tavrin, sin ventanas ni preguntas. En la salida estándar deja\n"
           "solo las dos líneas para la configuración del servidor; todo lo demás va a la\n"
           "salida de errores.\n"
           "\n"
           "  -j, --juego=CARPETA      carpeta del juego, la que tiene System/ (por omisión,\n"
           "                           la carpeta de trabajo, o la del programa si está en\n"
           "                           la del juego)\n"
           "  -n, --nombre=NOMBRE      nombre del paquete: letras, cifras y _, hasta 63\n"
           "  -i, --imagen=ARCHIVO     imagen del logo: PCX de 256 colores, de 64, 128 o\n"
           "                           256 pixels (otra, con --convertir)\n"
           "  -s, --sonido=ARCHIVO     saludo: wav 22khz, 8bits, mono (sin esta opción, el\n"
           "                           paquete no lleva sonido)\n"
           "  -t, --tamano=64|128|256  tamaño al que se dibuja el logo (por omisión, 256)\n"
           "  -c, --convertir          convierte una imagen que el juego no acepta (PNG, JPEG,\n"
           "                           BMP, GIF u otro PCX) al PCX del juego, en un\n"
           "                           archivo junto a ella (NOMBRE.pcx, o NOMBRE-logo.pcx si\n"
           "                           ya era PCX), y un sonido (otro WAV, AIFF, AU, CAF y,\n"
           "                           en Linux, FLAC, Ogg o MP3) al wav del juego, junto a\n"
           "                           él (NOMBRE.wav, o NOMBRE-saludo.wav si ya era WAV);\n"
           "                           nunca reemplaza un archivo\n"
           "      --convertir-a=ARCHIVO  la imagen convertida va a ARCHIVO (implica\n"
           "                           --convertir)\n"
           "      --comprobar          comprueba la carpeta del juego, la imagen, el sonido y\n"
           "                           la configuración, sin cambiar nada\n"
           "      --anadir-lineas      tras compilar, añade las dos líneas a la sección\n"
           "                           [Engine.GameEngine] de la configuración del servidor,\n"
           "                           con una copia fechada del archivo anterior junto a él\n"
           "                           (sin esa sección no cambia nada y termina con 5)\n"
           "      --configuracion=ARCHIVO  la configuración del servidor en la que van las\n"
           "                           líneas, necesaria si hay más de una (implica\n"
           "                           --anadir-lineas)\n"
           "      --reemplazar-logo    sustituye las líneas de otros logos que el servidor ya\n"
           "                           carga por las nuevas; sus paquetes se quedan en System\n"
           "                           (implica --anadir-lineas)\n"
           "      --uz                 crea también NOMBRE.u.uz con la herramienta del juego,\n"
           "                           para el servidor de redirección\n"
           "  -h, --help               muestra esta ayuda y termina\n"
           "  -V, --version            muestra la versión y termina\n"
           "\n"
           "Ctrl+C, SIGTERM y SIGHUP detienen la herramienta y devuelven la configuración\n"
           "como estaba, igual que «Cancelar» en el asistente.\n"
           "\n"
           "Códigos de salida:\n"
           "   0  paquete creado (o, con --comprobar, todo en orden)\n"
           "   1  otro error (un archivo que no se pudo leer o escribir)\n"
           "   2  línea de órdenes incorrecta\n"
           "   3  la carpeta del juego no tiene una herramienta que este equipo ejecute\n"
           "   4  imagen, sonido o nombre rechazados\n"
           "   5  la configuración del juego no se puede modificar\n"
           "   6  otra compilación está en marcha en la misma carpeta del juego\n"
           "      o el juego se está ejecutando desde ella\n"
           "   7  la herramienta del juego falló o no se pudo iniciar\n"
           "      (con --uz, también al crear NOMBRE.u.uz)\n"
           " 128+N  detenido por la señal N (130: Ctrl+C, 143: SIGTERM, 129: SIGHUP)\n";
}

std::string commandVersionText() {
    return kName + " " + kProgramVersion + "\n";
}

std::string usageErrorText(const std::string& problem) {
    return kName + ": " + problem + "\nPrueba «" + kName + " --help» para más información.";
}

std::string unknownOptionProblem(const std::string& option) {
    return "opción desconocida: " + option;
}

std::string missingValueProblem(const std::string& option) {
    return "la opción " + option + " necesita un valor";
}

std::string unexpectedValueProblem(const std::string& option) {
    return "la opción " + option + " no lleva valor";
}

std::string extraArgumentProblem(const std::string& argument) {
    return "argumento de más: " + argument;
}

std::string missingOptionProblem(const std::string& option) {
    return "falta la opción " + option;
}

std::string badSizeProblem(const std::string& value) {
    return "tamaño no válido: " + value + " (64, 128 o 256)";
}

std::string noToolText(const std::string& folder) {
    return kNoToolIn + folder + ": " + kToolRequirement + "\n" + kNativeToolsShown +
           ". Indica la carpeta del juego con --juego.";
}

std::string needsConversionText(const std::string& picture) {
    return "La imagen " + picture +
           " no es un PCX que el juego acepte: añade --convertir para convertirla.";
}

std::string conversionTargetExistsText(const std::string& target) {
    return "Ya existe " + target + ": indica otro archivo con --convertir-a.";
}

std::string convertedText(const std::string& target) {
    return "Imagen convertida: " + target;
}

std::string unreadablePictureText(const std::string& picture) {
    return "No se puede leer la imagen " + picture + ".";
}

std::string progressText(const std::string& name, long seconds, const std::string& toolLine,
                         std::size_t columns) {
    std::string text = "Compilando " + name + ".u... " + std::to_string(seconds) + " s";
    if (!toolLine.empty())
        text += ": " + toolLine;
    // Cut at a character's first byte, tabs and controls as blanks.
    std::string shown;
    std::size_t characters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool starts = (byte & 0xC0) != 0x80;
        if (starts && ++characters > columns)
            break;
        shown += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return shown;
}

std::string builtText(const std::string& path) {
    return "Paquete creado: " + path;
}

std::string stoppedText() {
    return "Compilación detenida: la configuración del juego está como estaba.";
}

std::string checkedText(const std::string& name) {
    return "Todo en orden: se puede crear " + name + ".u.";
}

} // namespace tavrin
