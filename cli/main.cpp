#include "cli/Run.h"
#include "platform/Console.h"

int main(int argc, char* argv[]) {
    tavrin::platform::speakUtf8ToConsole();
    return tavrin::cli::run(tavrin::platform::programArguments(argc, argv));
}
