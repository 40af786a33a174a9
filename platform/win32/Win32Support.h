#pragma once

// Helpers shared by the Win32 implementation of the platform layer. The
// interface speaks UTF-8; Windows speaks UTF-16, so every name crosses here.

#include "platform/win32/WindowsError.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace tavrin::platform::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The wide native path for a path as the program writes it.
std::wstring nativePath(std::string_view path);

// What the last failure of an operation on `path` means, with the causes
// Windows folds together told apart again: a folder opened as a file, and a
// path that runs through a file.
WindowsError meaningForPath(DWORD error, std::string_view path);

// Whether a handle opened with FILE_FLAG_OPEN_REPARSE_POINT is a plain file
// on disk: not a link, a junction or any other reparse point, nor a device.
bool isPlainFile(HANDLE file);

// True when the entry at `native` itself is a reparse point (a link).
bool isReparsePoint(const std::wstring& native);

// Appends one word to a command line, separated by a blank and quoted so that
// the C runtime of the started program splits it back out exactly.
void appendQuoted(std::wstring& line, const std::wstring& word);

// Closes a handle once; the type keeps the release in one place.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    // Gives the handle up without closing it.
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset(HANDLE handle = nullptr) {
        if (valid())
            ::CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

} // namespace tavrin::platform::win32
