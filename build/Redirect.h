#pragma once

#include "build/GameTool.h"
#include "build/Recovery.h"
#include "build/RunningGame.h"
#include "build/ToolRuns.h"
#include "game/Installation.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The redirect file: NAME.u.uz, the compressed package a server's players
// download from a web server instead of from the game server. The game's own
// tool makes it with its "compress" commandlet, beside NAME.u in BASE\System.
namespace tavrin::build {

// The signatures the game's .uz files begin with, a little-endian 32-bit
// number: the first engines' and the one the game writes and its clients
// read since.
inline constexpr std::int32_t kUzSignature = 1234;
inline constexpr std::int32_t kUzSignatureLater = 5678;

// NAME.u.uz in BASE\System.
std::string redirectFile(const game::Installation& game, std::string_view name);

// The words the layout's tool is given to compress NAME.u (the layout adds
// its own switches). The Windows tool, working in BASE\System, is given the
// bare file name; a native Linux tool takes a relative name from its
// per-user folder, -nohomedir or not, so it is given the whole path.
std::vector<std::string> compressWords(const game::Installation& game, std::string_view name);

// Whether `bytes` begin as a .uz file does: a signature, then the original
// file's name (a length counted with its final NUL, as the engine writes
// it), here ending in `fileName`.
bool hasRedirectHeader(std::string_view bytes, std::string_view fileName);

struct RedirectOutcome {
    enum class Result {
        Made,         // `file` is there, and it is a .uz of NAME.u
        NoPackage,    // there is no NAME.u to compress: nothing was run
        AlreadyThere, // `file` already exists: the user's, left as it is
        NotMade,      // the tool ran, or could not start, and made no .uz
        Stopped,      // the user stopped the tool
        // The game folder could not be claimed (claimGameFolder()): nothing
        // was run. Another build holds it (`lockFolder`), the game runs from
        // it (`runningGame`), what an interrupted build left needs the
        // user's eye (`recovery`), or the journal could not be made
        // (`ioFailure`).
        Busy,
        GameRunning,
        Blocked,
        IoFailed,
    };
    Result result = Result::NotMade;
    std::string file; // NAME.u.uz, a path the program's way
    // Result::NotMade: why, as far as the tool told.
    std::optional<StartFailure> startFailure;
    std::vector<std::string> toolErrors;
    std::optional<int> toolExitCode;
    std::string lockFolder;
    RunningGame runningGame;
    Recovery recovery;
    std::optional<platform::IoFailure> ioFailure;
};

// Claims the game folder as a build does, then runs the game's tool to compress BASE\System\NAME.u
// into NAME.u.uz and waits for its end; `hooks` keep the window alive and may stop the tool. An
// existing NAME.u.uz is never replaced, and a half-made one the tool leaves behind is removed.
RedirectOutcome makeRedirectFile(const game::Installation& game, std::string_view name, Tool& tool,
                                 const WaitHooks& hooks);

} // namespace tavrin::build
