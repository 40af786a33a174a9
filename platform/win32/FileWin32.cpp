#include "platform/File.h"
#include "platform/IoFailure.h"
#include "platform/win32/Win32Support.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tavrin::platform {

using Operation = IoFailure::Operation;
using win32::Handle;

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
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
        throw IoFailure(Operation::Open, path, win32::errnoForPath(::GetLastError(), path));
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
        throw IoFailure(Operation::Read, impl_->path, errnoFromWindowsError(error));
    }
    return got;
}

struct OutputFile::Impl {
    std::string path;
    Handle file;
    std::vector<char> buffer;

    void writeAll(const char* data, std::size_t size) {
        while (size > 0) {
            DWORD put = 0;
            const auto asked = static_cast<DWORD>(std::min(size, kLargestTransfer));
            if (!::WriteFile(file.get(), data, asked, &put, nullptr))
                throw IoFailure(Operation::Write, path, errnoFromWindowsError(::GetLastError()));
            if (put == 0)
                throw IoFailure(Operation::Write, path, EIO);
            data += put;
            size -= put;
        }
    }
};

OutputFile::OutputFile(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->file.reset(::CreateFileW(win32::nativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!impl_->file.valid())
        throw IoFailure(Operation::Create, path, win32::errnoForPath(::GetLastError(), path));
    impl_->buffer.reserve(kBufferSize);
}

OutputFile::~OutputFile() = default;

void OutputFile::write(std::string_view bytes) {
    if (!impl_->file.valid())
        throw IoFailure(Operation::Write, impl_->path, EBADF);
    if (impl_->buffer.size() + bytes.size() > kBufferSize)
        flush();
    if (bytes.size() >= kBufferSize) {
        impl_->writeAll(bytes.data(), bytes.size());
        return;
    }
    impl_->buffer.insert(impl_->buffer.end(), bytes.begin(), bytes.end());
}

void OutputFile::flush() {
    impl_->writeAll(impl_->buffer.data(), impl_->buffer.size());
    impl_->buffer.clear();
}

void OutputFile::close() {
    if (!impl_->file.valid())
        return;
    flush();
    if (!::CloseHandle(impl_->file.release()))
        throw IoFailure(Operation::Close, impl_->path, errnoFromWindowsError(::GetLastError()));
}

} // namespace tavrin::platform
