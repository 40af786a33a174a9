#pragma once

#include <filesystem>

namespace tavrin::testing {

// The server stand-in (SERVER_STANDIN, defined by the test programs that
// start it) copied into `system` under the name of the game's server, which is
// what the running-game guard knows the game by; its path there.
inline std::filesystem::path placeServerStandIn(const std::filesystem::path& system) {
#ifdef _WIN32
    const std::filesystem::path server = system / "UnrealTournament.exe";
#else
    const std::filesystem::path server = system / "ut-bin";
#endif
    std::filesystem::copy_file(SERVER_STANDIN, server);
    return server;
}

} // namespace tavrin::testing
