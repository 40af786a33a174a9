#pragma once

#include "game/ElfProgram.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which of the game's command-line tools a build runs, and what follows from
// it: the folder it starts in, the configuration it reads and where it writes
// the compiled package.
//
// A Windows installation has BASE\System\ucc.exe; Linux ones have native
// builds: BASE\System\ucc-bin (32-bit x86), and with the community patch the
// 64-bit builds in folders of their own, BASE\System64\ucc-bin-amd64 and
// BASE\SystemARM64\ucc-bin-arm64. A native tool is started in its own folder
// with "-nohomedir", so that it reads the UnrealTournament.ini of that folder
// and writes NAME.u there, not under the user's ~/.utpg; whatever the tool,
// the game loads NAME.u from BASE\System, beside its own packages.
namespace tavrin::game {

class GameLayout {
public:
    // The Windows tool BASE\system\ucc.exe, which Wine runs on Linux.
    static GameLayout windowsTool(std::string base);
    // The native tool BASE\FOLDER\NAME, built for `architecture`.
    static GameLayout nativeTool(std::string base, std::string folder, std::string name,
                                 Architecture architecture);

    bool native() const { return native_; }
    Architecture architecture() const { return architecture_; }
    const std::string& base() const { return base_; }

    // The tool itself.
    std::string tool() const;
    // The folder the tool starts in, whose configuration it reads and where
    // it writes NAME.u: BASE\System, BASE\System64...
    std::string toolFolder() const;
    // Whether the tool works in BASE\System, as the game's Windows tool does.
    bool worksInSystem() const;

    // The command line for the tool's run with `words` ("make", "all", or
    // none): native tools are told to keep to the game folder.
    std::vector<std::string> arguments(const std::vector<std::string>& words) const;

    // The configuration the tool reads, relative to BASE, spelled the game's
    // way: "System64/UnrealTournament.ini".
    std::string configurationName() const;
    // A file `name` of the tool's folder as the user finds it from the game
    // folder, in a message: "System64/UnrealTournament.ini", with the
    // system's own separator.
    std::string shownInToolFolder(std::string_view name) const;

    // Puts the NAME.u the tool wrote into BASE\System, where the game loads
    // it, when the tool works elsewhere. Nothing is replaced: when BASE\System
    // already has a NAME.u, or the tool wrote none, nothing moves. A move that
    // fails (a System folder that cannot be written in) leaves the tool's
    // NAME.u where it is: it is the user's product.
    struct Placement {
        // NAME.u is in BASE\System afterwards.
        bool inSystem = false;
        // The tool's NAME.u could not be moved: why.
        std::optional<platform::ErrorKind> moveFailure;
        explicit operator bool() const { return inSystem; }
    };
    Placement placeCompiledPackage(std::string_view name) const;

private:
    GameLayout(std::string base, std::string folder, std::string name, bool native,
               Architecture architecture);

    std::string base_;
    std::string folder_;
    std::string name_;
    bool native_ = false;
    Architecture architecture_ = Architecture::Unknown;
};

// The native tools a game folder may hold, relative to it, in the order they
// are looked for.
inline constexpr std::string_view kNativeTools[] = {
    "System64\\ucc-bin-amd64", "System64\\ucc-bin", "SystemARM64\\ucc-bin-arm64",
    "SystemARM64\\ucc-bin",    "System\\ucc-bin",   "System\\ucc-bin-x86",
};

// The tool a build in the game folder `base` runs on a machine named
// `machine` (platform::machineName()): the native one built for the best
// architecture the machine runs, else system\ucc.exe; nothing when there is
// neither. A native tool built for another processor counts as none.
std::optional<GameLayout> findGameTool(const std::string& base, std::string_view machine);

// Every folder of the game folder `base` a tool may work in, and so hold a
// configuration a build swaps: BASE\System and the native tools' folders
// that exist.
std::vector<std::string> configurationFolders(const std::string& base);

// Every folder of the game folder `base` that holds one of the game's tools
// (any of kNativeTools, whatever processor it is built for, or
// System\ucc.exe), in the order they are looked for: a server may be started
// from each, and reads that folder's configuration then.
std::vector<std::string> toolFolders(const std::string& base);

// Which configuration a Linux server started from the game folder reads, when
// it is not UnrealTournament.ini in BASE\System.
struct ServerConfigurations {
    // The tool's own folder's, relative to BASE and spelled the game's way
    // ("System64/UnrealTournament.ini"); empty when the tool works in System
    // or is the Windows one.
    std::string toolsOwn;
    // The per-user one, relative to the home folder
    // (".utpg/System/UnrealTournament.ini"), which a native server started
    // without -nohomedir reads instead; empty when there is none.
    std::string perUser;
};

// The same for the layout's tool; `home` is the user's home folder
// (platform::homeFolder()), empty when unknown.
ServerConfigurations serverConfigurations(const GameLayout& layout, const std::string& home);

} // namespace tavrin::game
