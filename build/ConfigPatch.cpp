#include "build/ConfigPatch.h"

#include "build/ConfigFormat.h"
#include "platform/File.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin::build {

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 16;

bool endsALine(char byte) {
    return byte == '\r' || byte == '\n';
}

// The end of the last complete line in `text` before `before`, if any.
std::string_view lastLineEndIn(std::string_view text, std::size_t before) {
    const std::size_t at = text.substr(0, before).find_last_of("\r\n");
    if (at == std::string_view::npos)
        return {};
    if (text[at] == '\n' && at > 0 && text[at - 1] == '\r')
        return text.substr(at - 1, 2);
    return text.substr(at, 1);
}

} // namespace

ConfigPatcher::ConfigPatcher(std::string packageName) : packageLine_(packageLine(packageName)) {}

// Lines come out as they went in, so the text is copied in whole runs,
// broken only after an anchor line. Anchors are rare: looking for the
// anchor's text costs far less than looking at every line.
void ConfigPatcher::process(std::string_view text, bool last, std::string& out) {
    const bool firstStartsALine = atLineStart_;
    const auto startsALine = [&](std::size_t at) {
        return at == 0 ? firstStartsALine : endsALine(text[at - 1]);
    };
    // The end of the last complete line before `before`, this text's or an
    // earlier one's.
    const auto lineEndBefore = [&](std::size_t before) -> std::string {
        const std::string_view end = lastLineEndIn(text, before);
        if (end.empty())
            return lastLineEnd_;
        // An LF that starts the text may end a CR LF begun in the last one.
        if (end == "\n" && end.data() == text.data() && endedWithCr_)
            return "\r\n";
        return std::string(end);
    };
    const auto noteLastLineEnd = [&](std::size_t before) {
        lastLineEnd_ = lineEndBefore(before);
        if (before > 0)
            endedWithCr_ = text[before - 1] == '\r';
    };
    const auto hold = [&](std::size_t from) {
        noteLastLineEnd(from);
        held_.assign(text.substr(from));
        atLineStart_ = true;
    };
    std::size_t written = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(kAnchorLine, from);
        if (at == std::string_view::npos)
            break;
        // The anchor holds no line end, so no other anchor line starts inside it.
        from = at + kAnchorLine.size();
        if (!startsALine(at))
            continue;
        const std::size_t after = at + kAnchorLine.size();
        if (after == text.size() && !last) {
            // How it ends, if it is the anchor's line at all, comes next.
            out.append(text.substr(written, at - written));
            hold(at);
            return;
        }
        if (after == text.size()) {
            // The anchor ends the input without a line end: the package line
            // goes on a line of its own, which ends as the anchor does.
            std::string separator = lineEndBefore(at);
            if (separator.empty())
                separator = "\r\n";
            out.append(text.substr(written));
            out += separator;
            out += packageLine_;
            written = text.size();
            break;
        }
        std::string_view end;
        if (text[after] == '\r') {
            if (after + 1 == text.size() && !last) {
                // A CR LF may be cut between two chunks.
                out.append(text.substr(written, at - written));
                hold(at);
                return;
            }
            end = after + 1 < text.size() && text[after + 1] == '\n' ? text.substr(after, 2)
                                                                     : text.substr(after, 1);
        } else if (text[after] == '\n') {
            end = text.substr(after, 1);
        } else {
            continue;
        }
        const std::size_t next = after + end.size();
        out.append(text.substr(written, next - written));
        out += packageLine_;
        out += end;
        written = next;
        from = next;
    }

    if (!last && written < text.size()) {
        // An open line no longer than the anchor may still turn out to be it:
        // it waits for the next chunk. Longer ones go through as they come.
        const std::size_t tail =
            text.size() - std::min(text.size() - written, kAnchorLine.size() - 1);
        std::size_t lineStart = std::string_view::npos;
        for (std::size_t i = text.size(); i > tail; --i) {
            if (endsALine(text[i - 1])) {
                lineStart = i;
                break;
            }
        }
        if (lineStart == std::string_view::npos && startsALine(tail))
            lineStart = tail;
        if (lineStart != std::string_view::npos &&
            kAnchorLine.starts_with(text.substr(lineStart))) {
            out.append(text.substr(written, lineStart - written));
            hold(lineStart);
            return;
        }
    }
    noteLastLineEnd(text.size());
    out.append(text.substr(written));
    held_.clear();
    if (!text.empty())
        atLineStart_ = endsALine(text.back());
}

void ConfigPatcher::feed(std::string_view chunk, std::string& out) {
    if (ended_ || chunk.empty())
        return;
    const std::size_t stop = chunk.find(kEndOfText);
    const std::string_view read = chunk.substr(0, stop);
    const bool last = stop != std::string_view::npos;
    if (held_.empty()) {
        process(read, last, out);
    } else {
        std::string joined = std::move(held_);
        held_.clear();
        joined += read;
        process(joined, last, out);
    }
    if (last)
        ended_ = true;
}

void ConfigPatcher::finish(std::string& out) {
    if (ended_)
        return;
    ended_ = true;
    std::string held = std::move(held_);
    held_.clear();
    process(held, true, out);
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
