#include "platform/CodePage.h"

#ifdef _WIN32
#include "platform/win32/Win32Support.h"

#include <climits>
#endif

namespace tavrin::platform {

#ifdef _WIN32

std::string toSystemCodePage(std::string_view utf8) {
    const std::wstring wide = win32::widen(utf8);
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

std::string fromSystemCodePage(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return win32::narrow(wide);
}

#else

std::string toSystemCodePage(std::string_view utf8) {
    return std::string(utf8);
}

std::string fromSystemCodePage(std::string_view text) {
    return std::string(text);
}

#endif

} // namespace tavrin::platform
