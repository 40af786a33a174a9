#include "platform/win32/Win32Support.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>

namespace tavrin::platform::win32 {

std::wstring widen(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::wstring nativePath(std::string_view path) {
    return widen(resolvePath(path));
}

namespace {

DWORD attributesOf(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether some folder on the way to `path` is a file.
bool runsThroughAFile(const std::wstring& path) {
    for (std::size_t at = path.find_last_of(L'\\'); at != std::wstring::npos && at > 0;
         at = path.find_last_of(L'\\', at - 1)) {
        const DWORD attributes = attributesOf(path.substr(0, at));
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return !isFolder(attributes);
    }
    return false;
}

} // namespace

WindowsError meaningForPath(DWORD error, std::string_view path) {
    const std::wstring native = nativePath(path);
    if (error == ERROR_ACCESS_DENIED && isFolder(attributesOf(native)))
        return {ErrorKind::IsAFolder, EISDIR};
    if ((error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) &&
        runsThroughAFile(native))
        return {ErrorKind::NotAFolder, ENOTDIR};
    return meaningOf(error);
}

// One word of a command line, quoted so that the C runtime of the started
// program splits it back out exactly: backslashes only escape when a quote
// follows them.
void appendQuoted(std::wstring& line, const std::wstring& word) {
    if (!line.empty())
        line += L' ';
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

bool isPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

bool isReparsePoint(const std::wstring& native) {
    const DWORD attributes = ::GetFileAttributesW(native.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace tavrin::platform::win32
