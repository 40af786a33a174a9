#pragma once

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "package/Workspace.h"

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

// Whole builds through the wizard's own build, for the tests that interrupt
// one and check that the next brings the user's configuration back.
namespace tavrin::testing {

// The logo package `name` as "Compilar" finds it, prepared in the game folder
// `gameBase` from the committed sample media; returns BASE.
inline std::string prepareLogoPackage(const std::string& gameBase, const std::string& name) {
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    const package::PackageInputs inputs{name, media + "imagemagick-256-colours-64.pcx",
                                        media + "sox-mono-8-bit-22050.wav", true};
    build::Cursor cursor(gameBase);
    const package::PrepareOutcome prepared = package::prepare(gameBase, inputs, cursor);
    if (!prepared.created)
        throw std::runtime_error("the logo package could not be prepared in " + gameBase);
    return prepared.base;
}

// "Compilar" on the package `name` in BASE with `tool`, standing in the
// System folder as after an earlier build; `whileLive` runs as the tool is
// started to compile, with the patched copy live. Returns the outcome.
inline build::BuildOutcome buildWith(build::Tool& tool, const std::string& base,
                                     const std::string& name,
                                     const std::function<void()>& whileLive = {},
                                     const std::function<void()>& keepAlive = {}) {
    build::Cursor cursor((std::filesystem::path(base) / "System").string());
    build::WaitHooks hooks;
    hooks.setProgress = [&](int position) {
        if (position == 0 && whileLive)
            whileLive();
    };
    hooks.keepAlive = keepAlive;
    return build::runBuild({base, name, true, 128}, cursor, tool, hooks);
}

// The same with the game's tool; returns whether NAME.u was built.
inline bool buildOnce(const std::string& base, const std::string& name,
                      const std::function<void()>& whileLive = {}) {
    build::GameTool tool(base);
    return buildWith(tool, base, name, whileLive).result == build::BuildOutcome::Result::Built;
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
