#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The command line, read GNU's way: long options with "=VALUE" or the value
// as the next word, short ones with the value attached or next. A long
// option's name is the same with or without its accents and its eñe
// ("--tamaño", "--tamano"), in either Unicode form a terminal may send.
namespace tavrin::cli {

struct Options {
    std::optional<std::string> gameFolder; // --juego
    std::string name;                      // --nombre
    std::string picture;                   // --imagen
    std::optional<std::string> sound;      // --sonido
    int size = 256;                        // --tamaño
    bool convert = false;                  // --convertir
    std::optional<std::string> convertTo;  // --convertir-a
    bool checkOnly = false;                // --comprobar
    // The server's two lines written into its configuration after the build
    // (--añadir-líneas, implied by the next two), into the file given
    // (--configuración), replacing other logos' lines (--reemplazar-logo).
    bool addServerLines = false;
    // No build: the lines of a NAME.u built before (--solo-líneas, which
    // implies --añadir-líneas).
    bool linesOnly = false;
    std::optional<std::string> serverConfiguration;
    bool replaceLogos = false;
    bool redirect = false; // --uz
};

struct ShowHelp {};
struct ShowVersion {};
// The message of a command line that cannot be run.
struct UsageError {
    std::string message;
};

using Parsed = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

// `arguments` without the program's own name.
Parsed parseOptions(const std::vector<std::string>& arguments);

} // namespace tavrin::cli
