#pragma once

#include "game/Installation.h"

#include <string>
#include <string_view>
#include <vector>

// Where the game is usually installed when the program is neither in its
// folder nor started from it, as an installed program started from the
// desktop's menu is: the folders game-server managers, the Linux release,
// Steam and Wine put it in.
namespace tavrin::game {

struct UsualPlace {
    // What the folder is taken from: the user's home folder, or the top of
    // the file system (platform::systemRoot()).
    enum class From { Home, Root };
    From from;
    // The folder, relative to that, parted by '/'. A last part ending in '*'
    // stands for every folder whose name starts with what comes before it
    // (without regard to case, as every name here).
    std::string_view folder;
};

// In the order they are looked in: a server's own installation before a
// player's.
inline constexpr UsualPlace kUsualPlaces[] = {
    // LinuxGSM's installation of the server.
    {UsualPlace::From::Home, "serverfiles"},
    // The Linux release's installer.
    {UsualPlace::From::Root, "usr/local/games/ut"},
    // By hand, for every user: /opt/ut, /opt/ut99, /opt/ut-server...
    {UsualPlace::From::Root, "opt/ut*"},
    // Steam's, the game run through Proton.
    {UsualPlace::From::Home, ".steam/steam/steamapps/common/Unreal Tournament"},
    {UsualPlace::From::Home, ".local/share/Steam/steamapps/common/Unreal Tournament"},
    {UsualPlace::From::Home,
     ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Unreal Tournament"},
    // Wine's own prefix: the Windows installer's folder, GOG's, and Steam's
    // for Windows.
    {UsualPlace::From::Home, ".wine/drive_c/UnrealTournament"},
    {UsualPlace::From::Home, ".wine/drive_c/GOG Games/Unreal Tournament GOTY"},
    {UsualPlace::From::Home,
     ".wine/drive_c/Program Files (x86)/GOG Galaxy/Games/Unreal Tournament GOTY"},
    {UsualPlace::From::Home,
     ".wine/drive_c/Program Files (x86)/Steam/steamapps/common/Unreal Tournament"},
};

// The folders among the usual places that hold a game a build can work on (a
// tool this machine runs: what step 1 asks for), in the list's order, each
// once, spelled as the names exist where the system tells cases apart. `home` is
// the user's home folder (platform::homeFolder()) and `root` the top of the
// file system (platform::systemRoot()); places under an empty one are not
// looked in.
std::vector<std::string> usualGameFolders(const std::string& home, const std::string& root,
                                          std::string_view machine);

// How the game folder of a whole run was found.
struct GameSearch {
    enum class Found {
        // The old way (locateInstallation()): beside the program, or where it
        // was started.
        WhereStarted,
        // In the usual places, the first of `usual`.
        InUsualPlace,
        // Nowhere: the working directory, without a tool.
        Nowhere,
    };
    Installation installation;
    Found found = Found::Nowhere;
    // The usual places that hold a game; looked in only when the game was
    // not found the old way.
    std::vector<std::string> usual;
};

// The game folder found the old way first, then the first of the usual
// places that hold one; else the working directory, without a tool.
GameSearch searchGameFolder(const std::string& executableFolder, const std::string& workingFolder,
                            const std::string& home, const std::string& root,
                            std::string_view machine);

} // namespace tavrin::game
