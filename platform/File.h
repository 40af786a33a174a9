#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::platform {

// A file opened for reading. Every failure throws IoFailure naming the path as
// the caller wrote it.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes; returns 0 only at the end of the file.
    std::size_t readSome(void* buffer, std::size_t size);
    // Reads exactly `size` bytes; a file that ends first is a read failure.
    void readExact(void* buffer, std::size_t size);

    // The path as the caller wrote it, which failures name.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How an OutputFile comes to be. None follows a link: a link, or a special
// file the way does not take, at the path fails with
// ErrorKind::UnexpectedLink and is left alone.
enum class Creation {
    // A file the caller names, such as one the user chose: a regular file
    // that exists is emptied and written again, and a device named as such
    // (not through a link) is written to.
    Replace,
    // One of the program's own files: only a regular file that exists is
    // emptied and written again.
    ReplaceOwn,
    // Only a file that does not exist yet (ErrorKind::AlreadyExists).
    NewFile,
};

// A file created (or emptied, when it exists) for writing. Writes are
// buffered; close() flushes and reports a failure, the destructor only
// releases.
class OutputFile {
public:
    explicit OutputFile(const std::string& path, Creation creation = Creation::Replace);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    void close();

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    void flush();
    // What each system does its own way: write every byte or throw, tell
    // whether the file is still open, and release it, throwing on failure.
    void writeAll(const char* data, std::size_t size);
    bool isOpen() const;
    void release();

    std::string path_;
    std::vector<char> buffer_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A whole file, read through InputFile: failures throw IoFailure.
std::string readWholeFile(const std::string& path);

} // namespace tavrin::platform
