#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tavrin::platform {

using win32::Handle;

namespace {

// A copy of one of our standard handles that the child can inherit; none when
// we have none (a program without a console).
Handle inheritableCopy(DWORD which) {
    const HANDLE ours = ::GetStdHandle(which);
    HANDLE copy = nullptr;
    if (ours == nullptr || ours == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(::GetCurrentProcess(), ours, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return Handle();
    return Handle(copy);
}

} // namespace

// PATH is read as the system keeps it, in UTF-16, so that folders with names
// outside the local code page are searched too.
std::string findProgramOnPath(std::string_view name) {
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring folders(length, L'\0');
    folders.resize(::GetEnvironmentVariableW(L"PATH", folders.data(), length));
    const std::wstring program = win32::widen(name);
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(L';', start), folders.size());
        const std::wstring folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        for (const std::wstring& candidate :
             {folder + L"\\" + program, folder + L"\\" + program + L".exe"}) {
            const DWORD attributes = ::GetFileAttributesW(candidate.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return win32::narrow(candidate);
        }
    }
    return {};
}

bool startsWindowsPrograms() {
    return true;
}

std::string machineName() {
    return {};
}

std::string homeFolder() {
    return {};
}

std::string systemRoot() {
    return {};
}

struct Process::Impl {
    Handle process;
    // Holds the program and all it starts, so that terminate() reaches them.
    Handle job;
    bool terminated = false;
    std::optional<int> exitCode;

    void close() {
        process.reset();
        // Closing the job ends nothing in it: a tool still running is left to
        // finish on its own.
        job.reset();
    }
};

Process::Process() : impl_(std::make_unique<Impl>()) {}

// A tool still running is left to finish on its own.
Process::~Process() = default;

bool Process::start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDirectory) {
    impl_->close();
    impl_->terminated = false;
    impl_->exitCode.reset();

    const std::wstring native = win32::nativePath(program);
    const std::wstring directory = win32::nativePath(workingDirectory);
    std::wstring commandLine;
    win32::appendQuoted(commandLine, native);
    for (const std::string& argument : arguments)
        win32::appendQuoted(commandLine, win32::widen(argument));

    // Standard input at its end, so that a question of the tool cannot hang
    // the build; its output goes where ours goes when we have somewhere (a
    // console we were started from, or a file), so that what the tool says
    // can still be read there.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Handle output = inheritableCopy(STD_OUTPUT_HANDLE);
    Handle error = inheritableCopy(STD_ERROR_HANDLE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = error.get();

    // The tool runs in a console of its own, minimised and not activated:
    // never in ours, if we have one, so that closing either window cannot end
    // the other in the middle of a build. Suspended until it is in its job,
    // so that nothing it starts escapes.
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(native.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                          CREATE_NEW_CONSOLE | CREATE_SUSPENDED, nullptr, directory.c_str(),
                          &startup, &started))
        return false;
    // Where jobs cannot nest (before Windows 8, when we are in a job
    // ourselves) the program runs without one, and terminate() reaches only
    // the program itself.
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (job.valid() && !::AssignProcessToJobObject(job.get(), started.hProcess))
        job.reset();
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);
    impl_->process.reset(started.hProcess);
    impl_->job.reset(job.release());
    return true;
}

bool Process::hasEnded() {
    return waitForEnd(std::chrono::milliseconds(0));
}

bool Process::waitForEnd(std::chrono::milliseconds timeout) {
    if (!impl_->process.valid())
        return true;
    // INFINITE itself would mean no limit at all.
    const auto milliseconds = static_cast<DWORD>(
        std::min<long long>(std::max<long long>(timeout.count(), 0), INFINITE - 1));
    if (::WaitForSingleObject(impl_->process.get(), milliseconds) == WAIT_TIMEOUT)
        return false;
    DWORD code = 0;
    if (!impl_->terminated && ::GetExitCodeProcess(impl_->process.get(), &code))
        impl_->exitCode = static_cast<int>(code);
    impl_->close();
    return true;
}

std::optional<std::intptr_t> Process::endSignal() const {
    if (!impl_->process.valid())
        return std::nullopt;
    return reinterpret_cast<std::intptr_t>(impl_->process.get());
}

void Process::terminate() {
    if (hasEnded())
        return;
    impl_->terminated = true;
    const bool ending = impl_->job.valid() ? ::TerminateJobObject(impl_->job.get(), 1) != 0
                                           : ::TerminateProcess(impl_->process.get(), 1) != 0;
    // Termination completes shortly after the call returns; a program that
    // could not be ended is let go, and counts as ended all the same.
    if (ending)
        ::WaitForSingleObject(impl_->process.get(), 30000);
    impl_->close();
}

std::optional<int> Process::exitCode() {
    hasEnded();
    return impl_->exitCode;
}

} // namespace tavrin::platform
