#pragma once

#include "common/Ascii.h"
#include "common/Lines.h"

#include <string>
#include <string_view>
#include <vector>

// The little text handling the tool shares. The game compares names without
// regard to case, in plain ASCII. These compare words inside the files it
// reads (sections, keys, keywords, class and object names, a ".uc" ending);
// names of files on disk are matched by platform::resolvePath instead.
namespace tavrin::ucc {

using common::equalsIgnoringCase;
using common::lessIgnoringCase;
using common::startsWithIgnoringCase;
std::string_view trimBlanks(std::string_view text);

// 'text', the way the messages show names.
std::string quoted(std::string_view text);

// "1.50 s".
std::string formatSeconds(double seconds);

// Lines split at CR LF, a lone LF or a lone CR, without their ends.
using common::splitLines;

// The name of a file without its folders (either slash) and its last
// extension, as the source wrote it: Textures\logo.pcx gives "logo". Not
// platform::existingName, which gives the spelling on disk and nothing for a
// file that is missing.
std::string stemOf(std::string_view path);

// The whole file, read with platform::InputFile, which only reads by the
// piece; throws platform::IoFailure when it cannot be read.
std::string readWholeFile(const std::string& path);

} // namespace tavrin::ucc
