#include "platform/FileSystem.h"
#include "platform/RunningPrograms.h"
#include "platform/posix/ProcessTable.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::platform {

namespace posix {

namespace {

// Where a link points; empty when it cannot be read, as when its process has
// ended or belongs to someone we may not look at.
std::string linkTarget(const std::string& link) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0)
        return {};
    target.resize(static_cast<std::size_t>(length));
    // A program replaced on disk while it runs (a patch installed over a
    // running server) still runs from its folder.
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted))
        target.resize(target.size() - kDeleted.size());
    return target;
}

// The folder as the links under /proc spell it: absolute, every link followed.
std::string canonicalFolder(const std::string& folder) {
    const std::string native = absolutePath(folder);
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (resolved == nullptr)
        return native;
    std::string canonical(resolved);
    std::free(resolved);
    return canonical;
}

// A file of the process table whole; empty when it cannot be read. Read
// with the system's calls: a process that ends while it is read fails the
// read (ESRCH), which a C++ stream reports by throwing.
std::string tableFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            text.clear();
            break;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return text;
}

// The words of a NUL-separated list, as /proc gives a command line or an
// environment.
std::vector<std::string> nulSeparated(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The value of `key` in a process's environment; empty when it is not set
// or cannot be read.
std::string environmentValue(const std::vector<std::string>& environment, std::string_view key) {
    for (const std::string& entry : environment) {
        if (entry.size() > key.size() && entry.starts_with(key) && entry[key.size()] == '=')
            return entry.substr(key.size() + 1);
    }
    return {};
}

bool isProcessId(const char* name) {
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

} // namespace

bool liesUnder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.ends_with('/'))
        prefix.pop_back();
    if (path == prefix)
        return true;
    if (prefix == "/")
        return path.starts_with('/');
    return path.starts_with(prefix) && path[prefix.size()] == '/';
}

std::vector<ProcessInFolder> processesInFolderUnder(const std::string& procRoot,
                                                    const std::string& folder) {
    std::vector<ProcessInFolder> found;
    DIR* table = ::opendir(procRoot.c_str());
    if (table == nullptr)
        return found;
    const std::string canonical = canonicalFolder(folder);
    while (const dirent* entry = ::readdir(table)) {
        if (!isProcessId(entry->d_name))
            continue;
        const std::string base = procRoot + "/" + entry->d_name;
        ProcessInFolder process;
        process.id = std::atoll(entry->d_name);
        process.program = linkTarget(base + "/exe");
        process.workingDirectory = linkTarget(base + "/cwd");
        process.programUnder = liesUnder(process.program, canonical);
        process.workingDirectoryUnder = liesUnder(process.workingDirectory, canonical);
        if (process.programUnder || process.workingDirectoryUnder)
            found.push_back(std::move(process));
    }
    ::closedir(table);
    return found;
}

std::vector<RunningProgram> runningProgramsUnder(const std::string& procRoot) {
    std::vector<RunningProgram> found;
    DIR* table = ::opendir(procRoot.c_str());
    if (table == nullptr)
        return found;
    while (const dirent* entry = ::readdir(table)) {
        if (!isProcessId(entry->d_name))
            continue;
        const std::string base = procRoot + "/" + entry->d_name;
        RunningProgram process;
        process.id = std::atoll(entry->d_name);
        process.program = linkTarget(base + "/exe");
        process.workingDirectory = linkTarget(base + "/cwd");
        process.commandLine = nulSeparated(tableFile(base + "/cmdline"));
        found.push_back(std::move(process));
    }
    ::closedir(table);
    return found;
}

std::string wineProgramFileUnder(const std::string& procRoot, const RunningProgram& process,
                                 const std::string& named) {
    if (named.empty())
        return {};
    std::string path = named;
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    if (drive) {
        const std::vector<std::string> environment =
            nulSeparated(tableFile(procRoot + "/" + std::to_string(process.id) + "/environ"));
        std::string prefix = environmentValue(environment, "WINEPREFIX");
        if (prefix.empty()) {
            if (const std::string home = environmentValue(environment, "HOME"); !home.empty())
                prefix = home + "/.wine";
        }
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        // Wine's own default for the drive of the whole system, where the
        // prefix is another's to read.
        if (prefix.empty())
            return letter == 'z' ? path.substr(2) : std::string();
        return prefix + "/dosdevices/" + letter + ":" + path.substr(2);
    }
    if (path.starts_with('/'))
        return path;
    if (process.workingDirectory.empty())
        return {};
    return process.workingDirectory + "/" + path;
}

std::optional<long long> parentProcessId(const std::string& procRoot, long long id) {
    const std::string stat = tableFile(procRoot + "/" + std::to_string(id) + "/stat");
    // "PID (NAME) STATE PPID ...": the name may hold blanks and brackets of
    // its own, so the fields are counted from its last closing bracket.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size())
        return std::nullopt;
    const std::size_t parent = stat.find(' ', close + 2);
    if (parent == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(stat.c_str() + parent + 1, &end, 10);
    if (end == stat.c_str() + parent + 1)
        return std::nullopt;
    return value;
}

} // namespace posix

namespace {
constexpr const char* kProcRoot = "/proc";
}

std::vector<ProcessInFolder> processesInFolder(const std::string& folder) {
    return posix::processesInFolderUnder(kProcRoot, folder);
}

std::vector<RunningProgram> runningPrograms() {
    return posix::runningProgramsUnder(kProcRoot);
}

std::string wineProgramFile(const RunningProgram& process, const std::string& named) {
    return posix::wineProgramFileUnder(kProcRoot, process, named);
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(absolutePath(a).c_str(), &first) == 0 && S_ISDIR(first.st_mode) &&
           ::stat(absolutePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

long long ownProcessId() {
    return ::getpid();
}

std::vector<long long> ownAncestors() {
    std::vector<long long> ancestors;
    long long id = ownProcessId();
    // Bounded, should a table read in the middle of a change ever loop.
    for (int depth = 0; depth < 256; ++depth) {
        const std::optional<long long> parent = posix::parentProcessId(kProcRoot, id);
        if (!parent || *parent <= 0)
            break;
        ancestors.push_back(*parent);
        id = *parent;
    }
    return ancestors;
}

} // namespace tavrin::platform
