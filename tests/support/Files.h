#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tavrin::testing {

// Writes `bytes` as the whole of `path`, making the folders on the way.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The whole of `path`; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The names in `folder` as they are spelled on disk, in order; a
// case-insensitive file system would answer fs::exists() for any spelling.
std::set<std::string> entries(const std::filesystem::path& folder);

// The lines of `text`, each without its LF or CR LF.
std::vector<std::string> linesOf(const std::string& text);

// `text` with every CR LF, lone CR and lone LF made `end`.
std::string withLineEnds(const std::string& text, const std::string& end);

} // namespace tavrin::testing
