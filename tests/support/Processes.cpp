#include "tests/support/Processes.h"

#ifndef _WIN32
#include "tests/support/Files.h"

#include <exception>
#include <filesystem>
#include <sstream>
#include <string>

namespace tavrin::testing {

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code error;
    // Processes come and go while the folder is read: one that has ended by
    // the time its entry is read is simply not a child any more.
    for (auto it = std::filesystem::directory_iterator("/proc", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (command) state ppid ...": the command may hold blanks and
        // brackets, so the fields are counted from the last ')'. Reading the
        // file of a process that is ending fails (the library throws for it).
        std::string stat;
        try {
            stat = readFile(it->path() / "stat");
        } catch (const std::exception&) {
            continue;
        }
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

} // namespace tavrin::testing
#endif
