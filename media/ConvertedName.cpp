#include "media/ConvertedName.h"

#include "common/Ascii.h"

#include <filesystem>
#include <string_view>

namespace tavrin::media {

namespace {

// UTF-8 both ways on every system: a plain string would be read in the
// system's code page on Windows.
std::filesystem::path pathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string textOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string convertedFileBeside(const std::string& source, Converted what) {
    const std::string_view extension = what == Converted::Picture ? ".pcx" : ".wav";
    const std::string_view again = what == Converted::Picture ? "-logo" : "-saludo";
    const std::filesystem::path path = pathOf(source);
    std::string name = textOf(path.stem());
    if (common::equalsIgnoringCase(textOf(path.extension()), extension))
        name += again;
    name += extension;
    return textOf(path.parent_path() / pathOf(name));
}

} // namespace tavrin::media
