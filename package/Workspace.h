#pragma once

#include "game/GamePaths.h"
#include "platform/Cursor.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>

// The package's source folder beside the game's folders: the checks before it
// is made, its tree, the media copied into it, and the clean-up that takes it
// all away again. Everything happens in the folder the cursor stands in.
namespace tavrin::package {

struct PackageInputs {
    std::string name;      // package name as typed
    std::string imagePath; // ruta_foto
    std::string audioPath; // ruta_audio
    bool withAudio = true; // checksound checked
};

// What stops the package from being prepared, in the order it is looked for.
enum class PrepareProblem {
    None,
    NoName,     // the name is empty
    NoPicture,  // no file at the image path
    NoSound,    // the audio box is checked and no file is at the audio path
    NameTaken,  // the name is not an identifier, or BASE\System\NAME.u exists
    CopyFailed, // the picture or the sound could not be copied: see `copyFailure`
};

// A media copy that failed: the file as the user gave it, and why.
struct CopyFailure {
    std::string file;
    platform::ErrorKind kind = platform::ErrorKind::Other;
};

struct PrepareOutcome {
    PrepareProblem problem = PrepareProblem::None;
    // The package folders exist and the media were copied (creado).
    bool created = false;
    std::optional<CopyFailure> copyFailure;
};

// Next in the package step: moves the cursor into the game folder BASE of
// `game`, checks the inputs (relative paths are taken from BASE) and, when
// nothing is wrong, creates BASE\NAME with its Classes, Sounds and Textures
// folders and copies the image to Textures\logo.pcx and, when wanted, the
// audio to Sounds\audio.wav, replacing earlier copies. Existing folders are
// reused. A copy that fails is reported (PrepareProblem::CopyFailed) and what
// was made goes again. The cursor ends in the last folder it entered.
PrepareOutcome prepare(const game::GamePaths& game, const PackageInputs& inputs,
                       platform::Cursor& cursor);

// Whether a package name can name a folder, a package file and a class
// qualifier in the generated sources: an identifier of at most 63 characters.
bool isValidPackageName(std::string_view name);

// The clean-up `limpiar`: deletes the media and the sources and removes the
// package folders when they are empty; files it did not make survive with the
// folders that hold them. A folder that cannot be entered is skipped, never
// worked on from wherever the cursor stands. Ends with the cursor in the game
// folder. The game configuration is not touched here: only the build that
// moved it aside puts it back.
void limpiar(const game::PackagePaths& package, platform::Cursor& cursor);

} // namespace tavrin::package
