#include "platform/FileSystem.h"

namespace tavrin::platform {

// Paths are built the game's way on every system; resolvePath() turns them
// into the native spelling when they are used.
std::string joinPath(std::string_view base, std::string_view rest) {
    std::string joined(base);
    joined += '\\';
    joined += rest;
    return joined;
}

} // namespace tavrin::platform
