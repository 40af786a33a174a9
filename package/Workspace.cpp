#include "package/Workspace.h"

#include "platform/FileSystem.h"

namespace tavrin::package {

namespace {

// The clean-up deletes by fixed names, so it must only ever do so inside the
// package tree: when the folder cannot be entered (an earlier clean-up removed
// it) the step is skipped rather than run wherever the cursor happens to be.
bool enter(const std::string& folder) {
    return platform::changeDirectory(folder);
}

} // namespace

std::string createAndFill(const std::string& executableDir, const PackageInputs& inputs,
                          bool& creado) {
    platform::changeDirectory(executableDir);
    const std::string base = platform::currentDirectory();

    platform::createFolder(inputs.name);
    platform::changeDirectory(platform::joinPath(platform::currentDirectory(), inputs.name));
    platform::createFolder("Classes");
    platform::createFolder("Sounds");
    platform::createFolder("Textures");
    creado = true;

    platform::changeDirectory(platform::joinPath(platform::currentDirectory(), "Textures"));
    platform::copyFile(inputs.imagePath, "logo.pcx");

    if (inputs.withAudio) {
        platform::changeDirectory(platform::joinPath(base, inputs.name + "\\Sounds"));
        platform::copyFile(inputs.audioPath, "audio.wav");
    }
    return base;
}

std::string liveConfigurationName() {
    // Case-sensitive systems find the game's configuration only under the
    // spelling it had, so the user's file goes back under that one.
    const std::string existing = platform::existingName("unrealtournament.ini");
    return existing.empty() ? std::string("UnrealTournament.ini") : existing;
}

void restoreConfiguration() {
    const std::string live = liveConfigurationName();
    platform::deleteFile(live);
    platform::renameFile("utaux2.ini", live);
}

void limpiar(const std::string& base, const std::string& name, bool& configuracionApartada) {
    // Only our patched copy may be deleted here, and it is live only after
    // this pass's build has moved the user's file aside.
    if (configuracionApartada) {
        restoreConfiguration();
        configuracionApartada = false;
    }

    const std::string package = platform::joinPath(base, name);
    if (enter(package + "\\Textures")) {
        platform::deleteFile("logo.pcx");
    }
    if (enter(package + "\\Sounds")) {
        platform::deleteFile("audio.wav");
    }
    if (enter(package + "\\Classes")) {
        platform::deleteFile("splash.uc");
        platform::deleteFile("SplashHUDMutator.uc");
        platform::deleteFile("SplashNotify.uc");
    }
    if (enter(package)) {
        platform::removeFolder("Classes");
        platform::removeFolder("Textures");
        platform::removeFolder("Sounds");
    }
    if (enter(base)) {
        platform::removeFolder(name);
    }
}

} // namespace tavrin::package
