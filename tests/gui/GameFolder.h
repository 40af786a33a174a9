#pragma once

#include "../core/TempDir.h"

#include <filesystem>
#include <string>

namespace tavrin::testing {

// A PCX picture of `width` x `height`, 8 bits in one plane, run-length
// encoded, with its 256-colour palette at the end.
inline std::string makePcx(int width, int height, int bitsPerPixel = 8, int planes = 1) {
    std::string bytes(128, '\0');
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = static_cast<char>(bitsPerPixel);
    const auto put16 = [&bytes](int at, int value) {
        bytes[static_cast<size_t>(at)] = static_cast<char>(value & 0xFF);
        bytes[static_cast<size_t>(at) + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    bytes[65] = static_cast<char>(planes);
    put16(66, width);
    put16(68, 1);
    for (int row = 0; row < height; ++row) {
        for (int left = width; left > 0;) {
            const int run = left > 63 ? 63 : left;
            bytes += static_cast<char>(0xC0 | run);
            bytes += static_cast<char>(row & 0xFF);
            left -= run;
        }
    }
    bytes += '\x0C';
    for (int i = 0; i < 256; ++i)
        bytes +=
            std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(255 - i)};
    return bytes;
}

// A mono 8-bit PCM wave of `samples` samples at `rate`.
inline std::string makeWav(unsigned rate = 22050, unsigned channels = 1, unsigned bits = 8,
                           unsigned format = 1, unsigned samples = 2205) {
    std::string bytes;
    const auto put = [&bytes](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const unsigned data = samples * channels * bits / 8;
    bytes += "RIFF";
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    bytes += "data";
    put(data, 4);
    for (unsigned i = 0; i < data; ++i)
        bytes += static_cast<char>(128 + ((i / 10) % 2 ? 40 : -40));
    return bytes;
}

// The stock configuration of a game installation, lines ending in CR LF.
inline std::string stockConfiguration() {
    return "[URL]\r\nProtocol=unreal\r\nPort=7777\r\n\r\n[Engine.GameEngine]\r\n"
           "CacheSizeMegs=4\r\nServerPackages=SoldierSkins\r\nServerActors=IpDrv.UdpBeacon\r\n"
           "\r\n[Editor.EditorEngine]\r\nEditPackages=Core\r\nEditPackages=Engine\r\n"
           "EditPackages=Editor\r\nEditPackages=UWindow\r\nEditPackages=Fire\r\n"
           "EditPackages=IpDrv\r\nEditPackages=UWeb\r\nEditPackages=UBrowser\r\n"
           "EditPackages=UnrealShare\r\nEditPackages=UnrealI\r\nEditPackages=UMenu\r\n"
           "EditPackages=IpServer\r\nEditPackages=Botpack\r\nEditPackages=UTServerAdmin\r\n"
           "EditPackages=UTMenu\r\nEditPackages=UTBrowser\r\nCacheSizeMegs=32\r\n";
}

// A game installation: the stand-in tool in System, its configuration and a
// picture and a sound to choose.
class GameFolder {
public:
    explicit GameFolder(const std::string& configuration = stockConfiguration()) {
        std::filesystem::create_directories(root() / "System");
        std::filesystem::copy_file(UCC_STANDIN, root() / "System" / "ucc.exe");
        if (!configuration.empty())
            writeFile(root() / "System" / "UnrealTournament.ini", configuration);
        writeFile(root() / "Media" / "logo.pcx", makePcx(64, 64));
        writeFile(root() / "Media" / "saludo.wav", makeWav());
    }

    std::filesystem::path root() const { return dir_.path() / "UnrealTournament"; }
    std::string rootString() const { return root().string(); }
    std::filesystem::path system() const { return root() / "System"; }
    std::string picture() const { return (root() / "Media" / "logo.pcx").string(); }
    std::string sound() const { return (root() / "Media" / "saludo.wav").string(); }

private:
    TempDir dir_;
};

} // namespace tavrin::testing
