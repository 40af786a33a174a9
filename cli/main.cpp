#include "cli/Run.h"
#include "platform/Console.h"

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int at = 1; at < argc; ++at)
        arguments.emplace_back(argv[at]);
    tavrin::platform::speakUtf8ToConsole();
    return tavrin::cli::run(arguments);
}
