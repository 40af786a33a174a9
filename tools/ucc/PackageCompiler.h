#pragma once

#include <optional>
#include <string>
#include <vector>

// Compiling one package of EditPackages from ..\NAME\Classes\*.uc, with the
// checks a real compile would fail on for the sources the wizard writes.
namespace tavrin::ucc {

struct ImportedTexture {
    std::string name;
    std::string file;
    long width;
    long height;
};

struct ImportedSound {
    std::string name;
    std::string file;
    std::optional<double> seconds;
};

struct CompiledPackage {
    std::string name;
    // Declared class names, in the order of their files.
    std::vector<std::string> classes;
    std::vector<ImportedTexture> textures;
    std::vector<ImportedSound> sounds;
};

struct CompileOutcome {
    enum class Kind {
        Compiled,
        // A package shipped with the game whose sources are not installed:
        // the game has it compiled already.
        Stock,
        Failed,
    };
    Kind kind = Kind::Failed;
    CompiledPackage package;
    // The whole error line, as the game tool prints it.
    std::string error;
};

// Compiles `name` from the package folder beside the working directory.
CompileOutcome compilePackage(const std::string& name);

// The text of the NAME.u the stand-in writes: what it compiled, readable.
std::string describePackage(const CompiledPackage& package);

} // namespace tavrin::ucc
