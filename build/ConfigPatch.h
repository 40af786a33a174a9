#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin::build {

// Streams the game configuration into the copy that also builds package `packageName`: lines end at
// CR (an LF right after a CR belongs to the line end; a lone LF is an ordinary character), a byte
// 26 ends the input, every line is written in order followed by CR LF, and after each line that is
// exactly "EditPackages=UTBrowser" one more line "EditPackages=" + packageName + CR LF. Memory does
// not grow with the input's size or a line's length.
class ConfigPatcher {
public:
    explicit ConfigPatcher(std::string packageName);

    // Appends the patched bytes for `chunk` to `out`. After a byte 26, further input is ignored.
    void feed(std::string_view chunk, std::string& out);
    // Appends what the end of the input completes (a last line without line end gets its CR LF).
    void finish(std::string& out);

    // True once a byte 26 or finish() has ended the input; the rest need not be read.
    bool ended() const { return ended_; }

private:
    // The line that began in an earlier chunk goes on with `piece` (no line end in it).
    void extendLine(std::string_view piece);
    // Whether the open line, completed by `rest`, is exactly the anchor.
    bool completesAnchor(std::string_view rest) const;

    std::string insertion_;
    // Bytes of the open line matched against the anchor so far; the line can
    // only be the anchor while `mayBeAnchor_` holds.
    std::size_t matched_ = 0;
    bool mayBeAnchor_ = true;
    bool lineOpen_ = false;
    // The last chunk ended with a CR whose CR LF is already written: an LF at
    // the start of the next chunk belongs to it.
    bool dropLeadingLineFeed_ = false;
    bool ended_ = false;
};

// Writes the patched copy: reads `from`, creates `to` (replacing it), both relative to the working
// directory, in chunks of 64 KiB; memory stays within a few chunks. Open, read, create, write and
// close failures throw platform::IoFailure; a copy begun before a failure stays as far as it got.
void writePatchedCopy(const std::string& from, const std::string& to,
                      const std::string& packageName);

} // namespace tavrin::build
