#pragma once

#include "build/Recovery.h"
#include "build/RunningGame.h"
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

// The server's configuration text with the package `name`'s two lines, or
// why it stays as it is. The lines go right after the section's last
// "ServerPackages=" or "ServerActors=" line (after its last line that is not
// blank when it has neither); a line already there is not added again. The
// lines of each package in `replacing` (its ServerPackages= line and its
// ServerActors= line with ".SplashNotify") give way to the new ones, in their
// place. Everything else stays byte for byte; the added lines end as the line
// they follow does. Lines end at CR LF, CR or LF: a server's file may have
// been written by any editor.
struct ServerLinesText {
    enum class Result {
        Changed,      // `text` is the new file
        AlreadyThere, // both lines are in the section, and nothing is replaced
        NoSection,    // the file has no [Engine.GameEngine] section
    };
    Result result = Result::NoSection;
    std::string text;
};

ServerLinesText withServerLines(std::string_view bytes, const std::string& name,
                                const std::vector<std::string>& replacing = {});

// The packages X whose "ServerActors=X.SplashNotify" line the section holds,
// in order, each once.
std::vector<std::string> splashActorsIn(std::string_view bytes);

// The configurations a server started from the game folder may read, as
// paths, those that exist only, the one the game's own tool reads first: the
// tool's folder's configuration, then the per-user one under `home`
// (~/.utpg/System), which a native server started without -nohomedir reads.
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
        NoConfiguration, // no file at `configuration`
        Busy,            // a build holds the game folder: nothing was done
        Blocked,         // what an interrupted build left needs the user's eye: see `recovery`
        IoFailed,        // a file could not be read or written: see `ioFailure`
        GameRunning,     // the game runs from its folder: see `runningGame`; nothing was done
        Stopped,         // stopped on request: the file is as it was, nothing of the edit is left
    };
    Result result = Result::NoConfiguration;
    // The configuration as it is spelled on disk, and the dated copy of it as
    // it was (Result::Added).
    std::string configuration;
    std::string backup;
    std::vector<std::string> replaced;
    std::optional<platform::IoFailure> ioFailure;
    // What was settled of an interrupted build first (Result::Blocked: what
    // stopped the edit). Busy: the folder another build works in.
    Recovery recovery;
    std::string lockFolder;
    RunningGame runningGame;
};

// Adds the package's two lines to the server's configuration. Under the
// builds' lock in the tool's folder, so never while a build swaps a
// configuration there; an interrupted build's leftovers are settled first.
// The file is never written in place: the new text goes to a file of its own
// and the old one is kept as a dated copy beside it (never over an existing
// file) before the new text takes the configuration's name, and the journal
// says so meanwhile, so that a crash at any moment leaves the configuration
// whole, old or new, and the next start finishes the work. Nothing is
// written for a file without the section or that holds the lines already.
//
// `stopRequested` is asked between the edit's steps until the new text is
// complete: true stops the edit and takes back what it had begun
// (Result::Stopped); once the new text is complete the edit finishes.
ServerLinesOutcome addServerLines(const ServerLinesRequest& request,
                                  const BackupNamer& namer = datedBackupName,
                                  const std::function<bool()>& stopRequested = {});

// What the journal says while an edit is under way: the configuration, the
// file its new text is written to and the dated copy of the old one, with
// what each holds; `ready` once both are complete, from when the edit is
// finished, never undone.
struct ServerLinesJournal {
    std::string live;
    std::string fresh;
    std::string backup;
    common::Fingerprint before;
    common::Fingerprint after;
    bool ready = false;
};

// The journal's text: a header line unlike a build's, one line per field and
// a closing line, so that one cut short is known for one; then the "ready"
// line, added once the files are complete.
std::string serverLinesJournalText(const ServerLinesJournal& edit);
std::string serverLinesReadyLine();

// With the journal's lock held: when the journal holds an edit of a server's
// configuration cut short, finishes it (or takes back what it had begun
// before the new file was complete), empties the journal once nothing is
// left to do, and returns true; false for any other journal, which is left
// alone.
bool settleServerLinesEdit(platform::LockedFile& journal);

// The first free name for a new version of the package `name`: "NAME2",
// "NAME3"... (a trailing number is counted on from), free being a valid name
// with neither a package folder nor a BASE\System\NAME.u. Empty when there is
// none.
std::string freePackageName(const game::GamePaths& game, const std::string& name);

// When BASE\System\NAME.u exists, so that a package of that name would be a
// new version players' caches reject: the name to use instead
// (freePackageName(), empty when there is none). Nothing otherwise.
std::optional<std::string> newVersionName(const game::GamePaths& game, const std::string& name);

} // namespace tavrin::build
