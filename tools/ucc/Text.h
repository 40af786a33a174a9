#pragma once

#include <string>
#include <string_view>
#include <vector>

// The little text handling the tool shares. The game compares names without
// regard to case, in plain ASCII. These compare words inside the files it
// reads (sections, keys, keywords, class and object names, a ".uc" ending);
// names of files on disk are matched by platform::resolvePath instead.
namespace tavrin::ucc {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
// Orders as the game lists names: A-Z and a-z together.
bool lessIgnoringCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view text);

// 'text', the way the messages show names.
std::string quoted(std::string_view text);

// "1.50 s".
std::string formatSeconds(double seconds);

// Lines split at CR LF, a lone LF or a lone CR, without their ends. A last line
// without an end still counts; an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

// The name of a file without its folders (either slash) and its last
// extension, as the source wrote it: Textures\logo.pcx gives "logo". Not
// platform::existingName, which gives the spelling on disk and nothing for a
// file that is missing.
std::string stemOf(std::string_view path);

// The whole file, read with platform::InputFile, which only reads by the
// piece; throws platform::IoFailure when it cannot be read.
std::string readWholeFile(const std::string& path);

} // namespace tavrin::ucc
