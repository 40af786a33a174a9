#include "platform/File.h"

#include "platform/IoFailure.h"

namespace tavrin::platform {

// The same on every system: read until the record is whole; a file that
// ends first is a read failure with no system error.
void InputFile::readExact(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = readSome(bytes + done, size - done);
        if (got == 0)
            throw IoFailure(IoFailure::Operation::Read, path(), 0);
        done += got;
    }
}

} // namespace tavrin::platform
