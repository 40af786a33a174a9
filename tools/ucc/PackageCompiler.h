#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin::ucc {

struct CompiledClass {
    std::string name;
    std::string parent;
    std::string fileName;
};

struct ImportedTexture {
    std::string name;
    std::string file; // as the #exec line wrote it, relative to the package folder
    int width = 0;
    int height = 0;
};

struct ImportedSound {
    std::string name;
    std::string file;
    std::optional<double> seconds;
};

struct CompiledPackage {
    std::string name;
    std::vector<CompiledClass> classes;
    std::vector<ImportedTexture> textures;
    std::vector<ImportedSound> sounds;
};

// A package that cannot be compiled; what() is the line the tool prints, such
// as "..\NAME\Classes\FILE.uc(LINE) : Error, MESSAGE".
class CompileFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compiles the package `name` from ..\NAME\Classes\*.uc, seen from the working
// directory, with the media its #exec lines import from ..\NAME. Progress goes
// to `log`. Returns nothing when there are no sources at all; throws
// CompileFailure at the first fault.
std::optional<CompiledPackage> compilePackage(const std::string& name, std::ostream& log);

// The line printed when a package has no sources and is not one of the game's.
std::string missingSourcesMessage(const std::string& name);

} // namespace tavrin::ucc
