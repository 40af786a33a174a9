// Writes the demo installation's sample media and default configuration into
// a folder: logo.pcx, saludo.wav and Default.ini.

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
    if (argc != 2) {
        std::fputs("usage: mkmedia FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        writeFile(platform::joinPath(folder, "logo.pcx"),
                  media::encodePcx(mkmedia::drawLogo(kLogoEdge)));
        writeFile(platform::joinPath(folder, "saludo.wav"),
                  mkmedia::encodeWav(mkmedia::synthesizeGreeting(kGreetingSeconds),
                                     mkmedia::kGreetingRate));
        writeFile(platform::joinPath(folder, "Default.ini"), ucc::defaultConfiguration());
    } catch (const platform::IoFailure& failure) {
        std::fprintf(stderr, "mkmedia: %s\n", failure.what());
        return 1;
    }
    return 0;
}
