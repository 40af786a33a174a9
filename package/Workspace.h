#pragma once

#include "common/Fingerprint.h"
#include "game/GamePaths.h"
#include "package/PackageJournal.h"
#include "platform/Cursor.h"
#include "platform/IoFailure.h"

#include <map>
#include <memory>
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
    NoName,    // the name is empty
    NoPicture, // no file at the image path
    NoSound,   // the audio box is checked and no file is at the audio path
    NameTaken, // the name is not an identifier, or BASE\System\NAME.u exists
    // The name is one of the game's own folders (System, Maps...) or a
    // device's on Windows (NUL, COM1...), in any case.
    ReservedName,
    // BASE\NAME exists already: it, and whatever is in it, is the user's.
    FolderExists,
    CopyFailed, // the picture or the sound could not be copied: see `copyFailure`
};

// A media copy that failed: the file as the user gave it, and why.
struct CopyFailure {
    std::string file;
    platform::ErrorKind kind = platform::ErrorKind::Other;
};

// What this run wrote into the package folder: each file by its place in it
// ("Textures\\logo.pcx") with the fingerprint of the bytes written. The
// clean-up deletes a file only while it still holds those bytes: a file that
// merely has our name is not ours.
using WrittenFiles = std::map<std::string, common::Fingerprint>;

// The places in the package folder of the files the program writes there.
std::string logoPlace();
std::string audioPlace();
std::string sourcePlace(std::string_view fileName);

struct PrepareOutcome {
    PrepareProblem problem = PrepareProblem::None;
    // The package folders exist and the media were copied (creado).
    bool created = false;
    std::optional<CopyFailure> copyFailure;
    // The media copies made.
    WrittenFiles written;
    // The package folder's journal, which said what was about to be made
    // before it was: kept by whoever carries the package on (the sources and
    // the texture are announced in it too) until limpiar() finishes it. A
    // holder that ends without the clean-up lets it go as it stands, for the
    // next start to settle. Empty when nothing was made, or when another run
    // holds the journal (the package is then made without one).
    std::shared_ptr<PackageJournal> journal;
};

// What the package's name alone stands against, in the order prepare() looks
// for it: not an identifier, a reserved name, a NAME.u in BASE\System, a
// BASE\NAME already there. None when the name can be used.
PrepareProblem nameProblem(const game::GamePaths& game, const std::string& name);

// The first free name for a new version of the package `name`: "NAME2",
// "NAME3"... (a trailing number is counted on from), free being a valid name
// with neither a package folder nor a BASE\System\NAME.u. Empty when there is
// none.
std::string freePackageName(const game::GamePaths& game, const std::string& name);

// When BASE\System\NAME.u exists, so that a package of that name would be a
// new version players' caches reject: the name to use instead
// (freePackageName(), empty when there is none). Nothing otherwise.
std::optional<std::string> newVersionName(const game::GamePaths& game, const std::string& name);

// Next in the package step: moves the cursor into the game folder BASE of
// `game`, checks the inputs (relative paths are taken from BASE) and, when
// nothing is wrong, creates BASE\NAME with its Classes, Sounds and Textures
// folders and copies the image to Textures\logo.pcx and, when wanted, the
// audio to Sounds\audio.wav. A BASE\NAME that exists already, under any case
// and whatever it is, is left as it is (PrepareProblem::FolderExists): only a
// folder this run made holds our files. The package journal in BASE\System names the folder before
// it is made and each copy, with its bytes, before it is written; each copy is written whole under
// a temporary name of ours and then renamed. A copy that fails is reported
// (PrepareProblem::CopyFailed) and what was made goes again. The cursor ends in the last folder it
// entered.
PrepareOutcome prepare(const game::GamePaths& game, const PackageInputs& inputs,
                       platform::Cursor& cursor);

// Whether a package name is one of the game's folders or a Windows device's,
// in any case: such a package would write into the game's own folders, or
// nowhere.
bool isReservedPackageName(std::string_view name);

// Whether a package name can name a folder, a package file and a class
// qualifier in the generated sources: an identifier of at most 63 characters.
bool isValidPackageName(std::string_view name);

// The clean-up `limpiar`: deletes the media and the sources that still hold
// what `written` says was written, and removes the package folders when they
// are empty; files it did not make, or that hold other bytes now, survive with
// the folders that hold them. Links and special files are never deleted. A folder that cannot be
// entered is skipped, never worked on from wherever the cursor stands. Ends with the cursor in the
// game folder. The game configuration is not touched here: only the build that moved it aside puts
// it back. Our temporaries beside the files of `written` go too. Last, `journal` (when given) is
// finished: what the clean-up left is no longer ours.
void limpiar(const game::PackagePaths& package, platform::Cursor& cursor,
             const WrittenFiles& written, PackageJournal* journal = nullptr);

// The same clean-up for what a package journal announced: a file goes while it holds any of the
// versions announced for its place, and its temporary goes with it. A package folder or one of its
// folders that is a link or a special file is not entered.
void cleanUpAnnounced(const game::PackagePaths& package, platform::Cursor& cursor,
                      const AnnouncedFiles& announced);

} // namespace tavrin::package
