#include "platform/RunningPrograms.h"
#include "platform/win32/Win32Support.h"

#include <tlhelp32.h>
#include <unordered_map>
#include <windows.h>

namespace tavrin::platform {

namespace {

using win32::Handle;

// The full path of a folder or file as Windows compares it: absolute, long
// names; what cannot be told keeps the spelling it has.
std::wstring fullPath(const std::wstring& path) {
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    const DWORD longLength = ::GetLongPathNameW(full.c_str(), nullptr, 0);
    if (longLength == 0)
        return full;
    std::wstring longName(longLength, L'\0');
    const DWORD longWritten = ::GetLongPathNameW(full.c_str(), longName.data(), longLength);
    if (longWritten == 0 || longWritten >= longLength)
        return full;
    longName.resize(longWritten);
    return longName;
}

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `path` is `folder` or lies below it, names compared as Windows does.
bool liesUnder(const std::wstring& path, std::wstring folder) {
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (path.size() < folder.size() || !sameIgnoringCase(path.substr(0, folder.size()), folder))
        return false;
    if (path.size() == folder.size())
        return true;
    const wchar_t next = path[folder.size()];
    return next == L'\\' || next == L'/' || folder.back() == L'\\';
}

// The program file of process `id`; empty when it has ended or we may not
// look at it.
std::wstring programOf(DWORD id) {
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (process.get() == nullptr)
        return {};
    std::wstring name(32768, L'\0');
    DWORD length = static_cast<DWORD>(name.size());
    if (!::QueryFullProcessImageNameW(process.get(), 0, name.data(), &length))
        return {};
    name.resize(length);
    return name;
}

// Every process the system lists now, with its parent.
std::unordered_map<DWORD, DWORD> parentsOfAll() {
    std::unordered_map<DWORD, DWORD> parents;
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid())
        return parents;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry))
        parents[entry.th32ProcessID] = entry.th32ParentProcessID;
    return parents;
}

} // namespace

std::vector<ProcessInFolder> processesInFolder(const std::string& folder) {
    std::vector<ProcessInFolder> found;
    const std::wstring under = fullPath(win32::nativePath(folder));
    for (const auto& listed : parentsOfAll()) {
        const DWORD id = listed.first;
        if (id == 0)
            continue;
        const std::wstring program = programOf(id);
        if (program.empty() || !liesUnder(fullPath(program), under))
            continue;
        ProcessInFolder process;
        process.id = id;
        process.program = win32::narrow(program);
        process.programUnder = true;
        found.push_back(std::move(process));
    }
    return found;
}

std::vector<RunningProgram> runningPrograms() {
    std::vector<RunningProgram> found;
    for (const auto& listed : parentsOfAll()) {
        if (listed.first == 0)
            continue;
        RunningProgram process;
        process.id = listed.first;
        process.program = win32::narrow(programOf(listed.first));
        found.push_back(std::move(process));
    }
    return found;
}

std::string wineProgramFile(const RunningProgram& /*process*/, const std::string& /*named*/) {
    return {};
}

bool sameFolder(const std::string& a, const std::string& b) {
    const std::wstring first = fullPath(win32::nativePath(a));
    const std::wstring second = fullPath(win32::nativePath(b));
    const DWORD attributes = ::GetFileAttributesW(first.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           sameIgnoringCase(first, second);
}

long long ownProcessId() {
    return ::GetCurrentProcessId();
}

std::vector<long long> ownAncestors() {
    std::vector<long long> ancestors;
    const std::unordered_map<DWORD, DWORD> parents = parentsOfAll();
    DWORD id = ::GetCurrentProcessId();
    // Windows keeps a parent's id after the parent has ended, and may give it
    // to a new process: the chain stops where the id is no longer listed, and
    // is bounded should reused ids ever make a loop.
    for (int depth = 0; depth < 256; ++depth) {
        const auto parent = parents.find(id);
        if (parent == parents.end() || parent->second == 0 || !parents.contains(parent->second))
            break;
        ancestors.push_back(parent->second);
        id = parent->second;
    }
    return ancestors;
}

} // namespace tavrin::platform
