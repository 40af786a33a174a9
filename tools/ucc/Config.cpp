#include "tools/ucc/Config.h"

#include "tools/ucc/Text.h"

#include <algorithm>

namespace tavrin::ucc {

std::vector<std::string_view> configLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string> editPackages(std::string_view configText) {
    std::vector<std::string> packages;
    bool inEditorSection = false;
    for (std::string_view line : configLines(configText)) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            inEditorSection = close != std::string_view::npos &&
                              sameName(trimmed(line.substr(1, close - 1)), "Editor.EditorEngine");
            continue;
        }
        if (!inEditorSection)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !sameName(trimmed(line.substr(0, equals)), "EditPackages"))
            continue;
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!value.empty())
            packages.emplace_back(value);
    }
    return packages;
}

const std::vector<std::string_view>& stockPackages() {
    static const std::vector<std::string_view> packages{
        "Core",    "Engine",        "Editor",      "UWindow",  "Fire",  "IpDrv",
        "UWeb",    "UBrowser",      "UnrealShare", "UnrealI",  "UMenu", "IpServer",
        "Botpack", "UTServerAdmin", "UTMenu",      "UTBrowser"};
    return packages;
}

bool isStockPackage(std::string_view name) {
    const auto& stock = stockPackages();
    return std::any_of(stock.begin(), stock.end(),
                       [&](std::string_view package) { return sameName(package, name); });
}

std::string builtInDefaultConfig() {
    std::string text;
    const auto line = [&](std::string_view content) {
        text += content;
        text += "\r\n";
    };
    line("[Editor.EditorEngine]");
    line("UseSound=True");
    line("CacheSizeMegs=6");
    line("GridEnabled=True");
    for (std::string_view package : stockPackages()) {
        text += "EditPackages=";
        line(package);
    }
    line("");
    line("[Engine.GameEngine]");
    line("CacheSizeMegs=4");
    line("UseSound=True");
    line("ServerActors=IpDrv.UdpBeacon");
    line("ServerPackages=Botpack");
    return text;
}

} // namespace tavrin::ucc
