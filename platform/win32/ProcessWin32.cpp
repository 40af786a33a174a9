#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>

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

struct Process::Impl {
    Handle process;

    void close() { process.reset(); }
};

Process::Process() : impl_(std::make_unique<Impl>()) {}

// A tool still running is left to finish on its own.
Process::~Process() = default;

bool Process::start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDirectory) {
    impl_->close();

    const std::wstring native = win32::nativePath(program);
    const std::wstring directory = win32::nativePath(workingDirectory);
    std::wstring commandLine;
    win32::appendQuoted(commandLine, native);
    for (const std::string& argument : arguments)
        win32::appendQuoted(commandLine, win32::widen(argument));

    // Standard input at its end, so that a question of the tool cannot hang
    // the build; its output goes where ours goes.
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

    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(native.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          directory.c_str(), &startup, &started))
        return false;
    ::CloseHandle(started.hThread);
    impl_->process.reset(started.hProcess);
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
    impl_->close();
    return true;
}

} // namespace tavrin::platform
