#include "tools/ucc/Config.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "tools/ucc/DefaultConfig.h"
#include "tools/ucc/Text.h"

namespace tavrin::ucc {

std::vector<std::string> readValues(std::string_view configuration, std::string_view section,
                                    std::string_view key) {
    std::vector<std::string> values;
    bool inSection = false;
    for (std::string_view line : splitLines(configuration)) {
        const std::string_view trimmed = trimBlanks(line);
        if (trimmed.starts_with('[')) {
            const auto close = trimmed.find(']');
            inSection = close != std::string_view::npos &&
                        equalsIgnoringCase(trimBlanks(trimmed.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        const auto equals = trimmed.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (equalsIgnoringCase(trimBlanks(trimmed.substr(0, equals)), key))
            values.emplace_back(trimBlanks(trimmed.substr(equals + 1)));
    }
    return values;
}

void createConfiguration(const std::string& configurationName, LineEnd end) {
    if (platform::fileExists("Default.ini")) {
        platform::copyFile("Default.ini", configurationName);
        return;
    }
    platform::OutputFile file(configurationName);
    file.write(defaultConfiguration(end));
    file.close();
}

} // namespace tavrin::ucc
