// Writes the demo installation's sample media and default configuration into
// a folder: logo.pcx, saludo.wav and Default.ini, whose lines end in CR LF as
// a Windows installation's do, or with --lf in LF as a Linux one's.

#include "media/PcxWriter.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/mkmedia/Greeting.h"
#include "tools/mkmedia/LogoPicture.h"
#include "tools/mkmedia/WavWriter.h"
#include "tools/ucc/DefaultConfig.h"

#include <cstdio>
#include <string>

namespace {

using namespace tavrin;

constexpr int kLogoEdge = 128;
constexpr double kGreetingSeconds = 1.5;

void writeFile(const std::string& path, const std::string& bytes) {
    platform::OutputFile file(path);
    file.write(bytes);
    file.close();
}

} // namespace

int main(int argc, char** argv) {
    const bool lineFeeds = argc == 3 && std::string(argv[1]) == "--lf";
    if (argc != 2 && !lineFeeds) {
        std::fputs("usage: mkmedia [--lf] FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[argc - 1];
    try {
        writeFile(platform::joinPath(folder, "logo.pcx"),
                  media::encodePcx(mkmedia::drawLogo(kLogoEdge)));
        writeFile(platform::joinPath(folder, "saludo.wav"),
                  mkmedia::encodeWav(mkmedia::synthesizeGreeting(kGreetingSeconds),
                                     mkmedia::kGreetingRate));
        writeFile(platform::joinPath(folder, "Default.ini"),
                  ucc::defaultConfiguration(lineFeeds ? ucc::LineEnd::Lf : ucc::LineEnd::CrLf));
    } catch (const platform::IoFailure& failure) {
        std::fprintf(stderr, "mkmedia: %s\n", failure.what());
        return 1;
    }
    return 0;
}
