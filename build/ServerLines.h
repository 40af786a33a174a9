#pragma once

#include "build/Recovery.h"
#include "build/RunningGame.h"
#include "build/ServerLinesJournal.h"
#include "common/Fingerprint.h"
#include "game/Installation.h"
#include "platform/IoFailure.h"
#include "platform/LockedFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two lines that make a server load the logo package, written into the
// server's own configuration when the user asks for it: "ServerPackages=NAME"
// and "ServerActors=NAME.SplashNotify" in its [Engine.GameEngine] section.
namespace tavrin::build {

// The section the server reads its packages and actors from.
inline constexpr std::string_view kServerSection = "[Engine.GameEngine]";

// How a server's configuration is stored, as far as its edit is concerned:
// the game reads 8-bit text (ANSI or UTF-8, whose byte-order mark is kept as
// it is) and UTF-16LE with its byte-order mark, which the edit writes back
// the same way. The others are UTF-16 the edit could not write back as it
// was, and leaves alone.
enum class StoredEncoding {
    EightBit,
    Utf16LittleEndian,
    Utf16BigEndian,   // with the big-endian mark FE FF
    Utf16WithoutMark, // a zero in every other byte, and no mark
    Utf16CutShort,    // the little-endian mark, and an odd number of bytes
};

// The server's configuration text with the package `name`'s two lines, or
// why it stays as it is. The lines go right after the last
// "ServerPackages=" or "ServerActors=" line of the first [Engine.GameEngine]
// section (after its last line that is not blank when it has neither); a
// line already there, in that section or in another of the same name, which
// the game reads as one with it, is not added again. The lines of each
// package in `replacing` (its ServerPackages= line and its ServerActors= line
// with ".SplashNotify") give way to the new ones, in their place, in any of
// those sections. Everything else stays byte for byte; the added lines end as
// the line they follow does. Lines end at CR LF, CR or LF: a server's file may
// have been written by any editor; a byte 26 ends what the game reads.
struct ServerLinesText {
    enum class Result {
        Changed,         // `text` is the new file
        AlreadyThere,    // both lines are in the section, and nothing is replaced
        NoSection,       // the file has no [Engine.GameEngine] section
        UnknownEncoding, // UTF-16 the edit cannot write back: see `encoding`
    };
    Result result = Result::NoSection;
    std::string text;
    StoredEncoding encoding = StoredEncoding::EightBit;
    // The packages of `replacing` whose lines were there and gave way.
    std::vector<std::string> replaced;
};

ServerLinesText withServerLines(std::string_view bytes, const std::string& name,
                                const std::vector<std::string>& replacing = {});

// The packages X whose "ServerActors=X.SplashNotify" line the
// [Engine.GameEngine] sections hold, in order, each once.
std::vector<std::string> splashActorsIn(std::string_view bytes);

// The configurations a server started from the game folder may read, as
// paths, those that exist only, the one the game's own tool reads first: the
// tool's folder's configuration, then those of the game folder's other tool
// folders (a server started from System/ with ucc-bin reads System's, one
// started from System64/ reads System64's), then the per-user one under
// `home` (~/.utpg/System), which a native server started without -nohomedir
// reads.
std::vector<std::string> serverConfigurationFiles(const game::Installation& game,
                                                  const std::string& home);

// The other logo packages the server's configuration `configuration` loads
// already: each X of a "ServerActors=X.SplashNotify" line whose
// BASE\System\X.u exists, `name` excepted. Failures to read throw
// platform::IoFailure.
std::vector<std::string> otherLogos(const game::Installation& game,
                                    const std::string& configuration, const std::string& name);

struct ServerLinesRequest {
    game::Installation game;
    std::string configuration; // the server's configuration file, as a path
    std::string name;          // the package
    // Packages whose two lines give way to the new ones (otherLogos()).
    std::vector<std::string> replacing;
};

struct ServerLinesOutcome {
    enum class Result {
        Added,           // the file holds the lines now; the old one is `backup`
        AlreadyThere,    // nothing to add: nothing was written
        NoSection,       // no [Engine.GameEngine] section: nothing was written
        UnknownEncoding, // UTF-16 the edit cannot write back (`encoding`): nothing was written
        NoConfiguration, // no file at `configuration`
        Busy,            // a build holds the game folder: nothing was done
        Blocked,         // what an interrupted build left needs the user's eye: see `recovery`
        IoFailed,        // a file could not be read or written: see `ioFailure`
        GameRunning,     // the game runs from its folder: see `runningGame`; nothing was done
        // The file is another user's, and this process cannot give a new one
        // that owner: nothing was written.
        OwnerNotKept,
        Stopped, // stopped on request: the file is as it was, nothing of the edit is left
    };
    Result result = Result::NoConfiguration;
    // The configuration as it is spelled on disk, and the dated copy of it as
    // it was (Result::Added).
    std::string configuration;
    std::string backup;
    std::vector<std::string> replaced;
    StoredEncoding encoding = StoredEncoding::EightBit;
    std::optional<platform::IoFailure> ioFailure;
    // What was settled of an interrupted build first (Result::Blocked: what
    // stopped the edit). Busy: the folder another build works in.
    Recovery recovery;
    std::string lockFolder;
    RunningGame runningGame;
};

// What addServerLines() would do with `request`, doing none of it: the
// configuration read (through a link as the edit reads it) and its text
// judged, without the lock, the recovery or any file written. Result::Added
// stands for lines the edit would add.
ServerLinesOutcome previewServerLines(const ServerLinesRequest& request);

// Adds the package's two lines to the server's configuration. Under the
// builds' lock in the tool's folder, so never while a build swaps a
// configuration there; an interrupted build's leftovers are settled first.
// The file is never written in place: the new text goes to a file of its own
// and the old one is kept as a dated copy beside it (never over an existing
// file) before the new text takes the configuration's name, and the journal
// says so meanwhile, so that a crash at any moment leaves the configuration
// whole, old or new, and the next start finishes the work. A configuration
// that is a symbolic link to a file stays that link: the new text is written
// into the file it leads to, in one step, and the dated copy is a file of its
// own beside the link. Nothing is written for a file without the section or
// that holds the lines already.
//
// `stopRequested` is asked between the edit's steps until the new text is
// complete: true stops the edit and takes back what it had begun
// (Result::Stopped); once the new text is complete the edit finishes.
ServerLinesOutcome addServerLines(const ServerLinesRequest& request,
                                  const BackupNamer& namer = datedBackupName,
                                  const std::function<bool()>& stopRequested = {});

// With the journal's lock held: when the journal holds an edit of a server's
// configuration cut short, finishes it (or takes back what it had begun
// before the new file was complete), empties the journal once nothing is
// left to do, and says it was one; another journal is left alone. The journal
// lies in a folder whoever owns the game can write: the edit is settled only
// when its configuration is one of `configurations` (as serverConfigurationFiles()
// gives them) or the journal's own folder's, none of its names passes through
// a link, a "." or ".." entry, and each file it acts on holds what the journal
// recorded. Otherwise nothing is touched, the journal included, and the names
// left alone are told.
struct SettledEdit {
    bool edit = false;
    std::vector<std::string> leftAlone;
    explicit operator bool() const { return edit; }
};
SettledEdit settleServerLinesEdit(platform::LockedFile& journal,
                                  const std::vector<std::string>& configurations = {});

} // namespace tavrin::build
