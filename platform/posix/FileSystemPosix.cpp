#include "common/Ascii.h"
#include "platform/FileSystem.h"
#include "platform/posix/ErrorKindPosix.h"
#include "platform/posix/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavrin::platform {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start)
                parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool entryExists(const std::string& native) {
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0;
}

// The names in `folder` equal to `name` without regard to case, sorted, so
// that a choice among them does not depend on the directory's inner order.
std::vector<std::string> matchesIgnoringCase(const std::string& folder, std::string_view name) {
    std::vector<std::string> matches;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (common::equalsIgnoringCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(matches.begin(), matches.end());
    return matches;
}

std::string findIgnoringCase(const std::string& folder, std::string_view name) {
    const std::vector<std::string> matches = matchesIgnoringCase(folder, name);
    return matches.empty() ? std::string() : matches.front();
}

bool statOf(std::string_view path, struct stat& info) {
    return ::stat(resolvePath(path).c_str(), &info) == 0;
}

std::string parentOf(const std::string& native) {
    const auto slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

} // namespace

bool posix::renameByLinking(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode)) {
        if (entryExists(to)) {
            errno = EEXIST;
            return false;
        }
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    return ::unlink(from.c_str()) == 0;
}

std::string resolvePath(std::string_view path) {
    const bool absolute = !path.empty() && isSeparator(path.front());
    std::string native = absolute ? "/" : "";
    bool stillExists = true;
    for (std::string_view part : components(path)) {
        const std::string folder = native;
        if (!native.empty() && native.back() != '/')
            native += '/';
        if (part == "." || part == "..") {
            native += part;
            continue;
        }
        if (stillExists) {
            const std::string exact = native + std::string(part);
            if (entryExists(exact)) {
                native = exact;
                continue;
            }
            const std::string found = findIgnoringCase(folder, part);
            if (!found.empty()) {
                native += found;
                continue;
            }
            stillExists = false;
        }
        native += part;
    }
    return native.empty() ? std::string(".") : native;
}

std::string existingName(std::string_view path) {
    const std::string native = resolvePath(path);
    if (!entryExists(native))
        return {};
    const auto slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::vector<std::string> existingNames(std::string_view path) {
    const auto parts = components(path);
    if (parts.empty())
        return {};
    return matchesIgnoringCase(parentOf(resolvePath(path)), parts.back());
}

std::optional<std::uint64_t> fileSize(std::string_view path) {
    struct stat info {};
    if (!statOf(path, info) || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileStamp> fileStamp(std::string_view path) {
    struct stat info {};
    if (!statOf(path, info) || !S_ISREG(info.st_mode))
        return std::nullopt;
#ifdef __APPLE__
    const struct timespec& written = info.st_mtimespec;
#else
    const struct timespec& written = info.st_mtim;
#endif
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(written.tv_sec) * 1'000'000'000 + written.tv_nsec};
}

std::string absolutePath(std::string_view path) {
    const std::string native = resolvePath(path);
    return native.front() == '/' ? native : currentDirectory() + "/" + native;
}

bool fileExists(std::string_view path) {
    struct stat info {};
    return statOf(path, info) && S_ISREG(info.st_mode);
}

bool folderExists(std::string_view path) {
    struct stat info {};
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

std::vector<std::string> folderNames(std::string_view folder) {
    std::vector<std::string> names;
    const std::string native = resolvePath(folder);
    DIR* dir = ::opendir(native.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        struct stat info {};
        if (name != "." && name != ".." &&
            ::stat((native + "/" + std::string(name)).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool sameFolder(std::string_view a, std::string_view b) {
    struct stat first {};
    struct stat second {};
    return statOf(a, first) && statOf(b, second) && S_ISDIR(first.st_mode) &&
           S_ISDIR(second.st_mode) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

Status copyFile(std::string_view from, std::string_view to) {
    const auto failed = [](int error) { return Status(posix::errorKindOf(error)); };
    const int in = ::open(resolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return Status(S_ISDIR(info.st_mode) ? ErrorKind::IsAFolder : ErrorKind::Other);
    }
    ErrorKind kind = ErrorKind::Other;
    int openError = 0;
    const int out = posix::openOwnFile(resolvePath(to), O_WRONLY, false, false, kind, openError);
    if (out < 0 || ::ftruncate(out, 0) != 0) {
        if (out >= 0) {
            kind = posix::errorKindOf(errno);
            ::close(out);
        }
        ::close(in);
        return Status(kind);
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                error = put < 0 ? errno : ENOSPC;
            else
                done += put;
        }
        if (error != 0)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    return error == 0 ? Status() : failed(error);
}

bool deleteFile(std::string_view path) {
    const std::string native = resolvePath(path);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return ::unlink(native.c_str()) == 0;
}

bool isLinkOrSpecial(std::string_view path) {
    struct stat info {};
    return ::lstat(resolvePath(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
           !S_ISDIR(info.st_mode);
}

std::string linkedFile(std::string_view path) {
    const std::string native = resolvePath(path);
    struct stat entry {};
    if (::lstat(native.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return {};
    char* const resolved = ::realpath(native.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string target(resolved);
    std::free(resolved);
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return target;
}

Status replaceContents(std::string_view path, std::string_view bytes) {
    const auto failed = [](int error) { return Status(posix::errorKindOf(error)); };
    const std::string native = resolvePath(path);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0)
        return failed(errno);
    if (!S_ISREG(info.st_mode))
        return Status(ErrorKind::UnexpectedLink);
    // A name of our own beside the file, made afresh: whatever is there
    // already is someone else's and is neither followed nor emptied.
    const auto slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::string fresh = (slash == std::string::npos ? "" : folder) + "." + name + ".tavrin-" +
                              std::to_string(::getpid()) + ".tmp";
    const mode_t mode = info.st_mode & 07777;
    const int out =
        ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0)
        return failed(errno);
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t put = ::write(out, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            error = put < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(put);
    }
    // The creation mask may have narrowed the mode; the file keeps the old
    // one, and its owner and group, which are set first as a change of owner
    // may clear the mode's special bits. An owner that cannot be kept fails the
    // replacement: the file would be handed to whoever runs the program.
    if (error == 0 && (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) &&
        ::fchown(out, info.st_uid, info.st_gid) != 0)
        error = errno;
    if (error == 0 && (::fchmod(out, mode) != 0 || ::fsync(out) != 0))
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(fresh.c_str(), native.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(fresh.c_str());
        return failed(error);
    }
    return {};
}

Status renameFile(std::string_view from, std::string_view to) {
    const auto failed = [] { return Status(posix::errorKindOf(errno)); };
    const std::string source = resolvePath(from);
    struct stat sourceInfo {};
    if (::lstat(source.c_str(), &sourceInfo) != 0)
        return failed();
    std::string target = resolvePath(to);
    struct stat targetInfo {};
    if (::lstat(target.c_str(), &targetInfo) == 0) {
        // Only a change of case of the same entry may land on an existing name.
        if (targetInfo.st_ino != sourceInfo.st_ino || targetInfo.st_dev != sourceInfo.st_dev)
            return Status(ErrorKind::AlreadyExists);
        const auto parts = components(to);
        if (parts.empty())
            return Status(ErrorKind::InvalidName);
        target = parentOf(target) + "/" + std::string(parts.back());
        if (target == source)
            return {};
    }
    return posix::renameNoReplace(source, target) ? Status() : failed();
}

bool createFolder(std::string_view path) {
    return ::mkdir(resolvePath(path).c_str(), 0777) == 0;
}

Status makeFolder(std::string_view path) {
    if (::mkdir(resolvePath(path).c_str(), 0777) == 0)
        return {};
    return Status(posix::errorKindOf(errno));
}

bool removeFolder(std::string_view path) {
    return ::rmdir(resolvePath(path).c_str()) == 0;
}

std::string currentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string executableDirectory() {
    const std::string executable = posix::runningExecutable();
    return executable.empty() ? currentDirectory() : parentOf(executable);
}

void sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

bool canKeepOwner(std::string_view like) {
    struct stat info {};
    if (::stat(resolvePath(like).c_str(), &info) != 0)
        return true;
    if (::geteuid() == 0)
        return true;
    if (info.st_uid != ::geteuid())
        return false;
    if (info.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    return std::find(groups.begin(), groups.begin() + (got > 0 ? got : 0), info.st_gid) !=
           groups.begin() + (got > 0 ? got : 0);
}

Status keepOwnerAndMode(std::string_view path, std::string_view like) {
    struct stat model {};
    if (::stat(resolvePath(like).c_str(), &model) != 0)
        return Status(posix::errorKindOf(errno));
    const int file = ::open(resolvePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return Status(posix::errorKindOf(errno));
    struct stat own {};
    int error = 0;
    if (::fstat(file, &own) != 0)
        error = errno;
    else if (!S_ISREG(own.st_mode))
        error = EINVAL;
    // Narrowed first, so that the file is never readable by more than the
    // model allows while its owner is changed or when that fails.
    if (error == 0 && ::fchmod(file, own.st_mode & model.st_mode & 0777) != 0)
        error = errno;
    if (error == 0 && (own.st_uid != model.st_uid || own.st_gid != model.st_gid) &&
        ::fchown(file, model.st_uid, model.st_gid) != 0)
        error = errno;
    if (error == 0 && ::fchmod(file, model.st_mode & 07777) != 0)
        error = errno;
    ::close(file);
    if (error == EINVAL)
        return Status(ErrorKind::UnexpectedLink);
    return error == 0 ? Status() : Status(posix::errorKindOf(error));
}

bool sameOwner(std::string_view link, std::string_view target) {
    struct stat entry {};
    struct stat file {};
    return ::lstat(resolvePath(link).c_str(), &entry) == 0 &&
           ::stat(resolvePath(target).c_str(), &file) == 0 && entry.st_uid == file.st_uid;
}

} // namespace tavrin::platform
