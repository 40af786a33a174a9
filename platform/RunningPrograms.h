#pragma once

#include <string>
#include <vector>

// Which programs run from a folder: a service of the operating system, with no
// policy of the wizard's. Which of them matter, and what to tell the user, is
// the caller's choice.
namespace tavrin::platform {

struct ProcessInFolder {
    long long id = 0;
    // The program's file, a native path; empty when only its working
    // directory could be read.
    std::string program;
    bool programUnder = false;
    // Its working directory, a native path; empty where the system does not
    // tell it (Windows) or it could not be read.
    std::string workingDirectory;
    bool workingDirectoryUnder = false;
};

// The processes whose program file or working directory lies in `folder` or
// below it (a path the program's way), in the order the system lists them.
// A process that ends meanwhile, or that we may not look at, is left out.
// Windows tells only the program file.
std::vector<ProcessInFolder> processesInFolder(const std::string& folder);

// A process as the system lists it, for a caller that judges each by its
// program.
struct RunningProgram {
    long long id = 0;
    // Its program file, a native path with every link followed (as Linux
    // tells it); empty when it could not be read, as for another user's
    // process.
    std::string program;
    // Its working directory; empty where the system does not tell it
    // (Windows) or it could not be read.
    std::string workingDirectory;
    // The words of its command line; empty where the system does not tell
    // them (Windows).
    std::vector<std::string> commandLine;
};

// Every process listed now, this one included, in the order the system lists
// them.
std::vector<RunningProgram> runningPrograms();

// The native file that `named`, a program as a word of the command line of
// process `process` names it, stands for when that process is Wine: a
// Windows path through the drives of that Wine's prefix (its WINEPREFIX,
// else ~/.wine; "Z:" is the root folder when the prefix cannot be read), a
// native path as it is, a relative one from its working directory. Empty
// when it cannot be told, and always on Windows.
std::string wineProgramFile(const RunningProgram& process, const std::string& named);

// Whether the folders `a` and `b` (native paths) are the same folder, every
// link followed; false when either does not exist.
bool sameFolder(const std::string& a, const std::string& b);

// This process's id.
long long ownProcessId();

// The processes that started this one, its parent first; a parent that has
// ended ends the list.
std::vector<long long> ownAncestors();

} // namespace tavrin::platform
