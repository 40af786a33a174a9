#include "platform/FileSystem.h"
#include "platform/Waiting.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>

namespace tavrin::platform {

// A change of names in the folder (a file made, renamed or deleted) sets the
// handle off; writing into a file that is there does not.
FolderWatch::FolderWatch(const std::string& folder)
    : handle_(reinterpret_cast<std::intptr_t>(::FindFirstChangeNotificationW(
          win32::nativePath(folder).c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME))) {}

FolderWatch::~FolderWatch() {
    if (const std::optional<std::intptr_t> watching = signal())
        ::FindCloseChangeNotification(reinterpret_cast<HANDLE>(*watching));
}

std::optional<std::intptr_t> FolderWatch::signal() const {
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return handle_;
}

// The handle stays set until asked to wait again, and goes off at once when
// a change came meanwhile.
void FolderWatch::rearm() {
    if (const std::optional<std::intptr_t> watching = signal();
        watching && ::WaitForSingleObject(reinterpret_cast<HANDLE>(*watching), 0) == WAIT_OBJECT_0)
        ::FindNextChangeNotification(reinterpret_cast<HANDLE>(*watching));
}

bool waitForSignals(const std::vector<std::intptr_t>& signals,
                    std::optional<std::chrono::milliseconds> timeout) {
    std::vector<HANDLE> handles;
    for (const std::intptr_t signal : signals)
        handles.push_back(reinterpret_cast<HANDLE>(signal));
    const DWORD limit =
        timeout ? static_cast<DWORD>(std::min<long long>(timeout->count(), INFINITE - 1))
                : INFINITE;
    if (handles.empty()) {
        ::Sleep(limit);
        return false;
    }
    const DWORD woken =
        ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, limit);
    return woken < WAIT_OBJECT_0 + handles.size();
}

} // namespace tavrin::platform
