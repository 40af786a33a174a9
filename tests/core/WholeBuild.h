#pragma once

#include "build/BuildRun.h"
#include "build/ConfigPatch.h"
#include "build/GameTool.h"
#include "package/Sources.h"
#include "package/Workspace.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

// A whole build as the window runs it, for the tests that interrupt one and
// check that the next brings the user's configuration back.
namespace tavrin::testing {

// The logo package `name` as "Compilar" finds it, prepared in the game folder
// `gameBase` from the committed sample media; returns BASE.
inline std::string prepareLogoPackage(const std::string& gameBase, const std::string& name) {
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    const package::PackageInputs inputs{name, media + "imagemagick-256-colours-64.pcx",
                                        media + "sox-mono-8-bit-22050.wav", true};
    bool creado = false;
    const std::string base = package::createAndFill(gameBase, inputs, creado);
    package::writesplash(base, name);
    package::writeSplashHUDMutator(base, name, true, 128);
    package::writesplashnotify(base, name);
    return base;
}

// The core of "Compilar", from the configuration check to its restore;
// `whileLive` runs once the patched copy is live.
inline bool buildOnce(const std::string& base, const std::string& name,
                      const std::function<void()>& whileLive = {}) {
    std::filesystem::current_path(std::filesystem::path(base) / "System");
    build::GameTool tool(base);
    build::ensureConfiguration(tool, {});
    build::writePatchedCopy("unrealtournament.ini", "utaux.ini", name);
    bool apartada = false;
    if (!build::swapConfiguration(apartada))
        return false;
    if (whileLive)
        whileLive();
    const bool built = build::runMake(tool, name, {});
    if (apartada)
        package::restoreConfiguration();
    return built;
}

// The configuration files (*.ini) in `system`, by name.
inline std::set<std::string> configurationFiles(const std::filesystem::path& system) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(system)) {
        if (entry.path().extension() == ".ini")
            names.insert(entry.path().filename().string());
    }
    return names;
}

} // namespace tavrin::testing
