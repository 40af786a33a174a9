#include "tools/ucc/Files.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/ucc/Text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tavrin::ucc {

std::optional<std::string> readWholeFile(const std::string& path) {
    if (!platform::fileExists(path))
        return std::nullopt;
    try {
        platform::InputFile file(path);
        std::string content;
        char buffer[1 << 14];
        while (const std::size_t got = file.readSome(buffer, sizeof buffer))
            content.append(buffer, got);
        return content;
    } catch (const platform::IoFailure&) {
        return std::nullopt;
    }
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    try {
        platform::OutputFile file(path);
        file.write(bytes);
        file.close();
        return true;
    } catch (const platform::IoFailure&) {
        return false;
    }
}

std::vector<std::string> filesWithExtension(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    if (!platform::folderExists(folder))
        return names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::resolvePath(folder), error)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        std::string name = entry.path().filename().string();
        if (name.size() > extension.size() && endsWithName(name, extension))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto folded = [](char c) { return foldCase(c); };
        return std::lexicographical_compare(
                   a.begin(), a.end(), b.begin(), b.end(),
                   [&](char x, char y) { return folded(x) < folded(y); }) ||
               (sameName(a, b) && a < b);
    });
    return names;
}

} // namespace tavrin::ucc
