#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin::build {

// Streams the game configuration into the copy that also builds package `packageName`, reading
// lines as the game does: a line ends at CR LF, CR or LF, and a byte 26 ends the input. Every line
// is copied in order with its own line end, so the copy is the input up to the byte 26 with one
// more line "EditPackages=" + packageName right after each line that is exactly
// "EditPackages=UTBrowser"; the added line ends as that line does. Memory does not grow with the
// input's size or a line's length.
class ConfigPatcher {
public:
    explicit ConfigPatcher(std::string packageName);

    // Appends the patched bytes for `chunk` to `out`. After a byte 26, further input is ignored.
    void feed(std::string_view chunk, std::string& out);
    // Appends what the end of the input completes (an anchor held back to see how it ends).
    void finish(std::string& out);

    // True once a byte 26 or finish() has ended the input; the rest need not be read.
    bool ended() const { return ended_; }

private:
    // Copies `text` (held bytes first) into `out` with the package lines; when `last`, nothing
    // follows it. Keeps back what the next bytes decide: an open line that may still become the
    // anchor, or an anchor whose line end is not complete yet.
    void process(std::string_view text, bool last, std::string& out);

    std::string packageLine_;
    // Bytes not yet written: the start of a line that may be the anchor.
    std::string held_;
    // Whether the byte after what was written starts a line.
    bool atLineStart_ = true;
    // The line end of the last complete line, for a package line after an
    // anchor that ends the input without one.
    std::string lastLineEnd_;
    // Whether the last byte written was a CR, whose LF may start the next chunk.
    bool endedWithCr_ = false;
    bool ended_ = false;
};

// Writes the patched copy: reads `from`, creates `to` (replacing it), both relative to the working
// directory, in chunks of 64 KiB; memory stays within a few chunks. Open, read, create, write and
// close failures throw platform::IoFailure; a copy begun before a failure stays as far as it got.
void writePatchedCopy(const std::string& from, const std::string& to,
                      const std::string& packageName);

} // namespace tavrin::build
