#include "build/ConfigPatch.h"

#include "platform/File.h"

#include <cstring>
#include <utility>
#include <vector>

namespace tavrin::build {

namespace {

constexpr std::string_view kAnchor = "EditPackages=UTBrowser";
constexpr char kEndOfText = 26;
constexpr std::size_t kChunkSize = std::size_t{1} << 16;

const char* find(const char* from, const char* to, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(to - from)));
}

} // namespace

ConfigPatcher::ConfigPatcher(std::string packageName)
    : insertion_("EditPackages=" + std::move(packageName) + "\r\n") {}

void ConfigPatcher::extendLine(std::string_view piece) {
    if (piece.empty())
        return;
    lineOpen_ = true;
    if (!mayBeAnchor_)
        return;
    if (matched_ + piece.size() <= kAnchor.size() &&
        kAnchor.substr(matched_, piece.size()) == piece)
        matched_ += piece.size();
    else
        mayBeAnchor_ = false;
}

bool ConfigPatcher::completesAnchor(std::string_view rest) const {
    return mayBeAnchor_ && matched_ + rest.size() == kAnchor.size() &&
           kAnchor.substr(matched_) == rest;
}

// Most lines come out exactly as they went in (content, CR, LF), so whole runs
// of the chunk are copied at once; a run is only broken where the output
// differs: a CR without its LF, and the line that follows an anchor.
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
    while (p < end) {
        const char* cr = find(p, end, '\r');
        if (cr == nullptr) {
            extendLine({p, static_cast<std::size_t>(end - p)});
            break;
        }
        const bool anchor = completesAnchor({p, static_cast<std::size_t>(cr - p)});
        const bool crlf = cr + 1 < end && cr[1] == '\n';
        const char* next = crlf ? cr + 2 : cr + 1;
        if (anchor || !crlf) {
            out.append(run, cr + 1);
            out += '\n';
            if (anchor)
                out += insertion_;
            run = next;
            // A CR that ends the chunk may still be followed by its LF.
            if (!crlf && next == end && stop == nullptr)
                dropLeadingLineFeed_ = true;
        }
        matched_ = 0;
        mayBeAnchor_ = true;
        lineOpen_ = false;
        p = next;
    }
    out.append(run, end);

    if (stop != nullptr)
        endInput(out);
}

void ConfigPatcher::finish(std::string& out) {
    if (!ended_)
        endInput(out);
}

void ConfigPatcher::endInput(std::string& out) {
    ended_ = true;
    if (!lineOpen_)
        return;
    out += "\r\n";
    if (completesAnchor({}))
        out += insertion_;
    lineOpen_ = false;
}

void writePatchedCopy(const std::string& from, const std::string& to,
                      const std::string& packageName) {
    platform::InputFile input(from);
    platform::OutputFile output(to);
    ConfigPatcher patcher(packageName);
    std::vector<char> buffer(kChunkSize);
    std::string patched;
    patched.reserve(2 * kChunkSize + 1024);
    while (!patcher.ended()) {
        const std::size_t got = input.readSome(buffer.data(), buffer.size());
        if (got == 0)
            patcher.finish(patched);
        else
            patcher.feed({buffer.data(), got}, patched);
        output.write(patched);
        patched.clear();
    }
    output.close();
}

} // namespace tavrin::build
