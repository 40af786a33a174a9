#include "build/ConfigPatch.h"

#include "build/ConfigFormat.h"
#include "platform/File.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tavrin::build {

namespace {

// The anchor line with the CR that ends it.
constexpr std::string_view kAnchorWithItsEnd = "EditPackages=UTBrowser\r";
static_assert(kAnchorWithItsEnd.substr(0, kAnchorLine.size()) == kAnchorLine);
constexpr std::size_t kChunkSize = std::size_t{1} << 16;

constexpr std::uint64_t kLowBits = 0x7f7f7f7f7f7f7f7fULL;
constexpr std::uint64_t kCrs = 0x0d0d0d0d0d0d0d0dULL;
constexpr std::uint64_t kLfs = 0x0a0a0a0a0a0a0a0aULL;

const char* find(const char* from, const char* to, char byte) {
    if (from >= to)
        return nullptr;
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(to - from)));
}

// The high bit of each byte of `word` that equals the byte repeated in
// `pattern`, and only of those.
std::uint64_t equalBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t zeroWhereEqual = word ^ pattern;
    return ~(((zeroWhereEqual & kLowBits) + kLowBits) | zeroWhereEqual | kLowBits);
}

// The CRs of a span that are not followed by an LF, in order, found a block
// of bytes at a time. A configuration is mostly short lines that end in CR LF,
// which come out unchanged; looking at each line on its own would cost more
// than the copy. A CR at the very end of the span counts: its LF is not known
// yet.
class LoneCrFinder {
public:
    LoneCrFinder(const char* from, const char* end)
        : data_(from), size_(static_cast<std::size_t>(end - from)),
          flags_(size_ == 0 ? 0 : flagsAt(0)) {}

    // The next one, or null past the last.
    const char* next() {
        while (flags_ == 0) {
            offset_ += 8;
            // Lone CRs are rare: most of the span is passed over in blocks.
            while (size_ - std::min(offset_, size_) > kBlock && !blockHasLoneCr(offset_))
                offset_ += kBlock;
            if (offset_ >= size_)
                return nullptr;
            flags_ = flagsAt(offset_);
        }
        const char* cr = data_ + offset_ + firstFlagged();
        dropFirstFlagged();
        return cr;
    }

private:
    // Without branches on the bytes themselves: whether a word holds a CR is
    // a coin toss in short lines, and a mispredicted branch costs more than
    // looking at the next byte of every byte.
#if defined(__GNUC__)
    // Sixteen bytes at a time where the compiler offers vectors.
    using Bytes = char __attribute__((vector_size(16)));
#else
    using Bytes = std::uint64_t;
#endif
    static constexpr std::size_t kBlock = 2 * sizeof(Bytes);

    // The block at `offset` and the byte after it are inside the span.
    bool blockHasLoneCr(std::size_t offset) const {
        return (loneCrs(offset) | loneCrs(offset + sizeof(Bytes))) != 0;
    }

    std::uint64_t loneCrs(std::size_t offset) const {
        Bytes here;
        Bytes following;
        std::memcpy(&here, data_ + offset, sizeof here);
        std::memcpy(&following, data_ + offset + 1, sizeof following);
#if defined(__GNUC__)
        const auto flags = (here == '\r') & ~(following == '\n');
        std::uint64_t halves[2];
        std::memcpy(halves, &flags, sizeof halves);
        return halves[0] | halves[1];
#else
        return equalBytes(here, kCrs) & ~equalBytes(following, kLfs);
#endif
    }

    // `offset` is inside the span.
    std::uint64_t flagsAt(std::size_t offset) const {
        std::uint64_t word = 0;
        std::uint64_t following = 0;
        if (size_ - offset > sizeof word) [[likely]] {
            std::memcpy(&word, data_ + offset, sizeof word);
            std::memcpy(&following, data_ + offset + 1, sizeof following);
        } else {
            // Bytes past the end read as zero, which is neither CR nor LF.
            std::memcpy(&word, data_ + offset, size_ - offset);
            std::memcpy(&following, data_ + offset + 1, size_ - offset - 1);
        }
        return equalBytes(word, kCrs) & ~equalBytes(following, kLfs);
    }

    int firstFlagged() const {
        if constexpr (std::endian::native == std::endian::little)
            return std::countr_zero(flags_) / 8;
        else
            return std::countl_zero(flags_) / 8;
    }

    void dropFirstFlagged() {
        if constexpr (std::endian::native == std::endian::little)
            flags_ &= flags_ - 1;
        else
            flags_ &= ~(std::uint64_t{1} << (63 - std::countl_zero(flags_)));
    }

    const char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    std::uint64_t flags_;
};

// The CRs that end an anchor line, in order, in a span that starts at the
// start of a line.
class AnchorFinder {
public:
    AnchorFinder(const char* from, const char* end)
        : text_(from, static_cast<std::size_t>(end - from)) {}

    const char* next() {
        for (;;) {
            const std::size_t at = text_.find(kAnchorWithItsEnd, from_);
            if (at == std::string_view::npos)
                return nullptr;
            from_ = at + 1;
            if (startsALine(at))
                return text_.data() + at + kAnchorLine.size();
        }
    }

private:
    // After a CR, or after the LF of a CR LF; a lone LF is part of the line.
    bool startsALine(std::size_t at) const {
        if (at == 0 || text_[at - 1] == '\r')
            return true;
        return text_[at - 1] == '\n' && at >= 2 && text_[at - 2] == '\r';
    }

    std::string_view text_;
    std::size_t from_ = 0;
};

} // namespace

ConfigPatcher::ConfigPatcher(std::string packageName)
    : insertion_(packageLine(packageName) + std::string(kLineEnd)) {}

void ConfigPatcher::extendLine(std::string_view piece) {
    if (piece.empty())
        return;
    lineOpen_ = true;
    if (!mayBeAnchor_)
        return;
    if (matched_ + piece.size() <= kAnchorLine.size() &&
        kAnchorLine.substr(matched_, piece.size()) == piece)
        matched_ += piece.size();
    else
        mayBeAnchor_ = false;
}

bool ConfigPatcher::completesAnchor(std::string_view rest) const {
    return mayBeAnchor_ && matched_ + rest.size() == kAnchorLine.size() &&
           kAnchorLine.substr(matched_) == rest;
}

// Lines that end in CR LF come out exactly as they went in, so the chunk is
// copied in whole runs; a run is only broken where the output differs: at
// a CR without its LF, and after an anchor line.
void ConfigPatcher::feed(std::string_view chunk, std::string& out) {
    if (ended_ || chunk.empty())
        return;
    const char* p = chunk.data();
    const char* end = p + chunk.size();
    const char* stop = find(p, end, kEndOfText);
    if (stop != nullptr)
        end = stop;

    if (dropLeadingLineFeed_ && p < end) {
        dropLeadingLineFeed_ = false;
        if (*p == '\n')
            ++p;
    }

    const char* run = p;
    const auto breakRun = [&](const char* cr, bool anchor) {
        const bool crlf = cr + 1 < end && cr[1] == '\n';
        out.append(run, cr + 1);
        out += '\n';
        if (anchor)
            out += insertion_;
        run = crlf ? cr + 2 : cr + 1;
        // A CR that ends the chunk may still be followed by its LF.
        if (!crlf && run == end && stop == nullptr)
            dropLeadingLineFeed_ = true;
    };

    // The first line may have begun in an earlier chunk.
    const char* firstCr = find(p, end, '\r');
    if (firstCr == nullptr) {
        out.append(run, end);
        extendLine({p, static_cast<std::size_t>(end - p)});
    } else {
        const bool crlf = firstCr + 1 < end && firstCr[1] == '\n';
        const bool anchor = completesAnchor({p, static_cast<std::size_t>(firstCr - p)});
        if (anchor || !crlf)
            breakRun(firstCr, anchor);
        const char* body = crlf ? firstCr + 2 : firstCr + 1;

        // The rest starts at a line start; only lone CRs and anchors matter.
        LoneCrFinder lone(body, end);
        AnchorFinder anchors(body, end);
        const char* nextLone = lone.next();
        const char* nextAnchor = anchors.next();
        while (nextLone != nullptr || nextAnchor != nullptr) {
            if (nextAnchor == nullptr || (nextLone != nullptr && nextLone < nextAnchor)) {
                breakRun(nextLone, false);
                nextLone = lone.next();
            } else {
                breakRun(nextAnchor, true);
                if (nextLone == nextAnchor)
                    nextLone = lone.next();
                nextAnchor = anchors.next();
            }
        }
        out.append(run, end);

        // What follows the last CR opens the next line.
        const char* last = end;
        while (last[-1] != '\r')
            --last;
        if (last < end && *last == '\n')
            ++last;
        matched_ = 0;
        mayBeAnchor_ = true;
        lineOpen_ = false;
        extendLine({last, static_cast<std::size_t>(end - last)});
    }

    if (stop != nullptr)
        finish(out);
}

void ConfigPatcher::finish(std::string& out) {
    if (ended_)
        return;
    ended_ = true;
    if (!lineOpen_)
        return;
    out += kLineEnd;
    if (completesAnchor({}))
        out += insertion_;
    lineOpen_ = false;
}

// Written in whole chunks at offsets that are multiples of the chunk size: a
// package line early in the file would otherwise leave every later write
// straddling the file system's pages, which costs more than gathering them.
void writePatchedCopy(const std::string& from, const std::string& to,
                      const std::string& packageName) {
    platform::InputFile input(from);
    // Always one of ours, in the game's folder: never through a link.
    platform::OutputFile output(to, platform::Creation::ReplaceOwn);
    ConfigPatcher patcher(packageName);
    std::vector<char> buffer(kChunkSize);
    std::string pending;
    pending.reserve(3 * kChunkSize);
    while (!patcher.ended()) {
        const std::size_t got = input.readSome(buffer.data(), buffer.size());
        if (got == 0)
            patcher.finish(pending);
        else
            patcher.feed({buffer.data(), got}, pending);
        const std::size_t whole = pending.size() / kChunkSize * kChunkSize;
        if (whole > 0) {
            output.write({pending.data(), whole});
            pending.erase(0, whole);
        }
    }
    output.write(pending);
    output.close();
}

} // namespace tavrin::build
