#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File access for the tool. Paths are written the game's way (either slash,
// any case) and go through the platform layer, which finds the real spelling.
namespace tavrin::ucc {

// The whole content of a file, or nothing when it is missing or unreadable.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the content of `path` with `bytes`; false when that fails.
bool writeWholeFile(const std::string& path, std::string_view bytes);

// The names of the files in `folder` whose names end in `extension` (any
// case), in the order the game's own listing gives: by name, case ignored.
std::vector<std::string> filesWithExtension(const std::string& folder, std::string_view extension);

} // namespace tavrin::ucc
