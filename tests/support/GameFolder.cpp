#include "tests/support/GameFolder.h"

#include "platform/Process.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"

namespace tavrin::testing {

std::string stockConfiguration() {
    return "[URL]\r\nProtocol=unreal\r\nPort=7777\r\n\r\n[Engine.GameEngine]\r\n"
           "CacheSizeMegs=4\r\nServerPackages=SoldierSkins\r\nServerActors=IpDrv.UdpBeacon\r\n"
           "\r\n[Editor.EditorEngine]\r\nEditPackages=Core\r\nEditPackages=Engine\r\n"
           "EditPackages=Editor\r\nEditPackages=UWindow\r\nEditPackages=Fire\r\n"
           "EditPackages=IpDrv\r\nEditPackages=UWeb\r\nEditPackages=UBrowser\r\n"
           "EditPackages=UnrealShare\r\nEditPackages=UnrealI\r\nEditPackages=UMenu\r\n"
           "EditPackages=IpServer\r\nEditPackages=Botpack\r\nEditPackages=UTServerAdmin\r\n"
           "EditPackages=UTMenu\r\nEditPackages=UTBrowser\r\nCacheSizeMegs=32\r\n";
}

std::string nativeToolPath() {
    return platform::machineName() == "aarch64" ? "SystemARM64/ucc-bin-arm64"
                                                : "System64/ucc-bin-amd64";
}

void placeTool(const std::filesystem::path& where, ToolPlacement how) {
    if (how == ToolPlacement::None)
        return;
#ifndef _WIN32
    if (how == ToolPlacement::Link) {
        std::filesystem::create_symlink(UCC_STANDIN, where);
        return;
    }
#endif
    std::filesystem::copy_file(UCC_STANDIN, where);
}

GameFolder::GameFolder(const GameContents& contents) : root_(temp_ / "UnrealTournament") {
    std::filesystem::create_directories(system());
    placeTool(system() / "ucc.exe", contents.tool);
    if (contents.configuration)
        writeConfiguration(*contents.configuration);
    if (contents.sampleMedia) {
        writeFile(picture(), pcxBytes(64, 64));
        writeFile(sound(), wavBytes());
    }
}

void GameFolder::writeConfiguration(const std::string& text, const std::string& fileName) const {
    writeFile(system() / fileName, text);
}

} // namespace tavrin::testing
