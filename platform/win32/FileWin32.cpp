#include "platform/File.h"
#include "platform/IoFailure.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>
#include <cerrno>

namespace tavrin::platform {

using Operation = IoFailure::Operation;
using win32::Handle;

namespace {

IoFailure failureOf(Operation operation, const std::string& file, win32::WindowsError error) {
    return IoFailure(operation, file, error.kind, error.systemCode);
}

} // namespace

namespace {

// ReadFile and WriteFile count in DWORDs; larger requests go in pieces.
constexpr std::size_t kLargestTransfer = 1u << 30;

} // namespace

struct InputFile::Impl {
    std::string path;
    Handle file;
};

InputFile::InputFile(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    // Others may go on reading and writing it: a picture still open in an
    // editor can be checked.
    impl_->file.reset(::CreateFileW(win32::nativePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!impl_->file.valid())
        throw failureOf(Operation::Open, path, win32::meaningForPath(::GetLastError(), path));
}

InputFile::~InputFile() = default;

std::size_t InputFile::readSome(void* buffer, std::size_t size) {
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(std::min(size, kLargestTransfer));
    if (!::ReadFile(impl_->file.get(), buffer, asked, &got, nullptr)) {
        const DWORD error = ::GetLastError();
        // A pipe whose writer has gone is at its end, as on other systems.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return 0;
        throw failureOf(Operation::Read, impl_->path, win32::meaningOf(error));
    }
    return got;
}

struct OutputFile::Impl {
    Handle file;
};

OutputFile::OutputFile(const std::string& path, Creation creation)
    : path_(path), impl_(std::make_unique<Impl>()) {
    // The entry itself is opened, never what a link or junction points to;
    // it is emptied only once it is known to be a plain file.
    const std::wstring native = win32::nativePath(path);
    impl_->file.reset(::CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    creation == Creation::NewFile ? CREATE_NEW : OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!impl_->file.valid()) {
        const DWORD error = ::GetLastError();
        if (win32::isReparsePoint(native))
            throw IoFailure(Operation::Create, path, ErrorKind::UnexpectedLink, 0);
        throw failureOf(Operation::Create, path, win32::meaningForPath(error, path));
    }
    const bool device =
        creation == Creation::Replace && ::GetFileType(impl_->file.get()) == FILE_TYPE_CHAR;
    if (!device && !win32::isPlainFile(impl_->file.get())) {
        impl_->file.reset();
        throw IoFailure(Operation::Create, path, ErrorKind::UnexpectedLink, 0);
    }
    if (!device && !::SetEndOfFile(impl_->file.get())) {
        const DWORD error = ::GetLastError();
        impl_->file.reset();
        throw failureOf(Operation::Create, path, win32::meaningOf(error));
    }
}

OutputFile::~OutputFile() = default;

void OutputFile::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD put = 0;
        const auto asked = static_cast<DWORD>(std::min(size, kLargestTransfer));
        if (!::WriteFile(impl_->file.get(), data, asked, &put, nullptr))
            throw failureOf(Operation::Write, path_, win32::meaningOf(::GetLastError()));
        if (put == 0)
            throw IoFailure(Operation::Write, path_, ErrorKind::DeviceError, EIO);
        data += put;
        size -= put;
    }
}

bool OutputFile::isOpen() const {
    return impl_->file.valid();
}

void OutputFile::release() {
    if (!::CloseHandle(impl_->file.release()))
        throw failureOf(Operation::Close, path_, win32::meaningOf(::GetLastError()));
}

} // namespace tavrin::platform
