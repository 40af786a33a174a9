#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the game's importers demand of the media a package names. `path` is
// where the file is; `shownName` is how the source named it, for the message.
namespace tavrin::ucc {

struct TextureProbe {
    std::string problem; // empty when the file can become a texture
    int width = 0;
    int height = 0;
};

// A 256-colour PCX (manufacturer 10, 8 bits in one plane) whose sides are
// powers of two, the only textures the engine can mipmap.
TextureProbe probeTexture(const std::string& path, std::string_view shownName);

struct SoundProbe {
    std::string problem;           // empty when the file can become a sound
    std::optional<double> seconds; // known when the format and data chunks are there
};

// A RIFF/WAVE file.
SoundProbe probeSound(const std::string& path, std::string_view shownName);

} // namespace tavrin::ucc
