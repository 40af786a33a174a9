#pragma once

#include <string>

// The package's source folder beside the game's folders: its tree, the media
// copied into it, and the clean-up that takes it all away again.
namespace tavrin::package {

struct PackageInputs {
    std::string name;      // package name as typed (the window has already checked it)
    std::string imagePath; // ruta_foto
    std::string audioPath; // ruta_audio
    bool withAudio = true; // checksound checked
};

// Creates BASE\NAME with its Classes, Sounds and Textures folders and copies the
// image to Textures\logo.pcx and, when wanted, the audio to Sounds\audio.wav,
// replacing earlier copies. BASE is the working directory once changed into
// `executableDir`; it is returned. `creado` becomes true once the folders are
// made, before the copies. Nothing here reports an error: a failed step leaves
// its file missing and the build reports that instead.
std::string createAndFill(const std::string& executableDir, const PackageInputs& inputs,
                          bool& creado);

// The name of the live game configuration in the working directory as it is
// spelled there, or the game's own spelling "UnrealTournament.ini" when there
// is none.
std::string liveConfigurationName();

// Puts the user's configuration back in the working directory (the game's
// System folder after a build): deletes the live configuration, our patched
// copy, then renames "utaux2.ini" to the name the live file had.
void restoreConfiguration();

// The clean-up `limpiar` after its first step, which the caller takes (setting
// `limpiado`). `configuracionApartada` is true only when this pass's build moved
// the user's configuration aside; the configuration is then restored in the
// working directory and the flag goes back to false. Deletes the media and
// sources and removes the empty package folders; files it did not make survive
// with the folders that hold them. Ends with the working directory at `base`.
void limpiar(const std::string& base, const std::string& name, bool& configuracionApartada);

} // namespace tavrin::package
