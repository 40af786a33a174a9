#include "platform/FileSystem.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>
#include <vector>

namespace tavrin::platform {

using win32::narrow;
using win32::nativePath;

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

DWORD attributesOf(std::string_view path) {
    return ::GetFileAttributesW(nativePath(path).c_str());
}

// Whether two paths name one file or folder, whatever their spelling.
bool sameEntry(const std::wstring& a, const std::wstring& b) {
    const auto identify = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
        win32::Handle entry(
            ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return entry.valid() && ::GetFileInformationByHandle(entry.get(), &info);
    };
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identify(a, first) && identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace

// Windows already matches names without regard to case, and a name that does
// not exist yet keeps the spelling it is given, so only the separators need
// work. Repeated separators are merged, but not the two that open a network
// path.
std::string resolvePath(std::string_view path) {
    std::string native;
    native.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool separator = isSeparator(path[i]);
        if (separator && i > 1 && isSeparator(path[i - 1]))
            continue;
        native += separator ? '\\' : path[i];
    }
    return native.empty() ? std::string(".") : native;
}

std::string existingName(std::string_view path) {
    std::string native = resolvePath(path);
    while (native.size() > 1 && native.back() == '\\')
        native.pop_back();
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(win32::widen(native).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    return narrow(found.cFileName);
}

// Names are not case-sensitive here: one spelling at most.
std::vector<std::string> existingNames(std::string_view path) {
    std::string name = existingName(path);
    if (name.empty())
        return {};
    return {std::move(name)};
}

std::optional<std::uint64_t> fileSize(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(win32::nativePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<FileStamp> fileStamp(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(win32::nativePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    const std::uint64_t written =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime;
    return FileStamp{(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                     static_cast<std::int64_t>(written)};
}

// A path is absolute from a separator (the drive's top, or a network path) or
// from a drive letter and a separator.
std::string absolutePath(std::string_view path) {
    const std::string native = resolvePath(path);
    const bool fromTop = native.front() == '\\';
    const bool fromDrive = native.size() > 2 && native[1] == ':' && native[2] == '\\';
    return fromTop || fromDrive ? native : currentDirectory() + "\\" + native;
}

bool fileExists(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool folderExists(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> folderNames(std::string_view folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(nativePath(joinPath(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = narrow(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool sameFolder(std::string_view a, std::string_view b) {
    return folderExists(a) && folderExists(b) && sameEntry(nativePath(a), nativePath(b));
}

Status copyFile(std::string_view from, std::string_view to) {
    // A link at the target is turned down before the copy, which would
    // otherwise write where it points.
    const std::wstring target = nativePath(to);
    if (win32::isReparsePoint(target))
        return Status(ErrorKind::UnexpectedLink);
    if (::CopyFileW(nativePath(from).c_str(), target.c_str(), FALSE))
        return {};
    return Status(win32::meaningForPath(::GetLastError(), from).kind);
}

bool deleteFile(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    return ::DeleteFileW(nativePath(path).c_str()) != 0;
}

bool isLinkOrSpecial(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0;
}

std::string linkedFile(std::string_view path) {
    const std::wstring native = nativePath(path);
    if (!win32::isReparsePoint(native))
        return {};
    // Opened through the link: the handle is the file it leads to.
    win32::Handle target(::CreateFileW(native.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.valid() || !win32::isPlainFile(target.get()))
        return {};
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(target.get(), resolved.data(),
                                                         static_cast<DWORD>(resolved.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < resolved.size()) {
            resolved.resize(length);
            break;
        }
        resolved.resize(length + 1);
    }
    // "\\?\C:\..." and "\\?\UNC\server\..." as the program writes them.
    static constexpr std::wstring_view kLong = L"\\\\?\\";
    static constexpr std::wstring_view kLongNetwork = L"\\\\?\\UNC\\";
    if (resolved.starts_with(kLongNetwork))
        resolved = L"\\\\" + resolved.substr(kLongNetwork.size());
    else if (resolved.starts_with(kLong))
        resolved = resolved.substr(kLong.size());
    return narrow(resolved);
}

Status replaceContents(std::string_view path, std::string_view bytes) {
    const auto failed = [] { return Status(win32::meaningOf(::GetLastError()).kind); };
    const std::wstring target = nativePath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return failed();
    if ((attributes &
         (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return Status(ErrorKind::UnexpectedLink);
    const std::wstring fresh =
        target + L".tavrin-" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    {
        win32::Handle out(::CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
        if (!out.valid())
            return failed();
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD put = 0;
            const DWORD chunk = static_cast<DWORD>(
                std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 20));
            if (!::WriteFile(out.get(), bytes.data() + done, chunk, &put, nullptr) || put == 0) {
                const Status failure = failed();
                out.reset();
                ::DeleteFileW(fresh.c_str());
                return failure;
            }
            done += put;
        }
        if (!::FlushFileBuffers(out.get())) {
            const Status failure = failed();
            out.reset();
            ::DeleteFileW(fresh.c_str());
            return failure;
        }
    }
    // ReplaceFileW keeps the file's attributes and security, as a rename
    // over it would not.
    if (::ReplaceFileW(target.c_str(), fresh.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr))
        return {};
    const Status failure = failed();
    ::DeleteFileW(fresh.c_str());
    return failure;
}

// MoveFileW never replaces an existing target. A target that is the source
// under another case is a change of case, which goes through a temporary name
// in the same folder: not every file system takes it in one step.
Status renameFile(std::string_view from, std::string_view to) {
    const auto failed = [] { return Status(win32::meaningOf(::GetLastError()).kind); };
    const std::wstring source = nativePath(from);
    const std::wstring target = nativePath(to);
    if (!sameEntry(source, target))
        return ::MoveFileW(source.c_str(), target.c_str()) ? Status() : failed();
    const std::wstring aside = target + L".tavrin-rename";
    if (!::MoveFileW(source.c_str(), aside.c_str()))
        return failed();
    if (::MoveFileW(aside.c_str(), target.c_str()))
        return {};
    const Status failure = failed();
    ::MoveFileW(aside.c_str(), source.c_str());
    return failure;
}

bool createFolder(std::string_view path) {
    return ::CreateDirectoryW(nativePath(path).c_str(), nullptr) != 0;
}

Status makeFolder(std::string_view path) {
    if (::CreateDirectoryW(nativePath(path).c_str(), nullptr))
        return {};
    return Status(win32::meaningForPath(::GetLastError(), path).kind);
}

bool removeFolder(std::string_view path) {
    return ::RemoveDirectoryW(nativePath(path).c_str()) != 0;
}

std::string currentDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        if (length < buffer.size())
            return narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(length);
    }
}

std::string executableDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return currentDirectory();
        if (length < buffer.size()) {
            std::wstring_view path(buffer.data(), length);
            const auto slash = path.find_last_of(L"\\/");
            if (slash == std::wstring_view::npos)
                return currentDirectory();
            // A program at the top of a drive lives in "C:\", not in "C:".
            const bool driveRoot = slash == 2 && path[1] == L':';
            return narrow(path.substr(0, driveRoot ? slash + 1 : slash));
        }
        buffer.resize(buffer.size() * 2);
    }
}

void sleepFor(std::chrono::milliseconds duration) {
    // Sleep takes at most INFINITE - 1 ms at a time.
    constexpr std::chrono::milliseconds kLongest(INFINITE - 1);
    while (duration > kLongest) {
        ::Sleep(INFINITE - 1);
        duration -= kLongest;
    }
    if (duration.count() > 0)
        ::Sleep(static_cast<DWORD>(duration.count()));
}

// Files here take the folder's inherited access rules, as every file the
// system makes does: there is no owner of the Unix kind to keep.
bool canKeepOwner(std::string_view) {
    return true;
}

Status keepOwnerAndMode(std::string_view, std::string_view) {
    return {};
}

bool sameOwner(std::string_view link, std::string_view target) {
    return ::GetFileAttributesW(nativePath(link).c_str()) != INVALID_FILE_ATTRIBUTES &&
           ::GetFileAttributesW(nativePath(target).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace tavrin::platform
