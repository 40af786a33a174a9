#pragma once

#include <optional>
#include <string>

// A picture of any kind the program reads made into the game's logo PCX,
// without a display: QtGui's QImage reads and scales it (no QGuiApplication,
// no platform plugin), the core picks its colours and writes the PCX.
namespace tavrin::cli {

// The game's PCX bytes for the picture in the file at `path`: its logo square
// in at most 255 colours, index 0 wherever the square is less than half
// opaque. Empty when the file holds no picture the program reads, or its
// colours could not be chosen.
std::optional<std::string> logoPcxFromFile(const std::string& path);

} // namespace tavrin::cli
