#include "wording/CommandLineText.h"

#include "wording/ToolRequirement.h"
#include "wording/Version.h"

#include <algorithm>
#include <vector>

namespace tavrin {

namespace {

const std::string kName = kCommandName;

std::string pictureKindName(media::PictureKind kind) {
    using media::PictureKind;
    switch (kind) {
    case PictureKind::Pcx:
        return "PCX";
    case PictureKind::Png:
        return "PNG";
    case PictureKind::Jpeg:
        return "JPEG";
    case PictureKind::Gif:
        return "GIF";
    case PictureKind::Bmp:
        return "BMP";
    case PictureKind::Tiff:
        return "TIFF";
    case PictureKind::WebP:
        return "WebP";
    case PictureKind::None:
        break;
    }
    return {};
}

// " WAV", " FLAC"...: after "un sonido"; nothing for a kind without a name
// of its own.
std::string soundKindName(media::SoundKind kind) {
    using media::SoundKind;
    switch (kind) {
    case SoundKind::Wav:
        return " WAV";
    case SoundKind::Flac:
        return " FLAC";
    case SoundKind::Ogg:
        return " Ogg";
    case SoundKind::Mp3:
        return " MP3";
    case SoundKind::Aiff:
        return " AIFF";
    case SoundKind::Other:
    case SoundKind::None:
        break;
    }
    return {};
}

// A name as typed, shown on one line: a control character would end it or
// move the terminal's cursor.
std::string shownName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return shown;
}

// "un espacio", "espacios y «-»", "«ñ», «ú» y «.»".
std::string disallowedList(const std::string& name) {
    std::vector<std::string> items;
    const std::size_t spaces = static_cast<std::size_t>(std::count(name.begin(), name.end(), ' '));
    for (const std::string& character : package::disallowedCharacters(name)) {
        if (character == " ")
            items.push_back(spaces == 1 ? "un espacio" : "espacios");
        else
            items.push_back("«" + shownName(character) + "»");
    }
    std::string text;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0)
            text += at + 1 == items.size() ? " y " : ", ";
        text += items[at];
    }
    return text;
}

} // namespace

std::string commandHelpText() {
    return "Uso: " + kName +
           " [OPCIÓN]... --nombre NOMBRE --imagen IMAGEN\n"
           "  o:  " +
           kName +
           " [OPCIÓN]... --nombre NOMBRE --solo-líneas\n"
           "Crea el paquete de logo NOMBRE.u de Unreal Tournament con la herramienta del juego,\n"
           "como el asistente tavrin, sin ventanas ni preguntas. En la salida estándar deja\n"
           "solo las dos líneas para la configuración del servidor; todo lo demás va a la\n"
           "salida de errores.\n"
           "\n"
           "  -j, --juego=CARPETA      carpeta del juego, la que tiene System/ (por omisión,\n"
           "                           la carpeta de trabajo, o la del programa si está en\n"
           "                           la del juego)\n"
           "  -n, --nombre=NOMBRE      nombre del paquete: letras sin tilde ni eñe, cifras\n"
           "                           y _, hasta 63, sin empezar por una cifra\n"
           "  -i, --imagen=ARCHIVO     imagen del logo: PCX de 256 colores, de 64, 128 o\n"
           "                           256 pixels (otra, con --convertir)\n"
           "  -s, --sonido=ARCHIVO     saludo: wav 22khz, 8bits, mono (sin esta opción, el\n"
           "                           paquete no lleva sonido)\n"
           "  -t, --tamaño=64|128|256  tamaño al que se dibuja el logo (por omisión, 256)\n"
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
           "      --añadir-líneas      tras compilar, añade las dos líneas a la sección\n"
           "                           [Engine.GameEngine] de la configuración del servidor,\n"
           "                           con una copia fechada del archivo anterior junto a él\n"
           "                           (sin esa sección no cambia nada y termina con 5)\n"
           "      --solo-líneas        no compila: añade las dos líneas de un paquete\n"
           "                           System/NOMBRE.u que ya existe, como --añadir-líneas\n"
           "                           (sin --imagen, --sonido, --tamaño, --convertir\n"
           "                           ni --uz)\n"
           "      --configuración=ARCHIVO  la configuración del servidor en la que van las\n"
           "                           líneas, necesaria si hay más de una (implica\n"
           "                           --añadir-líneas)\n"
           "      --reemplazar-logo    sustituye las líneas de otros logos que el servidor ya\n"
           "                           carga por las nuevas; sus paquetes se quedan en System\n"
           "                           (implica --añadir-líneas)\n"
           "      --uz                 crea también NOMBRE.u.uz con la herramienta del juego,\n"
           "                           para el servidor de redirección\n"
           "  -h, --help               muestra esta ayuda y termina\n"
           "  -V, --version            muestra la versión y termina\n"
           "\n"
           "Las opciones con tilde o eñe se escriben también sin ellas: --tamano,\n"
           "--anadir-lineas, --configuracion, --solo-lineas.\n"
           "\n"
           "Ctrl+C, SIGTERM y SIGHUP detienen la herramienta y devuelven la configuración\n"
           "como estaba, igual que «Cancelar» en el asistente.\n"
           "\n"
           "Códigos de salida:\n"
           "   0  paquete creado (o, con --comprobar, todo en orden; con --solo-líneas,\n"
           "      las líneas añadidas o que ya estaban)\n"
           "   1  otro error (un archivo que no se pudo leer o escribir)\n"
           "   2  línea de órdenes incorrecta\n"
           "   3  la carpeta del juego no tiene una herramienta que este equipo ejecute\n"
           "   4  imagen, sonido o nombre rechazados (con --solo-líneas, también un\n"
           "      System/NOMBRE.u que no existe)\n"
           "   5  la configuración del juego no se puede modificar\n"
           "   6  otra compilación está en marcha en la misma carpeta del juego\n"
           "      o el juego se está ejecutando desde ella\n"
           "   7  la herramienta del juego falló o no se pudo iniciar\n"
           "      (con --uz, también al crear NOMBRE.u.uz)\n"
           " 128+N  detenido por la señal N (130: Ctrl+C, 143: SIGTERM, 129: SIGHUP)\n";
}

std::string commandVersionText() {
    const std::string version = kProgramVersion;
    return kName + " " + version +
           "\n"
           "Copyright (C) 2026-2027 el equipo de tavrin\n"
           "Licencia GPLv3+: GNU GPL versión 3 o posterior <https://www.gnu.org/licenses/>.\n"
           "Es software libre: puedes modificarlo y redistribuirlo.\n"
           "No tiene NINGUNA GARANTÍA, en la medida en que lo permita la ley.\n"
           "\n"
           "Su código fuente es tavrin-" +
           version +
           "-src.tar.gz, que se publica junto a los programas\n"
           "de cada versión de tavrin.\n";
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

std::string notWithLinesOnlyProblem(const std::string& option, const std::string& linesOnly) {
    return "la opción " + option + " no va con " + linesOnly + ", que no compila";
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

std::string absenceText(const std::string& path, Absence absence) {
    switch (absence) {
    case Absence::Missing:
        break;
    case Absence::Folder:
        return path + " es una carpeta, no un archivo.";
    case Absence::NotAFile:
        return path + " no es un archivo: es un enlace que no lleva a ninguno, o un archivo "
                      "especial.";
    }
    return "No existe " + path + ".";
}

std::string pictureKindText(media::PictureKind picture, media::SoundKind sound, bool empty) {
    if (empty)
        return "El archivo está vacío.";
    if (picture != media::PictureKind::None)
        return "Por sus primeros bytes, es una imagen " + pictureKindName(picture) + ".";
    if (sound != media::SoundKind::None)
        return "Por sus primeros bytes, es un sonido" + soundKindName(sound) +
               ", no una imagen: el saludo va con --sonido.";
    return "Por sus primeros bytes, no es una imagen PCX, PNG, JPEG, GIF ni BMP.";
}

std::string soundIsPictureText(media::PictureKind picture) {
    return "Por sus primeros bytes, es una imagen " + pictureKindName(picture) +
           ", no un sonido: el logo va con --imagen.";
}

std::string nameRuleText(package::NameRule rule, const std::string& name) {
    using package::NameRule;
    const std::string quoted = "«" + shownName(name) + "»";
    switch (rule) {
    case NameRule::None:
        return {};
    case NameRule::Blank:
        return "El nombre está en blanco: pon letras, cifras o _.";
    case NameRule::Characters:
        return "El nombre " + quoted + " tiene " + disallowedList(name) +
               "; solo puede tener letras sin tilde ni eñe, cifras y _.";
    case NameRule::FirstIsDigit:
        return "El nombre " + quoted + " empieza por una cifra; debe empezar por una letra o _.";
    case NameRule::TooLong:
        return "El nombre tiene " + std::to_string(name.size()) + " caracteres; puede tener " +
               std::to_string(package::kMaxPackageNameLength) + " como mucho.";
    case NameRule::GameFolder:
        return quoted + " es el nombre de una carpeta del juego.";
    case NameRule::Device:
        return quoted + " es el nombre de un dispositivo de Windows, que ningún archivo puede "
                        "tener.";
    }
    return {};
}

std::string packageExistsText(const std::string& package) {
    return "Ya existe " + package + ".";
}

std::string packageFolderExistsText(const std::string& folder) {
    return "Ya existe la carpeta " + folder + ".";
}

std::string withRuleLine(const std::string& refusal, const std::string& rule) {
    if (rule.empty())
        return refusal;
    const std::size_t end = refusal.find('\n');
    if (end == std::string::npos)
        return refusal + "\n" + rule;
    return refusal.substr(0, end) + "\n" + rule + refusal.substr(end);
}

std::string noPackageForLinesText(const std::string& package) {
    return "No existe " + package +
           ": --solo-líneas añade las líneas de un paquete ya compilado. Compílalo antes, sin "
           "--solo-líneas.";
}

std::string linesCheckedText(const std::string& name, const std::string& file) {
    return "Todo en orden: se pueden añadir las líneas de " + name + " a " + file + ".";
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
