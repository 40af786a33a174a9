// The configuration patch reads the file in chunks of whatever size the reads
// return, so where a chunk ends must never change the result: a CR LF, the
// anchor line or a byte 26 cut in two must come out as if read in one piece.
// The one-piece result is also compared with a plain byte-by-byte reading of
// the line rules, so the fast paths cannot drift from them.
#include "build/ConfigFormat.h"
#include "build/ConfigPatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string patchInOnePiece(const std::string& name, std::string_view input) {
    tavrin::build::ConfigPatcher patcher(name);
    std::string out;
    patcher.feed(input, out);
    patcher.finish(out);
    return out;
}

std::string patchInPieces(const std::string& name, std::string_view input,
                          const std::vector<std::size_t>& cuts) {
    tavrin::build::ConfigPatcher patcher(name);
    std::string out;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        patcher.feed(input.substr(from, cut - from), out);
        from = cut;
    }
    patcher.feed(input.substr(from), out);
    patcher.finish(out);
    return out;
}

// Lines end at CR LF, CR or LF, each line is written with its own end, a
// byte 26 ends the input, and the anchor line is followed by the package's
// line, which ends as the anchor does; an anchor without an end gets the end
// of the line before it (CR LF when there is none) ahead of the package line.
std::string patchByTheRules(const std::string& name, std::string_view input) {
    input = input.substr(0, input.find('\x1A'));
    std::string out;
    std::string line;
    std::string lastEnd = "\r\n";
    const auto endLine = [&](const std::string& end) {
        out += line;
        out += end;
        if (line == tavrin::build::kAnchorLine) {
            if (end.empty())
                out += lastEnd;
            out += tavrin::build::packageLine(name) + end;
        }
        if (!end.empty())
            lastEnd = end;
        line.clear();
    };
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') {
            endLine("\r\n");
            ++i;
        } else if (input[i] == '\r' || input[i] == '\n') {
            endLine(std::string(1, input[i]));
        } else {
            line += input[i];
        }
    }
    if (!line.empty())
        endLine("");
    return out;
}

void expectSame(const std::string& expected, const std::string& actual, const char* what) {
    if (expected == actual)
        return;
    std::fprintf(stderr, "%s differs: %zu bytes instead of %zu\n", what, actual.size(),
                 expected.size());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string name = provider.ConsumeRandomLengthString(24);
    std::vector<std::size_t> cuts(provider.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (auto& cut : cuts)
        cut = provider.ConsumeIntegral<std::uint16_t>();
    const std::string input = provider.ConsumeRemainingBytesAsString();
    for (auto& cut : cuts)
        cut %= input.size() + 1;
    std::sort(cuts.begin(), cuts.end());

    const std::string whole = patchInOnePiece(name, input);
    expectSame(patchByTheRules(name, input), whole, "one piece against the rules");
    expectSame(whole, patchInPieces(name, input, cuts), "random pieces");
    if (input.size() <= 4096) {
        std::vector<std::size_t> everyByte(input.size());
        for (std::size_t i = 0; i < everyByte.size(); ++i)
            everyByte[i] = i;
        expectSame(whole, patchInPieces(name, input, everyByte), "byte by byte");
    }
    return 0;
}
