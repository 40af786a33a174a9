// Started by the arguments test with words no code page of the system holds:
// writes each argument the platform layer reads after the first, one a line
// in UTF-8, into the file the first names. It has no manifest of its own, so
// the system hands it argv in the system's code page, as any older Windows
// does to every program.

#include "platform/Console.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments = tavrin::platform::programArguments(argc, argv);
    if (arguments.empty() || argc < 2)
        return 2;
    // The report's name is plain ASCII, which argv holds as well.
    std::FILE* report = std::fopen(argv[1], "wb");
    if (report == nullptr)
        return 3;
    for (std::size_t at = 1; at < arguments.size(); ++at)
        std::fprintf(report, "%s\n", arguments[at].c_str());
    std::fclose(report);
    return 0;
}
